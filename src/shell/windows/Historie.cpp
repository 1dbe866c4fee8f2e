/*
 * Edits the shared list of recent databases through a grid copy. listeZeigen fills the grid from
 * the list, and after a deletion fills it anew, so that grid rows and list entries keep the same
 * order. aktivieren notes the path of the current row and closes. Closing with or without a choice
 * goes through done, which checks the maximum, stores it and shortens the list.
 */
#include "shell/windows/Historie.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "platform/grid/ColumnSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <cmath>

namespace zarfin {

namespace {
constexpr int kHöchstanzahl = 30;
}

Historie::Historie(QWidget* parent) : QDialog(parent) {
    setObjectName("Historie");
    setWindowTitle(QStringLiteral("Historie"));
    Anzahl = new input::TDBNumber(this);
    Anzahl->setObjectName("Anzahl");
    // A stored maximum outside 0 to 30 is cut to the nearer end, so 50 shows as 30.
    Anzahl->setValue(qBound(0, int(HistorieMaximum), kHöchstanzahl));
    Anzahl->setEnterHandler(TabulatorWeiter);
    Liste = new grid::TDBGrid(this);
    Liste->setObjectName("Liste");
    Schließen = new QPushButton(QStringLiteral("Schließen"), this);
    Schließen->setObjectName("Command1_0");
    Aktivieren = new QPushButton(QStringLiteral("Die markierte Datenbank im angegebenen Ordner aktivieren"), this);
    Aktivieren->setObjectName("Command1_1");
    Aktivieren->setToolTip(QStringLiteral("Übernimmt die aktuell markierte Zarfin-Datenbank als aktive Datenbank"));

    auto* raster = new QGridLayout(this);
    auto* beschriftung =
        new QLabel(QStringLiteral("Maximale Anzahl Dateien in der Historie (0 - %1):").arg(kHöchstanzahl), this);
    beschriftung->setBuddy(Anzahl);
    raster->addWidget(beschriftung, 0, 0);
    raster->addWidget(Anzahl, 0, 1);
    raster->addWidget(Liste, 1, 0, 1, 2);
    raster->addWidget(Aktivieren, 2, 0);
    raster->addWidget(Schließen, 2, 1);

    connect(Schließen, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(Aktivieren, &QPushButton::clicked, this, &Historie::aktivieren);
    if (auto* tabelle = Liste->findChild<QTableView*>())
        connect(tabelle, &QTableView::doubleClicked, this, [this] {
            if (Aktivieren->isEnabled()) aktivieren();
        });
    connect(Liste, &grid::TDBGrid::KeyDown, this, [this](int key, bool* consumed) {
        // Delete without a modifier is not consumed here and removes nothing; with one, such as
        // Shift or Ctrl, it takes the current row out.
        if (key != Qt::Key_Delete || QApplication::keyboardModifiers() == Qt::NoModifier) return;
        zeileLöschen();
        *consumed = true;
    });

    listeZeigen();
    FensterPosition(this, false, false, 75);
}

void Historie::listeZeigen() {
    const qint64 n = ZuletztGeöffneteListe.size();
    // Rows and columns of the array count from 1, the list from 0: entry 0 goes to row 1.
    daten_.ReDim(1, n, 1, 3);
    for (qint64 i = 0; i < n; ++i) {
        const ZuletztGeöffnet& e = ZuletztGeöffneteListe[i];
        daten_.setValue(i + 1, 1, e.datei);
        daten_.setValue(i + 1, 2, e.ordner);
        daten_.setValue(i + 1, 3, GespeichertesDatumAnzeigen(e.datum));
    }
    grid::ColumnSet spalten = grid::plainColumns({"Datei", "Ordner", "Datum"});
    spalten.alternatingRows = !OhneZebramuster;
    spalten.columns[0].width = 2400;
    spalten.columns[1].width = 3600;
    spalten.extendRightColumn = true;
    Liste->setColumnSet(spalten);
    Liste->setArray(&daten_);
    Aktivieren->setEnabled(n > 0);
}

void Historie::aktivieren() {
    // Counts from 0 like the list, unlike the array behind the grid. Folder and file name are
    // joined without a separator, so the folder must end in one. The path is copied before done
    // shortens the list: with a maximum of 10, the twelfth entry can still be chosen although it
    // then drops out.
    const qint64 zeile = Liste->currentRow();
    dateiZurück_ = zeile >= 0 && zeile < ZuletztGeöffneteListe.size()
                       ? ZuletztGeöffneteListe[zeile].ordner + ZuletztGeöffneteListe[zeile].datei
                       : QString();
    done(Accepted);
}

void Historie::zeileLöschen() {
    const qint64 zeile = Liste->currentRow();
    if (zeile < 0 || zeile >= ZuletztGeöffneteListe.size()) return;
    // Takes effect on the shared list at once; closing the window without a choice does not bring
    // the entry back.
    ZuletztGeöffneteListe.removeAt(zeile);
    listeZeigen();
}

void Historie::done(int result) {
    // Taken as 0 or cut to 30 unasked, a typing error would empty or shorten the list for good.
    // What the input refused it has told; the window stays open.
    if (!Anzahl->commit()) return;
    const std::optional<double> wert = Anzahl->value();
    // An empty input, a fraction such as 2.5 and a number outside 0 to 30 are refused. The return
    // comes before anything is stored, and the window stays open.
    if (!wert || *wert != std::floor(*wert) || *wert < 0 || *wert > kHöchstanzahl) {
        dialogs::message(QStringLiteral("Bitte geben Sie als maximale Anzahl Dateien in der Historie eine ganze "
                                        "Zahl von 0 bis %1 ein.")
                             .arg(kHöchstanzahl),
                         dialogs::Icon::Warning);
        Anzahl->setFocus();
        Anzahl->selectAll();
        return;
    }
    const int anzahl = int(*wert);
    // Stored on rejection too, since the close button also ends here. The list then loses entries
    // from its end: 12 entries with a maximum of 10 lose the last two, and 0 empties it.
    IniSchreiben(QStringLiteral("Window State"), QStringLiteral("HistorieMaximalAnzahl"), anzahl);
    HistorieMaximum = std::int16_t(anzahl);
    while (ZuletztGeöffneteListe.size() > anzahl) ZuletztGeöffneteListe.removeLast();
    FensterPosition(this, true, false, 75);
    QDialog::done(result);
}

} // namespace zarfin
