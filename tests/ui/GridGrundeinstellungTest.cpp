/*
 * Checks the rules that the grid's default layouts share, whichever list is shown. A column first
 * gets its format, alignment and wrapping from the type of its recordset field; then the layout
 * code decides on visibility, order, captions and special formats, which may replace those of the
 * type. The sort field and direction passed in end up as a heading style. The tests build small
 * column sets, run them through the layout and read the result, so no window or database is
 * needed.
 */
#include "platform/jet/Constants.h"
#include "ui/GridGrundeinstellung.h"
#include "ui/GridGrundeinstellungTest.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

using namespace test;

// Layout 400 serves as the neutral case: it shows the column and leaves the settings of the type
// as they are. A byte field is treated like text, without a number format or right alignment,
// unlike the other whole numbers.
TEST(GridGrundeinstellungTest, EveryColumnGetsFormatAndAlignmentByItsFieldType) {
    struct Fall {
        int typ;
        QString format;
        int ausrichtung;
        bool kontrollkästchen, umbruch;
    };
    const QList<Fall> fälle = {
        {jet::dbInteger, "General Number", grid::AlignRight, false, false},
        {jet::dbLong, "General Number", grid::AlignRight, false, false},
        {jet::dbCurrency, "Format0", grid::AlignRight, false, false},
        {jet::dbSingle, "Standard", grid::AlignRight, false, false},
        {jet::dbDouble, "Standard", grid::AlignRight, false, false},
        {jet::dbBoolean, "", grid::AlignCenter, true, false},
        {jet::dbDate, "Short Date", grid::AlignLeft, false, false},
        {jet::dbMemo, "", grid::AlignGeneral, false, true},
        {jet::dbText, "", grid::AlignGeneral, false, false},
        {jet::dbByte, "", grid::AlignGeneral, false, false},
    };
    for (const Fall& f : fälle) {
        const grid::ColumnSet s = Grundeinstellung(400, {{"Feld", f.typ}});
        const grid::Column& c = s.columns[0];
        EXPECT_EQ(c.numberFormat, f.format) << "type " << f.typ;
        EXPECT_EQ(c.alignment, f.ausrichtung) << "type " << f.typ;
        EXPECT_EQ(c.checkBox, f.kontrollkästchen) << "type " << f.typ;
        EXPECT_EQ(c.wrap, f.umbruch) << "type " << f.typ;
        EXPECT_TRUE(c.visible);
    }
    // The column is given as currency, but the list of recordset fields is empty. The type is
    // looked up in that list by name, so nothing is found and the format stays empty.
    grid::ColumnSet ohneFeld = Spalten({{"Fehlt", jet::dbCurrency}});
    const grid::ColumnSet s = GridGrundeinstellung(400, ohneFeld, {}, "", "", false, 10000, Werte());
    EXPECT_TRUE(s.columns[0].numberFormat.isEmpty()) << "a field the recordset lacks gets no type settings";
}

// A field is visible if its name occurs anywhere in the layout's list of fields. A short name can
// therefore show up because it is part of a longer one, as Netto is of GesamtNetto, while Rabatt
// and Nummer occur nowhere and stay hidden. Adding a name to such a list may reveal more than that
// one column.
TEST(GridGrundeinstellungTest, VisibilityIsACaseInsensitiveSubstringOfTheFieldList) {
    const grid::ColumnSet s = Grundeinstellung(3, {{"IdentNr", jet::dbText}, {"VORGANGSDATUM", jet::dbDate},
                                                   {"Netto", jet::dbCurrency}, {"Rabatt", jet::dbSingle}, {"Nummer", jet::dbLong}});
    EXPECT_EQ(Sichtbar(s), QStringList({"IdentNr", "Netto", "VORGANGSDATUM"}))
        << "Netto occurs inside GesamtNetto, the date field differs in case";
    EXPECT_EQ(s.columns[3].numberFormat, "Standard") << "hidden columns are formatted all the same";
}

