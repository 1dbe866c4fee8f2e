/*
 * Tests the search for duplicate document numbers in a company database, their correction, and the
 * file names and refusals around the export. Most tests write rows to Vorgang and Rechnungsbuch,
 * run a pass that either reports or corrects, and compare its text log and the tables with what is
 * expected. The log is cut into sections by heading, so its wording, spacing and line order are
 * part of the assertions. The checks of one pass build on each other: what an earlier one
 * renumbers, a later one no longer finds. The naming tests work on paths alone and need no
 * database.
 */
#include "GDPdUFirma.h"

#include "admin/GDPdUAufbereitung.h"
#include "admin/GDPdUDatenPrüfen.h"
#include "platform/log/ErrorLog.h"

#include <QDir>

using namespace zarfin;

namespace {

// pass() repeats this period as text, and the first test expects that text in the log, so all
// three have to change together.
const GDPdUZeitraum kJahr2024{QDate(2024, 1, 1), QDate(2024, 12, 31)};

class GDPdUPrüfen : public test::GDPdUFirma {
protected:
    // With `korrektur` false the pass only reports what it could change; with true it renumbers
    // rows and logs the outcome of each save. A test that needs both runs the reporting pass
    // first, while the duplicates still exist.
    GDPdUPrüfung pass(bool korrektur) {
        return GDPdUDatenPrüfen(HauptDatenbank, kJahr2024, "01.01.2024", "31.12.2024", korrektur, firma);
    }
    // The log separates its lines with CR LF and has none after the last line, otherwise the list
    // would end in an extra empty string.
    static QStringList lines(const GDPdUPrüfung& p) { return p.protokoll.split("\r\n"); }
    // The lines of one check: from its heading to the next empty line.
    static QStringList check(const GDPdUPrüfung& p, const QString& heading) {
        const QStringList all = lines(p);
        const qsizetype start = all.indexOf(heading);
        // An unknown heading gives an empty list, so a comparison with expected lines fails
        // instead of reading another section.
        if (start < 0) return {};
        // A null QString equals an empty one, so this finds the next blank line. With the heading
        // at index 3 and the blank at 5, mid(4, 1) returns the single line between them.
        qsizetype end = all.indexOf(QString(), start);
        // The last section has no blank line after it; the length -1 then takes everything to the
        // end.
        return all.mid(start + 1, end < 0 ? -1 : end - start - 1);
    }
    // Gives an empty string when no transaction has this number.
    QString ident(int nummer) {
        return test::Spalte(HauptDatenbank, "SELECT IdentNr FROM Vorgang WHERE Nummer = " + QString::number(nummer)).value(0);
    }
    // Returns a list because a transaction can have no journal row, one or several.
    QStringList journalIdents(int vorgangNr) {
        return test::Spalte(HauptDatenbank,
                            "SELECT IdentNr FROM Rechnungsbuch WHERE VorgangNr = " + QString::number(vorgangNr));
    }
};

// check() looks these headings up as whole lines, so they must match the log character for
// character.
const QString kCheck1 = "1. Prüfung auf doppelte IdentNr bei verbuchten Rechnungs-Vorgängen";
const QString kCheck2 = "2. Prüfung auf doppelte IdentNr bei verbuchten Gutschrifts-Vorgängen";
const QString kCheck3 = "3. Prüfung auf doppelte IdentNr für Rechnungen im Rechnungsbuch";
const QString kCheck4 = "4. Prüfung auf doppelte IdentNr für Gutschriften im Rechnungsbuch";
const QString kCheck5 = "5. Prüfung auf nicht verbuchte Vorgänge (Rechnung oder Gutschrift)";
// Follows the count in the transaction checks when something was found; the journal checks use the
// other text below. With a count of 0 neither appears.
const QString kIntro = "Es handelt sich um diese Vorgänge, die jeweils auf eine automatische Korrektur geprüft werden:";
const QString kJournalIntro =
    "Es handelt sich um diese Einträge im Rechnungsbuch, die jeweils auf eine automatische Korrektur geprüft werden:";

} // namespace

