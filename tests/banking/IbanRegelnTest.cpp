// The IBAN rules against a bank-code file of test banks: one case or more per
// rule code, every branch of the rules with tables and ranges, the successor
// bank codes, and what a missing rule-table file leaves.
#include "banking/BLZDatei.h"
#include "banking/BankFixtures.h"
#include "banking/IbanRegelTabellen.h"
#include "banking/IbanRegeln.h"
#include "platform/grid/DatenArray.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// Runs pairs of bank code and account through IbanErmitteln and compares BIC, IBAN and hint with
// written-out expectations, then covers IbanBilden, the work-table run and the reader of the
// rule-table file. The cases are rows handed to one checker in the fixture, which loads the bank
// table and the rule tables once from files in a temporary folder; the tests just read them. The
// constants are the complete hint texts, and those ending in a blank are joined with a six-digit
// rule code, as in H1 + "000200". The tests of IbanBilden and of the table reader need no fixture.
const QString H1 = QStringLiteral("1-Konto ohne IBAN-Berechnung, IBAN-Regel: ");
// The number in front of the text belongs to the hint and is compared with it, so a changed
// wording or number in the rules makes the cases here fail.
const QString H2 = QStringLiteral("2-BLZ ist für eine IBAN-Berechnung gesperrt. Bitte eine neue Konto-Nr erfragen.");
const QString H3 = QStringLiteral("3-BLZ ist nicht im Bundesbank-Bestand");
const QString H4 = QStringLiteral("4-BLZ ohne IBAN-Ermittlung");
const QString H5 = QStringLiteral("5-BLZ ist nicht 8-stellig");
// The next three name the rule that refused, so the trailing blank matters: the code follows
// directly, giving "IBAN-Regel: 003301" at the end.
const QString H6 = QStringLiteral("6-IBAN-Berechnung nicht möglich, IBAN-Regel: ");
const QString H7 = QStringLiteral("7-IBAN-Berechnung nicht möglich, gesperrte Kontenkreise, IBAN-Regel: ");
const QString H8 = QStringLiteral("8-IBAN-Berechnung nur möglich für 8-stellige Kontonummern, IBAN-Regel: ");
// From here on the hints accompany an IBAN instead of replacing it. In the cases below, 101, 102
// and 103 come with a filled IBAN, whereas 6, 7 and 8 come with an empty one.
const QString H101 = QStringLiteral("101-Umwandlung ohne Neuberechnung der Kontenprüfziffer. Evtl. prüfen beim Kontoinhaber");
const QString H102 = QStringLiteral("102-Unicredit-Konten mit BLZ-Umsetzung nach Kontokreisen. Evtl. prüfen beim Kontoinhaber");
const QString H103 = QStringLiteral("103-Die gespeicherte BLZ wurde gelöscht und durch eine Nachfolge-BLZ ersetzt");

// One input pair and the three results expected for it. The inputs are plain UTF-8 strings and are
// converted in the checker; the expectations are QString so that hint texts can be composed from
// the constants.
struct Fall {
    const char* blz;
    const char* konto;
    QString bic;
    // Bank code and ten-digit account of the IBAN ("" for none), or a whole fixed IBAN.
    QString iban;
    // Compared as a whole, so "" demands that no hint is given and is not a way of skipping the
    // check.
    QString hinweis;
};

// Holds the tables for the suite in static members, because reading them anew for each test would
// repeat the same file work. Tests must leave them unchanged, since a later test sees the same
// objects.
struct Regeln : ::testing::Test {
    static void SetUpTestSuite() {
        // The folder has to exist first: both readers below load a file that is written into it.
        dir = new test::TempDir;
        tabelle = new grid::DatenArray;
        BLZDateiLesen(dir->write("QuentaBLZ7.txt", test::BeispielBanken()), *tabelle);
        // The bank table was filled through a reference, the rule tables are returned by value and
        // kept on the heap, so that their lifetime ends in TearDownTestSuite and not at program
        // exit.
        tabellen = new IbanRegelTabellen(IbanRegelTabellenLesen(test::IbanRegelnSchreiben(*dir)));
    }
    // Runs once after the last test of the suite. The folder goes last, after the tables that were
    // read from its files.
    static void TearDownTestSuite() {
        delete tabellen;
        delete tabelle;
        delete dir;
    }