TEST(GridGrundeinstellungTest, VisibleFieldsByLayoutCode) {
    struct Fall {
        qint16 code;
        QStringList felder, sichtbar;
        // Set, it shows the fields the layout would hide: code 1 hides Bezeichnung and EK in the
        // first case and shows them in the second.
        bool alle = false;
    };
    const QList<Fall> fälle = {
        {1, {"Nummer", "Suchname", "Bezeichnung", "Bestand", "Preis", "EK"}, {"Nummer", "Suchname", "Bestand", "Preis"}},
        {1, {"Nummer", "Bezeichnung", "EK"}, {"Nummer", "Bezeichnung", "EK"}, true},
        {2, {"OPKontoNr", "Suchname", "Name1", "OPBetrag", "KreditLimit", "OPKontoArt"},
         {"OPKontoNr", "Suchname", "OPBetrag", "KreditLimit", "OPKontoArt"}},
        {2, {"OPKontoNr", "Name1"}, {"OPKontoNr", "Name1"}, true},
        {4, {"Nummer", "Suchname", "Textart", "Text", "Kürzel"}, {"Nummer", "Suchname", "Textart", "Text"}},
        {400, {"Nummer", "Preis", "NeuerPreis"}, {"Nummer", "Preis", "NeuerPreis"}},
        {600, {"OPKontoNr", "Anrede"}, {"OPKontoNr", "Anrede"}},
        {702, {"OPKontoNr", "FiBuKonto"}, {"OPKontoNr", "FiBuKonto"}},
        {500, {"Artikelzugang.Nummer", "Suchname", "SerienNr", "Veränderung", "Datum", "Artikel.Nummer"},
         {"Artikelzugang.Nummer", "Suchname", "SerienNr", "Veränderung"}},
    };
    // The fields are declared as text because visibility goes by the name and not by the type.
    for (const Fall& f : fälle) {
        QList<FeldTyp> felder;
        for (const QString& n : f.felder) felder.append({n, jet::dbText});
        EXPECT_EQ(Sichtbar(Grundeinstellung(f.code, felder, Werte(), f.alle)), f.sichtbar) << "code " << f.code;
    }
}

// The sort field is found regardless of case, but the direction is compared exactly: ASC alone
// means ascending, so a lower-case asc ends up as Absteigend. With an empty or unknown field no
// heading is marked.
TEST(GridGrundeinstellungTest, SortColumnShowsItsDirectionInTheHeading) {
    struct Fall {
        QString feld, richtung, stil;
    };
    const QList<Fall> fälle = {
        {"Suchname", "ASC", "Aufsteigend"},
        {"suchname", "DESC", "Absteigend"},
        {"Suchname", "asc", "Absteigend"},
        {"", "ASC", "Heading"},
        {"Fehlt", "ASC", "Heading"},
    };
    for (const Fall& f : fälle) {
        grid::ColumnSet start = MitSortStilen(Spalten({{"OPKontoNr", jet::dbText}, {"Suchname", jet::dbText}}));
        // The first column starts with a sort style left over from an earlier sort, so the check
        // below can tell clearing from never having been set.
        start.columns[0].headingStyle = grid::styles::Ascending;
        const grid::ColumnSet s = GridGrundeinstellung(2, start, Felder(start), f.feld, f.richtung, false, 10000, Werte());
        EXPECT_EQ(s.columns[1].headingStyle, f.stil) << f.feld.toStdString() << " " << f.richtung.toStdString();
        EXPECT_EQ(s.columns[0].headingStyle, "Heading") << "an old sort indicator is cleared";
    }
    // This column set is built without the sort styles, so there is no Aufsteigend to refer to and
    // the heading keeps the normal style.
    const grid::ColumnSet ohneStile = Spalten({{"Suchname", jet::dbText}});
    EXPECT_EQ(GridGrundeinstellung(2, ohneStile, Felder(ohneStile), "Suchname", "ASC", false, 10000, Werte()).columns[0].headingStyle,
              "Heading")
        << "a sort style that does not exist is not set";
}

