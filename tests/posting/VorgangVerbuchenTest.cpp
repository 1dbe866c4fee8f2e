/*
 * Posts transactions into stock, customers, serial numbers, journal and posting lines, reverses
 * them, and compares the tables before and after. rechnung() writes one document, verbuchen()
 * turns its number into a bookmark and calls VorgangVerbuchen(), and zeilen(), wert() and stand()
 * read the outcome back. A reversal hands out the paid sum and the export flag through two
 * references, and the posting after it takes them in again. Some tests go through the functions
 * for changing a document, which reverse a posted one at the start and post it again on save or
 * cancel.
 */
#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "posting/VerbuchteAenderung.h"
#include "posting/VorgangVerbuchen.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"
#include "transactions/BelegSpeichern.h"

#include <QDate>

namespace zarfin::test {
namespace {

struct Verbuchen : OffeneFirma {
    jet::Recordset vorgänge;

    void SetUp() override
    {
        OffeneFirma::SetUp();
        // SelectsByKind overwrites one of these switches, so each test starts from the values set
        // here.
        BestandsVerbuchungAktiv = UmsatzVerbuchungAktiv = BuchungErzeugenAktiv = BuchungMitArtikelAktiv = true;
        BestellungVerbuchungAktiv = BruttoModus = false;
        AktuelleHauptwährung = "EUR";
        // Invoices and credit notes share F100. Each tax key has its own tax and revenue account;
        // article SN below replaces the revenue account of its key with E850.
        for (const auto& [schlüssel, wert] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"FiBuKontoFordRG:", "F100"}, {"FiBuKontoFordGS:", "F100"}, {"FiBuKontoUSt1:", "U190"},
                 {"FiBuKontoUSt2:", "U70"}, {"FiBuKontoErlös1:", "E800"}, {"FiBuKontoErlös2:", "E300"}})
            ASSERT_TRUE(EinstellungSchreiben(schlüssel, wert));
        // LetzterUmsatz lies after the document date of 05-20-2026 as well, so a posting leaves it
        // and the table compares equal after a reversal.
        sql("INSERT INTO Kunden (OPKontoNr, Suchname, UStIdNr, Umsatz, OPBetrag, LetzterUmsatz) "
            "VALUES ('K1', 'Kunde', 'DE123', 1000, 10, #12-31-2026#)");
        artikel("SET", 10, {"StücklisteBenutzen", true});
        artikel("T1", 20);
        artikel("T2", 5);
        artikel("SN", 1, {"FiBuKonto", "E850"});
        // One SET consists of 2 T1 and 1 T2, so selling 2 sets takes 4 T1 and 2 T2 from stock.
        sql("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('SET', 'T1', 2, 1)");
        sql("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('SET', 'T2', 1, 2)");
        sql("INSERT INTO SerienNummern (SerienNr, ArtikelNr, Zugang) VALUES ('X-1', 'SN', #01-02-2026#)");
    }
    void TearDown() override
    {
        // Closed before the base class tears down the database it was opened on; without an open
        // recordset there is nothing to close.
        if (vorgänge.isOpen()) vorgänge.Close();
        OffeneFirma::TearDown();
    }

    void sql(const QString& text, const QVariantList& werte = {}) { HauptDatenbank.Execute(text, jet::dbFailOnError, werte); }

    // `weitere`: pairs of field name and value. letzterUmsatz lies ahead so a posting leaves it.
    void artikel(const QString& nummer, double bestand, const QVariantList& weitere = {})
    {
        ArtikelSatz.AddNew();
        ArtikelSatz.setValue("Nummer", nummer);
        ArtikelSatz.setValue("Bestand", bestand);
        ArtikelSatz.setValue("Umsatz", 7.0);
        ArtikelSatz.setValue("UmsatzinStück", 0.0);
        ArtikelSatz.setValue("letzterUmsatz", QDate(2026, 12, 31));
        // Takes two entries per step; the bound i + 1 < size ignores a last name that has no
        // value.
        for (qsizetype i = 0; i + 1 < weitere.size(); i += 2) ArtikelSatz.setValue(weitere[i].toString(), weitere[i + 1]);
        ArtikelSatz.Update();
    }

