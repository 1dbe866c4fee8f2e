// The SEPA direct-debit export without its dialog: the substitute payment
// files, the sender list, the inputs at load, the purpose text, the check of
// the inputs, and the run with its rows, its rollback and the customer updates.
#include "banking/SepaLastschrift.h"
#include "banking/DtaLastschrift.h"
#include "banking/LastschriftFixture.h"
#include "core/Einstellungen.h"
#include "database/KundeFinden.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Unixbenutzer.h"

#include <QFile>
#include <QTemporaryDir>
#include <utility>

namespace zarfin {
namespace {

using test::LastschriftFirma;

// Drives the SEPA export through the same stages as a user: choosing a sender, filling the inputs
// from invoice, customer and settings, checking them, and running the export. The run writes an
// order and its purpose line to the payment file, then marks the invoice and updates the customer
// in the main database, so the tests read both databases afterwards. Errors come back as text in
// the result, and where a failure is logged the test announces the expected number of entries.
// This helper lists the field names of a table in their stored order.
QStringList felderVon(jet::Database& db, const QString& tabelle) {
    QStringList namen;
    for (const jet::Field& feld : db.TableDefs()[tabelle].Fields()) namen << feld.Name();
    return namen;
}

// Compares complete field lists, so a missing, additional or moved field fails. The other tests
// rely on these tables standing in for the real payment files.
TEST_F(LastschriftFirma, TheMakerWritesExactlyThePaymentProgramsTables) {
    jet::Database p = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    EXPECT_EQ(felderVon(p, "Absender"), QStringList({"AbsenderNr", "Name", "Bank", "IBAN"}));
    EXPECT_EQ(felderVon(p, "Zahlungen"),
              QStringList({"ZahlungNr", "AbsenderNr", "Art", "MandatSequenz", "MandatDatum", "MandatReferenz",
                           "Währung", "Name", "BIC", "IBAN", "Textschlüssel", "ZahlungGesamt", "Verwendungszweck1",
                           "OPKontoNr"}));
    EXPECT_EQ(felderVon(p, "Verwendungszweck"),
              QStringList({"ZahlungNr", "ZeilenNr", "Verwendungszweck", "OPBetrag", "Zahlungsbetrag"}));
    // The run does not choose the number of an order itself: it is assigned on insert and then
    // used to link the purpose line.
    EXPECT_TRUE(p.TableDefs()["Zahlungen"].Fields()["ZahlungNr"].Attributes() & jet::dbAutoIncrField);
    EXPECT_TRUE(p.TableDefs()["Bankverbindung"].Indexes().Contains("BankBIC"));
    // Closed here, so that the refusal further down is due to the file existing and not to an open
    // connection.
    p.Close();

    jet::Database t = jet::DBEngine::Workspaces(0).OpenDatabase(tolvu);
    EXPECT_EQ(felderVon(t, "Absender"), QStringList({"AbsenderNr", "Name1", "Bank", "KontoNr"}));
    // This program's orders have no mandate fields and identify the bank by BLZ and KontoNr
    // instead of BIC and IBAN.
    EXPECT_EQ(felderVon(t, "Zahlungen"),
              QStringList({"ZahlungNr", "AbsenderNr", "Art", "Währung", "Name1", "Name2", "BLZ", "KontoNr",
                           "Textschlüssel", "ZahlungGesamt", "Verwendungszweck1"}));
    EXPECT_TRUE(t.TableDefs()["Bankverbindung"].Indexes()["PrimaryKey"].Primary());
    t.Close();

    // A file that exists already is refused and stays as it was.
    EXPECT_THROW(ZahlungsdatenbankAnlegen(pelmox, Zahlungsprogramm::Pelmox), jet::JetError);
    EXPECT_TRUE(QFile::exists(pelmox));
    // Existence alone would not show damage; opening the file again proves that it is still a
    // database.
    ASSERT_NO_THROW(jet::DBEngine::Workspaces(0).OpenDatabase(pelmox).Close());
}

// The list reports the state of the payment file in its caption, from a plain path to four kinds
// of trouble, and hands over the open database together with the rows. The test closes that
// database each time it was opened.
TEST_F(LastschriftFirma, TheSenderListShowsTheFileStateAndChoosesTheStoredSender) {
    Absenderliste liste = AbsenderListeLaden(pelmox, 2, Zahlungsprogramm::Pelmox);
    EXPECT_EQ(liste.beschriftung, pelmox);
    ASSERT_TRUE(liste.datenbank.isOpen());
    // The hint row comes first, followed by the two senders in order of their numbers, although
    // sender 2 was inserted first.
    ASSERT_EQ(liste.zeilen.size(), 3);
    EXPECT_EQ(liste.zeilen[0].text, kAbsenderHinweis);
    // No real sender: -1 is what the input check later recognises as nothing chosen.
    EXPECT_EQ(liste.zeilen[0].nummer, -1);
    // A sender without a bank leaves the place empty, hence the two blanks before "Kto:".
    EXPECT_EQ(liste.zeilen[1].text, "Nr: 1 Zweitkonto Bank:  Kto: DE02");
    EXPECT_EQ(liste.zeilen[2].text, "Nr: 2 Zarfin GmbH Bank: Sparkasse Kto: DE89370400440532013000");
    // A row index, not a sender number. Here both happen to be 2; in the Tolvu list below sender 3
    // sits in row 1.
    EXPECT_EQ(liste.auswahl, 2);
    liste.datenbank.Close();

    // A stored number no sender carries leaves the hint row chosen.
    liste = AbsenderListeLaden(pelmox, 7, Zahlungsprogramm::Pelmox);
    EXPECT_EQ(liste.auswahl, 0);
    liste.datenbank.Close();

    // The same function reads the other program's file, whose name and account are in the fields
    // Name1 and KontoNr.
    liste = AbsenderListeLaden(tolvu, 3, Zahlungsprogramm::Tolvu);
    EXPECT_EQ(liste.zeilen.value(1).text, "Nr: 3 Zarfin GmbH Bank: Sparkasse Kto: 532013000");
    EXPECT_EQ(liste.auswahl, 1);
    liste.datenbank.Close();

    EXPECT_EQ(AbsenderListeLaden("", 0, Zahlungsprogramm::Pelmox).beschriftung, "<noch nicht eingestellt>");
    const QString fehlt = dir.file("FEHLT.MDB");
    // Caption and path together, so the user sees which file is missing.
    EXPECT_EQ(AbsenderListeLaden(fehlt, 0, Zahlungsprogramm::Pelmox).beschriftung, "<nicht vorhanden> " + fehlt);

    // A file that exists but holds no database gets past the test for existence and fails on
    // opening.
    const QString kaputt = dir.write("KAPUTT.MDB", "kein Datenbankinhalt");
    liste = AbsenderListeLaden(kaputt, 0, Zahlungsprogramm::Pelmox);
    EXPECT_TRUE(liste.beschriftung.startsWith("<Fehler beim Öffnen: ")) << liste.beschriftung.toStdString();
    EXPECT_FALSE(liste.datenbank.isOpen());
    // Even after an error the hint row is there, so a list box filled from the result is not
    // empty.
    EXPECT_EQ(liste.zeilen.size(), 1);

    // A file without senders' table: the database stays open, the list holds the hint row.
    const QString leer = dir.file("LEER.MDB");
    jet::DBEngine::Workspaces(0).CreateDatabase(leer).Close();
    liste = AbsenderListeLaden(leer, 0, Zahlungsprogramm::Pelmox);
    // 3078 is the database engine's error for a table it cannot find.
    EXPECT_TRUE(liste.beschriftung.startsWith("<Fehler beim Lesen der Absenderdaten: 3078>"))
        << liste.beschriftung.toStdString();
    // Opening succeeded and only the reading failed, so the caller owns an open database despite
    // the error caption and has to close it.
    EXPECT_TRUE(liste.datenbank.isOpen());
    EXPECT_EQ(liste.zeilen.size(), 1);
    liste.datenbank.Close();
}

// The payment program's file is a company setting, a colleague's word: a's own file in a
// private folder (bits 0644 in a folder of 0700) is not opened for the sender list, and a
// is told which file and why; the same file beside the shared company file is, named there
// or below root's link (a share linked into place).
TEST_F(LastschriftFirma, APaymentFileNotEveryUserOfTheCompanyFileReachesIsNotOpened) {
    // Receives the reason when the test users cannot be set up; the test is then skipped with that
    // text instead of failing.
    QString grund;
    const auto benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    const test::GeteilterOrdner ordner(*benutzer);
    QTemporaryDir heim(QStringLiteral("/tmp/zarfin-a-XXXXXX"));
    const QString privat = heim.filePath("PELMOX.MDB"), geteilt = ordner.datei("PELMOX.MDB");
    const QString gemeinsam = ordner.datei("FIRMA.MDB");
    // The company file is copied below and opened again by user a, so the connection of the
    // fixture is closed first.
    HauptDatenbank.Close();
    for (const auto& [von, nach] : {std::pair{pelmox, privat}, {pelmox, geteilt}, {firma, gemeinsam}}) ASSERT_TRUE(QFile::copy(von, nach));
    // The file's own bits would let anyone read it. What keeps the second user out is the 0700 of
    // the folder on the next line, so a check of the file alone would miss it.
    test::Zuweisen(privat, benutzer->a.uid, benutzer->a.gruppe, 0644);
    test::Zuweisen(heim.path(), benutzer->a.uid, benutzer->a.gruppe, 0700);
    // The shared copies belong to the team group with read and write for it, which puts both users
    // on an equal footing.
    test::Zuweisen(geteilt, benutzer->a.uid, benutzer->team, 0660);
    test::Zuweisen(gemeinsam, benutzer->a.uid, benutzer->team, 0660);
    // A folder owned by root with a link to the shared folder. The path through it has to be
    // accepted like the direct one.
    QTemporaryDir verweise(QStringLiteral("/tmp/zarfin-verweis-XXXXXX"));
    test::Zuweisen(verweise.path(), 0, 0, 0755);
    ASSERT_TRUE(QFile::link(ordner.pfad(), verweise.filePath("firma")));
    test::ErwarteteFehlerprotokollEinträge(1);
    // From here on the code runs as user a. Owners and modes are set above this line because an
    // ordinary user could not give files away.
    const test::AlsBenutzer a(benutzer->a, 022);
    // Opened under the new identity and from the shared folder, since the check compares the
    // payment file with who may change this company file.
    HauptDatenbank = jet::DBEngine::Workspaces(0).OpenDatabase(gemeinsam);
    // Drops earlier messages, so that exactly one can be expected below.
    d->clear();
    Absenderliste liste = AbsenderListeLaden(privat, 2, Zahlungsprogramm::Pelmox);
    // The caption says that the file was not opened, which differs from not present: user a could
    // read it.
    EXPECT_EQ(liste.beschriftung, "<nicht geöffnet> " + privat);
    EXPECT_FALSE(liste.datenbank.isOpen());
    ASSERT_EQ(d->shown().size(), 1u);
    // The message must name the other user, the folder that stops that user, and the file, because
    // the file's own permissions would not explain the refusal.
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die Datei " + privat + " wird nicht eingebunden: Der Benutzer „zarfin_b“ "
                                              "darf die Firmendatei ändern, den Ordner " + heim.path() +
                                              " auf dem Weg zur Datei " + privat + " aber nicht durchsuchen"))
        << d->shown()[0].text.toStdString();
    // The same file under its direct name and through the link; sender 2 must be found and chosen
    // both times.
    for (const QString& pfad : {geteilt, verweise.filePath("firma/PELMOX.MDB")}) {
        SCOPED_TRACE(pfad.toStdString());
        liste = AbsenderListeLaden(pfad, 2, Zahlungsprogramm::Pelmox);
        EXPECT_TRUE(liste.datenbank.isOpen()) << d->texts().join('|').toStdString();
        EXPECT_EQ(liste.auswahl, 2);
        liste.datenbank.Close();
    }
    // The company file was opened as user a and is closed while that identity still holds.
    HauptDatenbank.Close();
}

