#include "masterdata/windows/Detailgrids.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/NaechsteNummern.h"
#include "core/windows/Suchdialoge.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "masks/windows/Maskenbereich.h"
#include "masterdata/DetailKopie.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/pages/windows/TabStrip.h"

#include <QCoreApplication>

namespace zarfin {

namespace {
constexpr int kTwipsProPixel = 15;
}

Detailgrids::Detailgrids(MaskenFensterZustand& zustand, Maskenbereich& fläche, QObject* parent)
    : QObject(parent), zustand_(zustand), fläche_(fläche) {}

void Detailgrids::UntertabellenLaden(const QVariant& AktuellerSchlüssel, bool Bearbeitungsmodus) {
    if (!FensterBereit) return;
    schlüssel_ = AktuellerSchlüssel;
    bearbeitung_ = Bearbeitungsmodus;
    const int seite = fläche_.C1Tab1() ? fläche_.C1Tab1()->currentTab() + 1 : 1;
    for (int slot : ZuLadendeSlots(StammArt, seite, zustand_.Sonderelemente.UntertabellenSeite, DetailGeladen)) {
        grid::TDBGrid* grid = fläche_.MskGrid(slot);
        if (!grid) continue;
        öffnen(slot);
        if (!zustand_.UntertabelleEingerichtet[std::size_t(slot)]) einrichten(slot);
        rechteSetzen(slot, Bearbeitungsmodus);
        if (Bearbeitungsmodus && grid->model()->editRow() < 0 && grid->model()->recordCount() > 0) grid->setCurrentRow(0);
        DetailGeladen[std::size_t(slot)] = true;
    }
}

void Detailgrids::öffnen(int slot) {
    const DetailTabelle* tabelle = DetailTabelleVon(StammArt, slot);
    try {
        DataGrid[std::size_t(slot)] =
            HauptDatenbank.OpenRecordset(DetailAbfrage(StammArt, slot, schlüssel_), jet::dbOpenDynaset,
                                         jet::dbSeeChanges, tabelle->nurLesen ? int(jet::dbReadOnlyLock) : int(SperrModus));
        grid::TDBGrid* grid = fläche_.MskGrid(slot);
        // The first binding makes the columns afresh; the caption the mask gave stays.
        const QString titel = grid->columnSet().caption;
        grid->setRecordset(DataGrid[std::size_t(slot)]);
        if (grid->columnSet().caption != titel)
            grid->changeColumns([&titel](grid::ColumnSet& spalten) { spalten.caption = titel; });
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.UntertabellenLaden"), fehler);
    }
}

void Detailgrids::einrichten(int slot) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    DetailSpaltenErgebnis ergebnis;
    const int breite = grid->width() * kTwipsProPixel;
    grid->changeColumns([&](grid::ColumnSet& spalten) { ergebnis = DetailSpaltenSetzen(StammArt, slot, spalten, breite); });
    if (ergebnis.letzteSpalte >= 0) DetailLetzteSpalte[std::size_t(slot)] = ergebnis.letzteSpalte;
    DropDownSpalten[std::size_t(slot)] = ergebnis.dropDown;
    zustand_.UntertabelleEingerichtet[std::size_t(slot)] = true;
    verbinden(slot);
}

void Detailgrids::verbinden(int slot) {
    if (verbunden_[std::size_t(slot)]) return;
    verbunden_[std::size_t(slot)] = true;
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    // A refused write gets the usual database box instead of the grid's bare text.
    connect(grid, &grid::TDBGrid::Error, this, [grid](int fehler, int* antwort) {
        *antwort = 0;
        dialogs::message("Nr: " + QString::number(fehler) + "\nBeschreibung: " + grid->errorText());
    });
    connect(grid, &grid::TDBGrid::BeforeInsert, this, [this, slot](bool* abbrechen) {
        const jet::Recordset& zeilen = DataGrid[std::size_t(slot)];
        if (!DetailNeueZeileErlaubt(StammArt, slot, zeilen.isOpen() ? zeilen.RecordCount() : 0)) *abbrechen = true;
    });
    connect(grid, &grid::TDBGrid::BeforeUpdate, this, [this, slot](bool* abbrechen) { zeilePrüfen(slot, abbrechen); });
    connect(grid, &grid::TDBGrid::KeyDown, this, [this, slot](int taste, bool* verbraucht) {
        if (taste != Qt::Key_F7 || !bearbeitung_ || !DetailZeilenKopierbar(StammArt, slot)) return;
        *verbraucht = true;
        zeilenKopieren(slot);
    });
    if (StammArt == 1 && slot == 0) {
        connect(grid, &grid::TDBGrid::AfterUpdate, this, &Detailgrids::PreisNeuBerechnen);
        connect(grid, &grid::TDBGrid::AfterDelete, this, [this] {
            if (FensterBereit) emit PreisNeuBerechnen();
        });
    }
}