    // The invoice of the fixture in US dollars at 2 per unit: a bill-of-material
    // article at 19 %, a serial-numbered one with its own revenue account at 7 %.
    int rechnung(const QString& art = "R", const QString& identNr = "R-1", const QVariant& währung = "USD")
    {
        // A credit note is the same document with its quantities and amounts negated; the days and
        // the rate stay positive.
        const int g = art == "G" ? -1 : 1;
        // The totals match the lines written below: 100 + 50 = 150 net, 119 + 53.5 = 172.5 gross,
        // with 19 and 3.5 tax. The down payment is 20.
        sql("INSERT INTO Vorgang (Vorgangsart, KundenNr, IdentNr, VorgangsDatum, VorgabeFaelligTage, GesamtNetto, "
            "GesamtBrutto, Anzahlung, USt1, USt2, Netto1, Netto2, Verbucht, Währung, Währungseinheit, Währungkurs) "
            "VALUES (?, 'K1', ?, #05-20-2026#, 14, ?, ?, ?, ?, ?, ?, ?, False, ?, 1, 2)",
            {art, identNr, 150 * g, 172.5 * g, 20 * g, 19 * g, 3.5 * g, 100 * g, 50 * g, währung});
        // The highest number is the row just inserted only as long as numbers rise and nothing
        // else inserts in between.
        jet::Recordset neu = HauptDatenbank.OpenRecordset("SELECT Max(Nummer) AS N FROM Vorgang", jet::dbOpenSnapshot);
        const int nummer = neu.value("N").toInt();
        zeile(nummer, 1, "A", "SET", 2 * g, 100 * g, 119 * g, 1, {});
        zeile(nummer, 2, "A", "SN", 1 * g, 50 * g, 53.5 * g, 2, "X-1");
        // A text line without article or amounts: it must pass through the posting and be marked
        // like the others.
        zeile(nummer, 3, "T", {}, {}, {}, {}, 1, {});
        return nummer;
    }
    void zeile(int vorgang, int nr, const QString& art, const QVariant& artikel, const QVariant& menge,
               const QVariant& netto, const QVariant& brutto, int schlüssel, const QVariant& serienNr)
    {
        sql("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, GesamtPreisNetto, "
            "GesamtPreisBrutto, UStSchlüssel, SerienNr, ZeileVerbucht) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, False)",
            {vorgang, nr, art, artikel, menge, netto, brutto, schlüssel, serienNr});
    }

    QByteArray lesezeichen(int nummer)
    {
        // Needs `vorgänge` open with its index set. A bookmark belongs to the recordset it was
        // read from, so that same recordset has to go to the posting.
        vorgänge.Seek("=", {nummer});
        return vorgänge.Bookmark();
    }
    // `zahlung` and `export_` are filled by a reversal and read by the posting that follows; pass
    // the same variables to both calls to carry the values across. `mitVerbuchten` admits
    // transactions that are already posted, which a reversal needs.
    void verbuchen(const std::vector<int>& nummern, bool storno, jet::Currency& zahlung, bool& export_,
                   bool mitVerbuchten = false)
    {
        vorgänge = HauptDatenbank.OpenRecordset("Vorgang", jet::dbOpenTable);
        vorgänge.setIndex("PrimaryKey");
        std::vector<QByteArray> auswahl;
        for (int n : nummern) auswahl.push_back(lesezeichen(n));
        ergebnis = VorgangVerbuchen(vorgänge, auswahl, mitVerbuchten, storno, zahlung, export_);
    }
    // Outcome of the latest verbuchen(); each call replaces it, so check it before posting again.
    Ergebnis ergebnis = Ergebnis::abgebrochen();
    // The paid sum and export flag of a reversal are lost in this overload. `storno` also serves
    // as `mitVerbuchten`, since a reversal works on posted transactions.
    void verbuchen(const std::vector<int>& nummern, bool storno = false)
    {
        jet::Currency zahlung;
        bool export_ = false;
        verbuchen(nummern, storno, zahlung, export_, storno);
    }

