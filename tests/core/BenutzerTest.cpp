/*
 * Exercises how a user's rights, display name and password are kept in one settings row: the
 * rights are a text of "0" and "1" in the memo, a ";" ends them, and the password follows. The
 * rows are written raw or through BenutzerdatenSpeichern and read back through the rights,
 * password and data functions. Each test builds its own Einstellungstabelle first, because those
 * functions work on the global settings recordset it opens.
 */
#include "core/Benutzer.h"
#include "core/Benutzerrechte.h"
#include "core/PasswortHash.h"
#include "core/TextVerschleiern.h"

#include "Einstellungstabelle.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {
// Turns the flags into the numbers of the rights that are set, so a failed comparison shows which
// rights differ: {true, false, true} gives {0, 2}.
QList<int> gewährt(const QList<bool>& rechte) {
    QList<int> nummern;
    for (int k = 0; k < rechte.size(); ++k)
        if (rechte[k]) nummern << k;
    return nummern;
}
QList<int> alle() {
    QList<int> nummern;
    for (int k = 0; k < AnzahlRechte; ++k) nummern << k;
    return nummern;
}
} // namespace

TEST(BenutzerRechteLesen, StoredRightsTextFilledByUser) {
    struct Fall {
        int nr;
        const char* memo; // nullptr: no row
        QList<int> rechte;
        bool passwort;
    };
    // 75 zeros, a "1" at index 75 and four more ones make 80 characters; only index 75 still
    // belongs to a right.
    const QString achtzig = QString(75, '0') + "1" + QString(4, '1');
    const QList<Fall> fälle = {
        {0, nullptr, alle(), false},          // administrator without a row: everything
        {5, nullptr, {}, false},              // anybody else without a row: nothing
        {3, "101;", {0, 2}, false},           // ";" with nothing after it: no password
        {3, "1x1", {0, 2}, false},            // no ";": rights only; other characters deny
        {0, "0", QList<int>(alle().mid(1)), false}, // the administrator's missing rights are granted
        {4, "000000;", {}, true},
    };
    for (const Fall& fall : fälle) {
        // A new table for each case, so a case without a memo really finds no row left by the one
        // before.
        test::Einstellungstabelle e;
        if (fall.memo)
            e.memoSetzen(QString("FormZustandA%1").arg(fall.nr, 2, 10, QChar('0')),
                         QString(fall.memo) + (fall.passwort ? PasswortHashBilden("pw") : QString()));
        const QList<bool> rechte = BenutzerRechteLesen(fall.nr);
        EXPECT_EQ(rechte.size(), AnzahlRechte);
        EXPECT_EQ(gewährt(rechte), fall.rechte) << fall.nr << " " << (fall.memo ? fall.memo : "-");
        EXPECT_EQ(BenutzerHatPasswort(fall.nr), fall.passwort) << fall.nr;
    }
    test::Einstellungstabelle e;
    e.memoSetzen("FormZustandA07", achtzig);
    EXPECT_EQ(gewährt(BenutzerRechteLesen(7)), QList<int>{75}) << "characters past the 76th are ignored";
}

TEST(BenutzerdatenSpeichern, WritesTheSharedStoredForm) {
    test::Einstellungstabelle e;
    Benutzerdaten daten = BenutzerdatenLesen(3);
    daten.Anzeigename = "Müller";
    daten.Rechte[0] = daten.Rechte[2] = true;
    daten.Passwort = PasswortHashBilden("Sommer2024");
    BenutzerdatenSpeichern(3, daten);

    EXPECT_EQ(e.wert("FormZustandA03"), TextVerschleiern("Müller")) << "display names stay scrambled";
    const QString memo = e.memo("FormZustandA03");
    // 77 characters are the 76 rights, "101" and 73 zeros, plus the ";" that ends them.
    EXPECT_EQ(memo.left(77), "101" + QString(73, '0') + ";");
    EXPECT_FALSE(memo.contains("Sommer2024"));
    EXPECT_EQ(BenutzerdatenLesen(3), daten);
    EXPECT_TRUE(BenutzerPasswortPrüfen(3, "Sommer2024"));
    EXPECT_FALSE(BenutzerPasswortPrüfen(3, "sommer2024"));
}

TEST(BenutzerPasswortPrüfen, OldScrambledPasswordIsReplacedKeepingTheRights) {
    test::Einstellungstabelle e;
    e.memoSetzen("FormZustandA03", "101;" + TextVerschleiern("kurz"));
    EXPECT_FALSE(BenutzerPasswortPrüfen(3, "Kurz"));
    // A wrong password must leave the row as it was; only a successful check may convert it.
    EXPECT_EQ(e.memo("FormZustandA03"), "101;" + TextVerschleiern("kurz"));
    EXPECT_TRUE(BenutzerPasswortPrüfen(3, "kurz"));
    const QString memo = e.memo("FormZustandA03");
    EXPECT_TRUE(memo.startsWith("101;"));
    // mid(4) skips "101;", leaving just the password part.
    EXPECT_TRUE(IstPasswortHash(memo.mid(4)));
    // The second check runs against the new hash, so the conversion has not locked the user out.
    EXPECT_TRUE(BenutzerPasswortPrüfen(3, "kurz"));
    EXPECT_EQ(gewährt(BenutzerRechteLesen(3)), (QList<int>{0, 2}));
}

TEST(BenutzerrechtText, EveryRightHasAText) {
    for (int k = 0; k < AnzahlRechte; ++k) EXPECT_FALSE(BenutzerrechtText(k).isEmpty()) << k;
    EXPECT_EQ(BenutzerrechtText(0), "Andere Datenbank öffnen");
    EXPECT_EQ(BenutzerrechtText(75), "Dateisuche");
    // Valid numbers run from 0 to 75; the first one beyond gives an empty text.
    EXPECT_EQ(BenutzerrechtText(76), "");
}
