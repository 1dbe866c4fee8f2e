/*
 * Edits the posting switches, the accounts and texts for invoices and credit notes, and the table
 * of VAT keys. aufbauen files check boxes and text fields by number, and laden and werteLesen use
 * the same numbers to move values between the screen and KontenWerte. The VAT rows take a detour
 * through UStSchlüsselTabelle, which is attached to the grid and read back on saving, so prüfen
 * has to take over an open cell edit before speichern runs.
 */
#include "admin/windows/OptAllgKonten.h"

#include "admin/OptAllgSeiten.h"
#include "admin/OptAllgStatushilfe.h"
#include "admin/windows/OptAllgTabelle.h"
#include "platform/grid/windows/TDBGrid.h"
#include "ui/windows/UStKategorieListe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace zarfin {

namespace {

// Column numbers of the VAT table, used for the grid and the array alike. Kategorie is column 4,
// which is also the "4" given as text when the selection list is attached.
enum UStSpalte { UStSchlüssel, Satz, Erlöskonto, UStKonto, Kategorie };

} // namespace

void OptAllgKonten::aufbauen(OptAllg& fenster) {
    QWidget* seite = fenster.Seite(SeiteUSt);
    auto* raster = new QGridLayout(seite);
    Check1[9] = fenster.Kontrollkästchen(seite, 9, QStringLiteral("Buchungsdaten erzeugen anhand der angegebenen Konten"));
    Check1[24] = fenster.Kontrollkästchen(seite, 24, QStringLiteral("Wenn ja, dann mit eventueller Artikelaufteilung"));
    raster->addWidget(Check1[9], 0, 0, 1, 4);
    raster->addWidget(Check1[24], 1, 0, 1, 4);

    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2", "3", "4"});
    spalten.caption = QStringLiteral("Umsatzsteuer-Prozentsätze und FiBu-Konten");
    // The line breaks split the longer headings over two lines, which is why headLines is set to 2
    // below. The order must follow UStSpalte.
    const QString titel[] = {QStringLiteral("USt-Schlüssel"), QStringLiteral("Prozent-\r\nsatz"),
                             QStringLiteral("Erlös-\r\nkonto"), QStringLiteral("USt-\r\nkonto"),
                             QStringLiteral("ZUGFeRD\r\nUSt-Kategorie")};
    for (int s = 0; s < 5; ++s) spalten.columns[s].caption = titel[s];
    spalten.headLines = 2;
    spalten.columns[UStSchlüssel].locked = true;
    spalten.columns[UStSchlüssel].width = 3200;
    spalten.columns[Satz].alignment = grid::AlignRight;
    spalten.columns[Satz].numberFormat = QStringLiteral("General Number");
    spalten.columns[Kategorie].width = 3600;
    spalten.columns[Kategorie].translate = true;
    // The cell holds the code, while translate together with these pairs lets the grid show the
    // readable text. The array, and so the saved value, keeps the code.
    for (const UStKategorie& k : UStKategorien())
        spalten.columns[Kategorie].valueItems << grid::ValueItem{QString::fromUtf8(k.code), QString::fromUtf8(k.text)};
    spalten.allowUpdate = true;
    spalten.recordSelectors = false;
    spalten.extendRightColumn = true;
    UStTabelle = OptAllgTabelle(fenster, seite, 3, spalten);
    UStTabelle->setMinimumHeight(160);
    raster->addWidget(UStTabelle, 2, 0, 1, 4);

    // The six categories to choose from: the code goes into the cell.
    UStKategorieListeAnhängen(UStTabelle, QStringLiteral("4"), QStringLiteral("1"), KategorienListe);

    // Each entry holds the field number, the label, the row and the column of the label. The field
    // goes one column further right: number 9 has its label in row 3, column 2 and its field in
    // column 3.
    const std::tuple<int, const char*, int, int> felder[] = {
        {5, "Forderungskonto für Rechnungen", 3, 0}, {9, "Buchungstext für Rechnungen", 3, 2},
        {6, "Forderungskonto für Gutschriften", 4, 0}, {10, "Buchungstext für Gutschriften", 4, 2}};
    for (const auto& [index, beschriftung, zeile, spalte] : felder) {
        auto* feld = new QLineEdit(seite);
        fenster.Steuerelement(feld, QStringLiteral("MskText_%1").arg(index), MskTextTooltip(index));
        feld->setAccessibleName(QString::fromUtf8(beschriftung));
        MskText[index] = feld;
        raster->addWidget(new QLabel(QString::fromUtf8(beschriftung) + u':', seite), zeile, spalte);
        raster->addWidget(feld, zeile, spalte + 1);
    }
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(3, 3);
    raster->setRowStretch(5, 1);
}

