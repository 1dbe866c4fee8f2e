/*
 * Checks how the lookup list puts its SQL text together and finds a record, and how the line copy
 * query narrows the rows of Vorgangszeilen. The first tests only compare returned strings. The
 * later ones run the generated conditions against the test database, so quotes and wildcards are
 * judged by the rows that come back. The line copy filters are variables outside the query
 * function and keep their values between calls, so the order of the steps in that test matters.
 */
#include "Suchdatenbank.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "search/Suchliste.h"
#include "search/Zeilenkopie.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

TEST(Suchliste, TabelleUndLayoutname) {
    EXPECT_EQ(SuchlisteTabelleZuArt(2).Titel, "Kunden");
    EXPECT_EQ(SuchlisteTabelleZuArt(2).SortFeld, "OPKontoNr");
    EXPECT_EQ(SuchlisteTabelleZuArt(6).Titel, "Vorgang");
    EXPECT_EQ(SuchlisteTabelleZuArt(201).SortFeld, "LfdNr");
    // An Art without a table yields an entry with an empty Titel.
    EXPECT_TRUE(SuchlisteTabelleZuArt(7).Titel.isEmpty());
    EXPECT_EQ(SuchlisteLayoutName("Vorgangszeilenkopie"), "VorgangszeilenkopieF5Suchliste");
    EXPECT_EQ(SuchlisteLayoutName("Lieferscheinkopie"), "LieferscheinkopieF5Suchliste");
    // Names are cut to 30 characters after the suffix is added. "Vorgangszeilenkopie" has 19 and
    // the suffix 11, which just fits; this title has 33, so its suffix is lost entirely.
    EXPECT_EQ(SuchlisteLayoutName("Ein sehr langer Titel einer Liste"), "Ein sehr langer Titel einer Li");
}

TEST(Suchliste, AbfrageAusAllenBedingungen) {
    // The third condition arrives without brackets and gets them here, so an OR inside it could
    // not loosen the other two.
    EXPECT_EQ(SuchlisteAbfrage("SELECT * FROM Kunden", "(OPKontoArt = 'V')", "(Kunden.[Ort] LIKE 'Be*')", "Umsatz > 1000", "OPKontoNr",
                               "ASC"),
              "SELECT * FROM Kunden WHERE (OPKontoArt = 'V') AND (Kunden.[Ort] LIKE 'Be*') AND (Umsatz > 1000) ORDER BY OPKontoNr ASC");
    EXPECT_EQ(SuchlisteAbfrage("SELECT * FROM Kunden", "", "", "x = 1", "Suchname", "DESC"),
              "SELECT * FROM Kunden WHERE (x = 1) ORDER BY Suchname DESC");
    // With no condition at all the word WHERE has to go too.
    EXPECT_EQ(SuchlisteAbfrage("SELECT * FROM Kunden", "", "", "", "OPKontoNr", "ASC"), "SELECT * FROM Kunden ORDER BY OPKontoNr ASC");
}

TEST(Suchliste, SchlüsselKriterien) {
    EXPECT_EQ(SchlüsselKriterium("OPKontoNr", "10'01", true), "OPKontoNr = '10''01'");
    EXPECT_EQ(SchlüsselKriterium("Nummer", 17, false), "Nummer = 17");
    // A value that is no number is quoted even for a number field, so the OR stays part of the
    // compared value.
    EXPECT_EQ(SchlüsselKriterium("Nummer", "17 OR 1=1", false), "Nummer = '17 OR 1=1'");
}

// googletest does not allow TEST and TEST_F under one suite name, so the database tests get their
// own.
class SuchlisteDaten : public test::Suchdatenbank {};