    QStringList zeilen(const QString& abfrage)
    {
        // This local list hides the fixture's member of the same name.
        QStringList ergebnis;
        jet::Recordset rs = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList werte;
            for (int i = 0; i < rs.Fields().Count(); ++i) werte << rs.value(i).toString();
            ergebnis << werte.join('|');
        }
        return ergebnis;
    }
    // Looks at the first row only; a query without rows gives an empty string instead of an error.
    std::string wert(const QString& abfrage) { return zeilen(abfrage).value(0).toStdString(); }

    // Every table a posting touches, row by row.
    QStringList stand()
    {
        // SELECT * also catches changes to fields that no test names.
        QStringList alles;
        for (const char* t : {"SELECT * FROM Artikel ORDER BY Nummer", "SELECT * FROM Kunden",
                              "SELECT * FROM SerienNummern", "SELECT * FROM Rechnungsbuch ORDER BY LfdNr",
                              "SELECT * FROM Buchungszeilen ORDER BY LfdNr", "SELECT * FROM Zahlungen",
                              "SELECT * FROM Vorgang ORDER BY Nummer",
                              "SELECT * FROM Vorgangszeilen ORDER BY VorgangNr, ZeilenNr"})
            alles << zeilen(t);
        return alles;
    }
};

TEST_F(Verbuchen, InvoiceReachesEveryTableAndReversalRestoresIt)
{
    const int nr = rechnung();
    // Taken after rechnung(), so the unposted document itself belongs to the state that the
    // reversal must restore.
    const QStringList vorher = stand();
    // Articles: SET 10 - 2 = 8 and 7 + 100 * 2 = 207; SN 1 - 1 = 0 and 7 + 50 * 2 = 107; T1 20 - 4
    // = 16 and T2 5 - 2 = 3, both without revenue of their own. Customer: 1000 + 150 * 2 = 1300
    // and 10 + (172.5 - 20) * 2 = 315.
    verbuchen({nr});
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();

    // Stock and revenue in the main currency (rate 2); components one level deep.
    EXPECT_EQ(zeilen("SELECT Nummer, Bestand, UmsatzinStück, Umsatz FROM Artikel ORDER BY Nummer"),
              QStringList({"SET|8|2|207", "SN|0|1|107", "T1|16|0|7", "T2|3|0|7"}));
    EXPECT_EQ(wert("SELECT KundenNr, Format(Abgang, 'yyyy-mm-dd'), Format(Zugang, 'yyyy-mm-dd') FROM SerienNummern"),
              "K1|2026-05-20|2026-01-02");
    // Revenue from the lines' net, open amount from the total gross less the down payment; not dunned yet: level 0.
    EXPECT_EQ(wert("SELECT Umsatz, OPBetrag FROM Kunden"), "1300|315");
    // The journal stays in the invoice's currency, with a rest of 172.5 - 20 = 152.5. Due is May
    // 20 plus 14 days.
    EXPECT_EQ(wert("SELECT VorgangNr, KundenNr, IdentNr, Gutschrift, Format(FälligDatum, 'yyyy-mm-dd'), GesamtNetto, "
                   "GesamtBrutto, Zahlung, Rest, Export, UStIdNr, Währung, Mahnstufe FROM Rechnungsbuch"),
              (QString::number(nr) + "|K1|R-1|false|2026-06-03|150|172.5|20|152.5|false|DE123|USD|0").toStdString());
    // Debit 172.5 equals credit 19 + 3.5 + 100 + 50. E300 does not appear because the whole net of
    // key 2 went to E850.
    EXPECT_EQ(zeilen("SELECT Konto, Soll, Haben, Buchungstext FROM Buchungszeilen ORDER BY LfdNr"),
              QStringList({"F100|172.5|0|Rechnung Nr: R-1", "U190|0|19|Rechnung Nr: R-1",
                           "U70|0|3.5|Rechnung Nr: R-1", "E800|0|100|Rechnung Nr: R-1",
                           "E850|0|50|Rechnung Nr: R-1"}));
    EXPECT_EQ(wert("SELECT Verbucht FROM Vorgang"), "true");
    EXPECT_EQ(wert("SELECT Count(*) FROM Vorgangszeilen WHERE ZeileVerbucht"), "3");

    jet::Currency zahlung;
    bool export_ = false;
    verbuchen({nr}, true, zahlung, export_, true);
    // The down payment counts as paid, so the reversal reports 20.
    EXPECT_EQ(zahlung, jet::Currency::fromInteger(20));
    EXPECT_FALSE(export_);
    // Equality here also means that the journal and the posting lines are empty again.
    EXPECT_EQ(stand().join('\n').toStdString(), vorher.join('\n').toStdString());
}