    // Looks up each case and checks all three results with EXPECT, so one wrong row does not hide
    // the rows after it.
    static void prüfen(std::initializer_list<Fall> fälle) {
        for (const Fall& fall : fälle) {
            // Puts bank code and account into the message of a failing check; without it the loop
            // would report the same source line for every row.
            SCOPED_TRACE(QStringLiteral("%1 / %2").arg(fall.blz, fall.konto).toStdString());
            // The account is passed on exactly as written in the row. Several rules depend on its
            // length or leading zeros, so nothing may be padded or trimmed here.
            const IbanErgebnis e = IbanErmitteln(QString::fromUtf8(fall.blz), QString::fromUtf8(fall.konto), *tabelle, *tabellen);
            EXPECT_EQ(e.bic, fall.bic);
            EXPECT_EQ(e.hinweis, fall.hinweis);
            // No IBAN expected: the result must be empty, and the remaining checks are left out
            // because an empty text has no check digits.
            if (fall.iban.isEmpty()) {
                EXPECT_EQ(e.iban, "");
                continue;
            }
            // An expectation with the country code is compared in full. Otherwise the first four
            // characters, "DE" and the two check digits, are cut off: "DE89370400440532013000"
            // becomes "370400440532013000", the bank code and the ten-digit account.
            if (fall.iban.startsWith(u"DE"))
                EXPECT_EQ(e.iban, fall.iban);
            else
                EXPECT_EQ(e.iban.mid(4), fall.iban);
            // Covers the check digits that the shortened comparison leaves out. Together, the two
            // checks settle the whole IBAN even where the row gives just bank code and account.
            EXPECT_TRUE(test::IbanPrüfsummeStimmt(e.iban)) << e.iban.toStdString();
        }
    }

    // Static because the framework builds a new fixture object for each test, while the suite
    // set-up runs without an object.
    static test::TempDir* dir;
    static grid::DatenArray* tabelle;
    static IbanRegelTabellen* tabellen;
};
// Definitions of the static members; they stay null until the suite set-up has run.
test::TempDir* Regeln::dir = nullptr;
grid::DatenArray* Regeln::tabelle = nullptr;
IbanRegelTabellen* Regeln::tabellen = nullptr;

// Pins the plain building step that knows no rules: it joins bank code and account and computes
// the check digits. The first case has nine digits, so 532013000 becomes 0532013000; the check
// remainder is 9, and 98 minus 9 gives the 89.
TEST(IbanBilden, PadsOrCutsTheAccountAndComputesTheCheckDigits) {
    EXPECT_EQ(IbanBilden("37040044", "532013000"), "DE89370400440532013000");
    // Blanks are dropped from both inputs before padding, so the grouped spelling must give the
    // same IBAN as the line above.
    EXPECT_EQ(IbanBilden("370 400 44", "0532 0130 00"), "DE89370400440532013000");
    // An empty account becomes ten zeros and not an empty IBAN.
    EXPECT_EQ(IbanBilden("10020000", "").mid(4), "100200000000000000");
    // Twelve digits are cut from the left: 991234567890 loses its 99 and the last ten digits
    // remain.
    EXPECT_EQ(IbanBilden("10020000", "991234567890").mid(4), "100200001234567890");
    // Never refuses: a letter counts as the digit 0 for the check digits.
    EXPECT_EQ(IbanBilden("1002000A", "12").mid(2, 2), IbanBilden("10020000", "12").mid(2, 2));
    // Runs through the lengths at both ends, from no digit to ten, and a number with nine leading
    // zeros. The checksum must hold for each, whatever the padding added.
    for (const char* konto : {"", "1", "99", "1234567890", "0000000001"})
        EXPECT_TRUE(test::IbanPrüfsummeStimmt(IbanBilden("50010517", konto))) << konto;
}