// Both documents carry the number 1, but invoices and credit notes are checked separately, so this
// is no duplicate.
TEST_F(GDPdUPrüfen, WithoutDuplicatesTheLogCountsZeroUnderEveryHeading) {
    Gebucht("1", "R", "10", QDate(2024, 3, 1));
    Gebucht("1", "G", "10", QDate(2024, 3, 1));
    const GDPdUPrüfung p = pass(false);
    EXPECT_EQ(lines(p), QStringList({"Prüfungen GDPdU-Daten in der Datenbank: " + firma, "Zeitraum: 01.01.2024 - 31.12.2024", "",
                                     kCheck1, "Gefundene doppelte Nummern: 0", "", kCheck2, "Gefundene doppelte Nummern: 0", "",
                                     "Die folgenden beiden Prüfungen 3. und 4. sind möglicherweise redundant und erfolgen",
                                     "nur aus Sicherheitsgründen, da Speicherfehler auch in umgekehrter Richtung vorliegen könnten.",
                                     "", kCheck3, "Gefundene doppelte Nummern: 0", "", kCheck4, "Gefundene doppelte Nummern: 0", "",
                                     kCheck5, "Gefundene nicht verbuchte Vorgänge: 0"}));
    EXPECT_FALSE(p.korrekturMöglich);
    EXPECT_FALSE(QFile::exists(GDPdUProtokolldatei(firma, false))) << "written only on Speichern";
}

// Written in the order customer 20, customer 10 late, customer 10 early, so the expected result
// cannot come from the order of insertion. Sorted by customer and date, the row of 01.03. comes
// first and keeps 4711, the one of 03.03. becomes 4711(2) and customer 20 gets 4711(3).
TEST_F(GDPdUPrüfen, LaterDuplicatesAreRenumberedInBothTablesInSortOrder) {
    const int k20 = Gebucht("4711", "R", "20", QDate(2024, 3, 5));
    const int k10spät = Gebucht("4711", "R", "10", QDate(2024, 3, 3));
    const int k10früh = Gebucht("4711", "R", "10", QDate(2024, 3, 1));

    const GDPdUPrüfung prüfung = pass(false);
    EXPECT_TRUE(prüfung.korrekturMöglich);
    EXPECT_EQ(check(prüfung, kCheck1), QStringList({"Gefundene doppelte Nummern: 1", kIntro,
                                                    "IdentNr: 4711  KundenNr: 10  vom: 03.03.2024  Korrektur möglich",
                                                    "IdentNr: 4711  KundenNr: 20  vom: 05.03.2024  Korrektur möglich"}));
    // The journal check spares a different row than check 1: customer 20, written first, is
    // missing here, and the other two follow in the order they were written.
    EXPECT_EQ(check(prüfung, kCheck3), QStringList({"Gefundene doppelte Nummern: 1", kJournalIntro,
                                                    "IdentNr: 4711  KundenNr: 10  vom: 03.03.2024  Korrektur möglich",
                                                    "IdentNr: 4711  KundenNr: 10  vom: 01.03.2024  Korrektur möglich"}));
    EXPECT_EQ(ident(k20), "4711") << "the check pass changes nothing";

    const GDPdUPrüfung korrektur = pass(true);
    EXPECT_TRUE(korrektur.protokoll.startsWith("Korrekturen GDPdU-Daten in der Datenbank: "));
    EXPECT_EQ(check(korrektur, kCheck1),
              QStringList({"Gefundene doppelte Nummern: 1", kIntro,
                           "IdentNr: 4711  KundenNr: 10  vom: 03.03.2024  Korrektur IdentNr zu: 4711(2) Rechnungsbuch: OK Vorgang: OK",
                           "IdentNr: 4711  KundenNr: 20  vom: 05.03.2024  Korrektur IdentNr zu: 4711(3) Rechnungsbuch: OK Vorgang: OK"}));
    // Check 1 has already renumbered the journal rows along with their transactions, so nothing is
    // left for the journal check.
    EXPECT_EQ(check(korrektur, kCheck3), QStringList({"Gefundene doppelte Nummern: 0"}));
    EXPECT_EQ(lines(korrektur).last(), "Gefundene doppelte Nummern: 0") << "no check 5 when correcting";
    EXPECT_FALSE(korrektur.protokoll.contains(kCheck5));
    EXPECT_EQ(ident(k10früh), "4711");
    EXPECT_EQ(ident(k10spät), "4711(2)");
    EXPECT_EQ(ident(k20), "4711(3)");
    EXPECT_EQ(journalIdents(k10spät), QStringList{"4711(2)"});
    EXPECT_EQ(journalIdents(k20), QStringList{"4711(3)"});
    EXPECT_FALSE(pass(false).korrekturMöglich) << "a second run finds nothing left";
}