// The journal's due date is the one the print and the e-invoice state: the
// document's own days, else the customer's, else the company's, at least one day.
TEST_F(Verbuchen, JournalIsDueWhenThePrintSays)
{
    struct Fall {
        QVariant vorgang, kunde;
        const char* firma;
        const char* fällig;
    };
    // Counted from May 20: 14 days give June 3; Null falls to the customer's 30, June 19; 0 counts
    // as not set and, without a customer value, gives the company's 21, June 10; nothing anywhere
    // gives 1 day, May 21.
    for (const Fall& f : {Fall{14, 30, "21", "2026-06-03"}, Fall{{}, 30, "21", "2026-06-19"},
                          Fall{0, {}, "21", "2026-06-10"}, Fall{{}, {}, "", "2026-05-21"}}) {
        // wert() reads the first row, so the journal is emptied to leave only the entry of this
        // case.
        sql("DELETE FROM Rechnungsbuch");
        sql("DELETE FROM Buchungszeilen");
        sql("UPDATE Kunden SET VorgabeFaelligTage = ?", {f.kunde});
        ASSERT_TRUE(EinstellungSchreiben("VorgabeFälligTage:", f.firma));
        const int nr = rechnung("R", "R-" + f.kunde.toString() + f.firma);
        sql("UPDATE Vorgang SET VorgabeFaelligTage = ? WHERE Nummer = ?", {f.vorgang, nr});
        verbuchen({nr});
        EXPECT_EQ(wert("SELECT Format(FälligDatum, 'yyyy-mm-dd') FROM Rechnungsbuch"), f.fällig)
            << f.vorgang.toString().toStdString() << "/" << f.kunde.toString().toStdString() << "/" << f.firma;
    }
}

TEST_F(Verbuchen, FailureInTheThirdTransactionLeavesTheFirstTwoUnposted)
{
    const int a = rechnung("R", "R-1");
    const int b = rechnung("G", "G-1");
    const int c = rechnung("R", "R-3", QVariant());  // no currency: the line step fails
    const QStringList vorher = stand();
    // The failing document is last in the selection, so whatever was written for `a` and `b` must
    // be undone with it.
    verbuchen({a, b, c});
    EXPECT_EQ(stand(), vorher);
    ASSERT_EQ(d->shown().size(), 1u);
    // 94 is Visual Basic's error for an invalid use of Null, here from the missing currency.
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler bei der Verbuchung der Vorgangsdaten!\r\rNr: 94\rBeschreibung: "));
    EXPECT_TRUE(ergebnis.istFehlgeschlagen());
    EXPECT_EQ(ergebnis.grund(), "Fehler bei der Verbuchung der Vorgangsdaten!");
    EXPECT_TRUE(ergebnis.detail().startsWith("Nr: 94\rBeschreibung: "));
    ErwarteteFehlerprotokollEinträge(1);

    // The first two post without trouble on their own, so the failed run left them open for
    // posting.
    verbuchen({a, b});
    EXPECT_TRUE(ergebnis.istErledigt());
}

// A reversal that fails when a change begins leaves the invoice posted; saving
// the change then must not post it a second time.
TEST_F(Verbuchen, AFailedReversalIsNotFollowedByASecondPosting)
{
    const int nr = rechnung();
    verbuchen({nr});
    sql("UPDATE Vorgang SET Währung = NULL");  // the reversal's line step fails
    // Taken after the currency was removed, so the comparison below covers only what the failed
    // reversal and the save do.
    const QStringList gebucht = stand();
    Beleg beleg = *BelegLaden(nr);
    VerbuchteÄnderung änderung;
    ÄnderungBeginnen(änderung, beleg);
    EXPECT_FALSE(änderung.VerbuchungZurückgenommen);
    Speicherangaben unverändert = AktuelleSpeicherangaben();
    unverändert.eingabenGeändert = false;
    ASSERT_TRUE(BelegSpeichern(beleg, unverändert).gespeichert());
    // With VerbuchungZurückgenommen false nothing may be posted here; a second posting would
    // change stock and revenue and so stand().
    ÄnderungGespeichert(änderung, beleg);
    EXPECT_EQ(stand(), gebucht);
    EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
    ErwarteteFehlerprotokollEinträge(1);
}