// Covers what happens before a rule is applied: finding the bank code, replacing a deleted one by
// its successor, and refusing one that is malformed or unknown.
TEST_F(Regeln, LookUpSuccessorsAndTheBankCodeItself) {
    // With 11111111 the result carries 22222222, although that code has the successor 33333333
    // when it is entered itself, so the replacement is a single step. The code 1002000 has seven
    // digits and gets hint 5. With a blank in front of 10020000 the code counts as not found,
    // because it is looked up as it stands.
    prüfen({
        {"10020000", "1234567890", "BEVODEBBXXX", "100200001234567890", ""},
        // The successor's bank code, BIC and rule; its own successor is not followed.
        {"11111111", "4711", "NEUDEFFXXXX", "222222220000004711", H103},
        {"22222222", "4711", "DRITDEFFXXX", "333333330000004711", H103},
        // A missing successor keeps the deleted bank's own row, without hint.
        {"44444444", "4711", "WEGDEFFXXXX", "444444440000004711", ""},
        // The successor's rule writes its own hint over 103.
        {"77777777", "9999", "DEUTDEFFXXX", "500700100092777202", H101},
        {"1002000", "1234567890", "", "", H5},
        {" 10020000", "1234567890", "", "", H3},
        {"99999999", "1", "", "", H3},
        // A line with "2" in position 9 never reached the table.
        {"99000000", "1", "", "", H3},
        {"", "1", "", "", H5},
        // Bank codes compare exactly; a BIC the file lacks stays eleven blanks.
        {"10000001", "7", "           ", "100000010000000007", ""},
        // A rule code that no rule names: the file's BIC, nothing else.
        {"10990000", "1234", "TESTDE99XXX", "", ""},
    });
}