// Number 100 occurs twice within 2024 and is therefore a duplicate. The row of 2023 then joins the
// sequence and, being the earliest, keeps the number, so the two of 2024 become 100(2) and 100(3).
// Number 200 occurs only once within 2024 and is left alone, although 2023 has it too.
TEST_F(GDPdUPrüfen, DuplicatesCountInThePeriodButRowsOfAnyPeriodAreCorrected) {
    const int alt = Gebucht("100", "R", "10", QDate(2023, 6, 1));
    Gebucht("100", "R", "10", QDate(2024, 2, 1));
    const int neu = Gebucht("100", "R", "10", QDate(2024, 3, 1));
    Gebucht("200", "R", "10", QDate(2023, 6, 1));
    Gebucht("200", "R", "10", QDate(2024, 2, 1));

    const GDPdUPrüfung p = pass(true);
    EXPECT_EQ(check(p, kCheck1),
              QStringList({"Gefundene doppelte Nummern: 1", kIntro,
                           "IdentNr: 100  KundenNr: 10  vom: 01.02.2024  Korrektur IdentNr zu: 100(2) Rechnungsbuch: OK Vorgang: OK",
                           "IdentNr: 100  KundenNr: 10  vom: 01.03.2024  Korrektur IdentNr zu: 100(3) Rechnungsbuch: OK Vorgang: OK"}));
    EXPECT_EQ(ident(alt), "100");
    EXPECT_EQ(ident(neu), "100(3)");
    // The Jet wildcard * would also match 200(2), so a renumbered row would show up here.
    EXPECT_EQ(test::Spalte(HauptDatenbank, "SELECT IdentNr FROM Vorgang WHERE IdentNr LIKE '200*'"), QStringList({"200", "200"}));
}

