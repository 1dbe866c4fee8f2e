// The overview query: each filter choice as SQL text, run on a small company
// database, the order and the net total in the main currency.
#include "transactions/VorgangUebersicht.h"
#include "Vorgangsdatenbank.h"
#include "core/Suchkriterien.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Read once, so the stored rows, the expected SQL and the date passed to the queries agree even
// when the run passes midnight.
const QDate heute = QDate::currentDate();

class VorgangUebersichtTest : public Vorgangsdatenbank {
protected:
    void SetUp() override {
        Vorgangsdatenbank::SetUp();
        kunde("K1");
        ausführen("UPDATE Kunden SET Suchname = 'Dachdecker Müller' WHERE OPKontoNr = 'K1'");
        // Nummer, kind, IdentNr, Aktiv, Verbucht, date, WV date, AB -> RG, net, rate, unit, subject
        const QDate anfang(heute.year(), heute.month(), 1);
        vorgang(1, "R", "R-3", true, false, heute, {}, false, 100.0, 2.0, 1.0, "Dach");
        vorgang(2, "N", "N-1", false, true, heute.addDays(-1), heute, false, 50.0, 0.0, 0.0, "O'Brien Carport");
        // Forty days back is outside the current month on any day of the run, while WVDatum, the
        // first of the month, is inside it. The month filters rely on this.
        vorgang(3, "A", "A-2", true, false, heute.addDays(-40), anfang, true, {}, {}, {}, "Zaun");
        vorgang(4, "G", "G-1", true, true, heute.addDays(3), {}, false, 20.0, 1.0, 0.0, "Gutschrift 50%");
        vorgang(5, "A", "A-1", true, false, heute.addDays(-2), {}, false, 10.0, 3.0, 2.0, "Tor");
    }
    void vorgang(int nummer, const char* art, const char* ident, bool aktiv, bool verbucht, const QDate& datum,
                 const QVariant& wv, bool umwandeln, const QVariant& netto, const QVariant& kurs,
                 const QVariant& einheit, const QString& betreff) {
        // An empty QVariant is stored as NULL. Only number 1 gets a customer, so the other four
        // show whether the query keeps transactions without one.
        ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, Aktiv, Verbucht, VorgangsDatum, WVDatum, "
                  "ABUmwandelnInRG, GesamtNetto, Währungkurs, Währungseinheit, Betreff, KundenNr) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {nummer, art, ident, aktiv, verbucht, datum, wv, umwandeln, netto, kurs, einheit, betreff,
                   nummer == 1 ? QVariant("K1") : QVariant()});
    }
    // Keeps the order in which the recordset delivers the rows, so comparing the list also checks
    // the ORDER BY.
    static QList<int> nummern(const QString& sql) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbSeeChanges);
        QList<int> liste;
        for (; !rs.Eof(); rs.MoveNext()) liste << rs.value("Nummer").toInt();
        return liste;
    }
};

TEST_F(VorgangUebersichtTest, JedeFilterwahlGibtIhreBedingungUndIhreZeilen) {
    const QString gestern = SqlDatum(heute.addDays(-1));
    struct Fall {
        int art, status;
        QString bedingung;
        QList<int> zeilen;
    };
    // art and status are list positions, where 0 and -1 both mean no condition. Art 1 with status
    // 4 joins two conditions by AND and leaves number 1. Status 9 starts yesterday and so takes 1,
    // 2 and 4, but not 5, which is two days old.
    const Fall fälle[] = {
        {0, 0, "", {1, 2, 3, 4, 5}},
        {-1, -1, "", {1, 2, 3, 4, 5}},
        {1, 4, "(Vorgang.Vorgangsart = 'R') AND (Vorgang.Verbucht = FALSE)", {1}},
        {3, 0, "(Vorgang.Vorgangsart = 'A')", {3, 5}},
        {6, 0, "(Vorgang.Vorgangsart = 'B')", {}},
        {7, 0, "(Vorgang.Vorgangsart IN ('R', 'G'))", {1, 4}},
        {0, 1, "(Vorgang.Aktiv = TRUE)", {1, 3, 4, 5}},
        {0, 2, "(Vorgang.Aktiv = FALSE)", {2}},
        {0, 3, "(Vorgang.Verbucht = TRUE)", {2, 4}},
        {0, 5, "(Day( Vorgang.WVDatum ) > 0)", {2, 3}},
        {0, 6, "(Vorgang.WVDatum = " + SqlDatum(heute) + ")", {2}},
        {0, 8, "(Vorgang.Vorgangsdatum >= " + SqlDatum(heute) + ")", {1, 4}},
        {0, 9, "(Vorgang.Vorgangsdatum >= " + gestern + ")", {1, 2, 4}},
        {0, 11, "(Vorgang.Vorgangsart = 'A' AND Vorgang.ABUmwandelnInRG = True)", {3}},
        {0, 12, "(Vorgang.Vorgangsart = 'A' AND Vorgang.ABUmwandelnInRG = False)", {5}},
        {0, 13, "(Vorgang.Vorgangsart = 'R' AND Vorgang.ABUmwandelnInRG = True)", {}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.bedingung.toStdString());
        ÜbersichtZustand zustand;
        // Without this flag art and status are left out, and the expected conditions would come
        // out empty.
        zustand.ereignisseAktiv = true;
        zustand.vorgangsart = fall.art;
        zustand.status = fall.status;
        zustand.sortFeld = "Nummer";
        EXPECT_EQ(ÜbersichtBedingung(zustand, heute), fall.bedingung);
        EXPECT_EQ(nummern(ÜbersichtSQL(zustand, heute)), fall.zeilen);
    }
}

