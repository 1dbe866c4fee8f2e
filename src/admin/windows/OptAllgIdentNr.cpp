/*
 * Shows and edits the running numbers of transactions and master data together with the entry
 * defaults and decimal places. aufbauen creates both grids and files the single fields by number
 * in MskZahl and MskText, which is how laden and werteLesen find them again, so it has to run
 * first. laden fills two arrays and hands them to the grids; werteLesen later reads these arrays
 * and not the grids. For that reason prüfen has to come before speichern, which gathers all values
 * anew and passes them on with the step.
 */
#include "admin/windows/OptAllgIdentNr.h"

#include "admin/OptAllgStatushilfe.h"
#include "admin/OptAllgSeiten.h"
#include "admin/windows/OptAllgTabelle.h"
#include "core/windows/Eingabefelder.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zarfin {

namespace {

// Column numbers of the transaction table. They index the column set in aufbauen as well as the
// array, so a change here must also fit the plainColumns and ReDim calls.
enum VorgangsSpalte { Art, IdentNr, Anzeigetext };

// index is the key in MskZahl and also forms the object name and picks the tooltip: 2 gives
// MskZahl_2. von and bis are the limits passed to setRange.
struct Zahlfeld {
    int index;
    const char* beschriftung;
    double von, bis;
};
// The order of the entries is the order of the rows. This page uses the numbers 0 to 8; the page
// with the reminder fees continues at 9, so the object names do not collide.
const Zahlfeld kVorgaben[] = {{2, "Fälligtage", 0, 9999},  {3, "Skontotage1", 0, 999}, {4, "Skontotage2", 0, 999},
                              {5, "Skonto1 %", 0, 999},    {6, "Skonto2 %", 0, 999}};
const Zahlfeld kListen[] = {{7, "Zeilen in Suchlisten", 2, 99}, {8, "Verzögerung Videoleiste", 0, 999}};
const Zahlfeld kDezimalen[] = {{0, "Mengen", 0, DezimalstellenHöchstens}, {1, "Artikel-VK", 0, DezimalstellenHöchstens}};
// The accounts page has its own MskText fields 5, 6, 9 and 10, so a new entry needs a number that
// is free on both pages.
const std::pair<int, const char*> kZeilentexte[] = {
    {1, "Rabattzeile"}, {2, "Aufschlagzeile"}, {7, "Summenzeile"}, {8, "Zwischensummenzeile"}};

// Rounds to the nearest whole number instead of cutting off, halves away from zero: 2.5 becomes 3.
// An empty field stays empty and does not turn into 0.
std::optional<int> ganz(const input::TDBNumber* feld) {
    const std::optional<double> wert = feld->value();
    if (!wert) return std::nullopt;
    return int(std::lround(*wert));
}

// Counterpart of ganz: a missing value empties the field, so that "not set" and 0 remain different
// on the screen.
void ganzZeigen(input::TDBNumber* feld, const std::optional<int>& wert) {
    feld->setValue(wert ? std::optional<double>(*wert) : std::nullopt);
}

// An emptied cell is an empty text: the next number of that kind is "1".
QString zellenText(const grid::DatenArray& tabelle, qint64 zeile, int spalte) {
    return tabelle.Value(zeile, spalte).toString();
}

} // namespace