// A transaction is renumbered from its own side only if exactly one journal row belongs to it.
// None or several lead to a logged reason instead, whereas a journal row without a transaction can
// be corrected alone.
TEST_F(GDPdUPrüfen, PartnerRulesDecideWhatIsRenumbered) {
    // A credit-note duplicate without journal row.
    Gebucht("G1", "G", "10", QDate(2024, 1, 5));
    const int ohneJournal = Vorgang("G1", "G", true, "10", QDate(2024, 1, 6));
    // An invoice duplicate with two journal rows.
    Gebucht("R7", "R", "10", QDate(2024, 1, 5));
    const int zweiPartner = Gebucht("R7", "R", "11", QDate(2024, 1, 6));
    Journal(zweiPartner, "11", "R7", false, QDate(2024, 1, 6));
    // Journal duplicates whose transaction is missing, or whose customer is empty.
    Journal(9001, "12", "J1", false, QDate(2024, 2, 1));
    // No transaction is created under 9001 to 9003, so these rows stand only in the journal. The
    // first keeps J1 and the others become J1(2) and J1(3).
    Journal(9002, "12", "J1", false, QDate(2024, 2, 2));
    Journal(9003, QVariant(), "J1", false, QDate(2024, 2, 3));

    const GDPdUPrüfung prüfung = pass(false);
    EXPECT_TRUE(check(prüfung, kCheck2).contains("IdentNr: G1  KundenNr: 10  vom: 06.01.2024  Keine Korrektur (kein Eintrag im Rechnungsbuch)"));
    EXPECT_TRUE(check(prüfung, kCheck1).contains("IdentNr: R7  KundenNr: 11  vom: 06.01.2024  Keine Korrektur (Eintrag im Rechnungsbuch nicht eindeutig"));
    const QStringList journal = check(prüfung, kCheck3);
    EXPECT_TRUE(journal.contains("IdentNr: J1  KundenNr: 12  vom: 02.02.2024  Korrektur möglich (nur im Rechnungsbuch, Vorgang nicht gefunden)"));
    // The empty customer is stored as Null and printed as nothing, which leaves three spaces
    // before "vom".
    EXPECT_TRUE(journal.contains("IdentNr: J1  KundenNr:   vom: 03.02.2024  Korrektur möglich (nur im Rechnungsbuch, Vorgang nicht gefunden)"));

    const GDPdUPrüfung korrektur = pass(true);
    EXPECT_EQ(ident(ohneJournal), "G1") << "never changed without its journal row";
    EXPECT_TRUE(check(korrektur, kCheck1).contains(
        "IdentNr: R7  KundenNr: 11  vom: 06.01.2024  Keine Korrektur (Eintrag im Rechnungsbuch nicht eindeutig"));
    // The journal side then takes it with its first journal row.
    EXPECT_EQ(ident(zweiPartner), "R7(2)");
    EXPECT_TRUE(check(korrektur, kCheck3).contains(
        "IdentNr: J1  KundenNr: 12  vom: 02.02.2024  Korrektur IdentNr zu: J1(2) Rechnungsbuch: OK"));
    EXPECT_EQ(journalIdents(9002), QStringList{"J1(2)"});
    EXPECT_EQ(journalIdents(9003), QStringList{"J1(3)"});
}

TEST_F(GDPdUPrüfen, JournalDuplicateWithOneTransactionRenumbersTransactionFirst) {
    // The transaction table holds the number once; the journal twice.
    const int erste = Gebucht("K5", "G", "10", QDate(2024, 4, 1));
    const int zweite = Vorgang("K5-b", "G", true, "10", QDate(2024, 4, 2));
    HauptDatenbank.Execute("UPDATE Vorgang SET IdentNr = 'K5' WHERE Nummer = ?", jet::dbFailOnError, {zweite});
    Journal(zweite, "10", "K5", true, QDate(2024, 4, 2));
    // The transaction checks count posted rows only. With `erste` unposted, check 2 sees K5 once,
    // and the duplicate first comes up in check 4, from the journal side.
    HauptDatenbank.Execute("UPDATE Vorgang SET Verbucht = False WHERE Nummer = ?", jet::dbFailOnError, {erste});

    const GDPdUPrüfung korrektur = pass(true);
    // The log names the saves in the order they are made: here Vorgang before Rechnungsbuch, the
    // reverse of check 1.
    EXPECT_EQ(check(korrektur, kCheck4), QStringList({"Gefundene doppelte Nummern: 1", kJournalIntro,
                                                      "IdentNr: K5  KundenNr: 10  vom: 02.04.2024  Korrektur IdentNr zu: K5(2) "
                                                      "Vorgang: OK Rechnungsbuch: OK"}));
    EXPECT_EQ(ident(zweite), "K5(2)");
    EXPECT_EQ(journalIdents(zweite), QStringList{"K5(2)"});
}

