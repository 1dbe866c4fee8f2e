/*
 * Tests the two lists of the payment window against a real database: the open journal entries, and
 * the booked payments grouped under their journal rows. The fixture fills customers and journal
 * rows, and two helpers load a list for a given selection and flatten each line into text, so that
 * one comparison covers content and order. Payment rows are inserted directly, not booked, so a
 * test sets the journal's paid and open amounts itself. The last test checks that reopening a
 * database restores a missing index.
 */
#include "platform/jet/Schema.h"
#include "posting/Zahlungsfirma.h"
#include "posting/Zahlungsliste.h"

namespace zarfin::test {
namespace {

using jet::Currency;

// K1 "Meier": rows 1 (100, due last), 2 (30), 3 (-40, credit note), 4 paid in full;
// K2 without search name: row 5 (250); row 6 (60) without customer; row 7 (75) of K9, who is no customer.
struct Zahlungsliste : Zahlungsfirma {
    void SetUp() override
    {
        Zahlungsfirma::SetUp();
        kunde("K1", "Meier", 90);
        kunde("K2", "", 250);
        sql("UPDATE Kunden SET Adresse4 = 'Köln' WHERE OPKontoNr = 'K2'");
        journalzeile(1, "K1", 100);
        journalzeile(2, "K1", 30);
        journalzeile(3, "K1", -40, true);
        journalzeile(4, "K1", 80);
        journalzeile(5, "K2", 250);
        journalzeile(6, "", 60);
        journalzeile(7, "K9", 75);
        sql("UPDATE Rechnungsbuch SET FälligDatum = #12-31-2026# WHERE LfdNr = 1");
        sql("UPDATE Rechnungsbuch SET FälligDatum = #11-30-2026# WHERE LfdNr IN (2, 3)");
        // Rest 0 keeps row 4 off the open list. It has no payment rows either, so the booked list
        // leaves it out although 80 is paid.
        sql("UPDATE Rechnungsbuch SET Zahlung = 80, Rest = 0 WHERE LfdNr = 4");
    }
    QStringList offen(const ZahlungslistenAuswahl& auswahl)
    {
        QStringList liste;
        for (const OffenerPosten& p : OffenePostenLaden(auswahl))
            liste << p.Kunde + "|" + p.IdentNr + "|" + p.Eintrag.Offen.toString() + "|" + p.Eintrag.KundenNr;
        return liste;
    }
    QStringList gebucht(const ZahlungslistenAuswahl& auswahl)
    {
        QStringList liste;
        // A journal row (R) has no date, which gives an empty field, but carries a rest; a payment
        // (Z) has a date and no rest, shown as "-". The "-" keeps a missing rest apart from a rest
        // of 0.
        for (const Zahlungslistenzeile& z : GebuchteZahlungenLaden(auswahl))
            liste << z.Kunde + "|" + z.Text + "|" + z.Datum.toDate().toString("dd.MM.yyyy") + "|" + z.Zahlung.toString() +
                         "|" + (z.Rest ? z.Rest->toString() : "-") + "|" + (z.istZahlung() ? "Z" : "R");
        return liste;
    }
    // The date goes into the SQL text as a Jet literal between # signs, month first; the other
    // values are bound. The journal row is left as it is, so its Zahlung and Rest need their own
    // UPDATE.
    void zahlung(int rgBuchNr, const char* datum, double betrag, const QString& bemerkung)
    {
        sql(QString("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag, Bemerkung) VALUES (?, %1, ?, ?)").arg(datum),
            {rgBuchNr, betrag, bemerkung});
    }
};

TEST_F(Zahlungsliste, OpenEntriesByLimitCustomerAndSearch)
{
    const QString k1 = "K1 Meier|";
    // The limit works by sign. None or 0 lists all open rows; 100 keeps positive amounts up to and
    // including 100, so the credit note and the 250 drop out; -50 keeps negative amounts down to
    // -50, so -40 stays, while -30 shuts it out. Limit and search text apply together: 50 with
    // "Meier" leaves just the 30.
    struct Fall {
        std::optional<Currency> bis;
        QString volltext;
        QStringList zeilen;
    } fälle[] = {
        // Sorted by customer, then due date; an empty search name leaves the number and a blank.
        {std::nullopt, "", {"|RE-6|60|", k1 + "RE-2|30|K1", k1 + "RE-3|-40|K1", k1 + "RE-1|100|K1", "K2 |RE-5|250|K2", "K9 |RE-7|75|K9"}},
        {Currency(), "", {"|RE-6|60|", k1 + "RE-2|30|K1", k1 + "RE-3|-40|K1", k1 + "RE-1|100|K1", "K2 |RE-5|250|K2", "K9 |RE-7|75|K9"}},
        {Currency::fromInteger(100), "", {"|RE-6|60|", k1 + "RE-2|30|K1", k1 + "RE-1|100|K1", "K9 |RE-7|75|K9"}},
        {Currency::fromInteger(-50), "", {k1 + "RE-3|-40|K1"}},
        {Currency::fromInteger(-30), "", {}},
        // The caller's preset: number and search name must both occur.
        {std::nullopt, "K1 Meier", {k1 + "RE-2|30|K1", k1 + "RE-3|-40|K1", k1 + "RE-1|100|K1"}},
        {std::nullopt, "Meier oder Köln", {k1 + "RE-2|30|K1", k1 + "RE-3|-40|K1", k1 + "RE-1|100|K1", "K2 |RE-5|250|K2"}},
        {Currency::fromInteger(50), "Meier", {k1 + "RE-2|30|K1"}},
        {std::nullopt, "O'Neil", {}},
    };
    for (const Fall& f : fälle) {
        ZahlungslistenAuswahl auswahl;
        auswahl.AnzeigeBis = f.bis;
        auswahl.Volltext = f.volltext;
        EXPECT_EQ(offen(auswahl), f.zeilen) << (f.bis ? f.bis->toString() : "leer").toStdString() << " "
                                            << f.volltext.toStdString();
    }
    // The query text has no ORDER BY, so the order expected above does not come from it. The LEFT
    // JOIN keeps rows 6 and 7, which have no matching customer record.
    EXPECT_TRUE(OffenePostenAbfrage({}).endsWith(
        "FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontoNr = Rechnungsbuch.KundenNr WHERE Rest <> 0"));
}

TEST_F(Zahlungsliste, OpenEntriesOrderedByCustomerAsJetComparesTextThenByDueDateNullFirst)
{
    // Case is ignored: "k10" sorts between K1 and K2, where a comparison by character code would
    // put it after K9.
    journalzeile(8, "k10", 15);
    // Row 9 gets no due date and therefore leads the rows of K1.
    journalzeile(9, "K1", 5);
    // The time of day counts too: row 3 falls due on the same day as row 1 but at 10:00, so it
    // comes after it.
    sql("UPDATE Rechnungsbuch SET FälligDatum = #12-31-2026 10:00:00# WHERE LfdNr = 3");
    const QString k1 = "K1 Meier|";
    EXPECT_EQ(offen({}), (QStringList{"|RE-6|60|", k1 + "RE-9|5|K1", k1 + "RE-2|30|K1", k1 + "RE-1|100|K1",
                                      k1 + "RE-3|-40|K1", "k10 |RE-8|15|k10", "K2 |RE-5|250|K2", "K9 |RE-7|75|K9"}));
}

TEST_F(Zahlungsliste, BookedPaymentsUnderTheirJournalRowsWithinTheDates)
{
    zahlung(1, "#12-10-2026#", 40, "Bank");
    zahlung(1, "#12-01-2026#", 20, "Kasse");
    zahlung(5, "#12-20-2026#", 250, "Überweisung");
    // The R line shows these journal amounts, so they are set to match the payments: 40 + 20 = 60
    // paid, 40 left.
    sql("UPDATE Rechnungsbuch SET Zahlung = 60, Rest = 40 WHERE LfdNr = 1");
    sql("UPDATE Rechnungsbuch SET Zahlung = 250, Rest = 0 WHERE LfdNr = 5");
    // A payment on the list's journal row has no payment rows; a payment row whose journal says 0 hides too.
    zahlung(2, "#12-05-2026#", 5, "verwaist");
    sql("UPDATE Rechnungsbuch SET Zahlung = 10, Rest = 20 WHERE LfdNr = 7");

    ZahlungslistenAuswahl alle;
    EXPECT_EQ(gebucht(alle), (QStringList{"K1 Meier|RE-1||60|40|R", "K1 Meier|Kasse|01.12.2026|20|-|Z",
                                          "K1 Meier|Bank|10.12.2026|40|-|Z", "K2 |RE-5||250|0|R",
                                          "K2 |Überweisung|20.12.2026|250|-|Z"}));
    // The date limit picks payments but does not recalculate the journal row: RE-1 still shows 60
    // paid although just the 20 of 1 December is listed. RE-5 disappears because its one payment
    // is later.
    ZahlungslistenAuswahl bis;
    bis.Bis = QDate(2026, 12, 5);
    EXPECT_EQ(gebucht(bis), (QStringList{"K1 Meier|RE-1||60|40|R", "K1 Meier|Kasse|01.12.2026|20|-|Z"}));
    ZahlungslistenAuswahl zeitraum;
    zeitraum.Von = QDate(2026, 12, 2);
    zeitraum.Bis = QDate(2026, 12, 31);
    // The Bank payment of 10 December lies within the dates; it is the search for K2's town that
    // removes it.
    zeitraum.Volltext = "Köln";
    EXPECT_EQ(gebucht(zeitraum), (QStringList{"K2 |RE-5||250|0|R", "K2 |Überweisung|20.12.2026|250|-|Z"}));
    EXPECT_TRUE(ZahlungenDerListeAbfrage(bis).endsWith(
        "WHERE Rechnungsbuch.Zahlung <> 0 AND Zahlungsdatum <= #12-05-2026# "
        "ORDER BY Zahlungen.RgBuchNr ASC, Zahlungen.Zahlungsdatum ASC, Zahlungen.LfdNr ASC"));
}


TEST_F(Zahlungsliste, PaymentsAreReadByJournalEntryThroughAnIndexThatOlderFilesGetOnOpening)
{
    EXPECT_TRUE(HauptDatenbank.TableDefs()["Zahlungen"].Indexes().Contains("RgBuchNr"));
    // Dropping the index and reopening stands for a file created without it; opening has to add it
    // again.
    HauptDatenbank.TableDefs()["Zahlungen"].Indexes().Delete("RgBuchNr");
    DatenbankSchließen();
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(HauptDatenbank.TableDefs()["Zahlungen"].Indexes().Contains("RgBuchNr"));
}

} // namespace
} // namespace zarfin::test
