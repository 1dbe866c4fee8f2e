/*
 * Tests passwords from hashing to checking and storing. PasswortSpeichern and PasswortPrüfen work
 * on the settings VGStatus1: and VGStatus2:, which the tests also read and write directly through
 * a settings table of their own. This shows what is really stored: a hash, an empty text, or a
 * scrambled value that the first successful check turns into a hash.
 */
#include "core/Passwort.h"
#include "core/PasswortHash.h"
#include "core/TextVerschleiern.h"

#include "Einstellungstabelle.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(PasswortHash, SaltedHashVerifiesOnlyTheExactPassword) {
    const QString hash = PasswortHashBilden("Geheim");
    EXPECT_TRUE(IstPasswortHash(hash));
    EXPECT_FALSE(hash.contains("Geheim"));
    EXPECT_NE(hash, PasswortHashBilden("Geheim")) << "each hash has its own salt";
    EXPECT_TRUE(GespeichertesPasswortPrüfen(hash, "Geheim", {}));
    EXPECT_FALSE(GespeichertesPasswortPrüfen(hash, "geheim", {}));
    EXPECT_FALSE(GespeichertesPasswortPrüfen(hash, "", {}));
    // An empty password has no hash; it is stored as empty text, which then matches nothing but an
    // empty entry.
    EXPECT_EQ(PasswortHashBilden(""), "");
    EXPECT_TRUE(GespeichertesPasswortPrüfen("", "", {}));
    EXPECT_FALSE(GespeichertesPasswortPrüfen("", "x", {}));
}

TEST(Passwort, StoredAsHashUnderTheSameKey) {
    test::Einstellungstabelle e;
    EXPECT_FALSE(PasswortVorhanden(1));
    EXPECT_TRUE(PasswortPrüfen(1, "")) << "no main password: nothing to enter";

    ASSERT_TRUE(PasswortSpeichern(1, "Haupt1"));
    ASSERT_TRUE(PasswortSpeichern(2, "Opt"));
    EXPECT_TRUE(IstPasswortHash(e.wert("VGStatus1:")));
    EXPECT_TRUE(IstPasswortHash(e.wert("VGStatus2:")));
    EXPECT_TRUE(PasswortVorhanden(1));
    EXPECT_TRUE(PasswortPrüfen(1, "Haupt1"));
    EXPECT_FALSE(PasswortPrüfen(1, "haupt1"));
    // The password of number 2 does not open number 1; the two settings are checked separately.
    EXPECT_FALSE(PasswortPrüfen(1, "Opt"));
    EXPECT_TRUE(PasswortPrüfen(2, "Opt"));

    // Storing an empty password removes the protection, so PasswortVorhanden becomes false again.
    ASSERT_TRUE(PasswortSpeichern(1, ""));
    EXPECT_EQ(e.wert("VGStatus1:"), "");
    EXPECT_FALSE(PasswortVorhanden(1));
}

TEST(Passwort, SameLengthRuleForStoringAndEntering) {
    test::Einstellungstabelle e;
    const QString längstes(PasswortHöchstlänge, 'x');
    ASSERT_TRUE(PasswortSpeichern(1, längstes));
    EXPECT_TRUE(PasswortPrüfen(1, längstes));
    const QString stored = e.wert("VGStatus1:");
    // One character above the limit of 64 is refused, and the value stored before has to survive.
    EXPECT_FALSE(PasswortSpeichern(1, längstes + 'x'));
    EXPECT_EQ(e.wert("VGStatus1:"), stored) << "a refused password stores nothing";

    EXPECT_EQ(PasswortEingabeFehler("abcdef", "abcdef"), "");
    EXPECT_EQ(PasswortEingabeFehler("abcdef", "abcdeg"), "Die beiden Eingaben des neuen Passworts stimmen nicht überein.");
    EXPECT_EQ(PasswortEingabeFehler(längstes + 'x', längstes + 'x'), "Das Passwort darf höchstens 64 Zeichen lang sein.");
}

TEST(Passwort, OldScrambledValueIsVerifiedOnceAndReplacedByItsHash) {
    test::Einstellungstabelle e;
    // Written past PasswortSpeichern, which would store a hash and not the scrambled form needed
    // here.
    e.wertSetzen("VGStatus1:", TextVerschleiern("alt12"));
    EXPECT_FALSE(PasswortPrüfen(1, "alt13"));
    EXPECT_EQ(e.wert("VGStatus1:"), TextVerschleiern("alt12")) << "a wrong entry changes nothing";

    EXPECT_TRUE(PasswortPrüfen(1, "alt12"));
    EXPECT_TRUE(IstPasswortHash(e.wert("VGStatus1:")));
    // Now runs against the hash, so the replacement must accept the same password as the scrambled
    // value did.
    EXPECT_TRUE(PasswortPrüfen(1, "alt12"));
    EXPECT_FALSE(PasswortPrüfen(1, "alt13"));
}

TEST(Passwort, OldScrambledValueEndingInABlankIsReadWhole) {
    test::Einstellungstabelle e;
    // With this key, "A" in second place scrambles to a blank, which a trimmed read lost.
    const QString verschleiert = TextVerschleiern("xA");
    ASSERT_TRUE(verschleiert.endsWith(' '));
    e.wertSetzen("VGStatus2:", verschleiert);
    EXPECT_TRUE(PasswortPrüfen(2, "xA"));
}
