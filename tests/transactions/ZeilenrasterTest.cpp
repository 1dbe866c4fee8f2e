// How the line grid shows lines: handles by entry mode, the settings over a
// preset or a stored layout, row styles, "%" display, the popup entries and
// the status help.
#include "transactions/Zeilenraster.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// Passing false gives the net columns as the entered pair and the gross ones as derived; true
// swaps the two pairs. Zeilenart is the same handle in both modes.
TEST(Zeilenraster, HandlesFolgenDemEingabemodus) {
    const Zeilenspalten netto = ZeilenspaltenFür(false), brutto = ZeilenspaltenFür(true);
    EXPECT_EQ(QStringList({netto.GesamtPreis, netto.EinzelPreis, netto.GesamtPreisAbgeleitet,
                           netto.EinzelPreisAbgeleitet, netto.Zeilenart}),
              QStringList({"GesamtPreisNetto", "EinzelPreisNetto", "GesamtPreisBrutto", "EinzelPreisBrutto", "Zeilenart"}));
    EXPECT_EQ(QStringList({brutto.GesamtPreis, brutto.EinzelPreis, brutto.GesamtPreisAbgeleitet,
                           brutto.EinzelPreisAbgeleitet, brutto.Zeilenart}),
              QStringList({"GesamtPreisBrutto", "EinzelPreisBrutto", "GesamtPreisNetto", "EinzelPreisNetto", "Zeilenart"}));
}

TEST(Zeilenraster, ErgänztFehlendeSpaltenVerborgenUndSetztFormate) {
    // Formats are picked by position: index 2 goes to the net unit price, index 4 to the total
    // weight.
    const std::array<QString, 7> formate{"0", "", "#,##0.00", "#,##0.000", "###,##0.000", "", ""};
    grid::ColumnSet spalten = grid::plainColumns({"ZeilenNr", "Liefermenge", "Rabatt", "EinzelPreisNetto", "Warengruppe"});
    // "alt" equals none of the seven formats, so it shows whether a format already set was
    // overwritten. It has to be set before the copy below, so that both sets start out alike.
    spalten.column("EinzelPreisNetto")->numberFormat = "alt";
    grid::ColumnSet gespeichert = spalten;
    // With false a format the column already has stays; with true the one from the array replaces
    // it.
    ZeilenSpaltenVervollständigen(spalten, false, formate);
    ZeilenSpaltenVervollständigen(gespeichert, true, formate);
    EXPECT_EQ(spalten.column("EinzelPreisNetto")->numberFormat, "alt");
    EXPECT_EQ(gespeichert.column("EinzelPreisNetto")->numberFormat, "#,##0.00");
    for (const grid::ColumnSet* s : {&spalten, &gespeichert}) {
        // These two columns get the text event format under either flag, because their text is
        // made per cell: a quantity reads as a percentage on some line kinds.
        EXPECT_EQ(s->column("Liefermenge")->numberFormat, grid::kFormatTextEvent);
        EXPECT_EQ(s->column("Rabatt")->numberFormat, grid::kFormatTextEvent);
        // The five columns given plus the four that were missing. Warengruppe was there before and
        // stays visible; the added ones are hidden.
        ASSERT_EQ(s->columns.size(), 9);
        EXPECT_TRUE(s->column("Warengruppe")->visible);
        for (const char* feld : {"RTFText", "ArtikelEinzelGewicht", "ArtikelGesamtGewicht", "RabattGetippt"})
            EXPECT_FALSE(s->column(feld)->visible) << feld;
        EXPECT_EQ(s->column("ArtikelGesamtGewicht")->numberFormat, "###,##0.000");
    }
}