// Goes through the rules that are decided by the code itself, in the order of their numbers. Where
// a rule has branches, the rows come in pairs, one account that takes the branch and one close to
// it that does not.
TEST_F(Regeln, RulesWithoutTables) {
    // Accounts can be rebuilt as well as replaced. 1116123456 swaps its prefix 1116 for 3047.
    // 1230456789 loses the 0 in fourth place and is padded to 0123456789, but 0230456789 stays.
    // 12345678 gets two zeros appended, while the seven-digit 1234567 is padded in front.
    // 1234956780, with a 9 in fifth place, moves its first four digits to the end and becomes
    // 9567801234. The row for 28252760 does need the table file, which supplies its new bank code.
    prüfen({
        {"10020000", "", "BEVODEBBXXX", "100200000000000000", ""},
        {"10020000", "123456789012", "BEVODEBBXXX", "100200003456789012", ""},
        {"10010010", "1234", "PBNKDEFFXXX", "", H4},
        {"10020200", "1234567860", "BHFBDEFF100", "", H1 + "000200"},
        {"10020200", "1234567600", "BHFBDEFF100", "", H1 + "000200"},
        {"10020200", "1234567890", "BHFBDEFF100", "100202001234567890", ""},
        {"10030000", "6161604670", "TESTDE30XXX", "", H1 + "000300"},
        {"10030000", "6161604671", "TESTDE30XXX", "100300006161604671", ""},
        {"10060000", "1111111", "TESTDE60XXX", "100600000020228888", ""},
        {"10080000", "1", "BHFBDEFF500", "500202000000000001", ""},
        {"68351976", "1116123456", "SOLADES1SFH", "683515573047123456", ""},
        {"68351976", "2116123456", "SOLADES1SFH", "683515572116123456", ""},
        {"50050201", "2000", "HELADEF1XXX", "DE42500502010000222000", ""},
        {"50050201", "800000", "HELADEF1XXX", "DE89500502010000180802", ""},
        {"50050201", "12345", "HELADEF1XXX", "500502010000012345", ""},
        {"50050222", "12345", "HELADEF2XXX", "500502010000012345", ""},
        {"10110000", "47800", "TESTDE11XXX", "101100000000047803", ""},
        {"10120100", "1", "HELADEFFXXX", "500500000000000001", ""},
        {"10130100", "1", "WELADEDDXXX", "300500000000000001", ""},
        {"10140000", "1", "DAAEDEDDXXX", "300606010000000001", ""},
        {"10160000", "300000", "TESTDE16XXX", "101600000018128012", ""},
        {"10180000", "5435435430", "TESTDE18XXX", "101800000543543543", ""},
        {"50130100", "1", "DELBDE33XXX", "501203830000000001", ""},
        {"10190000", "1", "TESTDE19XXY", "101900000000000001", ""},
        {"50070010", "9999", "DEUTDEFFXXX", "500700100092777202", H101},
        {"50070010", "1234", "DEUTDEFFXXX", "500700100000001234", H101},
        {"10200200", "9999", "DEUTDEFF102", "102002000000009999", H101},
        {"10210100", "1", "NBAGDE3EXXX", "360200300000000001", ""},
        {"10220000", "1111111", "TESTDE22XXX", "102200002222200000", ""},
        {"10230000", "700", "TESTDE23XXX", "102300001000700800", ""},
        {"10240000", "345", "TESTDE24XXX", "102400000000017345", ""},
        {"10250000", "1", "TESTDE25XXX", "600501010000000001", ""},
        {"10260000", "1", "TESTDE26XXX", "102600000000000001", ""},
        {"10270000", "1", "TESTDE27XXX", "102700000000000001", ""},
        {"10300000", "1", "TESTDE30XXY", "103000000000000001", ""},
        {"25050299", "1", "TESTDE28XXX", "250501800000000001", ""},
        {"10290000", "1230456789", "TESTDE29XXX", "102900000123456789", ""},
        {"10290000", "0230456789", "TESTDE29XXX", "102900000230456789", ""},
        {"10290000", "1234567890", "TESTDE29XXX", "102900001234567890", ""},
        {"20110700", "1", "BOTKDEDXXXX", "300107000000000001", ""},
        {"26691213", "1", "GENODEF1LER", "285900750000000001", ""},
        {"25621327", "1", "TESTDE39XXX", "280200500000000001", ""},
        {"68051310", "1", "SOLADES1STF", "680523280000000001", ""},
        {"62220000", "1", "GENODEFFXXX", "DE96500604000000011404", ""},
        {"10410000", "1", "TESTDE41XXY", "104100000000000001", ""},
        {"60651070", "1", "PZHSDE66XXX", "666500850000000001", ""},
        {"10430000", "1", "TESTDE43XXY", "104300000000000001", ""},
        {"10440000", "202", "TESTDE44XXX", "104400000002282022", ""},
        {"10450000", "1", "ESSEDE5FXXX", "104500000000000001", ""},
        {"10450100", "1", "ESSEDE5FXXX", "104501000000000001", ""},
        {"10460000", "1", "TESTDE46XXX", "310108330000000001", ""},
        {"10470000", "12345678", "TESTDE47XXX", "104700001234567800", ""},
        {"10470000", "1234567", "TESTDE47XXX", "104700000001234567", ""},
        {"10120800", "1", "VONEDE33XXX", "360102000000000001", ""},
        {"30060010", "1234956780", "GENODEDDXXX", "300600109567801234", ""},
        {"30060010", "936", "GENODEDDXXX", "300600100002310113", ""},
        {"30060010", "1234567890", "GENODEDDXXX", "300600101234567890", ""},
        {"28252760", "1", "BRLADE21LER", "285500000000000001", ""},
        {"10510000", "333", "TESTDE51XXX", "105100007832500881", ""},
        {"10510000", "502502502", "TESTDE51XXX", "105100000001108884", ""},
        {"67220020", "5308810004", "SOLADEST600", "600501010002662604", ""},
        {"67220020", "1", "TESTDE52XXX", "", H1 + "005200"},
        {"55050000", "35000", "SOLADEST600", "600501017401555913", ""},
        {"55050000", "999", "TESTDE53XXX", "550500000000000999", ""},
        {"10550000", "1", "BHWBDE2HXXX", "254102000000000001", ""},
        {"50810900", "1", "BBSPDE6KXXX", "660102000000000001", ""},
    });
}

