// The tool "ArtikelImport": the line in edit stored first, the import dialog,
// and every row it hands back typed into a new line of the line grid cell by
// cell, each cell followed by the column update a typed cell gets, so that
// article data and prices come about as for a line typed by hand; the totals
// follow once after the last row.
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/grid/windows/TDBCombo.h"
#include "transactions/ZeilenImport.h"
#include "transactions/windows/VorgangArtikelImport.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui/windows/GridDropDownListe.h"

#include <QTableView>

namespace zarfin {

void Vorgangsmaske::ArtikelImport() {
    if (!VorgangInBearbeitung) return;
    // A line that cannot be stored stays in edit with its message; nothing is imported.
    if (TDBGrid2->DataChanged() && TDBGrid2->update() != grid::Outcome::Done) return;
    bool abbruch = true;
    QString trenner, rückzeilen;
    {
        VorgangArtikelImport dialog(font(), KundenNr->text(), Data2, KopfText(1), this);
        dialog.exec();
        abbruch = dialog.AktionAbbruch();
        trenner = dialog.AuswahlImportFeldtrenner();
        rückzeilen = dialog.AktionRückzeilen();
    }
    if (abbruch || rückzeilen.isEmpty()) return;
    ZeilenImportieren(rückzeilen, trenner);
}

void Vorgangsmaske::ZeilenImportieren(const QString& Rückzeilen, const QString& Trenner) {
    const QList<ImportZeile> zeilen = ImportZeilenLesen(Rückzeilen, Trenner);
    if (zeilen.isEmpty() || !VorgangInBearbeitung) return;
    TDBGrid2->view()->setFocus();
    if (TDBGrid2->DataChanged() && TDBGrid2->update() != grid::Outcome::Done) return;
    const int zeilenart = Spalte(Spalten.Zeilenart);
    // A cell as the user types it: the value, then the column update.
    const auto tippen = [this](const QString& feld, const QVariant& wert) {
        const int spalte = Spalte(feld);
        if (spalte < 0) return;
        TDBGrid2->setColumnValue(spalte, wert);
        TDBGrid2_AfterColUpdate(spalte);
    };
    ZeilenImportLäuft = true;
    // The article column of an article line offers the article list.
    ArtikelNrListe = Zeilenliste::Artikel;
    grid::TDBDropDown* artikelListe = SuchlistenGeladen ? ZeilenDropDowns[0]->MskDrop : nullptr;
    {
        Fensterfortschritt fortschritt;
        qsizetype nr = 0;
        for (const ImportZeile& zeile : zeilen) {
            fortschritt.melden(QStringLiteral("Artikel-Import: Zeile %1 von %2").arg(++nr).arg(zeilen.size()));
            TDBGrid2->setCurrentRow(TDBGrid2->model()->rowCount() - 1);
            tippen(Spalten.Zeilenart, QStringLiteral("A"));
            // The number looks picked from the list: the list stands on its article.
            if (artikelListe) {
                const qint64 treffer = artikelListe->rowOfValue(QStringLiteral("Nummer"), zeile.ArtikelNr);
                if (treffer >= 0) artikelListe->setCurrentRow(treffer);
            }
            tippen(QStringLiteral("ArtikelNr"), zeile.ArtikelNr);
            if (const int order = Spalte(QStringLiteral("OrderNr")); order >= 0) TDBGrid2->setColumnValue(order, zeile.OrderNr);
            if (zeile.Bestellmenge) tippen(QStringLiteral("Bestellmenge"), *zeile.Bestellmenge);
            tippen(QStringLiteral("Liefermenge"), zeile.Liefermenge);
            // A row the grid refuses has shown its message; the others still come.
            if (TDBGrid2->update() != grid::Outcome::Done) TDBGrid2->cancelUpdate();
        }
    }
    // The rows were stored untotalled: the totals once, over all of them.
    ZeilenImportLäuft = false;
    VorgangBerechnen(false);
    TDBGrid2->setCurrentRow(TDBGrid2->model()->rowCount() - 1);
    if (zeilenart >= 0) TDBGrid2->setCurrentColumn(zeilenart);
    TDBGrid2->view()->setFocus();
}

} // namespace zarfin