// Checks single rows rather than whole lists, since dates a few days from heute may fall in a
// neighbouring month. Status 7 finds number 3 by its WVDatum; status 10 goes by the transaction's
// own date and drops it.
TEST_F(VorgangUebersichtTest, MonatsfilterZählenNurDenLaufendenMonat) {
    ÜbersichtZustand zustand;
    zustand.ereignisseAktiv = true;
    zustand.sortFeld = "Nummer";
    zustand.status = 7;
    EXPECT_TRUE(nummern(ÜbersichtSQL(zustand, heute)).contains(3));
    zustand.status = 10;
    EXPECT_TRUE(nummern(ÜbersichtSQL(zustand, heute)).contains(1));
    EXPECT_FALSE(nummern(ÜbersichtSQL(zustand, heute)).contains(3));
}

// Fixed dates show that yesterday is a calendar step: March 1 goes back to February 28, and
// January 1 also changes the year. The literal puts the month first, as Jet expects between #
// signs.
TEST_F(VorgangUebersichtTest, GesternAmMonatsErstenIstDerLetzteDesVormonats) {
    EXPECT_EQ(StatusBedingung(9, QDate(2026, 3, 1)), "Vorgang.Vorgangsdatum >= #02-28-2026#");
    EXPECT_EQ(StatusBedingung(9, QDate(2026, 1, 1)), "Vorgang.Vorgangsdatum >= #12-31-2025#");
}

// Conditions are joined in the order suchsql, filterText, suchvorlage, then art and status. Each
// part ends up in one pair of brackets: filterText brings its own and gets no second pair.
TEST_F(VorgangUebersichtTest, QuellenFolgenInIhrerReihenfolgeUndBeimLadenZählenArtUndStatusNicht) {
    ÜbersichtZustand zustand;
    zustand.suchsql = "Vorgang.Nummer < 5";
    zustand.filterText = "(Vorgang.IdentNr Like 'A*')";
    zustand.suchvorlage = "Vorgang.Aktiv = True";
    zustand.vorgangsart = 3;
    zustand.status = 1;
    EXPECT_EQ(ÜbersichtBedingung(zustand, heute),
              "(Vorgang.Nummer < 5) AND (Vorgang.IdentNr Like 'A*') AND (Vorgang.Aktiv = True)");
    zustand.ereignisseAktiv = true;
    const QString sql = ÜbersichtSQL(zustand, heute);
    // With no sortFeld set, IdentNr ascending is used. Of the two A numbers, 3 and 5, the first
    // condition leaves 3.
    EXPECT_EQ(sql, ÜbersichtBasisSQL +
                       " WHERE (Vorgang.Nummer < 5) AND (Vorgang.IdentNr Like 'A*') AND (Vorgang.Aktiv = True)"
                       " AND (Vorgang.Vorgangsart = 'A') AND (Vorgang.Aktiv = TRUE) ORDER BY IdentNr ASC");
    EXPECT_EQ(nummern(sql), QList<int>{3});
}