// Here the key of the table is the account as typed, before any padding, so leading zeros decide
// whether a replacement is found.
TEST_F(Regeln, AccountTablesCompareTheAccountAsEntered) {
    // "135" is found and becomes 0990021440, but "0000000135" misses the entry and is used as it
    // is. "94" is replaced under bank code 10150100 and left alone under 10150000, because the two
    // carry different versions of the rule. In the last group 45796740 and 69796740 end in 3
    // afterwards, while 30796740, of the same form, is no entry and keeps its 0.
    prüfen({
        {"10040000", "135", "TESTDE40XXX", "100400000990021440", ""},
        {"10040000", "0000000135", "TESTDE40XXX", "100400000000000135", ""},
        {"10070000", "111", "TESTDE70XXX", "100700000000001115", ""},
        {"10070000", "222220022", "TESTDE70XXX", "100700000002222222", ""},
        // Table C: "94" only under 001501.
        {"10150000", "94", "TESTDE15XXX", "101500000000000094", ""},
        {"10150100", "94", "TESTDE15XXY", "101501003008888018", ""},
        {"10150000", "400569017", "TESTDE15XXX", "101500004000569017", ""},
        {"10170000", "909090", "TESTDE17XXX", "101700002009090013", ""},
        // Table F and its accounts NN796740.
        {"10540000", "500", "TESTDE54XXX", "105400000000500500", ""},
        {"10540000", "45796740", "TESTDE54XXX", "105400000045796743", ""},
        {"10540000", "69796740", "TESTDE54XXX", "105400000069796743", ""},
        {"10540000", "30796740", "TESTDE54XXX", "105400000030796740", ""},
        {"10540100", "2210531180", "TESTDE54XXY", "105401000201053180", ""},
    });
}

// Unlike the tables of the test above, this rule looks up the padded account, and its outcome also
// depends on the bank code: blocked, standard, or with replacement and hint 101.
TEST_F(Regeln, Rule0005) {
    // "36" and "0000000036" both lead to 0261103600. "37" has no entry and is merely padded, yet
    // still gets hint 101. The blocked range is checked at its edges: 998000000 and 999499999 are
    // refused, 999500000 is the first number to pass. Under 47840065 even 998000000 passes,
    // because that bank code is not in the list of blocked ones.
    prüfen({
        {"50040033", "1234", "COBADEFFXXX", "", H2},
        // Method 09: standard, no hint; the BIC by characters 4 to 6 of the bank code.
        {"37040044", "532013000", "COBADEFFXXX", "DE89370400440532013000", ""},
        {"35041100", "1", "ABCDDEFFXXX", "350411000000000001", ""},
        {"76026000", "1", "HYVEDEMM460", "760260000000000001", ""},
        // Table G, the padded account, hint 101.
        {"30040000", "36", "COBADEFFXXX", "300400000261103600", H101},
        {"30040000", "0000000036", "COBADEFFXXX", "300400000261103600", H101},
        {"30040000", "37", "COBADEFFXXX", "300400000000000037", H101},
        {"47840065", "50", "COBADEFFXXX", "478400650150103000", H101},
        // The versions of the three rows that differ.
        {"55040022", "555", "COBADEFFXXX", "550400220002110500", H101},
        {"38040007", "909090", "COBADEFFXXX", "380400070119160000", H101},
        // The blocked account range, only under the listed bank codes.
        {"30040000", "998000000", "COBADEFFXXX", "", H2},
        {"55040022", "999499999", "COBADEFFXXX", "", H2},
        {"30040000", "999500000", "COBADEFFXXX", "300400000999500000", H101},
        {"47840065", "998000000", "COBADEFFXXX", "478400650998000000", H101},
    });
}