// Debit equals credit, also for a credit note and for a key whose revenue is
// entirely on an article's own account.
TEST_F(Verbuchen, PostingLinesBalance)
{
    const int gutschrift = rechnung("G", "G-1");
    const int rechnungOhneNetto2 = rechnung("R", "R-2");
    // Key 2 nets to 0: the article's 50 on its own account, a discount of 50 on the key.
    sql("UPDATE Vorgang SET Netto2 = 0, USt2 = 0, GesamtNetto = 100, GesamtBrutto = 119 WHERE Nummer = ?",
        {rechnungOhneNetto2});
    // The article's 50 and this -50 cancel out on key 2. Debit is 119; leaving the key out because
    // its net is 0 would make the credit side 19 + 100 + 50 = 169.
    zeile(rechnungOhneNetto2, 4, "S", {}, {}, -50, -53.5, 2, {});
    verbuchen({gutschrift, rechnungOhneNetto2});
    ASSERT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    for (int nr : {gutschrift, rechnungOhneNetto2}) {
        const QString n = QString::number(nr);
        EXPECT_EQ(wert("SELECT Sum(Soll) - Sum(Haben) FROM Buchungszeilen WHERE VorgangNr = " + n), "0") << nr;
    }
    // A credit note changes sides and keeps the minus sign: the receivable is -172.5 in Haben,
    // while tax and revenue are negative in Soll and add up to the same -172.5.
    EXPECT_EQ(zeilen("SELECT Konto, Soll, Haben FROM Buchungszeilen WHERE VorgangNr = " + QString::number(gutschrift) +
                     " ORDER BY LfdNr"),
              QStringList({"F100|0|-172.5", "U190|-19|0", "U70|-3.5|0", "E800|-100|0", "E850|-50|0"}));
}

// A change of a posted invoice reverses and posts again: its payments stay, and
// a quote in the document number does not block the reversal.
TEST_F(Verbuchen, ChangeKeepsThePayments)
{
    const int nr = rechnung("R", "R'7");
    verbuchen({nr});
    const std::string lfdNr = wert("SELECT LfdNr FROM Rechnungsbuch");
    sql("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag, Bemerkung) VALUES (?, #06-01-2026#, 30, 'Teil')",
        {std::stoi(lfdNr)});
    // 50 is the down payment of 20 plus the 30 just inserted, and 172.5 - 50 leaves 122.5.
    sql("UPDATE Rechnungsbuch SET Zahlung = 50, Rest = 122.5, Mahnstufe = 1");

    jet::Currency zahlung;
    bool export_ = false;
    // The journal row stays because a payment refers to it; only its posting lines go.
    verbuchen({nr}, true, zahlung, export_, true);
    ASSERT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    EXPECT_EQ(zahlung, jet::Currency::fromInteger(50));
    EXPECT_EQ(wert("SELECT Count(*) FROM Buchungszeilen"), "0");
    // The same `zahlung` goes back in, and five new posting lines attach to the old LfdNr.
    verbuchen({nr}, false, zahlung, export_);

    EXPECT_EQ(wert("SELECT LfdNr, Zahlung, Rest, Mahnstufe FROM Rechnungsbuch"), lfdNr + "|50|122.5|1");
    EXPECT_EQ(wert("SELECT RgBuchNr, Betrag, Bemerkung FROM Zahlungen"), lfdNr + "|30|Teil");
    EXPECT_EQ(wert("SELECT Count(*) FROM Buchungszeilen WHERE RgBuchNr = " + QString::fromStdString(lfdNr)), "5");
}