TEST(Zeilenraster, StilUndAnzeigeNachZeilenart) {
    const std::pair<const char*, const char*> stile[] = {{"A", "Artikel"}, {"T", "Text"}, {"Z", "Zwischensumme"},
                                                         {"S", "Summe"},   {"+", "Aufschlag"}, {"-", "Abschlag"},
                                                         {"a", ""},        {"", ""}};
    // The kind is matched by exact case: "a" gets no style, just like an empty or null kind.
    for (const auto& [art, stil] : stile) EXPECT_EQ(ZeilenStil(QString(art)), stil) << art;
    EXPECT_EQ(ZeilenStil(QVariant()), "");

    // The expected texts have a decimal comma and a point for thousands, so the default locale is
    // set before the first text is formatted.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // An empty text means the cell shows nothing, as for a null value; nullopt means the function
    // supplies no text for that column. The percent sign is appended without scaling, so 5 on a
    // "+" line reads "5,00%", while on an "A" line the passed format gives "5,000", five with
    // three decimals.
    struct Fall {
        const char* feld;
        QVariant wert;
        const char* art;
        std::optional<QString> text;
    } fälle[] = {{"Liefermenge", 5, "+", "5,00%"},         {"liefermenge", 1234.5, "-", "1.234,50%"},
                 {"Liefermenge", 5, "A", "5,000"},         {"Liefermenge", 5, "", "5,000"},
                 {"Rabatt", 12.5, "A", "12,50%"},          {"Rabatt", 12.5, "Z", "12,50%"},
                 {"Rabatt", QVariant(), "A", ""},          {"Liefermenge", QVariant(), "+", ""},
                 {"Bestellmenge", 5, "+", std::nullopt}};
    for (const Fall& f : fälle)
        EXPECT_EQ(ZeilenFormatText(f.feld, f.wert, QString(f.art), "#,##0.000"), f.text) << f.feld << f.art;
}

// An entry's parts are split by semicolons; a "1" in the third locks it, a "1" in the fourth ticks
// it. The first argument picks the ticked layout: -1 is the user-defined one at index 3, and 1 is
// the preset at index 4 + 1 = 5.
TEST(Zeilenraster, PopupEinträgeMitHakenUndSperre) {
    const QStringList frei = ZeilenTabellenFunktionen(-1, true, false, false);
    ASSERT_EQ(frei.size(), 16);
    EXPECT_EQ(frei[0], "Tabellen-Designer aufrufen;Generator;");
    EXPECT_EQ(frei[1], "Design-Modus;Gestalten;;1");
    EXPECT_EQ(frei[2], "");
    EXPECT_EQ(frei[3], "Spalten-Einstellung Benutzerdefiniert;;;1");
    EXPECT_EQ(frei[4], "Spalten-Grundeinstellung Minimal;;;");
    EXPECT_EQ(frei[11], "Spalten-Grundeinstellung Maximal mit Warengruppe;;;");
    EXPECT_EQ(frei.mid(12), (QStringList{"", "Spaltenhöhe auf Grundeinstellung zurücksetzen", "", "Abbruch;Ende"}));
    // Locking reaches the designer, the design mode and the presets, while the entry that resets
    // the height stays as it was.
    const QStringList gesperrt = ZeilenTabellenFunktionen(1, false, true, false);
    EXPECT_EQ(gesperrt[0], "Tabellen-Designer aufrufen;Generator;1");
    EXPECT_EQ(gesperrt[1], "Design-Modus;Gestalten;1;");
    EXPECT_EQ(gesperrt[5], "Spalten-Grundeinstellung Kompakt;;1;1");
    EXPECT_EQ(gesperrt[13], frei[13]);
}

// The quantity's help depends on the line kind. A column without a text of its own falls back to
// its heading, with the line break taken out ("Bestell\r\nmenge" becomes "Bestellmenge"), followed
// by the field name.
TEST(Zeilenraster, StatushilfeJeSpalte) {
    struct Fall {
        const char *feld, *überschrift, *art, *text;
    } fälle[] = {
        {"Zeilenart", "Art", "A",
         "Eingabe Zeilenart: <A>rtikel <T>ext <+>Aufschlag <->Abschlag/Rabatt <Z>wischensumme <S>umme"},
        {"ArtikelNr", "Artikel", "", "Eingabe Artikel-Nr/Textbaustein-Nr, Auswahl<F4>, Suchen<Suchtext+F3/F5>"},
        {"Liefermenge", "", "-", "Eingabe Prozentwert für eine Auf-/Abschlag-Zeile"},
        {"Liefermenge", "", "A", "Eingabe der Liefermenge"},
        {"Rabatt", "", "A", "Eingabe Prozentwert für einen Artikel-Rabatt (gilt nur für Artikelzeilen)"},
        {"Bestellmenge", "Bestell\r\nmenge", "A", "Einzelpositionen, Eingabe Spalte: Bestellmenge  (Datenfeld: Bestellmenge)"},
    };
    for (const Fall& f : fälle) EXPECT_EQ(ZeilenStatushilfe(f.feld, f.überschrift, f.art), f.text) << f.feld;
}

} // namespace