// These rules derive a new bank code from the first three digits of the account, and the BIC then
// follows the new bank code. The hint is 102 wherever an IBAN results.
TEST_F(Regeln, Rules0031To0035) {
    // 1001234567 has the prefix 100, which leads to 76020070. For "101234" the prefix is 101 and
    // gives 10020890; had the account been padded first, the prefix would read 000. In the
    // refusals with hint 6 the BIC is empty too, not just the IBAN. Prefix 850 is refused under
    // 10330100 but accepted under 70020270, where the account already belongs to the right bank
    // code.
    prüfen({
        // 003101 takes ten-digit accounts only.
        {"10310100", "123456789", "HYVEDEMM310", "", ""},
        {"10310100", "1001234567", "HYVEDEMM460", "760200701001234567", H102},
        // Prefix 800 to 899 leaves the bank code under 003101 and 003200.
        {"10310100", "8001234567", "HYVEDEMM310", "103101008001234567", H102},
        {"10320000", "8501234567", "HYVEDEMM320", "103200008501234567", H102},
        // A prefix without entry leaves it; any length, the first three characters as entered.
        {"10320000", "1161234567", "HYVEDEMM320", "103200001161234567", H102},
        {"10320000", "101234", "HYVEDEMM488", "100208900000101234", H102},
        // The new bank code's BIC, or none when it is not in the file.
        {"10320000", "2091234567", "", "180200862091234567", H102},
        // 003301: special accounts, short accounts and prefix 800 to 899.
        {"10330100", "22222", "HYVEDEMMXXX", "700202705803435253", H102},
        {"10330100", "1234567", "HYVEDEMMXXX", "700202700001234567", H102},
        {"10330100", "8501234567", "", "", H6 + "003301"},
        {"70020270", "8501234567", "HYVEDEMMXXX", "700202708501234567", H102},
        {"10330100", "1321234567", "HYVEDEMM473", "600202901321234567", H102},
        // 003400
        {"10340000", "8123456789", "", "", H6 + "003400"},
        {"10340000", "502", "HYVEDEMM473", "600202904340118001", H102},
        {"10340000", "500500500", "HYVEDEMM473", "600202904340111112", H102},
        {"10340000", "7981234567", "HYVEDEMMXXX", "700202707981234567", H102},
        // 003501
        {"10350100", "9696", "", "790200761490196966", H102},
        {"10350100", "8991234567", "", "", H6 + "003501"},
        {"10350100", "9001234567", "HYVEDEMM350", "103501009001234567", H102},
    });
}

// Three rules that work with number ranges, so the rows sit at or near the limits. Some outcomes
// have neither IBAN nor hint, which differs from a refusal with hint 1, 7 or 8.
TEST_F(Regeln, Rules0036And0042And0056) {
    // For rule 0036 the six-digit 123456 becomes 123456000 and is then padded to 0123456000;
    // 912345 and 099999 lie outside the range and give nothing. For 0042, 12300999 is refused with
    // hint 1 and 12301000 is accepted, while seven digits fail on length alone. For 0056, the
    // account 500500500 yields an IBAN with another bank code, so the row states it in full.
    prüfen({
        // 0036: six characters from 100000 to 899999 get "000".
        {"10360000", "123456", "TESTDE36XXX", "210500000123456000", ""},
        {"10360000", "912345", "TESTDE36XXX", "", ""},
        {"10360000", "099999", "TESTDE36XXX", "", ""},
        // Other lengths by the blocked ranges of the padded number.
        {"10360000", "12345", "TESTDE36XXX", "", H7 + "003600"},
        {"10360000", "1234567", "TESTDE36XXX", "", H7 + "003600"},
        {"10360000", "30000000", "TESTDE36XXX", "210500000030000000", H101},
        {"10360000", "60000000", "TESTDE36XXX", "", H7 + "003600"},
        {"10360000", "100000000", "TESTDE36XXX", "210500000100000000", H101},
        {"10360000", "999999999", "TESTDE36XXX", "", H7 + "003600"},
        {"10360000", "2999999999", "TESTDE36XXX", "", H7 + "003600"},
        {"10360000", "7000000000", "TESTDE36XXX", "210500007000000000", H101},
        {"10360000", "8500000000", "TESTDE36XXX", "210500008500000000", H101},
        {"10360000", "8600000000", "TESTDE36XXX", "", H7 + "003600"},
        {"10360000", "9000000000", "TESTDE36XXX", "210500009000000000", H101},
        // 0042
        {"10420000", "1234567", "TESTDE42XXX", "", H8 + "004200"},
        {"10420000", "12345678", "TESTDE42XXX", "", ""},
        {"10420000", "50462500", "TESTDE42XXX", "104200000050462500", ""},
        {"10420000", "50469999", "TESTDE42XXX", "104200000050469999", ""},
        {"10420000", "50464000", "TESTDE42XXX", "", ""},
        {"10420000", "12300999", "TESTDE42XXX", "", H1 + "004200"},
        {"10420000", "12301000", "TESTDE42XXX", "104200000012301000", ""},
        // 0056: list J needs ten digits; table K gives a fixed IBAN, also beside hint 1.
        {"38010111", "36", "ESSEDE5F380", "DE29380101111010240003", H1 + "005600"},
        {"38010111", "1234567", "ESSEDE5F380", "", H1 + "005600"},
        {"38010111", "1234567890", "ESSEDE5F380", "380101111234567890", ""},
        {"10560000", "500500500", "TESTDE56XXX", "DE17600101111045720000", ""},
        {"10560000", "4711", "TESTDE56XXX", "105600000000004711", ""},
    });
}