// A change reverses a paid invoice, which keeps its journal row for the
// payments, and its program ends before posting it again; a payment is booked
// on the kept row meanwhile. The next posting, from wherever it comes and so
// without the reversal's sum, keeps every payment in Zahlung and Rest.
TEST_F(Verbuchen, APostingAfterAnUnfinishedChangeKeepsThePayments)
{
    const int nr = rechnung("R", "R-3");
    verbuchen({nr});
    const std::string lfdNr = wert("SELECT LfdNr FROM Rechnungsbuch");
    sql("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag) VALUES (?, #06-01-2026#, 30)", {std::stoi(lfdNr)});
    sql("UPDATE Rechnungsbuch SET Zahlung = 50, Rest = 122.5");
    // This overload drops the reported 50, just as a program that ended here would.
    verbuchen({nr}, true);
    ASSERT_EQ(wert("SELECT Verbucht FROM Vorgang"), "false");
    sql("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag) VALUES (?, #06-02-2026#, 10)", {std::stoi(lfdNr)});
    // 20 + 30 + 10 = 60. Only Zahlung is raised; the posting has to work out Rest itself as 172.5
    // - 60 = 112.5.
    sql("UPDATE Rechnungsbuch SET Zahlung = 60");

    // Called without the sum, so the 60 has to come from what the database holds.
    verbuchen({nr});
    EXPECT_EQ(wert("SELECT LfdNr, Zahlung, Rest FROM Rechnungsbuch"), lfdNr + "|60|112.5");
    EXPECT_EQ(wert("SELECT Count(*) FROM Zahlungen"), "2");
}

TEST_F(Verbuchen, ExportedRowAsksWhetherToResetItsStatus)
{
    const int nr = rechnung();
    verbuchen({nr});
    // No keeps the export status and Yes resets it.
    for (const auto& [antwort, bleibt] : {std::pair{dialogs::Answer::No, true}, std::pair{dialogs::Answer::Yes, false}}) {
        // Each pass needs a posted row to flag; the second finds the one that the first posted
        // again at its end.
        sql("UPDATE Rechnungsbuch SET Export = True");
        // Without this the dialog of the first pass would count in the size check of the second.
        d->clear();
        d->answer(antwort);
        jet::Currency zahlung;
        bool export_ = false;
        verbuchen({nr}, true, zahlung, export_, true);
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].title, "Exportstatus ändern");
        EXPECT_EQ(export_, bleibt);
        // No payment record refers to this row, so it is deleted, and `export_` alone carries the
        // status to the next posting.
        EXPECT_EQ(wert("SELECT Count(*) FROM Rechnungsbuch"), "0");
        verbuchen({nr}, false, zahlung, export_);
        EXPECT_EQ(wert("SELECT Export FROM Rechnungsbuch"), std::string(bleibt ? "true" : "false"));
    }
}

// Which transactions a call takes, and what an untaken one keeps.
TEST_F(Verbuchen, SelectsByKind)
{
    struct Fall {
        const char* art;
        bool lsEinfügung;
        bool bestellungen;
        const char* verbucht;
        const char* bestandSET;
    };
    // Only A and the L without LSEinfügung are posted, and of these only L moves stock: 10 - 2 =
    // 8. B runs with BestellungVerbuchungAktiv off and stays open. None of the kinds reaches the
    // journal.
    for (const Fall& f : {Fall{"N", false, true, "false", "10"}, Fall{"A", false, true, "true", "10"},
                          Fall{"L", true, true, "false", "10"}, Fall{"L", false, true, "true", "8"},
                          Fall{"B", false, false, "false", "10"}}) {
        SCOPED_TRACE(std::string(f.art) + (f.lsEinfügung ? " eingefügt" : ""));
        BestellungVerbuchungAktiv = f.bestellungen;
        const int nr = rechnung(f.art, "X", "EUR");
        sql("UPDATE Vorgang SET LSEinfügung = ? WHERE Nummer = ?", {f.lsEinfügung, nr});
        verbuchen({nr});
        EXPECT_EQ(wert("SELECT Verbucht FROM Vorgang WHERE Nummer = " + QString::number(nr)), f.verbucht);
        EXPECT_EQ(wert("SELECT Bestand FROM Artikel WHERE Nummer = 'SET'"), f.bestandSET);
        EXPECT_EQ(wert("SELECT Count(*) FROM Rechnungsbuch"), "0");
        // Puts back what the posted L took, so each case starts from 10.
        sql("UPDATE Artikel SET Bestand = 10 WHERE Nummer = 'SET'");
    }
    EXPECT_TRUE(d->shown().empty());
}