// Fills the page in its own step only and needs the fields from aufbauen. The array is complete
// before it is attached to the grid.
void OptAllgKonten::laden(OptAllg&, Ladeschritt schritt) {
    if (schritt != Ladeschritt::Konten) return;
    const KontenWerte w = KontenLaden();
    Check1[9]->setChecked(w.buchungErzeugen);
    Check1[24]->setChecked(w.buchungMitArtikel);
    MskText[5]->setText(w.kontoRechnungen);
    MskText[9]->setText(w.textRechnungen);
    MskText[6]->setText(w.kontoGutschriften);
    MskText[10]->setText(w.textGutschriften);
    UStSchlüsselTabelle.ReDim(0, UStSchlüsselAnzahl - 1, 0, 4);
    UStSchlüsselTabelle.setColumnType(Satz, grid::DatenArray::Zahl);
    for (int i = 0; i < UStSchlüsselAnzahl; ++i) {
        const UStSchlüsselZeile& z = w.ust[i];
        UStSchlüsselTabelle.setValue(i, UStSchlüssel, UStSchlüsselText(i));
        // A key without a rate keeps an empty cell, so it can be told apart from a key with a rate
        // of 0.
        if (z.satz) UStSchlüsselTabelle.setValue(i, Satz, *z.satz);
        UStSchlüsselTabelle.setValue(i, Erlöskonto, z.erlöskonto);
        UStSchlüsselTabelle.setValue(i, UStKonto, z.ustKonto);
        UStSchlüsselTabelle.setValue(i, Kategorie, z.kategorie);
    }
    UStTabelle->setArray(&UStSchlüsselTabelle);
}

// werteLesen sees only what is in the array, so a cell still being edited has to be taken over
// first; a refusal is passed on as false.
bool OptAllgKonten::prüfen(OptAllg&) {
    return TabelleÜbernehmen(UStTabelle);
}

// Collects the page into a fresh KontenWerte. Row i of the table is VAT key i, and the first
// column is left out because it is locked and only names the key.
KontenWerte OptAllgKonten::werteLesen() const {
    KontenWerte w;
    w.buchungErzeugen = Check1.at(9)->isChecked();
    w.buchungMitArtikel = Check1.at(24)->isChecked();
    w.kontoRechnungen = MskText.at(5)->text();
    w.textRechnungen = MskText.at(9)->text();
    w.kontoGutschriften = MskText.at(6)->text();
    w.textGutschriften = MskText.at(10)->text();
    for (int i = 0; i < UStSchlüsselAnzahl; ++i) {
        UStSchlüsselZeile& z = w.ust[i];
        const QVariant satz = UStSchlüsselTabelle.Value(i, Satz);
        if (satz.isValid() && !satz.isNull()) z.satz = satz.toDouble();
        z.erlöskonto = UStSchlüsselTabelle.Value(i, Erlöskonto).toString();
        z.ustKonto = UStSchlüsselTabelle.Value(i, UStKonto).toString();
        z.kategorie = UStSchlüsselTabelle.Value(i, Kategorie).toString();
    }
    return w;
}

// Both steps read the whole page again, and the step passed along tells KontenSpeichern which of
// the two is running.
void OptAllgKonten::speichern(OptAllg&, Speicherschritt schritt) {
    if (schritt == Speicherschritt::Verbuchung || schritt == Speicherschritt::Konten) KontenSpeichern(werteLesen(), schritt);
}

} // namespace zarfin