// The apostrophe stands in both the number and the customer, so a query that put either into a
// quoted literal unescaped would break.
TEST_F(GDPdUPrüfen, NumbersWithApostrophesAreCheckedAndCorrected) {
    Gebucht("O'Neil-1", "R", "O'10", QDate(2024, 5, 1));
    const int zweite = Gebucht("O'Neil-1", "R", "O'10", QDate(2024, 5, 2));
    const GDPdUPrüfung p = pass(true);
    EXPECT_TRUE(check(p, kCheck1).contains("IdentNr: O'Neil-1  KundenNr: O'10  vom: 02.05.2024  Korrektur IdentNr zu: "
                                           "O'Neil-1(2) Rechnungsbuch: OK Vorgang: OK"))
        << p.protokoll.toStdString();
    EXPECT_EQ(ident(zweite), "O'Neil-1(2)");
}

// The suffix (2) would make 23 characters for a field of 20, so both saves are refused. The
// transaction keeps its number and each error is reported in the line of its row.
TEST_F(GDPdUPrüfen, AFailedSaveStandsInItsLineAndThePassGoesOn) {
    const QString lang = "12345678901234567890";  // the field's full 20 characters
    Gebucht(lang, "R", "10", QDate(2024, 5, 1));
    const int zweite = Gebucht(lang, "R", "10", QDate(2024, 5, 2));
    const GDPdUPrüfung p = pass(true);
    const QStringList zeilen = check(p, kCheck1);
    // Count, introduction and one row. This has to be an ASSERT because zeilen[2] is read next.
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_TRUE(zeilen[2].contains("Rechnungsbuch: Fehler ")) << zeilen[2].toStdString();
    EXPECT_TRUE(zeilen[2].contains(" Vorgang: Fehler ")) << zeilen[2].toStdString();
    EXPECT_EQ(ident(zweite), lang);
    EXPECT_TRUE(p.protokoll.contains(kCheck4)) << "the later checks still run";
    // The refused saves are expected, so whatever they left in the error log is dropped here.
    errorlog::clear();
}

// Only 77 and 78 qualify. An amount of 0 is listed but a Null amount (79) is not; 80 is neither
// invoice nor credit note, 81 lies in 2023 and 82 is posted. The amount is printed with a decimal
// comma, 12.5 as 12,5.
TEST_F(GDPdUPrüfen, UnpostedInvoicesAndCreditNotesOfThePeriodAreListed) {
    Vorgang("77", "R", false, "10", QDate(2024, 2, 2), 0.0);
    Vorgang("78", "G", false, "11", QDate(2024, 2, 3), 12.5);
    Vorgang("79", "R", false, "10", QDate(2024, 2, 4), QVariant());
    Vorgang("80", "A", false, "10", QDate(2024, 2, 5));
    Vorgang("81", "R", false, "10", QDate(2023, 2, 5));
    Vorgang("82", "R", true, "10", QDate(2024, 2, 5));
    EXPECT_EQ(check(pass(false), kCheck5),
              QStringList({"Gefundene nicht verbuchte Vorgänge: 2",
                           "Es handelt sich um diese Vorgänge, die Sie in der Vorgangsmaske prüfen sollten:",
                           "IdentNr: 77  KundenNr: 10  vom: 02.02.2024  Betrag netto: 0",
                           "IdentNr: 78  KundenNr: 11  vom: 03.02.2024  Betrag netto: 12,5"}));
}

// An .mdb extension in either case is replaced by the suffix, while another extension stays in the
// name. Paths with backslashes and with slashes are both covered.
TEST(GDPdUNamen, LogFilesSitBesideTheCompanyFile) {
    EXPECT_EQ(GDPdUProtokolldatei("C:\\Daten\\FIRMA.MDB", false), "C:\\Daten\\FIRMA_GDPdU_PrüfLog.TXT");
    EXPECT_EQ(GDPdUProtokolldatei("/daten/firma.mdb", true), "/daten/firma_GDPdU_KorrekturLog.TXT");
    EXPECT_EQ(GDPdUProtokolldatei("/daten/firma.db", false), "/daten/firma.db_GDPdU_PrüfLog.TXT")
        << "never the company file itself";
}