// The transaction window changes a posted invoice with its row in Edit, under
// either locking: saving posts the changed invoice again, cancelling puts the
// lines back and posts them again; the journal row keeps payment and export flag.
TEST_F(Verbuchen, AChangeReversesAndSavingOrCancellingPostsAgain)
{
    const int nr = rechnung();
    // Leaves out the journal and the document header, which are checked on their own below because
    // payment, export flag and Betreff are altered on purpose.
    const auto bestand = [&] {
        return zeilen("SELECT * FROM Artikel ORDER BY Nummer") + zeilen("SELECT * FROM Kunden") +
               zeilen("SELECT * FROM SerienNummern") +
               zeilen("SELECT ZeilenNr, ZeileVerbucht FROM Vorgangszeilen ORDER BY ZeilenNr");
    };
    const QStringList ungebucht = bestand();
    verbuchen({nr});
    // Rest is not adjusted here, so the 142.5 expected below (172.5 - 30) must be computed by the
    // posting.
    sql("UPDATE Rechnungsbuch SET Zahlung = 30, Export = True");
    const QStringList gebucht = bestand();

    for (int sperre : {jet::dbPessimistic, jet::dbOptimistic}) {
        // Each pass ends with the invoice posted, which is the state the next one starts from. Two
        // lockings times two endings make the four questions counted at the end.
        for (bool speichern : {true, false}) {
            SCOPED_TRACE(testing::Message() << "locking " << sperre << (speichern ? ", saved" : ", cancelled"));
            // The window holds the row in edit meanwhile: under pessimistic
            // locking that is the lock its own writes pass.
            jet::Recordset fenster = HauptDatenbank.OpenRecordset("Vorgang", jet::dbOpenTable, 0, sperre);
            fenster.setIndex("PrimaryKey");
            fenster.Seek("=", {nr});
            fenster.Edit();
            Beleg beleg = *BelegLaden(nr);
            VerbuchteÄnderung änderung;
            // Answers the export question of the reversal: No keeps the flag, so StornoExport must
            // be true.
            d->answer(dialogs::Answer::No);
            ÄnderungBeginnen(änderung, beleg);
            EXPECT_TRUE(änderung.VerbuchungZurückgenommen);
            EXPECT_EQ(änderung.StornoZahlung, jet::Currency::fromInteger(30));
            EXPECT_TRUE(änderung.StornoExport);
            // The copy in memory has to follow the table, or saving it could write Verbucht back
            // as true with nothing posted.
            EXPECT_FALSE(beleg.kopf.value("Verbucht").toBool());
            EXPECT_EQ(bestand(), ungebucht);

            if (speichern) {
                beleg.kopf.insert("Betreff", "geändert");
                ASSERT_TRUE(BelegSpeichern(beleg).gespeichert());
                // Drops the window's own buffered row, since the save has already gone to the
                // table, and ends its edit before the posting writes.
                fenster.CancelUpdate();
                ÄnderungGespeichert(änderung, beleg);
                EXPECT_EQ(wert("SELECT Betreff FROM Vorgang"), "geändert");
            } else {
                sql("DELETE FROM Vorgangszeilen WHERE ZeilenNr = 2");
                beleg.kopf.insert("Betreff", "verworfen");
                fenster.CancelUpdate();
                ÄnderungVerworfen(änderung, beleg);
                EXPECT_NE(wert("SELECT Betreff FROM Vorgang"), "verworfen");
            }
            EXPECT_EQ(bestand(), gebucht);
            EXPECT_EQ(zeilen("SELECT Verbucht FROM Vorgang"), QStringList{"true"});
            EXPECT_EQ(zeilen("SELECT Zahlung, Rest, Export FROM Rechnungsbuch"), QStringList{"30|142.5|true"});
            // After the new posting the flag must be off, so that the same change does not call
            // for another one.
            EXPECT_FALSE(änderung.VerbuchungZurückgenommen);
        }
    }
    EXPECT_EQ(d->shown().size(), 4u) << "the export question of each reversal, nothing else";
}

