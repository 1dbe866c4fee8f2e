/*
 * Tests whether a numbered right is granted to the current user and what the user gets to see on
 * refusal. The rights of a user are a text of zeros and ones in a memo setting, read by position,
 * and they count only while BenutzerverwaltungAktiv is set. The tests write these settings, assign
 * a user or load the user management, then call RechtPrüfen and look at the recorded dialogs.
 */
#include "core/RechtPrüfen.h"

#include "core/Anmeldung.h"
#include "core/Benutzer.h"

#include "Einstellungstabelle.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {
const QString verweigert =
    "Diese Aktion ist über die Benutzerverwaltung für den angemeldeten Benutzer nicht erlaubt.\n"
    "\n"
    "Zur Änderung der Benutzerrechte steht die folgende Funktion zur Verfügung:\n"
    "'Datei / Allgemeine Einstellungen / Benutzer'.\n"
    "Die Änderung der Benutzerrechte ist nur für einen als Administrator angemeldeten Benutzer möglich.\n"
    "\n"
    "Die Anmeldung als Benutzer oder das Wechseln des aktuellen Benutzers erfolgt über\n"
    "'? / Benutzeranmeldung' oder über die Tastenkombination 'Strg+Umschalt+B'.";
}

TEST(RechtPrüfen, UserManagementOffGrantsEverythingSilently) {
    test::Einstellungstabelle e;
    test::ScriptedDialogsScope d;
    // Would refuse right 0 if the user management were on.
    e.memoSetzen("FormZustandA01", "0");
    for (long nr : {0L, 26L, 75L}) EXPECT_TRUE(RechtPrüfen(nr));
    EXPECT_TRUE(d->shown().empty());
}

TEST(RechtPrüfen, DeniedRightShowsTheRefusalOnce) {
    test::Einstellungstabelle e;
    test::ScriptedDialogsScope d;
    // 26 + 1 + 49 characters make the positions 0 to 75, with the single 0 at position 26. Right
    // 25 is therefore granted and 26 refused.
    e.memoSetzen("FormZustandA03", QString(26, '1') + "0" + QString(49, '1') + ";");
    BenutzerverwaltungAktiv = true;
    BenutzerZuweisen(3);

    EXPECT_TRUE(RechtPrüfen(25));
    EXPECT_TRUE(d->shown().empty());
    EXPECT_FALSE(RechtPrüfen(26));
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].kind, "message");
    EXPECT_EQ(d->shown()[0].title, "Zarfin 19");
    EXPECT_EQ(d->shown()[0].text, verweigert);
    EXPECT_EQ(d->shown()[0].text.split('\n').size(), 8) << "six lines and two empty ones";
    // Numbers outside 0 to 75 are granted without a dialog, so the count stays at 1.
    EXPECT_TRUE(RechtPrüfen(-1));
    EXPECT_TRUE(RechtPrüfen(76)) << "no right number: granted";
    EXPECT_EQ(d->shown().size(), 1u);
}

TEST(RechtPrüfen, NobodyLoggedInGetsTheGuestsRights) {
    test::Einstellungstabelle e;
    test::ScriptedDialogsScope d;
    // Only position 6 holds a 1, so the guest has right 6 but not right 0.
    e.memoSetzen("FormZustandA01", "0000001");
    e.wertSetzen("FormZustand", "1");
    AdministratorAngemeldet = true; // as the opening leaves them before the settings load
    BenutzerverwaltungAktiv = false;
    EXPECT_TRUE(RechtPrüfen(0));
    // Switches the management on from the setting and drops the administrator flag, which no login
    // stands behind.
    ASSERT_TRUE(BenutzerverwaltungLesen()); // a non-interactive opening: no login follows
    EXPECT_FALSE(AdministratorAngemeldet);
    EXPECT_TRUE(RechtPrüfen(6));
    EXPECT_FALSE(RechtPrüfen(0));
    EXPECT_TRUE(d->showed("nicht erlaubt"));
}

TEST(RechtPrüfen, LastLoginStaysAcrossAnotherOpening) {
    test::Einstellungstabelle e;
    test::ScriptedDialogsScope d;
    e.wertSetzen("FormZustand", "1");
    // Here the administrator comes from an assigned user and not from the bare flag as above, so
    // the flag is still set after the settings are read again.
    BenutzerZuweisen(0);
    BenutzerverwaltungAktiv = false;
    ASSERT_TRUE(BenutzerverwaltungLesen());
    EXPECT_TRUE(AdministratorAngemeldet);
    EXPECT_TRUE(RechtPrüfen(0));
}