// Checks the version that works on a whole table: it reads bank code and account from columns 2
// and 3 of each row and writes BIC, IBAN and hint to columns 4, 5 and 6.
TEST_F(Regeln, WorkTableRowsGetBicIbanAndHint) {
    // Rows 0 to 2 and columns 0 to 7. The cells not set below stay Null, among them the account of
    // row 1 and the bank code of row 2.
    grid::DatenArray daten(0, 2, 0, 7);
    daten.setValue(0, 2, "37040044");
    daten.setValue(0, 3, "532013000");
    daten.setValue(1, 2, "10010010");
    daten.setValue(2, 3, "1");
    // An IBAN left from an earlier run, in a row whose bank code yields none.
    daten.setValue(1, 5, "alt");
    IbanRegelnAnwenden(daten, *tabelle, *tabellen);
    EXPECT_EQ(daten.Value(0, 4).toString(), "COBADEFFXXX");
    EXPECT_EQ(daten.Value(0, 5).toString(), "DE89370400440532013000");
    EXPECT_EQ(daten.Value(0, 6).toString(), "");
    // The old value must be gone. If just successful rows were written, "alt" would remain beside
    // a hint saying that no IBAN can be formed.
    EXPECT_EQ(daten.Value(1, 5).toString(), "");
    EXPECT_EQ(daten.Value(1, 6).toString(), H4);
    // Null bank code reads as "".
    EXPECT_EQ(daten.Value(2, 6).toString(), H5);
}

// The rule tables come from a file that may be missing. Rules that depend on it then refuse with
// hint 6, and the others go on working.
TEST_F(Regeln, WithoutTheRuleTablesTheirRulesFormNoIban) {
    errorlog::clear();
    // Reading a missing file does not throw: it returns empty tables with geladen false and leaves
    // one entry in the error log.
    const IbanRegelTabellen leer = IbanRegelTabellenLesen(dir->file("fehlt.txt"));
    EXPECT_FALSE(leer.geladen);
    // ASSERT, because the expected count on the next line makes sense only if the entry is there.
    ASSERT_EQ(errorlog::entries().size(), 1);
    test::ErwarteteFehlerprotokollEinträge(1);
    // Uses the complete bank table with the empty rule tables, so a difference from the tests
    // above comes from the missing rules alone.
    const auto e = [&](const char* blz, const char* konto) { return IbanErmitteln(blz, konto, *tabelle, leer); };
    // With its tables this pair gives account 0261103600. Without them the account must not pass
    // through unreplaced as a plausible but wrong IBAN.
    EXPECT_EQ(e("30040000", "36").hinweis, H6 + "000503");
    EXPECT_EQ(e("30040000", "36").iban, "");
    // This bank code takes the standard way within rule 0005 and needs no table, so it still
    // succeeds.
    EXPECT_EQ(e("37040044", "532013000").iban, "DE89370400440532013000");
    EXPECT_EQ(e("10310100", "1001234567").hinweis, H6 + "003101");
    // The successor bank code of rule 0050 is read from the file as well, which is why this rule
    // fails although it has no account table.
    EXPECT_EQ(e("28252760", "1").hinweis, H6 + "005000");
    EXPECT_EQ(e("28252760", "1").iban, "");
}