// Under optimistic locking another workstation saves the invoice while this
// one still changes it; cancelling here must not put the kept lines back over
// that save, and a posting reversed here comes back on the lines it saved.
TEST_F(Verbuchen, CancellingAChangeKeepsWhatAnotherWorkstationSavedMeanwhile)
{
    for (bool gebucht : {false, true}) {
        SCOPED_TRACE(gebucht ? "posted" : "not posted");
        const int nr = rechnung("R", gebucht ? "R-2" : "R-1");
        if (gebucht) verbuchen({nr});
        // Both passes leave their invoice in the database, so the queries below are limited to
        // this number.
        const QString n = QString::number(nr);
        Beleg beleg = *BelegLaden(nr);
        VerbuchteÄnderung änderung;
        ÄnderungBeginnen(änderung, beleg);
        // A line changed here, stored as the line grid stores it.
        sql("UPDATE Vorgangszeilen SET Liefermenge = 5 WHERE VorgangNr = ? AND ZeilenNr = 3", {nr});
        // Without a changed line a cancel would have nothing to put back, and the conflict with
        // the other save would not arise.
        änderung.ZeilenGeändert = true;
        {
            jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
            andere.Execute("UPDATE Vorgang SET Betreff = 'anderer Platz' WHERE Nummer = " + n, jet::dbFailOnError);
            andere.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, "
                           "GesamtPreisNetto, UStSchlüssel, ZeileVerbucht) VALUES (" + n + ", 4, 'A', 'T2', 1, 0, 1, False)",
                           jet::dbFailOnError);
            andere.Close();
        }
        const QString gespeicherteZeilen =
            "SELECT ZeilenNr, ArtikelNr, Liefermenge FROM Vorgangszeilen WHERE VorgangNr = " + n + " ORDER BY ZeilenNr";
        const std::string gespeichert = zeilen(gespeicherteZeilen).join(" / ").toStdString();
        ASSERT_EQ(zeilen(gespeicherteZeilen).size(), 4);

        ÄnderungVerworfen(änderung, beleg);
        EXPECT_EQ(zeilen(gespeicherteZeilen).join(" / ").toStdString(), gespeichert)
            << "the other workstation's save was undone";
        EXPECT_EQ(wert("SELECT Betreff FROM Vorgang WHERE Nummer = " + n), "anderer Platz");
        EXPECT_EQ(wert("SELECT Verbucht FROM Vorgang WHERE Nummer = " + n), gebucht ? "true" : "false");
        EXPECT_EQ(wert("SELECT Count(*) FROM Rechnungsbuch WHERE VorgangNr = " + n), gebucht ? "1" : "0");
        if (gebucht) {
            EXPECT_EQ(wert("SELECT Count(*) FROM Vorgangszeilen WHERE Zeilenart = 'A' AND NOT ZeileVerbucht AND VorgangNr = " + n),
                      "0") << "the saved lines are posted again";
        }
    }
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

TEST_F(Verbuchen, PrintedTransactionsArePostedOnce)
{
    const int rechnungNr = rechnung("R", "R-1");
    const int gutschriftNr = rechnung("G", "G-1");
    verbuchen({rechnungNr});
    vorgänge = HauptDatenbank.OpenRecordset("Vorgang", jet::dbOpenTable);
    vorgänge.setIndex("PrimaryKey");
    // The invoice is already posted when both are handed over, so only the credit note may be
    // taken. The bookmarks come from the recordset opened just above, the same one that is passed
    // in.
    GedruckteVorgängeVerbuchen(vorgänge, {lesezeichen(rechnungNr), lesezeichen(gutschriftNr)});
    EXPECT_EQ(zeilen("SELECT Verbucht FROM Vorgang ORDER BY Nummer"), QStringList({"true", "true"}));
    EXPECT_EQ(zeilen("SELECT IdentNr FROM Rechnungsbuch ORDER BY LfdNr"), QStringList({"R-1", "G-1"}));
    // 10 - 2 for the invoice + 2 for the credit note; posting the invoice twice would give 8.
    EXPECT_EQ(wert("SELECT Bestand FROM Artikel WHERE Nummer = 'SET'"), "10");
}

} // namespace
} // namespace zarfin::test
