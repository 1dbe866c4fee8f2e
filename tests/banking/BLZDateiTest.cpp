// The bank-code file: which lines enter the table, its columns, the order, the
// look-up, and where the file is found (setting, then the two default names).
#include "banking/BLZDatei.h"
#include "banking/BankFixtures.h"
#include "core/Einstellungen.h"
#include "platform/grid/DatenArray.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

// Checks the way of the bank-code file from disk to look-up. BLZDateiLesen turns fixed-column
// lines into a table sorted by bank code, and BLZSuchen returns the row of a code in it, or -1.
// The tests of reading and searching need just a temporary folder and a table. Those of the path
// functions run on the company fixture, because the path depends on a stored setting and on the
// files in the program folder.
TEST(BLZDatei, ReadsTheFixedColumnsOfLinesMarkedOne) {
    test::TempDir dir;
    QByteArray datei;
    datei += test::BLZZeile({"50010517", "000000", "06", "INGDDEFFXXX", "U", "00000000", "ING-DiBa"}) + "\r\n";
    datei += test::BLZZeile({"10020000", "000100", "09", "BEVODEBBXXX", "D", "10090000", "  Volksbank  "}) + "\r\n";
    // A branch line ("2") of a bank code whose main line follows; a line cut short.
    datei += test::BLZZeile({"20010020", "000000", "13", "PBNKDEFF200"}, '2') + "\r\n";
    // Ends in LF alone, where the other lines have CR LF. Its BIC and method must appear in the
    // table, not those of the branch line.
    datei += test::BLZZeile({"20010020", "000000", "24", "PBNKDEFFXXX", "M"}) + "\n";
    // Code and mark fill positions 1 to 9 and the blanks run to 109, so the name stands inside its
    // field from 108; the line ends before the BIC.
    datei += QByteArray("300100101") + QByteArray(100, ' ') + "Kurz\r\n";
    grid::DatenArray t;
    // Old bounds and an old value, which the reading has to replace with rows from 1 and columns 0
    // to 6.
    t.ReDim(1, 3, 0, 9);
    t.setValue(1, 0, "alt");
    BLZDateiLesen(dir.write("QuentaBLZ7.txt", datei), t);

    ASSERT_EQ(t.LowerBound(1), 1);
    ASSERT_EQ(t.UpperBound(1), 4);
    EXPECT_EQ(t.UpperBound(2), 6);
    const auto zeile = [&](qint64 z) {
        QStringList werte;
        for (int s = 0; s <= 6; ++s) werte << t.Value(z, s).toString();
        return werte;
    };
    // Names lose their outer blanks, a successor of eight zeros becomes empty, and the change flag
    // D is kept while U and M become empty.
    EXPECT_EQ(zeile(1), QStringList({"10020000", "Volksbank", "BEVODEBBXXX", "09", "10090000", "000100", "D"}));
    EXPECT_EQ(zeile(2), QStringList({"20010020", "Testbank", "PBNKDEFFXXX", "24", "", "000000", ""}));
    EXPECT_EQ(zeile(3), QStringList({"30010010", "Kurz", "", "", "", "", ""}));
    EXPECT_EQ(zeile(4), QStringList({"50010517", "ING-DiBa", "INGDDEFFXXX", "06", "", "000000", ""}));

    EXPECT_EQ(BLZSuchen(t, "20010020"), 2);
    EXPECT_EQ(BLZSuchen(t, "50010517"), 4);
    // Seven leading digits of a stored code are no match.
    EXPECT_EQ(BLZSuchen(t, "5001051"), -1);
    EXPECT_EQ(BLZSuchen(t, "99999999"), -1);
    EXPECT_EQ(BLZSuchen(t, ""), -1);

    // A missing file leaves an empty table.
    BLZDateiLesen(dir.file("fehlt.txt"), t);
    EXPECT_EQ(t.Count(1), 0);
    EXPECT_EQ(BLZSuchen(t, "20010020"), -1);
}

TEST(BLZDatei, FindsTheFirstExactMatchAmongCodesThatDifferInCase) {
    test::TempDir dir;
    QByteArray datei;
    for (const char* blz : {"1002000b", "1002000B", "10020000", "1002000a"})
        datei += test::BLZZeile({blz, "000000", "00", blz}) + "\r\n";
    grid::DatenArray t;
    BLZDateiLesen(dir.write("b.txt", datei), t);
    for (const char* blz : {"1002000b", "1002000B", "10020000", "1002000a"}) {
        const qint64 z = BLZSuchen(t, blz);
        ASSERT_GE(z, 1) << blz;
        // Compares the code in the row found, so the test does not depend on how upper and lower
        // case sort.
        EXPECT_EQ(t.Value(z, 0).toString(), blz);
    }
    // Case counts: 1002000a is in the table, 1002000A is not.
    EXPECT_EQ(BLZSuchen(t, "1002000A"), -1);
}

struct BLZDateiPfad : test::OffeneFirma {};

TEST_F(BLZDateiPfad, SettingThenTheTwoDefaultNames) {
    EXPECT_EQ(BLZDateiPfadErmitteln(), "");
    dir.write("QuentaBLZ3.txt", "x");
    EXPECT_EQ(BLZDateiPfadErmitteln(), ProgrammOrdner + "QuentaBLZ3.txt");
    // Both default files exist now, and the 7 goes before the 3.
    dir.write("QuentaBLZ7.txt", "x");
    EXPECT_EQ(BLZDateiPfadErmitteln(), ProgrammOrdner + "QuentaBLZ7.txt");
    const QString eigene = dir.write("Quenta2026.txt", "x");
    EinstellungSchreiben("BLZDateiQuenta", eigene);
    EXPECT_EQ(BLZDateiPfadErmitteln(), eigene);
    // A stored file that is gone: no file, not the defaults.
    EinstellungSchreiben("BLZDateiQuenta", dir.file("weg.txt"));
    EXPECT_EQ(BLZDateiPfadErmitteln(), "");
}

TEST_F(BLZDateiPfad, OnlyAnExistingChoiceIsStored) {
    // Passed by reference: a missing file empties the variable and leaves the setting unset.
    QString pfad = dir.file("fehlt.txt");
    EXPECT_FALSE(BLZDateiFestlegen(pfad));
    EXPECT_EQ(pfad, "");
    EXPECT_EQ(EinstellungLesen("BLZDateiQuenta"), "");
    pfad = dir.write("QuentaNeu.txt", "x");
    EXPECT_TRUE(BLZDateiFestlegen(pfad));
    EXPECT_EQ(EinstellungLesen("BLZDateiQuenta"), pfad);
}

} // namespace
} // namespace zarfin