// Feeds the reader a small file with valid rows, a repeated key and malformed rows. The lines end
// in CR LF, and a carriage return left on a value would break the comparisons below.
TEST(IbanRegelTabellen, ReadsTheShippedFormatAndPassesOverBadLines) {
    test::TempDir dir;
    errorlog::clear();
    const IbanRegelTabellen t = IbanRegelTabellenLesen(dir.write("r.txt", "# Bemerkung\r\n"
                                                                           "\r\n"
                                                                           "G;30040000;0000000036;0261103600;0261103601\r\n"
                                                                           "G;30040000;0000000036;9999999999;9999999999\r\n"
                                                                           "G;3004000;0000000036;0261103600;0261103600\r\n"
                                                                           "H;100;76020070\r\n"
                                                                           "H;10;76020070\r\n"
                                                                           "S;30040000\r\n"
                                                                           "N;28252760;28550000\r\n"
                                                                           "X;1\r\n"));
    // Bad lines do not make the load fail as a whole; the flag tells that the file was read, not
    // that each line was accepted.
    EXPECT_TRUE(t.geladen);
    // Three G rows, one entry: the row with a seven-digit bank code is dropped and the repeated
    // key adds nothing.
    ASSERT_EQ(t.ersatzkonten.size(), 1);
    // The first row for a key wins. The second one offers 9999999999 and must not overwrite it.
    // The fourth field is the usual replacement, the fifth the one for version 000501.
    EXPECT_EQ(t.ersatzkonten.value(ErsatzkontoSchlüssel("30040000", "0000000036")).neu, "0261103600");
    EXPECT_EQ(t.ersatzkonten.value(ErsatzkontoSchlüssel("30040000", "0000000036")).neu000501, "0261103601");
    // The row with the two-digit prefix 10 is dropped; as a number, 100 is the key of the valid
    // one.
    EXPECT_EQ(t.kontenkreise.size(), 1);
    EXPECT_EQ(t.kontenkreise.value(100), "76020070");
    EXPECT_TRUE(t.gesperrt0005.contains("30040000"));
    EXPECT_EQ(t.nachfolge0050, "28550000");
    // Passing over a line is not silent: three entries are left in the log for this file.
    EXPECT_EQ(errorlog::entries().size(), 3);
    test::ErwarteteFehlerprotokollEinträge(3);
}

// Guards the file that ships with the program and not the copy written for the tests. A line the
// reader passes over leaves geladen true, so only the counts reveal a damaged row.
TEST(IbanRegelTabellen, TheShippedFileHoldsTheWholeTables) {
    // Leaves the folder of test data and reads the file from the source tree.
    const IbanRegelTabellen t = IbanRegelTabellenLesen(test::testData("../../src/banking/IBANRegeln.txt"));
    EXPECT_TRUE(t.geladen);
    EXPECT_EQ(t.ersatzkonten.size(), 96);
    EXPECT_EQ(t.kontenkreise.size(), 458);
    EXPECT_EQ(t.gesperrt0005.size(), 110);
    EXPECT_EQ(t.nachfolge0050, "28550000");
    // One sample and one gap: prefix 798 leads to 70020270, as account 7981234567 expects above,
    // and 116 has no entry, like account 1161234567, which keeps its bank code.
    EXPECT_EQ(t.kontenkreise.value(798), "70020270");
    EXPECT_FALSE(t.kontenkreise.contains(116));
}

} // namespace
} // namespace zarfin