TEST(GDPdUNamen, TheTemplateExpandsBesideTheCompanyFileOrInTheChosenFolder) {
    const GDPdUZeitraum jahr{QDate(2024, 1, 1), QDate(2024, 12, 31)};
    struct Fall {
        QString vorlage, firma, ziel;
    };
    // A template without a folder of its own lands beside the company file; one with a folder
    // takes only the base name from it. Dates are written as year, month and day without
    // separators, and a template without placeholders comes back unchanged.
    for (const Fall& f : {Fall{GDPdUDateiVorlage, "C:\\Daten\\FIRMA.MDB", "C:\\Daten\\FIRMA_GDPdU_20240101_Bis_20241231.MDB"},
                          Fall{GDPdUDateiVorlage, "/srv/firma.mdb", "/srv/firma_GDPdU_20240101_Bis_20241231.MDB"},
                          Fall{"/usb/{zarfin-datenbank}_{VONDATUM}.MDB", "/srv/firma.mdb", "/usb/firma_20240101.MDB"},
                          Fall{"/usb/pruefung.mdb", "/srv/firma.mdb", "/usb/pruefung.mdb"}})
        EXPECT_EQ(GDPdUZieldateiErmitteln(f.vorlage, f.firma, jahr), f.ziel) << f.vorlage.toStdString();
    EXPECT_EQ(GDPdUTemporäreDatei("/usb/export.mdb"), "/usb/export.TMP");
    // Only .mdb is replaced. Any other extension stays and .TMP is appended.
    EXPECT_EQ(GDPdUTemporäreDatei("/usb/export.sqlite"), "/usb/export.sqlite.TMP");
    EXPECT_EQ(GDPdUBeschreibungsordner("/usb/export.mdb"), "/usb/export");
    // The dot in the folder x.y must not be taken for an extension. Without .mdb to cut off,
    // _GDPdU is added so that the folder does not get the name of the export file.
    EXPECT_EQ(GDPdUBeschreibungsordner("C:\\x.y\\export"), "C:\\x.y\\export_GDPdU");
}

TEST_F(GDPdUPrüfen, RunsWithoutDatesOrOnTheCompanyFileAreRefused) {
    const QDate jan(2024, 1, 1), dez(2024, 12, 31);
    const QString ziel = dir.file("EXPORT.MDB");
    // An empty result means the run may start; otherwise the optional holds the message for the
    // user.
    EXPECT_EQ(GDPdUAbweisung(jan, dez, ziel, firma), std::nullopt);
    EXPECT_TRUE(GDPdUAbweisung(std::nullopt, dez, ziel, firma)->contains("Von-Datum und das Bis-Datum"));
    EXPECT_TRUE(GDPdUAbweisung(jan, std::nullopt, ziel, firma)->contains("Von-Datum und das Bis-Datum"));
    EXPECT_TRUE(GDPdUAbweisung(dez, jan, ziel, firma)->contains("nicht nach dem Bis-Datum"));
    EXPECT_EQ(GDPdUAbweisung(dez, dez, ziel, firma), std::nullopt) << "one day is a period";
    // The same file spelled differently: comparing the two paths as plain text would miss it. The
    // message repeats the path as it was entered.
    const QString andererWeg = dir.path() + "/./" + QFileInfo(firma).fileName();
    const std::optional<QString> selbst = GDPdUAbweisung(jan, dez, andererWeg, firma);
    ASSERT_TRUE(selbst.has_value());
    EXPECT_TRUE(selbst->startsWith("Die GDPdU-Datenbank darf nicht die aktive Zarfin-Datenbank sein:\r\r" + andererWeg));
    // The compaction's temporary name must not hit the company file either.
    const QString tmpFirma = dir.file("FIRMA.TMP");
    // The target FIRMA.MDB leads to the temporary name FIRMA.TMP, which here is the company file
    // itself. The copy makes that file really exist.
    QFile::copy(firma, tmpFirma);
    EXPECT_TRUE(GDPdUAbweisung(jan, dez, dir.file("FIRMA.MDB"), tmpFirma).has_value());
}
