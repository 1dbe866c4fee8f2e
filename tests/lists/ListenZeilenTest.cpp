// The statements of the list kinds run on a small company: each returns the
// rows its choices name, each row once; the extended-sort setting is written
// only when it changed.
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "lists/ListenAbfrage.h"
#include "lists/Provisionsliste.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

#include <QSet>

namespace zarfin {
namespace {

// A small company whose rows are chosen so that each list has something to leave out: an article
// that is not in stock keeping, a document and a ledger row of K9, who has no customer row, an
// order among invoices, and a paid item. Changing a row shifts the expected results of several
// tests below.
struct Listen : test::OffeneFirma {
    void SetUp() override {
        // The base class has to open the company first, since the inserts run on HauptDatenbank.
        OffeneFirma::SetUp();
        for (const char* a : {"'100', 'Ziegel', 5, True", "'200', 'Mörtel', 0, False", "'300', 'Sand', 2, True"})
            sql(QString("INSERT INTO Artikel (Nummer, Suchname, Bestand, Lagerartikel) VALUES (%1)").arg(a));
        // V1 is the agent of the documents below, and its Variofeld7, 'Nord', is read back through
        // the control list. Mahnsperre is False for these customers, as the dunning list asks for.
        for (const char* k : {"'K1', 'Dach', 'K', ''", "'K2', 'Zimmerei', 'L', ''", "'V1', 'Vertreter', 'V', 'Nord'"})
            sql(QString("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, Variofeld7, Mahnsperre) VALUES (%1, False)")
                    .arg(k));
        // Date() is evaluated by the database, so the birthday falls on the day of the run and
        // "Geburtstage heute" finds K2 on whatever day that is.
        sql("UPDATE Kunden SET Geburtstag = Date() WHERE OPKontoNr = 'K2'");
        // Document 4 belongs to K9 and has neither agent nor commission: a LEFT JOIN must keep it
        // in the document list with an empty name, while the commission list must drop it.
        // Document 3 is an order and stays out of the commission list by its kind.
        for (const char* v : {"1, 'R', 'R-1', 'K1', 'V1', 10, 19", "2, 'G', 'G-1', 'K1', 'V1', -5, 0",
                              "3, 'A', 'A-1', 'K2', 'V1', 4, 0", "4, 'R', 'R-2', 'K9', '', 0, 7"})
            sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VertreterNr, GesamtProvision, USt1, "
                        "VorgangsDatum, Aktiv, Währung) VALUES (%1, Date(), True, 'EUR')")
                    .arg(v));
        // Document 1 has two lines, so a list by lines repeats it where a list by documents shows
        // it once.
        for (const char* z : {"1, 1, 'A', '100'", "1, 2, 'A', '200'", "2, 1, 'A', '100'", "3, 1, 'A', '300'"})
            sql(QString("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (%1)").arg(z));
        // K1's open items add up to 10 - 4 = 6, which is above 0 and brings K1 into the dunning
        // list; the row of K9 has nothing left to pay.
        for (const char* r : {"1, 'K1', 'R-1', False, 10, False", "2, 'K1', 'G-1', True, -4, False",
                              "4, 'K9', 'R-2', False, 0, False"})
            sql(QString("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, Gutschrift, Rest, Mahnsperre, "
                        "VorgangsDatum, Währung) VALUES (%1, Date(), 'EUR')")
                    .arg(r));
        sql("INSERT INTO Textbausteine (Nummer, Suchname, Textart) VALUES ('T1', 'Zahlungstext', 'A')");
    }
    // Without dbFailOnError, Execute in DAO passes over rows it cannot write, and a wrong insert
    // would show up only later as a missing list row.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }

    // The values of `feld` in the list's order; a repeated key fails the test.
    // The same in sorted order, for lists whose order leaves ties.
    static QStringList sortiert(StammTabellenZustand& z, const ListenAuswahl& p, const QString& feld) {
        QStringList werte = zeilen(z, p, feld);
        werte.sort();
        return werte;
    }
    // Builds the statement as the list would, opens it with the state's own lock type and collects
    // one column in the order of the rows. Passing {} for the choices lists all rows of the kind.
    static QStringList zeilen(StammTabellenZustand& z, const ListenAuswahl& p, const QString& feld) {
        ListeAbfrageBauen(z, p, QDate::currentDate(), {});
        QStringList werte;
        jet::Recordset satz = HauptDatenbank.OpenRecordset(z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, z.Sperrart);
        QSet<QByteArray> gesehen;
        for (; !satz.Eof(); satz.MoveNext()) {
            // The bookmark identifies the row. Some base statements name a table both on its own
            // and in the join, so a wrong reading of the FROM part would multiply rows; comparing
            // values alone could not tell that from two rows with equal content.
            EXPECT_FALSE(gesehen.contains(satz.Bookmark())) << z.ListenSQL.toStdString();
            gesehen.insert(satz.Bookmark());
            werte << satz.value(feld).toString();
        }
        return werte;
    }
};

