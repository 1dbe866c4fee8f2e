/*
 * Shows a recordset in a grid and hands on column 0 of the current row on Enter or double click.
 * SucheperClipboard and Rückgabe have to be called before the choice, as wählen reads their flags
 * to pick the route. Both wählen and Escape leave through done, which calls FensterPosition before
 * the window closes.
 */
#include "shell/windows/F6Kopie.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/TastenSenden.h"
#include "platform/bars/Band.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zarfin {

F6Kopie::F6Kopie(QWidget* parent) : QDialog(parent) {
    setObjectName("F6Kopie");
    setWindowTitle(QStringLiteral("Feldinhalt kopieren"));
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, "Suchen", "32.ico")));
    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName("TDBGrid1");
    TDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->view()->installEventFilter(this);
    connect(TDBGrid1->view(), &QTableView::doubleClicked, this, &F6Kopie::wählen);
    (new QVBoxLayout(this))->addWidget(TDBGrid1);
    FensterPosition(this, false);
}

void F6Kopie::SucheperClipboard(bool an) {
    sucheperClipboard_ = an;
    // Happens for false as well, so after a cancelled window the clipboard is empty and holds no
    // older text.
    QApplication::clipboard()->clear();
}

void F6Kopie::Data1(const jet::Recordset& Recordset) {
    TDBGrid1->setRecordset(Recordset);
    TDBGrid1->changeColumns([](grid::ColumnSet& s) { s.alternatingRows = !OhneZebramuster; });
}

bool F6Kopie::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TDBGrid1->view() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        const bool enter = taste == Qt::Key_Return || taste == Qt::Key_Enter;
        if (!enter && taste != Qt::Key_Escape) return QDialog::eventFilter(watched, event);
        // The press is only swallowed and the release acts. Closing at the press would let the
        // release reach whichever window has the focus next.
        if (event->type() == QEvent::KeyRelease) {
            if (enter) wählen();
            else done(Rejected);
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void F6Kopie::wählen() {
    const qint64 zeile = TDBGrid1->currentRow();
    // Without a current row the window stays open.
    if (zeile < 0) return;
    const QString wert = TDBGrid1->model()->displayText(zeile, 0);
    gewählt_ = wert;
    // Rückgabe wins over the clipboard setting.
    if (rückgabe_) {
        done(Accepted);
        return;
    }
    // Typing waits for the event loop, after done has hidden this window; the lambda holds its own
    // copy of the text.
    if (sucheperClipboard_)
        QApplication::clipboard()->setText(wert);
    else
        QTimer::singleShot(0, qApp, [wert] { TextTippen(wert); });
    done(Accepted);
}

void F6Kopie::done(int result) {
    FensterPosition(this, true);
    QDialog::done(result);
}

} // namespace zarfin