TEST(GridGrundeinstellungTest, ArticlesShowPricesAndQuantitiesInTheirFormats) {
    const grid::ColumnSet s = Grundeinstellung(1, {{"Nummer", jet::dbText}, {"Preis", jet::dbCurrency}, {"Bestand", jet::dbDouble},
                                                   {"PreisProMenge", jet::dbSingle}, {"GesamtEKStück", jet::dbDouble},
                                                   {"EK", jet::dbCurrency}},
                                               Werte(), true);
    // Preis and EK are both currency fields and start with Format0. The article layout replaces it
    // for Preis with Format2, while EK, which it does not name, keeps the format of its type.
    EXPECT_EQ(Formate(s), QStringList({"", "Format2", "Format3", "Format3", "Format3", "Format0"}));
    EXPECT_EQ(Sichtbar(s).size(), 6);
    EXPECT_EQ(Titel(s), QStringList({"Artikel-Nr", "VK-Preis", "Bestand", "Preiseinheit", "EK-Gesamt als Stückzahl", "EK"}))
        << "the fields' German captions";
    EXPECT_EQ(Formate(Grundeinstellung(1, {{"Nummer", jet::dbText}, {"Preis", jet::dbCurrency}})), QStringList({"", "Format2"}))
        << "missing quantity fields are skipped";
}

// Blocks give columns parts of the grid's width (the dunning list's "Offen" one hundredth):
// a money column is never narrower than an amount, others keep their width.
TEST(GridGrundeinstellungTest, MoneyColumnsAreWideEnoughForAnAmount) {
    GrundeinstellungsWerte w = Werte();
    // Stands in for the measured width of an amount, so the result does not depend on a font.
    w.Betragsbreite = 1500;
    const struct {
        qint16 code;
        QList<FeldTyp> felder;
    } fälle[] = {
        {601, {{"KundenNr", jet::dbText}, {"Rest", jet::dbCurrency}, {"Rechnungsbuch.Mahnstufe", jet::dbInteger}}},
        {201, {{"IdentNr", jet::dbText}, {"Rest", jet::dbCurrency}, {"Zahlung", jet::dbCurrency}}},
        {5, {{"IdentNr", jet::dbText}, {"GesamtBrutto", jet::dbCurrency}, {"Rest", jet::dbCurrency}}},
        {2, {{"OPKontoNr", jet::dbText}, {"OPBetrag", jet::dbCurrency}, {"KreditLimit", jet::dbCurrency}}},
    };
    for (const auto& f : fälle) {
        // In a grid of 5000 a column needs a share of 30 % to reach 1500. Smaller shares show
        // whether the minimum was applied to money columns and left off the others.
        const grid::ColumnSet s = Grundeinstellung(f.code, f.felder, w, false, 5000);
        for (const grid::Column& c : s.columns) {
            // In these cases the first field and the dunning level are not money, and the
            // remaining fields are currency.
            const bool geld = c.dataField != f.felder.first().Name && c.dataField != "Rechnungsbuch.Mahnstufe";
            if (geld) EXPECT_GE(c.width, 1500) << f.code << " " << c.dataField.toStdString();
            else EXPECT_LT(c.width, 1500) << f.code << " " << c.dataField.toStdString();
        }
    }
}

// The stored value is a single character, and the value list supplies the text shown for it, such
// as Kunde for K. Without translate the list would have no effect on what the cell displays.
TEST(GridGrundeinstellungTest, AccountKindsAndTextKindsShowTheirTexts) {
    const grid::ColumnSet personen = Grundeinstellung(2, {{"OPKontoNr", jet::dbText}, {"OPKontoArt", jet::dbText}});
    EXPECT_TRUE(personen.columns[1].translate);
    EXPECT_EQ(Werteliste(personen.columns[1]),
              QStringList({"K=Kunde", "L=Lieferant", "V=Vertreter", "B=Beides(K+L)", "S=Sonstiges"}));
    const grid::ColumnSet texte = Grundeinstellung(4, {{"Nummer", jet::dbText}, {"Textart", jet::dbText}});
    EXPECT_TRUE(texte.columns[1].translate);
    EXPECT_EQ(Werteliste(texte.columns[1]),
              QStringList({"A=Zahlung", "B=Betreff", "V=Versand", "T=Textzeile", "Z=Zwischensumme", "S=Summenzeile",
                           "+=Aufschlagzeile", "-=Abschlagzeile", "W=Warnhinweis", "E=EMailtext"}));
    // OPKontoArt is absent here, so the layout has to skip its value list instead of creating the
    // column for it.
    const grid::ColumnSet ohne = Grundeinstellung(2, {{"OPKontoNr", jet::dbText}});
    EXPECT_EQ(ohne.columns.size(), 1) << "no column is added for a missing field";
}

} // namespace
} // namespace zarfin