void OptAllgIdentNr::aufbauen(OptAllg& fenster) {
    QWidget* seite = fenster.Seite(SeiteIdentNr);
    auto* hochzählen = new QGroupBox(QStringLiteral("Hochzählautomatik"), seite);
    auto* hochSpalte = new QVBoxLayout(hochzählen);

    grid::ColumnSet vorgang = grid::plainColumns({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    vorgang.caption = QStringLiteral("Vorgänge - Identnummern hochzählen / Anzeigetexte");
    vorgang.columns[Art].caption = QStringLiteral("Art");
    vorgang.columns[Art].locked = true;
    vorgang.columns[IdentNr].caption = QStringLiteral("letzte Identnummer");
    vorgang.columns[IdentNr].width = 2000;
    vorgang.columns[Anzeigetext].caption = QStringLiteral("Anzeigetext Vorgangsmaske");
    vorgang.allowUpdate = true;
    vorgang.recordSelectors = false;
    vorgang.extendRightColumn = true;
    Vorgangsnummern = OptAllgTabelle(fenster, hochzählen, 4, vorgang);
    hochSpalte->addWidget(Vorgangsnummern, 3);

    grid::ColumnSet stamm = grid::plainColumns({QStringLiteral("0"), QStringLiteral("1")});
    stamm.caption = QStringLiteral("Stammnummern hochzählen");
    stamm.columns[0].caption = QStringLiteral("Art");
    stamm.columns[0].locked = true;
    stamm.columns[1].caption = QStringLiteral("letzte Nummer");
    stamm.allowUpdate = true;
    stamm.recordSelectors = false;
    stamm.extendRightColumn = true;
    Stammnummern = OptAllgTabelle(fenster, hochzählen, 5, stamm);
    hochSpalte->addWidget(Stammnummern, 2);

    // The field starts as a child of the page; adding it to the form moves it into the group box
    // that carries the form. The entry in MskZahl does not own it.
    auto zahlfeld = [&](QFormLayout* form, const Zahlfeld& z) {
        auto* feld = new input::TDBNumber(seite);
        fenster.Steuerelement(feld, QStringLiteral("MskZahl_%1").arg(z.index), MskZahlTooltip(z.index));
        feld->setAccessibleName(QString::fromUtf8(z.beschriftung));
        feld->setRange(z.von, z.bis);
        MskZahl[z.index] = feld;
        form->addRow(QString::fromUtf8(z.beschriftung) + u':', feld);
    };

    auto* vorgaben = new QGroupBox(QStringLiteral("Vorgabewerte"), seite);
    auto* vorgabenForm = new QFormLayout(vorgaben);
    for (const Zahlfeld& z : kVorgaben) zahlfeld(vorgabenForm, z);
    for (const auto& [index, beschriftung] : kZeilentexte) {
        auto* feld = new QLineEdit(vorgaben);
        fenster.Steuerelement(feld, QStringLiteral("MskText_%1").arg(index), MskTextTooltip(index));
        feld->setAccessibleName(QString::fromUtf8(beschriftung));
        MskText[index] = feld;
        vorgabenForm->addRow(QString::fromUtf8(beschriftung) + u':', feld);
    }
    for (const Zahlfeld& z : kListen) zahlfeld(vorgabenForm, z);

    auto* dezimalen = new QGroupBox(QStringLiteral("Nachkommastellen"), seite);
    auto* dezimalenForm = new QFormLayout(dezimalen);
    for (const Zahlfeld& z : kDezimalen) zahlfeld(dezimalenForm, z);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(vorgaben);
    rechts->addWidget(dezimalen);
    rechts->addStretch();
    auto* raster = new QGridLayout(seite);
    raster->addWidget(hochzählen, 0, 0);
    raster->addLayout(rechts, 0, 1);
    raster->setColumnStretch(0, 3);
    raster->setColumnStretch(1, 2);
}

// Reacts to a single step and ignores the others. The lookups with [] would quietly add a null
// pointer for an unknown number, so each index used here must have been created in aufbauen.
void OptAllgIdentNr::laden(OptAllg&, Ladeschritt schritt) {
    if (schritt != Ladeschritt::Nummern) return;
    const IdentNrWerte w = IdentNrLaden();
    const QStringList arten = VorgangsartNamen();
    VorgangsNummernTabelle.ReDim(0, VorgangsartenAnzahl - 1, 0, 2);
    for (int i = 0; i < VorgangsartenAnzahl; ++i) {
        VorgangsNummernTabelle.setValue(i, Art, arten[i]);
        // A kind without a stored number shows an empty cell. werteLesen hands it back as an empty
        // text, no longer as a missing value.
        VorgangsNummernTabelle.setValue(i, IdentNr, w.identNr[i].value_or(QString()));
        VorgangsNummernTabelle.setValue(i, Anzeigetext, w.anzeigetext[i]);
    }
    const int größe = IdentNrFeldgröße();
    // The field size is asked for at load time, after the grid has received its columns, so the
    // width is changed in the grid's own column set.
    Vorgangsnummern->changeColumns([größe](grid::ColumnSet& spalten) { spalten.columns[IdentNr].dataWidth = größe; });
    Vorgangsnummern->setArray(&VorgangsNummernTabelle);

    const QStringList stamm = StammnummerNamen();
    StammNummernTabelle.ReDim(0, StammnummernAnzahl - 1, 0, 1);
    for (int i = 0; i < StammnummernAnzahl; ++i) {
        StammNummernTabelle.setValue(i, 0, stamm[i]);
        // Blanks around the number are dropped for display, and since werteLesen reads the same
        // array, the trimmed text is also what gets saved.
        StammNummernTabelle.setValue(i, 1, w.stammNr[i].value_or(QString()).trimmed());
    }
    Stammnummern->setArray(&StammNummernTabelle);

    ZahlfeldEinrichten(MskZahl[2], 1, QStringLiteral("##0 Tg"));
    // Days and percent of a discount level lie two numbers apart: level 1 uses fields 3 and 5,
    // level 2 uses fields 4 and 6, and both read the arrays at n - 1.
    for (int n = 1; n <= 2; ++n) {
        ZahlfeldEinrichten(MskZahl[n + 2], 1, QStringLiteral("##0 Tg"));
        ZahlfeldEinrichten(MskZahl[n + 4], 0, QStringLiteral("###,##0.00%"));
        ganzZeigen(MskZahl[n + 2], w.skontoTage[n - 1]);
        MskZahl[n + 4]->setValue(w.skontoProzent[n - 1]);
    }
    for (int index : {0, 1, 7, 8}) ZahlfeldEinrichten(MskZahl[index], 1);
    ganzZeigen(MskZahl[2], w.fälligTage);
    ganzZeigen(MskZahl[0], w.mengenDezimalstellen);
    ganzZeigen(MskZahl[1], w.preisDezimalstellen);
    ganzZeigen(MskZahl[7], w.suchlistenZeilen);
    ganzZeigen(MskZahl[8], w.navigatorVerzögerung);
    MskText[1]->setText(w.rabatt);
    MskText[2]->setText(w.aufschlag);
    MskText[7]->setText(w.summe);
    MskText[8]->setText(w.zwischensumme);
}

// An edit still open in a cell must reach the array before werteLesen reads it. If the first grid
// refuses, the second is not tried and the result is false.
bool OptAllgIdentNr::prüfen(OptAllg&) {
    return TabelleÜbernehmen(Vorgangsnummern) && TabelleÜbernehmen(Stammnummern);
}

// Mirrors the field numbers of laden; a number changed in one must change in the other. at()
// throws for a field that was never created, where [] could not be used in a const method.
IdentNrWerte OptAllgIdentNr::werteLesen() const {
    IdentNrWerte w;
    for (int i = 0; i < VorgangsartenAnzahl; ++i) {
        w.identNr[i] = zellenText(VorgangsNummernTabelle, i, IdentNr);
        w.anzeigetext[i] = zellenText(VorgangsNummernTabelle, i, Anzeigetext);
    }
    for (int i = 0; i < StammnummernAnzahl; ++i) w.stammNr[i] = zellenText(StammNummernTabelle, i, 1);
    w.fälligTage = ganz(MskZahl.at(2));
    for (int n = 1; n <= 2; ++n) {
        w.skontoTage[n - 1] = ganz(MskZahl.at(n + 2));
        w.skontoProzent[n - 1] = MskZahl.at(n + 4)->value();
    }
    w.rabatt = MskText.at(1)->text();
    w.aufschlag = MskText.at(2)->text();
    w.summe = MskText.at(7)->text();
    w.zwischensumme = MskText.at(8)->text();
    w.suchlistenZeilen = ganz(MskZahl.at(7));
    w.navigatorVerzögerung = ganz(MskZahl.at(8));
    w.mengenDezimalstellen = ganz(MskZahl.at(0));
    w.preisDezimalstellen = ganz(MskZahl.at(1));
    return w;
}

// Two steps write from this page. Each reads the complete set of values, and IdentNrSpeichern
// receives the step along with them.
void OptAllgIdentNr::speichern(OptAllg&, Speicherschritt schritt) {
    if (schritt == Speicherschritt::Dezimalstellen || schritt == Speicherschritt::Nummern)
        IdentNrSpeichern(werteLesen(), schritt);
}

} // namespace zarfin