TEST_F(VorgangUebersichtTest, VolltextMitApostrophUndSuchnameFindetSeineZeilen) {
    jet::Recordset übersicht = HauptDatenbank.OpenRecordset(ÜbersichtFallbackSQL(), jet::dbOpenDynaset);
    struct Fall {
        QString eingabe;
        QList<int> zeilen;
    };
    // The inputs cover a quote inside the SQL text, another letter case in a word that stands only
    // in the customer's name, and % and *, which count as plain text. As a wildcard, * would
    // return all five rows instead of none.
    for (const Fall& fall : {Fall{"O'Brien", {2}}, Fall{"müller", {1}}, Fall{"50%", {4}}, Fall{"*", {}}}) {
        SCOPED_TRACE(fall.eingabe.toStdString());
        ÜbersichtZustand zustand;
        zustand.volltext = SuchkriteriumAusEingabe(fall.eingabe, übersicht);
        zustand.sortFeld = "Nummer";
        // HWGesamtNetto is calculated in the query, so the criterion must not name it as a field
        // to search.
        EXPECT_FALSE(zustand.volltext.contains("HWGesamtNetto"));
        EXPECT_EQ(nummern(ÜbersichtSQL(zustand, heute)), fall.zeilen);
    }
}

TEST_F(VorgangUebersichtTest, SortierungUndNettoInHauptwährung) {
    ÜbersichtZustand zustand;
    EXPECT_EQ(nummern(ÜbersichtSQL(zustand, heute)), (QList<int>{5, 3, 4, 2, 1}));
    zustand.sortFeld = "Vorgang.VorgangsDatum";
    zustand.sortRichtung = "DESC";
    EXPECT_EQ(nummern(ÜbersichtSQL(zustand, heute)), (QList<int>{4, 1, 2, 5, 3}));
    // The overview's column: the field goes in bracketed, the direction only as ASC or DESC.
    zustand.spalten.columns.resize(1);
    // A sort field that matches a column's table and field name is written in the bracketed form.
    // The direction set below is not exactly DESC, so it is dropped and the dates run ascending,
    // from 40 days back to 3 days ahead.
    zustand.spalten.columns[0].dataField = "VorgangsDatum";
    zustand.spalten.columns[0].tableTag = "Vorgang";
    zustand.sortRichtung = "DESC, (SELECT 1)";
    EXPECT_TRUE(ÜbersichtSQL(zustand, heute).endsWith(" ORDER BY Vorgang.[VorgangsDatum]"));
    EXPECT_EQ(nummern(ÜbersichtSQL(zustand, heute)), (QList<int>{3, 5, 2, 1, 4}));

    jet::Recordset rs = HauptDatenbank.OpenRecordset(ÜbersichtFallbackSQL(), jet::dbOpenDynaset);
    QMap<int, double> netto;
    QMap<int, QString> suchname;
    for (; !rs.Eof(); rs.MoveNext()) {
        netto[rs.value("Nummer").toInt()] = rs.value("HWGesamtNetto").toDouble();
        suchname[rs.value("Nummer").toInt()] = rs.value("Suchname").toString();
    }
    EXPECT_DOUBLE_EQ(netto[1], 200.0); // rate 2
    EXPECT_DOUBLE_EQ(netto[2], 50.0);  // rate and unit 0 count as 1
    EXPECT_DOUBLE_EQ(netto[3], 0.0);   // no net total
    EXPECT_DOUBLE_EQ(netto[4], 20.0);
    EXPECT_DOUBLE_EQ(netto[5], 15.0); // 10 * 3 / 2
    EXPECT_EQ(suchname[1], "Dachdecker Müller");
    EXPECT_TRUE(suchname[2].isEmpty());
}

// The list has 14 entries, so status runs from 0 to 13 and 14 is the first value past the end.
// Unknown positions give an empty condition, which means no filter, just like 0.
TEST(VorgangUebersichtTexte, StatuslisteUndUnbekannteEinträge) {
    const QStringList einträge = StatusFilterEinträge();
    ASSERT_EQ(einträge.size(), 14);
    EXPECT_EQ(einträge.first(), "Alle");
    EXPECT_EQ(einträge.last(), "Erledigte Rechnungen (AB -> RG)");
    EXPECT_EQ(StatusBedingung(14, heute), "");
    EXPECT_EQ(VorgangsartBedingung(8), "");
    EXPECT_EQ(VorgangsartBedingung(0), "");
}

} // namespace