ListenAuswahl::Liste wahl(int index, const QString& text = {}) { return {index, text, true}; }

// Each block starts from a fresh state of its kind; only the options are shared, and the block for
// kind 5 adds its rates to them.
TEST_F(Listen, JedeArtLiefertIhreZeilenEinmal) {
    ListenOptionen o;
    o.SperrModus = 2;
    {
        StammTabellenZustand z = ListeDaten(1, o);
        ListenAuswahl p;
        p.Combo1[0] = wahl(3, "Lagerartikel");
        EXPECT_EQ(zeilen(z, p, "Nummer"), (QStringList{"100", "300"}));
        z.NrVonBisFeld = "Artikel.Nummer";
        // The range is added to the choice already set: 100 lies below 150, and 200 is in the
        // range but is no Lagerartikel, which leaves 300.
        p.NrVonBis = "150-";
        EXPECT_EQ(zeilen(z, p, "Nummer"), QStringList{"300"});
    }
    {
        StammTabellenZustand z = ListeDaten(2, o);
        ListenAuswahl p;
        p.Combo1[1] = wahl(7, "Geburtstage heute");
        EXPECT_EQ(zeilen(z, p, "OPKontoNr"), QStringList{"K2"});
    }
    {
        StammTabellenZustand z = ListeDaten(3, o);
        ListenAuswahl p;
        p.Combo1[0] = wahl(1, "Rechnung");
        p.Combo1[2] = wahl(1, "EUR");
        EXPECT_EQ(zeilen(z, p, "IdentNr"), (QStringList{"R-1", "R-2"}));
        // Sorted by IdentNr the documents run A-1, G-1, R-1, R-2, so the names are those of K2,
        // K1, K1 and the missing K9, whose name comes out empty.
        EXPECT_EQ(zeilen(z, {}, "Suchname"), (QStringList{"Zimmerei", "Dach", "Dach", ""}));
    }
    {
        StammTabellenZustand z = ListeDaten(4, o);
        ListenAuswahl p;
        p.Combo1[0] = wahl(1, "Zahlung");
        EXPECT_EQ(zeilen(z, p, "Nummer"), QStringList{"T1"});
    }
    {
        // The rates must be set before ListeDaten, which writes them into the base statement.
        o.UStSätze = {0, 19, 7, 0, 0};
        StammTabellenZustand z = ListeDaten(5, o);
        // The ledger rows come as G-1, R-1, R-2, and the USt1 of their documents 2, 1 and 4 is 0,
        // 19 and 7. The rate column below is instead the constant from UStSätze[1], the same in
        // each row.
        EXPECT_EQ(zeilen(z, {}, "USt1"), (QStringList{"0", "19", "7"}));
        EXPECT_EQ(zeilen(z, {}, "UStProzentsatz1"), (QStringList{"19", "19", "19"}));
        ListenAuswahl p;
        p.Combo1[1] = wahl(5, "Nur Gutschriften");
        EXPECT_EQ(zeilen(z, p, "IdentNr"), QStringList{"G-1"});
    }
    {
        StammTabellenZustand z = ListeDaten(201, o);
        ListenAuswahl p;
        p.Combo1[1] = wahl(1, "Noch offen");
        // R-2 has no rest and drops out; the journal sorts downwards, so R-1 stands before G-1.
        EXPECT_EQ(zeilen(z, p, "IdentNr"), (QStringList{"R-1", "G-1"}));
    }
    {
        StammTabellenZustand z = ListeDaten(6, o);
        // Both rows have the agent V1 and tie in the list's order, so the values are sorted before
        // comparing.
        EXPECT_EQ(sortiert(z, {}, "IdentNr"), (QStringList{"G-1", "R-1"}));
        const Provisionsansicht kontrolle = ProvisionsansichtFür(false, true);
        // Statement, condition and order belong together and are exchanged as a set, because
        // condition and order refer to tables the statement must contain.
        z.GrundSQL = kontrolle.GrundSQL;
        z.FestBedingung = kontrolle.FestBedingung;
        z.FestSortierung = kontrolle.FestSortierung;
        z.Aktiviert = true;
        // Document 1 contributes the articles 100 and 200 and document 2 the article 100. The line
        // of document 3 is missing, since an order is not settled.
        EXPECT_EQ(sortiert(z, {}, "ArtikelNr"), (QStringList{"100", "100", "200"}));
        EXPECT_EQ(zeilen(z, {}, "VorgangNr").last(), "2");
        EXPECT_EQ(zeilen(z, {}, "VertreterVariofeld7"), (QStringList{"Nord", "Nord", "Nord"}));
    }
    {
        // Dunning: customers whose open items add up above 0; K9 has no customer row.
        StammTabellenZustand z = ListeDaten(601, o);
        EXPECT_EQ(sortiert(z, {}, "IdentNr"), (QStringList{"G-1", "R-1"}));
    }
}

