/*
 * Checks the login against a settings table filled by the test and dialogs answered by script.
 * AnmeldungPrüfen compares a password and gives back a user number, the guest's number 1, or no
 * value when the user wants to try again. BenutzerZuweisen then has to be called with that number;
 * it sets the globals AngemeldeterBenutzer and AdministratorAngemeldet, which the tests read.
 */
#include "core/Anmeldung.h"

#include "core/Benutzer.h"
#include "core/PasswortHash.h"
#include "core/RechtPrüfen.h"
#include "core/TextVerschleiern.h"

#include "Einstellungstabelle.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace zarfin;
using dialogs::Answer;

namespace {

const QString falschFrage = "Leider wurde nicht das richtige Passwort eingegeben!\n"
                            "Die Benutzeranmeldung kann daher nicht durchgeführt werden.\n"
                            "\n"
                            "Ohne das korrekte Passwort erfolgt die Anmeldung als Gast\n"
                            "mit eingeschränkten Zugriffsrechten.\n"
                            "\n"
                            "Möchten Sie das Passwort korrigieren?";

// The two digits at the end of a key are the user number: 00 is the administrator, 01 the guest,
// and number 3 is shown as "Benutzer 2". The memo holds the rights as a row of 0 and 1, then ";"
// and the password.
struct Firma : ::testing::Test {
    test::Einstellungstabelle e;
    test::ScriptedDialogsScope d;
    // Kept because NoPasswordOrHashInAnyTextShown searches the shown texts for the end of exactly
    // this stored hash.
    QString hash3 = PasswortHashBilden("Sonne");

    void SetUp() override {
        e.wertSetzen("FormZustand", "1");
        e.setzen("FormZustandA00", TextVerschleiern("Chefin"), ";" + PasswortHashBilden("Admin1"));
        // The first 1 stands at index 6, the first right the guest is expected to have.
        e.memoSetzen("FormZustandA01", "0000001");
        e.setzen("FormZustandA03", TextVerschleiern("Meier"), "101;" + hash3);
        e.memoSetzen("FormZustandA04", "111");               // no ";": no password, not listed
        e.setzen("FormZustandA06", TextVerschleiern("Leer"), "1;"); // empty password: not listed
        e.memoSetzen("FormZustandA21", "1;" + TextVerschleiern("alt")); // old scrambled password
    }
};

} // namespace

TEST_F(Firma, ListShowsUsersWithAPasswordThenGuestThenAdministrator) {
    QStringList texte;
    QList<int> nummern;
    for (const AnmeldeEintrag& eintrag : AnmeldeListe()) {
        texte << eintrag.Text;
        nummern << eintrag.Nr;
    }
    // Users come in the order of their numbers. Number 21 has no name and shows only its number
    // less one. The guest is listed although he has no password.
    EXPECT_EQ(texte, (QStringList{"Meier [Benutzer 2]", "Benutzer 20", "Gast", "Chefin [Administrator]"}));
    EXPECT_EQ(nummern, (QList<int>{3, 21, 1, 0}));
}

TEST(Anmeldung, WithoutPasswordsOnlyGuestAndAdministrator) {
    test::Einstellungstabelle e;
    QStringList texte;
    for (const AnmeldeEintrag& eintrag : AnmeldeListe()) texte << eintrag.Text;
    EXPECT_EQ(texte, (QStringList{"Gast", "Administrator"}));
}

TEST_F(Firma, RightPasswordLogsTheUserIn) {
    ASSERT_EQ(AnmeldungPrüfen(3, "Sonne"), 3);
    BenutzerZuweisen(3);
    EXPECT_EQ(AngemeldeterBenutzer.Name, "Meier [Benutzer 2]");
    EXPECT_TRUE(AngemeldeterBenutzer.Rechte[0]);
    EXPECT_FALSE(AngemeldeterBenutzer.Rechte[1]);
    EXPECT_TRUE(AngemeldeterBenutzer.Rechte[2]);
    EXPECT_FALSE(AdministratorAngemeldet);

    ASSERT_EQ(AnmeldungPrüfen(0, "Admin1"), 0);
    BenutzerZuweisen(0);
    EXPECT_TRUE(AdministratorAngemeldet);
    // The administrator's memo has nothing before the ";", yet all 76 rights are set.
    EXPECT_EQ(AngemeldeterBenutzer.Rechte, QList<bool>(76, true));
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Firma, WrongPasswordAsksAndFallsBackToTheGuest) {
    d->answer(Answer::Yes);
    EXPECT_EQ(AnmeldungPrüfen(3, "sonne"), std::nullopt) << "case counts; Yes lets the user correct it";
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].kind, "question");
    EXPECT_EQ(d->shown()[0].text, falschFrage);

    // With No the result is the guest's number and not the number asked for; an empty password
    // does not open the administrator's account either.
    d->answer(Answer::No);
    ASSERT_EQ(AnmeldungPrüfen(0, ""), 1);
    BenutzerZuweisen(1);
    EXPECT_EQ(AngemeldeterBenutzer.Name, "Gast");
    EXPECT_FALSE(AdministratorAngemeldet);
    EXPECT_EQ(AngemeldeterBenutzer.Rechte.indexOf(true), 6);
}

TEST_F(Firma, OldScrambledUserPasswordLogsInOnceAndIsHashed) {
    ASSERT_EQ(AnmeldungPrüfen(21, "alt"), 21);
    // mid(2) skips the rights "1;" and leaves the password part, which the first login has
    // replaced by a hash. The second login shows that this hash is accepted.
    EXPECT_TRUE(IstPasswortHash(e.memo("FormZustandA21").mid(2)));
    EXPECT_EQ(AnmeldungPrüfen(21, "alt"), 21);
}

TEST_F(Firma, NoPasswordOrHashInAnyTextShown) {
    d->answer(Answer::No);
    AnmeldungPrüfen(3, "Falsch");
    BenutzerZuweisen(1);
    // The guest lacks right 0, so with user management on this check adds its own text, if it
    // shows one, to those searched below.
    BenutzerverwaltungAktiv = true;
    RechtPrüfen(0);
    QStringList gezeigt = d->texts();
    gezeigt << AngemeldeterBenutzer.Name;
    for (const AnmeldeEintrag& eintrag : AnmeldeListe()) gezeigt << eintrag.Text;
    for (const QString& text : gezeigt) {
        EXPECT_FALSE(text.contains("Sonne") || text.contains("Falsch") || text.contains("$argon2") ||
                     text.contains(hash3.right(20)))
            << text.toStdString();
    }
}

TEST(Anmeldung, UserManagementNeedsTheAdministratorsPassword) {
    test::Einstellungstabelle e;
    test::ScriptedDialogsScope d;
    EXPECT_FALSE(BenutzerverwaltungEinschaltenPrüfen());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed("Die Benutzerverwaltung kann erst eingeschaltet werden"));

    e.memoSetzen("FormZustandA00", ";" + PasswortHashBilden("Admin1"));
    EXPECT_TRUE(BenutzerverwaltungEinschaltenPrüfen());
    // Still one dialog, the one from the refusal above: with a password stored nothing is shown.
    EXPECT_EQ(d->shown().size(), 1u);
}
