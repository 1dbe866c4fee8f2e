/*
 * Supplies the parts that two list dialogs have in common, as free functions that work on the
 * caller's widgets and recordset and keep no state of their own. A dialog first calls the frame
 * and label helpers, then loads its list, and calls the loader again when the query changes. The
 * mark rule is wired once; from then on the grid's signals post a message whose handling calls
 * back into the dialog.
 */
#include "transactions/windows/Rechnungslaufdialog.h"

#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "ui/windows/clsGrid.h"

#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace zarfin {

QGridLayout* RechnungslaufdialogEinrichten(QDialog* dialog, const QString& name, const QString& titel) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(titel);
    dialog->setWindowIcon(QIcon(GrafikOrdner + "SammelRg32.ico"));
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->setSizeGripEnabled(true);
    return new QGridLayout(dialog);
}

QLabel* RechnungslaufBeschriftung(QDialog* dialog, QWidget* feld, const QString& text, const QString& tipp) {
    auto* label = new QLabel(text, dialog);
    label->setBuddy(feld);
    feld->setToolTip(tipp);
    feld->setAccessibleName(QString(text).remove(u'&'));
    feld->installEventFilter(dialog);
    return label;
}

void BetreffLängeBegrenzen(QLineEdit* feld) {
    try {
        const int länge =
            int(HauptDatenbank.TableDefs()[QStringLiteral("Vorgang")].Fields()[QStringLiteral("Betreff")].Size());
        // A limit of 0 would let QLineEdit take no text, so a size of 0 leaves its default limit
        // in force.
        if (länge > 0) feld->setMaxLength(länge);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("BetreffLängeBegrenzen"), fehler);
    }
}

bool RechnungslaufListeLaden(jet::Recordset& liste, grid::TDBGrid* grid, clsGrid* wrapper, const QString& sql,
                             bool aktiviert, const char* wo) {
    QHeaderView* köpfe = grid->view()->horizontalHeader();
    const int ersteSpalte = aktiviert ? köpfe->logicalIndexAt(0) : -1;
    try {
        jet::Recordset neu = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbReadOnly);
        // A dynaset counts only the rows visited so far, so RecordCount could be too low without
        // MoveLast; an empty set has no last row to move to.
        if (!neu.Eof()) neu.MoveLast();
        // Replaced only after query and count went through, so an error up to here leaves the
        // caller's recordset as it was.
        liste = neu;
        grid->setRecordset(liste);
    } catch (const std::exception& fehler) {
        jet::logError(QString::fromUtf8(wo), fehler);
        dialogs::message(jet::errorMessage("Fehler bei der Datenermittlung!", fehler, "\r\r", "Fehler: "));
        return false;
    }
    if (!aktiviert) return true;
    // The logical index names the column itself; visualIndex turns it into the place that the
    // offset needs.
    if (ersteSpalte >= 0) köpfe->setOffsetToSectionPosition(köpfe->visualIndex(ersteSpalte));
    if (wrapper) wrapper->theGridRs(liste, QString());
    return true;
}

void KnopfRegelNachMarkierung(grid::TDBGrid* grid, const std::function<void()>& knopfRegel) {
    QObject::connect(grid, &grid::TDBGrid::SelChange, grid, [grid] { grid->postMessage(KnopfRegelNachricht); });
    QObject::connect(grid, &grid::TDBGrid::MouseUp, grid, [grid](Qt::MouseButton knopf, const QPoint&) {
        if (knopf == Qt::LeftButton) grid->postMessage(KnopfRegelNachricht);
    });
    QObject::connect(grid, &grid::TDBGrid::PostEvent, grid, [knopfRegel](int nachricht) {
        if (nachricht == KnopfRegelNachricht) knopfRegel();
    });
}

} // namespace zarfin