// Covers the purpose text: placeholders are replaced, characters the payment format does not take
// are removed, and the rest is cut to 27 characters. The set of permitted characters depends on
// the payment program.
TEST(Verwendungszweck, IsExpandedCleanedAndCutTo27) {
    const LastschriftRechnung r4711{.identNr = "4711", .vorgangsDatum = QDate(2024, 3, 3)};
    const LastschriftRechnung r571{.identNr = "R-571", .vorgangsDatum = QDate(2024, 3, 5)};
    // An invoice without number and date, for which the placeholders become empty text.
    const LastschriftRechnung ohne{};
    struct Fall {
        QString vorlage;
        // A reference to one of the invoices above, which outlive the table of cases.
        const LastschriftRechnung& rechnung;
        Zahlungsprogramm programm;
        QString erwartet;
    };
    const Zahlungsprogramm sepa = Zahlungsprogramm::Pelmox, dta = Zahlungsprogramm::Tolvu;
    // "Rechnung Nr. R-571 vom 05.03.24" ends after 27 characters at "05.0". Brackets and colon
    // stay for SEPA and vanish for the other program. In the row with "Café", removing characters
    // comes before cutting: the cleaned text has exactly 27 and ends in "Cafx", whereas cutting
    // first would have ended it at "Ca". An unknown placeholder loses its braces and stays as
    // text. The empty invoice gives "Rg  vom ", with blanks kept.
    const Fall fälle[] = {
        {kVerwendungszweckVorgabe, r4711, sepa, "Rg 4711 vom 03.03.24"},
        {kVerwendungszweckVorgabe, r571, dta, "Rg R-571 vom 05.03.24"},
        {"Rechnung_Nr. {Vorgang.IdentNr}!", r4711, sepa, "RechnungNr. 4711"},
        {"Rechnung Nr. {Vorgang.IdentNr} vom {Vorgang.VorgangsDatum}", r571, dta, "Rechnung Nr. R-571 vom 05.0"},
        {"Rechnung (Kopie): Nr. 17", r4711, dta, "Rechnung Kopie Nr. 17"},
        {"Rechnung (Kopie): Nr. 17", r4711, sepa, "Rechnung (Kopie): Nr. 17"},
        {"{VORGANG.identnr}/{vorgang.vorgangsdatum}", r4711, sepa, "4711/03.03.24"},
        {"{Kunden.Name} Größe über Café;\"x\"\t", r4711, sepa, "Kunden.Name Größe über Cafx"},
        {"Rg {Vorgang.IdentNr} vom {Vorgang.VorgangsDatum}", ohne, sepa, "Rg  vom "},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(VerwendungszweckBilden(f.vorlage, f.rechnung, f.programm), f.erwartet) << f.vorlage.toStdString();
}

// Follows the inputs from their three sources, the stored settings, the customer and the invoice,
// and then the settings back into storage.
TEST_F(LastschriftFirma, LoadTakesInvoiceCustomerAndSettings) {
    EinstellungSchreiben("DTADirektSEPATextschlüssel", "SEPA1");
    EinstellungSchreiben("DTADirektSEPAReferenzAutospeichern", "1");
    const SepaEinstellungen einstellungen = SepaEinstellungenLesen();
    // Nothing is stored for this one, so the default counts, and it is on. Saving the bank data,
    // also not stored, is off.
    EXPECT_TRUE(einstellungen.bicPrüfen);
    EXPECT_FALSE(einstellungen.bankSpeichern);
    EXPECT_TRUE(einstellungen.referenzSpeichern);
    EXPECT_EQ(einstellungen.verwendungszweck, kVerwendungszweckVorgabe);
    // Without a stored sender the number is 0, which is not the -1 of the hint row.
    EXPECT_EQ(einstellungen.absenderNummer, 0);

    // A database object that was never opened stands for a payment file that is not available;
    // loading has to cope with it.
    jet::Database keine;
    // Today's date is passed in, so the result does not depend on the day the test runs.
    const SepaEingaben e = SepaVorbelegen(einstellungen, RechnungLesen(rechnung), keine, QDate(2026, 12, 14));
    EXPECT_EQ(e.name, "Erika Mustermann");
    EXPECT_EQ(e.iban, "DE89370400440532013000");
    // Taken as stored, with eight characters; nothing is appended at load.
    EXPECT_EQ(e.bic, "COBADEFF");
    EXPECT_EQ(e.mandatReferenz, "MAND-0009");
    EXPECT_EQ(e.mandatDatum, QDate(2024, 1, 15));
    // A row of the list and not the number in the text: "3-Mehrfach-Einzug Folgeeinzug (Basis)" is
    // row 2.
    EXPECT_EQ(e.mandatArt, 2);
    EXPECT_EQ(e.betrag, jet::Currency::fromString("119.5"));
    EXPECT_EQ(e.textschlüssel, "SEPA1");
    EXPECT_TRUE(e.referenzSpeichern);

    // An unknown customer leaves bank and mandate empty, the date today, row 1.
    HauptDatenbank.Execute("UPDATE Vorgang SET KundenNr = '99999'", jet::dbFailOnError);
    daten.Requery();
    const SepaEingaben leer = SepaVorbelegen(einstellungen, RechnungLesen(rechnung), keine, QDate(2026, 12, 14));
    EXPECT_EQ(leer.name, "");
    EXPECT_EQ(leer.mandatReferenz, "");
    EXPECT_EQ(leer.mandatDatum, QDate(2026, 12, 14));
    EXPECT_EQ(leer.mandatArt, 1);

    // Written back: check boxes as "0"/"1", the number as its text.
    SepaEinstellungen neu = einstellungen;
    // The hint row was chosen, and that too must survive storing, so that the next load shows the
    // same choice.
    neu.absenderNummer = -1;
    neu.bicPrüfen = false;
    SepaEinstellungenSchreiben(neu);
    EXPECT_EQ(EinstellungLesen("DTADirektSEPAAbsender"), "-1");
    EXPECT_EQ(EinstellungLesen("DTADirektSEPABICPrüfen"), "0");
    EXPECT_EQ(EinstellungLesen("DTADirektSEPAReferenzAutospeichern"), "1");
    // Read back as -1 and not as the default 0.
    EXPECT_EQ(SepaEinstellungenLesen().absenderNummer, -1);
}

// The stored kind of mandate selects one of eight rows: 0 to 3 for Basis, 4 to 7 for Firmen. The
// two automatic kinds have no row of their own and are resolved by looking into the payment file.
TEST_F(LastschriftFirma, MandateKindAtLoadLooksForAnEarlierFirstDebit) {
    // Three earlier first debits: sequence 2 is the Basis one, 12 the Firmen one. The quotes in
    // the last are doubled for this statement, and the stored values are O'Neil and K'1.
    ausführen(pelmox, {"INSERT INTO Zahlungen (MandatSequenz, MandatReferenz, OPKontoNr) VALUES (2, 'M-1', '10004')",
                       "INSERT INTO Zahlungen (MandatSequenz, MandatReferenz, OPKontoNr) VALUES (12, 'M-2', '10004')",
                       "INSERT INTO Zahlungen (MandatSequenz, MandatReferenz, OPKontoNr) VALUES (2, 'O''Neil', "
                       "'K''1')"});
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    struct Fall {
        // A QVariant, so that a Null from the customer record can be tried as well.
        QVariant art;
        QString referenz;
        QString kunde;
        int zeile;
    };
    // Kind 5 with M-1 finds sequence 2 and gives row 2, a following debit. With M-2, or with
    // customer 10005, nothing matches and row 1, the first debit, is chosen. Kind 15 looks for
    // sequence 12 instead, so M-2 gives row 6 and M-1 gives row 5. Null and an unknown number fall
    // back to row 1.
    const Fall fälle[] = {
        {"1-Einmaliger Einzug (Basis)", "M-1", "10004", 0},
        {"4-Mehrfach-Einzug Letzter Einzug (Basis)", "M-1", "10004", 3},
        {"11-Einmaliger Einzug (Firmen)", "M-1", "10004", 4},
        {"14-Mehrfach-Einzug Letzter Einzug (Firmen)", "M-1", "10004", 7},
        {"5-Mehrfach-Einzug Automatisch (Basis)", "M-1", "10004", 2},
        {"5-Mehrfach-Einzug Automatisch (Basis)", "M-2", "10004", 1},
        {"5-Mehrfach-Einzug Automatisch (Basis)", "M-1", "10005", 1},
        {"15-Mehrfach-Einzug Automatisch (Firmen)", "M-2", "10004", 6},
        {"15-Mehrfach-Einzug Automatisch (Firmen)", "M-1", "10004", 5},
        // Quotes in reference and customer number are values, not SQL.
        {"5-Mehrfach-Einzug Automatisch (Basis)", "O'Neil", "K'1", 2},
        {QVariant(), "M-1", "10004", 1},
        {"9-Unbekannt", "M-1", "10004", 1},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(MandatZeileBeimLaden(f.art, db, f.kunde, f.referenz), f.zeile)
            << f.art.toString().toStdString() << " " << f.referenz.toStdString();
    db.Close();
    // Without an open payment file there is no first debit.
    jet::Database keine;
    // The same answer as for an empty payment file, and no error is raised.
    EXPECT_EQ(MandatZeileBeimLaden("5-Mehrfach-Einzug Automatisch (Basis)", keine, "10004", "M-1"), 1);
    // Kind 15 is translated to sequence 12, and single quotes are doubled inside the literals.
    // Without that, O'Neil would end the literal early and break the statement.
    EXPECT_EQ(ErsteinzugSQL("K'1", "O'Neil", 15),
              "SELECT TOP 1 MandatSequenz FROM Zahlungen WHERE MandatSequenz = 12 AND MandatReferenz = 'O''Neil' "
              "AND OPKontoNr = 'K''1'");
}

// The template is used when the customer has no reference. Each row of the test changes just the
// template, and the rest comes from the fixture's customer.
TEST_F(LastschriftFirma, AnEmptyReferenceIsBuiltFromTheTemplate) {
    // The phone number is made Null as well, to see what becomes of a placeholder without a value.
    HauptDatenbank.Execute("UPDATE Kunden SET SEPALastschriftMandatReferenz = Null, Telefon1 = Null",
                           jet::dbFailOnError);
    SepaEinstellungen einstellungen;
    // Field names are matched without regard to case, so kunden.OPKONTONR is replaced by 10004.
    // The placeholder for the Null field stays in the text, where the user can see it.
    einstellungen.schablone = "SEPA-{kunden.OPKONTONR}-{Kunden.Telefon1}";
    jet::Database keine;
    EXPECT_EQ(SepaVorbelegen(einstellungen, RechnungLesen(rechnung), keine, QDate(2026, 12, 14)).mandatReferenz,
              "SEPA-10004-{Kunden.Telefon1}");
    // The expanded text would end in 10004. It is cut after 35 characters, two names of 16 and two
    // blanks making 34, so a single digit is left. It also shows that a repeated placeholder is
    // replaced each time.
    einstellungen.schablone = "{Kunden.BankEmpfaenger} {Kunden.BankEmpfaenger} {Kunden.OPKontoNr}";
    EXPECT_EQ(SepaVorbelegen(einstellungen, RechnungLesen(rechnung), keine, QDate(2026, 12, 14)).mandatReferenz,
              "Erika Mustermann Erika Mustermann 1");
}

// A complete set that passes the check and can be exported to the fixture's Pelmox file. Tests
// change single members, so what then fails is due to that change. The two display texts repeat
// date and amount as a dialog would show them; they are copied to the history as they are.
SepaEingaben gültigeEingaben() {
    SepaEingaben e;
    e.name = "Erika Mustermann";
    e.mandatReferenz = "MAND-0009";
    e.bic = "COBADEFF";
    e.iban = "DE89370400440532013000";
    e.verwendungszweck = kVerwendungszweckVorgabe;
    e.betrag = jet::Currency::fromString("119.5");
    e.mandatDatum = QDate(2024, 1, 15);
    e.mandatArt = 2;
    e.absenderNummer = 2;
    e.datumAnzeige = "15.01.2024";
    e.betragAnzeige = "119,50";
    return e;
}

// Each case breaks at most one input of a valid set. The result has to name that input, leave the
// others valid and set the button accordingly.
TEST(SepaEingabenPrüfen, ColoursEachInputAndEnablesTheButton) {
    const QDate heute(2026, 12, 14);
    struct Fall {
        const char* was;
        // Applied to a fresh copy for each case, so that changes do not add up.
        std::function<void(SepaEingaben&)> ändern;
        // The day on which the check is made; whether the BIC may be empty depends on it.
        QDate datum;
        int ungültig; // -1: all valid
        bool knopf;
    };
    // A BIC has 8 or 11 characters, so 9 and 10 are refused. It may be left out with a German IBAN
    // from 1 February 2014 and with an Austrian one from 1 February 2016; the day before, or in
    // 2015 for Austria, it is still required. A German IBAN has 22 characters, and the row with 23
    // fails. The hint row marks no input as wrong but still locks the button, while sender number
    // 0 is allowed.
    const Fall fälle[] = {
        {"all valid", [](SepaEingaben&) {}, heute, -1, true},
        {"BIC of 11", [](SepaEingaben& e) { e.bic = "COBADEFFXXX"; }, heute, -1, true},
        {"BIC of 9", [](SepaEingaben& e) { e.bic = "COBADEFFX"; }, heute, SepaBIC, false},
        {"BIC of 10", [](SepaEingaben& e) { e.bic = "COBADEFFXX"; }, heute, SepaBIC, false},
        {"empty BIC, DE, on the day", [](SepaEingaben& e) { e.bic = " "; }, QDate(2014, 2, 1), -1, true},
        {"empty BIC, DE, the day before", [](SepaEingaben& e) { e.bic = ""; }, QDate(2014, 1, 31), SepaBIC, false},
        {"empty BIC, AT, 2015", [](SepaEingaben& e) { e.bic = ""; e.iban = "AT611904300234573201"; },
         QDate(2015, 6, 1), SepaBIC, false},
        {"empty BIC, AT, on the day", [](SepaEingaben& e) { e.bic = ""; e.iban = "AT611904300234573201"; },
         QDate(2016, 2, 1), -1, true},
        {"IBAN too short", [](SepaEingaben& e) { e.iban = "DE8937040044"; }, heute, SepaIBAN, false},
        {"IBAN wrong length", [](SepaEingaben& e) { e.iban = "DE893704004405320130001"; }, heute, SepaIBAN, false},
        {"blank name", [](SepaEingaben& e) { e.name = "  "; }, heute, SepaName, false},
        {"blank reference", [](SepaEingaben& e) { e.mandatReferenz = ""; }, heute, SepaReferenz, false},
        {"blank purpose", [](SepaEingaben& e) { e.verwendungszweck = " "; }, heute, SepaZweck, false},
        {"amount 0", [](SepaEingaben& e) { e.betrag = jet::Currency(); }, heute, SepaBetrag, false},
        {"amount below 0", [](SepaEingaben& e) { e.betrag = jet::Currency::fromString("-1"); }, heute, SepaBetrag,
         false},
        {"no amount", [](SepaEingaben& e) { e.betrag.reset(); }, heute, SepaBetrag, false},
        {"no mandate date", [](SepaEingaben& e) { e.mandatDatum.reset(); }, heute, SepaMandatDatum, false},
        {"hint row", [](SepaEingaben& e) { e.absenderNummer = -1; }, heute, -1, false},
        {"sender 0", [](SepaEingaben& e) { e.absenderNummer = 0; }, heute, -1, true},
        {"text key and template are free", [](SepaEingaben& e) { e.textschlüssel = "!"; e.schablone = ""; }, heute,
         -1, true},
    };
    for (const Fall& f : fälle) {
        SepaEingaben e = gültigeEingaben();
        f.ändern(e);
        const Eingabeprüfung p = SepaEingabenPrüfen(e, f.datum);
        EXPECT_EQ(p.ersteUngültige(), f.ungültig) << f.was;
        // Exactly one wrong input, so a check that also turned a neighbouring field red would be
        // noticed.
        EXPECT_EQ(p.gültig.count(false), f.ungültig < 0 ? 0 : 1) << f.was;
        // Checked separately from the inputs, since the hint row locks the button without an
        // invalid field.
        EXPECT_EQ(p.exportFreigegeben, f.knopf) << f.was;
    }
}

// The full path of a successful export: two linked rows in the payment file, the mark on the
// invoice, and no change to the customer.
TEST_F(LastschriftFirma, TheRunWritesOrderAndPurposeLineLinkedAndMarksTheInvoice) {
    // Takes number 1, so the new order must get 2. With an empty table, a fixed 1 in the purpose
    // line would pass unnoticed.
    ausführen(pelmox, {"INSERT INTO Zahlungen (Art) VALUES ('X')"});
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    SepaEingaben e = gültigeEingaben();
    // Not part of the valid set, but set here to see that it arrives in the order.
    e.textschlüssel = "SEPA1";
    const LastschriftErgebnis ergebnis = SepaExportAusführen(db, RechnungLesen(rechnung), e, "10004");
    EXPECT_TRUE(ergebnis.erledigt()) << ergebnis.meldung().toStdString();
    EXPECT_TRUE(ergebnis.übertragen);
    EXPECT_EQ(ergebnis.zahlungNr, 2);
    // The second row, after the one inserted above. The mandate row 2 is written as sequence 3,
    // and the BIC with its eight characters as entered.
    EXPECT_EQ(zeilen(db, "Zahlungen").value(1),
              "ZahlungNr=2;AbsenderNr=2;Art=L;MandatSequenz=3;MandatDatum=2024-01-15;MandatReferenz=MAND-0009;"
              "Währung=true;Name=Erika Mustermann;BIC=COBADEFF;IBAN=DE89370400440532013000;Textschlüssel=SEPA1;"
              "ZahlungGesamt=119.5;Verwendungszweck1=Rg 4711 vom 03.03.24;OPKontoNr=10004");
    // ZahlungNr=2 is the link to the order. Both amounts are the full 119.5, since the whole
    // invoice is collected.
    EXPECT_EQ(zeilen(db, "Verwendungszweck"),
              QStringList({"ZahlungNr=2;ZeilenNr=1;Verwendungszweck=Rg 4711 vom 03.03.24;OPBetrag=119.5;"
                           "Zahlungsbetrag=119.5"}));
    // The recordset was read before the run and would still show the old mark.
    daten.Requery();
    EXPECT_TRUE(daten.value("TolvuExport").toBool());
    // Nothing asked of the customer: it stays as it was.
    ASSERT_TRUE(KundeFinden("10004"));
    EXPECT_EQ(KundenSatz.value("SEPALastschriftMandatReferenz").toString(), "MAND-0009");
    // No history was asked for, so no row may appear.
    EXPECT_EQ(HauptDatenbank.OpenRecordset("SELECT Count(*) FROM KundenVario").value(0).toInt(), 0);

    // The order the run wrote is the first debit the next load finds.
    e.mandatArt = 1;
    ASSERT_TRUE(SepaExportAusführen(db, RechnungLesen(rechnung), e, "10004").erledigt());
    EXPECT_EQ(MandatZeileBeimLaden("5-Mehrfach-Einzug Automatisch (Basis)", db, "10004", "MAND-0009"), 2);
    db.Close();
}

// The check against the bank directory belongs to the run and not to the input check, because it
// needs the open payment file.
TEST_F(LastschriftFirma, TheBicIsCheckedInThePaymentProgramsDirectory) {
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    SepaEingaben e = gültigeEingaben();
    e.bic = "COBADEFF"; // looked up as COBADEFFXXX, written as entered
    EXPECT_TRUE(SepaExportAusführen(db, RechnungLesen(rechnung), e, "10004").erledigt());
    EXPECT_TRUE(zeilen(db, "Zahlungen").value(0).contains(";BIC=COBADEFF;"));

    // An unknown branch and no BIC at all take the same way: a message, and nothing written.
    for (const QString bic : {"COBADEFFXYZ", ""}) {
        e.bic = bic;
        const LastschriftErgebnis ergebnis = SepaExportAusführen(db, RechnungLesen(rechnung), e, "10004");
        EXPECT_EQ(ergebnis.meldung(), "Die angegebene BIC " + bic + " ist in der internen\r"
                                    "BIC-Datenbank von Pelmox nicht vorhanden!\rBitte korrigieren Sie die Eingabe.");
        // Tells the dialog where to put the focus, namely on the bank data.
        EXPECT_TRUE(ergebnis.fokusBank);
        EXPECT_FALSE(ergebnis.übertragen);
    }
    // Unchecked, an empty BIC is written empty.
    e.bicPrüfen = false;
    EXPECT_TRUE(SepaExportAusführen(db, RechnungLesen(rechnung), e, "10004").erledigt());
    // Four runs, two orders: the first and the unchecked one. The two refused runs left nothing
    // behind.
    EXPECT_EQ(zeilen(db, "Zahlungen").size(), 2);
    EXPECT_TRUE(zeilen(db, "Zahlungen").value(1).contains(";BIC=;"));
    db.Close();

    // A file without the bank directory, or no file at all: nothing is written.
    test::ErwarteteFehlerprotokollEinträge(3);
    db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    // Without its directory the check cannot give an answer. That counts as an error and stops the
    // export, rather than letting the BIC pass.
    db.TableDefs().Delete("Bankverbindung");
    e.bicPrüfen = true;
    EXPECT_TRUE(SepaExportAusführen(db, RechnungLesen(rechnung), e, "10004").meldung().startsWith("Fehler bei der BIC-Prüfung!\r\rFehler: "));
    EXPECT_EQ(zeilen(db, "Zahlungen").size(), 2);
    db.Close();
    jet::Database keine;
    // With the check on, the closed database is noticed at the BIC step.
    EXPECT_TRUE(SepaExportAusführen(keine, RechnungLesen(rechnung), e, "10004").meldung().startsWith("Fehler bei der BIC-Prüfung!"));
    // With the check off, the run gets one step further and fails on opening the payment data. So
    // the message depends on which step touches the file first.
    e.bicPrüfen = false;
    const QString ohne = SepaExportAusführen(keine, RechnungLesen(rechnung), e, "10004").meldung();
    // 3420 is the engine's error for an object that is no longer set.
    EXPECT_TRUE(ohne.startsWith("Fehler beim Öffnen der Zahlungsdaten in Pelmox!\r\rFehler: 3420\rBeschreibung: "))
        << ohne.toStdString();
}

// The order is inserted before its purpose line, because the line needs the order's number. Both
// belong to one transaction, so a failure in the second must take back the first.
TEST_F(LastschriftFirma, AFailedPurposeLineLeavesNeitherRow) {
    // The purpose line's table lacks a field the run writes.
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    // Makes the second insert fail while the first still succeeds. A missing table for the orders
    // would stop the run too early to show the rollback.
    db.TableDefs()["Verwendungszweck"].Fields().Delete("Zahlungsbetrag");
    test::ErwarteteFehlerprotokollEinträge(1);
    const LastschriftErgebnis ergebnis = SepaExportAusführen(db, RechnungLesen(rechnung), gültigeEingaben(), "10004");
    // 3265 is the engine's error for an item missing from a collection, here the deleted field.
    EXPECT_TRUE(ergebnis.meldung().startsWith("Fehler beim Speichern der Verwendungszweckdaten in Pelmox!\r\rFehler: 3265"))
        << ergebnis.meldung().toStdString();
    EXPECT_FALSE(ergebnis.übertragen);
    // This is the proof of the rollback: the order had been written when the error occurred.
    EXPECT_TRUE(zeilen(db, "Zahlungen").isEmpty());
    EXPECT_TRUE(zeilen(db, "Verwendungszweck").isEmpty());
    daten.Requery();
    // The invoice is marked after the payment file is complete, so a failed run leaves it unmarked
    // and it can be exported again.
    EXPECT_FALSE(daten.value("TolvuExport").toBool());
    db.Close();
}

// What the customer paid is not collected again: the down payment before
// posting, the journal's rest (down payment and payments) after it; both
// exports propose the same.
TEST_F(LastschriftFirma, ProposesWhatIsStillDue) {
    // A gross amount of 357 with 100 paid in advance leaves 257 due.
    HauptDatenbank.Execute("UPDATE Vorgang SET GesamtBrutto = 357, Anzahlung = 100, Rest = 257", jet::dbFailOnError);
    jet::Database keine;
    // Reads the invoice anew on each call, so the second comparison sees the journal row added in
    // between. The SEPA and the other export are asked with the same invoice.
    const auto vorschläge = [&] {
        const LastschriftRechnung r = RechnungLesen(rechnung);
        return std::pair{SepaVorbelegen(SepaEinstellungenLesen(), r, keine, QDate(2026, 12, 14)).betrag,
                         DtaVorbelegen(DtaEinstellungenLesen(), r).betrag};
    };
    const std::pair<std::optional<jet::Currency>, std::optional<jet::Currency>> vorAnzahlung{
        jet::Currency::fromInteger(257), jet::Currency::fromInteger(257)};
    EXPECT_EQ(vorschläge(), vorAnzahlung);
    // Once the invoice is in the journal, the rest there counts: 357 minus 150 paid is 207. The
    // 257 in the invoice's own field is out of date by then and must not be proposed.
    HauptDatenbank.Execute("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, GesamtBrutto, Zahlung, Rest) VALUES (" +
                               QString::number(rechnung) + ", '10004', 357, 150, 207)",
                           jet::dbFailOnError);
    const std::pair<std::optional<jet::Currency>, std::optional<jet::Currency>> nachZahlung{
        jet::Currency::fromInteger(207), jet::Currency::fromInteger(207)};
    EXPECT_EQ(vorschläge(), nachZahlung);
}

// Payment file and company file are two databases, so one transaction cannot span both. The order
// is committed first, and a failure afterwards can only be reported.
TEST_F(LastschriftFirma, AFailedMarkKeepsTheCommittedOrderAndSaysSo) {
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    // The invoice was deleted on another workstation after the dialog read it.
    const LastschriftRechnung gelesen = RechnungLesen(rechnung);
    HauptDatenbank.Execute("DELETE FROM Vorgang", jet::dbFailOnError);
    test::ErwarteteFehlerprotokollEinträge(1);
    const LastschriftErgebnis ergebnis = SepaExportAusführen(db, gelesen, gültigeEingaben(), "10004");
    // Stays true in spite of the message. A caller that took the message for a failed export would
    // send the same debit twice.
    EXPECT_TRUE(ergebnis.übertragen);
    EXPECT_TRUE(ergebnis.meldung().startsWith("Fehler bei der Kennzeichnung der Rechnung als exportierte Zahlung!\r\r"
                                            "Fehler: "));
    // The order is still there; it is not taken back because of the missing mark.
    EXPECT_EQ(zeilen(db, "Zahlungen").size(), 1);
    db.Close();
}

// After an export the customer is prepared for the next debit: kind, date and reference depend on
// the mandate row just used. Bank data and history are separate options and follow in the second
// half.
TEST_F(LastschriftFirma, TheCustomerIsAdvancedByMandateKindWithItsHistory) {
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    struct Fall {
        int zeile;
        QString art;
        QString datum;
        QString referenz;
    };
    // Single and last debits (rows 0, 4, 3 and 7) use the mandate up: the date becomes Null and
    // the reference counts on from MAND-0009 to MAND-0010. First and following debits keep both.
    // The kind moves from first to following (row 5 gives 13) and from last back to first (row 3
    // gives 2), while a single debit leaves the stored kind as it was.
    const Fall fälle[] = {
        {0, "3-Mehrfach-Einzug Folgeeinzug (Basis)", "Null", "MAND-0010"},
        {5, "13-Mehrfach-Einzug Folgeeinzug (Firmen)", "2024-01-15", "MAND-0009"},
        {2, "3-Mehrfach-Einzug Folgeeinzug (Basis)", "2024-01-15", "MAND-0009"},
        {6, "13-Mehrfach-Einzug Folgeeinzug (Firmen)", "2024-01-15", "MAND-0009"},
        {3, "2-Mehrfach-Einzug Ersteinzug (Basis)", "Null", "MAND-0010"},
        {7, "12-Mehrfach-Einzug Ersteinzug (Firmen)", "Null", "MAND-0010"},
        {4, "3-Mehrfach-Einzug Folgeeinzug (Basis)", "Null", "MAND-0010"},
    };
    for (const Fall& f : fälle) {
        // Resets the kind alone. Date and reference may differ from the previous case, but the run
        // writes them from the inputs, which start from the same valid set.
        HauptDatenbank.Execute("UPDATE Kunden SET SEPALastschriftMandatArt = '3-Mehrfach-Einzug Folgeeinzug (Basis)'",
                               jet::dbFailOnError);
        SepaEingaben e = gültigeEingaben();
        e.mandatArt = f.zeile;
        e.referenzSpeichern = true;
        ASSERT_TRUE(SepaExportAusführen(db, RechnungLesen(rechnung), e, "10004").erledigt());
        // Places the shared customer record on this customer and reads it after the run; the
        // following lines use that record.
        ASSERT_TRUE(KundeFinden("10004"));
        EXPECT_EQ(KundenSatz.value("SEPALastschriftMandatArt").toString(), f.art) << f.zeile;
        const QVariant datum = KundenSatz.value("SEPALastschriftMandatDatum");
        // A Null date is turned into the word, because converting it directly would give an empty
        // text that says less in a failure message.
        EXPECT_EQ(datum.isNull() ? QString("Null") : datum.toDate().toString(Qt::ISODate), f.datum) << f.zeile;
        EXPECT_EQ(KundenSatz.value("SEPALastschriftMandatReferenz").toString(), f.referenz) << f.zeile;
    }

    // Starts again from the valid set, with bank data and history switched on.
    SepaEingaben e = gültigeEingaben();
    // Longer than the customer's field of 50: kept as far as it goes.
    e.name = "Erika Musterfrau" + QString(40, u'x');
    // An empty BIC must replace the stored COBADEFF. Keeping the old one would leave the customer
    // with a BIC that was not entered for this debit.
    e.bic = "";
    e.bicPrüfen = false;
    e.bankSpeichern = true;
    e.referenzHistorie = true;
    // Longer than 27 characters when expanded, so that the cut is seen in the history as well as
    // in the purpose line.
    e.verwendungszweck = "Rechnung Nr. {Vorgang.IdentNr} vom {Vorgang.VorgangsDatum}";
    ASSERT_TRUE(SepaExportAusführen(db, RechnungLesen(rechnung), e, "10004").erledigt());
    ASSERT_TRUE(KundeFinden("10004"));
    // 16 characters of the name and 34 of the filling make the 50 that fit.
    EXPECT_EQ(KundenSatz.value("BankEmpfaenger").toString(), "Erika Musterfrau" + QString(34, u'x'));
    EXPECT_EQ(KundenSatz.value("BankBIC").toString(), "");
    // One row, although eight exports have run by now: the seven in the loop did not ask for
    // history. It keeps the data of the debit just made, with date and amount as the display texts
    // 15.01.2024 and 119,50.
    EXPECT_EQ(zeilen(HauptDatenbank, "KundenVario"),
              QStringList({"LfdNr=1;KundenNr=10004;Variofeld1=3-Mehrfach-Einzug Folgeeinzug (Basis);"
                           "Variofeld2=MAND-0009;Variofeld3=15.01.2024;Variofeld4=4711;"
                           "Variofeld5=Rechnung Nr. 4711 vom 03.03;Variofeld6=119,50"}));
    // The purpose line in the payment file has the same cut text as the history, so the two can be
    // matched later.
    EXPECT_TRUE(zeilen(db, "Verwendungszweck").last().contains("Verwendungszweck=Rechnung Nr. 4711 vom 03.03;"));

    // A customer that is not found changes nothing and says nothing.
    EXPECT_TRUE(SepaExportAusführen(db, RechnungLesen(rechnung), e, "99999").erledigt());
    // Still the one row from before, so no history was written under the unknown number.
    EXPECT_EQ(zeilen(HauptDatenbank, "KundenVario").size(), 1);
    db.Close();
}

} // namespace
} // namespace zarfin