TEST_F(SuchlisteDaten, FesteBedingungMitVolltext) {
    jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT Nummer, Suchname, Preis, Bezeichnung FROM Artikel", jet::dbOpenDynaset);
    EXPECT_EQ(SuchlisteFesteBedingung("Preis > 1", "Sch", satz),
              "(Preis > 1) AND ((Nummer & Suchname & Bezeichnung) LIKE '*Sch*')");
    // Without a fixed condition the result starts with a space, which the queries below need
    // because they append it directly to WHERE.
    EXPECT_EQ(SuchlisteFesteBedingung("", "Sch", satz), " ((Nummer & Suchname & Bezeichnung) LIKE '*Sch*')");
    EXPECT_EQ(SuchlisteFesteBedingung("Preis > 1", "", satz), "(Preis > 1)");
    jet::Recordset zahlen = HauptDatenbank.OpenRecordset("SELECT Preis FROM Artikel", jet::dbOpenDynaset);
    // Preis is not searched as text, so no condition is left to build.
    EXPECT_EQ(SuchlisteFesteBedingung("", "Sch", zahlen), "");
    // The term matches itself: a quote and "%_" do not break or widen the list.
    const QString zitat = SuchlisteFesteBedingung("", "O'Neill", satz);
    EXPECT_EQ(nummern("SELECT * FROM Artikel WHERE" + zitat), QStringList({"A-300"}));
    EXPECT_EQ(nummern("SELECT * FROM Artikel WHERE" + SuchlisteFesteBedingung("", "50%_", satz)), QStringList({"A-400"}));
}

TEST_F(SuchlisteDaten, SatzFindenOhneTrefferGibtNichts) {
    jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel WHERE Preis > 12 ORDER BY Nummer", jet::dbOpenDynaset);
    const auto treffer = SatzFinden(satz, "Nummer", "A-300");
    ASSERT_TRUE(treffer.has_value());
    EXPECT_EQ(satz.value("Nummer").toString(), "A-300");
    // A-100 is not in the narrowed recordset: no bookmark, not the current record's.
    EXPECT_FALSE(SatzFinden(satz, "Nummer", "A-100").has_value());
    EXPECT_FALSE(SatzFinden(satz, "Nummer", "A'1").has_value());
    jet::Recordset leer = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel WHERE Preis > 1000", jet::dbOpenDynaset);
    // An empty recordset has no current record; the search still has to end without a match.
    EXPECT_FALSE(SatzFinden(leer, "Nummer", "A-100").has_value());
}

TEST_F(SuchlisteDaten, ZeilenkopieNurPassendeZeilen) {
    // Row 5 has no article number, row 6 holds a percent sign and a quote as data, and the last
    // row belongs to another Vorgang.
    const QVariantList zeilen[] = {{7, 1, "12", "O-1"}, {7, 2, "120", "O-2"}, {7, 3, "12-A", "X"}, {7, 4, "13", "O-1"},
                                   {7, 5, QVariant(), "O-1"}, {7, 6, "1%", "O'1"}, {8, 1, "12", "O-1"}};
    for (const QVariantList& z : zeilen)
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, ArtikelNr, OrderNr) VALUES (?, ?, ?, ?)", 0, z);
    const auto zeilenNr = [this] { return nummern(ZeilenkopieAbfrage(7), "ZeilenNr"); };
    EXPECT_EQ(zeilenNr(), QStringList({"1", "2", "3", "4", "5", "6"}));
    ZeilenkopieArtikelNr = "12";
    // The filter matches the beginning: 12, 120 and 12-A stay, while 13 and the row without a
    // number drop out.
    EXPECT_EQ(zeilenNr(), QStringList({"1", "2", "3"}));
    ZeilenkopieOrderNr = "O-";
    // Both filters apply together, so row 3 with order X goes.
    EXPECT_EQ(zeilenNr(), QStringList({"1", "2"}));
    ZeilenkopieArtikelNr = "1%";
    ZeilenkopieOrderNr = "O'";
    EXPECT_EQ(zeilenNr(), QStringList({"6"}));
}

} // namespace
} // namespace zarfin