TEST_F(Listen, MahnlisteInIhrerReihenfolge) {
    // By customer, currency and date, rows alike in all three as entered; out: a paid row, a blocked
    // row, a blocked customer, and a customer whose open rows add up to less than 0.
    sql("INSERT INTO Kunden (OPKontoNr, Suchname, Mahnsperre) VALUES ('K3', 'Gesperrt', True)");
    // K1 stays well above 0 and is listed without its paid and its blocked row. K2 has 3 - 5 = -2,
    // so R-7 disappears as well, although it is open itself. K3 would pass with 4 but is blocked
    // as a customer.
    for (const char* r : {"5, 'K1', 'R-3', 5, False, #01-05-2020#, 'EUR'", "6, 'K1', 'R-4', 7, False, #03-01-2025#, 'CHF'",
                          "7, 'K1', 'R-5', 0, False, #03-01-2025#, 'EUR'", "8, 'K1', 'R-6', 9, True, #03-01-2025#, 'EUR'",
                          "9, 'K2', 'R-7', 3, False, #03-01-2025#, 'EUR'", "10, 'K2', 'G-2', -5, False, #03-01-2025#, 'EUR'",
                          "11, 'V1', 'R-8', 2, False, #03-01-2025#, 'EUR'", "12, 'K3', 'R-9', 4, False, #03-01-2025#, 'EUR'"})
        sql(QString("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, Rest, Mahnsperre, VorgangsDatum, Währung) "
                    "VALUES (%1)")
                .arg(r));
    StammTabellenZustand z = ListeDaten(601, {});
    // K1 comes first, and within K1 CHF before EUR: R-4, although its date is later than that of
    // R-3. In EUR the row of 2020 leads the two of today, and V1 follows at the end.
    EXPECT_EQ(zeilen(z, {}, "IdentNr"), (QStringList{"R-4", "R-3", "R-1", "G-1", "R-8"}));
    EXPECT_EQ(zeilen(z, {}, "Suchname"), (QStringList{"Dach", "Dach", "Dach", "Dach", "Vertreter"}));
}

TEST_F(Listen, KontrolllisteIstAufDieZeilenVerschlüsselt) {
    // The document repeats on every line: the list is keyed on the lines and reads
    // each row when it is shown, instead of holding all rows from the opening.
    const Provisionsansicht kontrolle = ProvisionsansichtFür(false, true);
    jet::Recordset satz = HauptDatenbank.OpenRecordset(kontrolle.GrundSQL + " ORDER BY Vorgangszeilen.VorgangNr, "
                                                       "Vorgangszeilen.ZeilenNr", jet::dbOpenDynaset);
    // The base statement alone has no condition on the kind of document, so the order's line is
    // counted too. The test stops here if the count is off, because the moves below rely on it.
    ASSERT_EQ(satz.RecordCount(), 4);
    // Changed after the opening on purpose: a recordset that had copied its rows would still show
    // the old text.
    sql("UPDATE Vorgangszeilen SET Bezeichnung = 'später' WHERE VorgangNr = 2");
    satz.MoveLast();
    // The rows run 1/1, 1/2, 2/1, 3/1, so one step back from the last is the changed line of
    // document 2.
    satz.MovePrevious();
    EXPECT_EQ(satz.value("Bezeichnung").toString(), "später");
    EXPECT_EQ(satz.value("ArtikelNr").toString(), "100");
    EXPECT_FALSE(satz.Updatable());
}

// The setting's key is "ErweiterteSortierung" followed by the list's title, and saving returns
// whether it wrote. The first save writes "0" because nothing is stored yet; a repeat without a
// change writes nothing.
TEST_F(Listen, ErweiterteSortierungWirdNurBeiÄnderungGeschrieben) {
    StammTabellenZustand z = ListeDaten(2, {});
    EXPECT_EQ(ErweiterteSortierungLesen(z), "");
    EXPECT_TRUE(ErweiterteSortierungSpeichern(z));
    EXPECT_EQ(EinstellungLesen("ErweiterteSortierungKunden-Liste", QString(), true), "0");
    EXPECT_FALSE(ErweiterteSortierungSpeichern(z));
    z.ZusatzSortierung = "Suchname ASC";
    z.ZusatzSortierungAktiv = true;
    EXPECT_TRUE(ErweiterteSortierungSpeichern(z));
    EXPECT_FALSE(ErweiterteSortierungSpeichern(z));
    EXPECT_EQ(EinstellungLesen("ErweiterteSortierungKunden-Liste", QString(), true), "1Suchname ASC");
    // A changed title reads its own setting first.
    z.ListenTitel = "Povisionskontrolle";
    // The setting under the new title already equals the state's value, so the save that follows
    // has nothing to write.
    EinstellungSchreiben("ErweiterteSortierungPovisionskontrolle", "1Suchname ASC", true);
    EXPECT_FALSE(ErweiterteSortierungSpeichern(z));
}

} // namespace
} // namespace zarfin