void Detailgrids::zeilePrüfen(int slot, bool* abbrechen) {
    if (!FensterBereit || !bearbeitung_) return;
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    grid::GridModel* modell = grid->model();
    const qint64 zeile = modell->editRow();
    const grid::ColumnSet& spalten = grid->columnSet();
    auto wert = [&](const QString& feld) {
        const int spalte = spalten.indexOf(feld);
        return spalte < 0 ? QVariant() : modell->value(zeile, spalte);
    };
    if (const std::optional<DetailZeilenFehler> fehler = DetailZeilePrüfen(StammArt, slot, wert, schlüssel_)) {
        dialogs::message(fehler->text);
        if (const int spalte = spalten.indexOf(fehler->spalte); spalte >= 0) grid->setCurrentColumn(spalte);
        *abbrechen = true;
        grid->setFocus();
        return;
    }
    if (const int spalte = spalten.indexOf(DetailVerknüpfungsfeld(StammArt, slot)); spalte >= 0)
        modell->setCellValue(zeile, spalte, schlüssel_);
    // A new component goes to the end of the bill of material.
    if (StammArt == 1 && slot == 0 && zeile >= modell->recordCount())
        if (const int spalte = spalten.indexOf("LfdNr"); spalte >= 0)
            modell->setCellValue(zeile, spalte, NächsteNummerAusFeld(DataGrid[0], "LfdNr"));
}

void Detailgrids::zeilenKopieren(int slot) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    if (grid->model()->editRow() >= 0) grid->model()->cancelUpdate();
    SuchlisteAnfrage anfrage;
    anfrage.RecSet = zustand_.Data1.Clone();
    anfrage.Suchfeld = Schlüsselfeld;
    anfrage.SQLText = BasisSQL;
    anfrage.ft = fläche_.referenzschrift();
    anfrage.AufrufSuchVorgabe = Schlüsselfeld + " <> " + jet::sql::quoted(schlüssel_.toString());
    anfrage.Videofeld = "Suchname";
    anfrage.StammArt = std::int16_t(StammArt);
    anfrage.SonderTitel = "Kopie " + grid->columnSet().caption;
    const std::optional<QByteArray> wahl = SuchlisteAufrufen(anfrage);
    if (!wahl) return;
    try {
        anfrage.RecSet.setBookmark(*wahl);
        const QString quelle = anfrage.RecSet.value(Schlüsselfeld).toString();
        if (DetailZeilenKopieren(StammArt, slot, quelle, schlüssel_) == 0) return;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.DetailZeilenKopieren"), fehler);
        return;
    }
    öffnen(slot);
    if (StammArt == 1 && slot == 0) emit PreisNeuBerechnen();
    QCoreApplication::processEvents();
    grid->setFocus();
}

void Detailgrids::rechteSetzen(int slot, bool Bearbeitungsmodus) {
    const bool ändern = Bearbeitungsmodus && !(StammArt == 2 && slot == 4);
    fläche_.MskGrid(slot)->changeColumns([ändern](grid::ColumnSet& spalten) {
        spalten.allowUpdate = ändern;
        spalten.allowAddNew = ändern;
        spalten.allowDelete = ändern;
    });
}

void Detailgrids::ModusSetzen(bool Bearbeitungsmodus) {
    bearbeitung_ = Bearbeitungsmodus;
    for (int slot = 0; slot < DetailSlotAnzahl; ++slot)
        if (DetailTabelleVon(StammArt, slot) && zustand_.Sonderelemente.UntertabellenSeite[std::size_t(slot)] >= 0 &&
            fläche_.MskGrid(slot))
            rechteSetzen(slot, Bearbeitungsmodus);
}

} // namespace zarfin
