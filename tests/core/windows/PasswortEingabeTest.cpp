/*
 * Exercises the password window in its two uses, as the user login and as a prompt for one stored
 * password, and then the callers that open it modally. The fixture stores users with hashed
 * passwords; the tests choose a user, type and press Return. In a login BenutzerAnmelden fills the
 * list, Return checks the entry, and BenutzerZuweisen then makes the chosen user the global
 * AngemeldeterBenutzer. An answer to a message must be queued before the key press that brings the
 * message up.
 */
#include "core/windows/PasswortEingabe.h"

#include "core/Benutzer.h"
#include "core/Passwort.h"
#include "core/PasswortHash.h"
#include "core/windows/AnmeldungZeigen.h"

#include "core/Einstellungstabelle.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zarfin;
using dialogs::Answer;

namespace {

struct Fenster : ::testing::Test {
    test::Einstellungstabelle e;
    test::ScriptedDialogsScope d;

    void SetUp() override {
        e.memoSetzen("FormZustandA00", ";" + PasswortHashBilden("Admin1"));
        e.memoSetzen("FormZustandA01", "0000001");
        // Rights stand before the semicolon, one digit each, and the hash after it. 101 is read as
        // true, false, true, and a fourth right that is not stored counts as false. The 03 in the
        // key is the number 3 the login test gets back for "Benutzer 2".
        e.memoSetzen("FormZustandA03", "101;" + PasswortHashBilden("Sonne"));
    }

    // The inputs are found by object name. Renaming one in the window makes the lookup return
    // null, which the helpers below would dereference.
    static QComboBox* combo(passwort& f) { return f.findChild<QComboBox*>("Combo1"); }
    static QLineEdit* eingabe(passwort& f) { return f.findChild<QLineEdit*>("Text1"); }

    // Selects by the user number kept as item data, not by row: 0 is the administrator, whose
    // entry stands last. A number that is not listed gives row -1, which clears the selection.
    static void wählen(passwort& f, int Nr) { combo(f)->setCurrentIndex(combo(f)->findData(Nr)); }
    // Return submits the entry. With an empty text no character is typed and Return alone is sent,
    // which is how an empty password is tried.
    static void tippen(passwort& f, const QString& text) {
        QTest::keyClicks(eingabe(f), text);
        QTest::keyClick(eingabe(f), Qt::Key_Return);
    }
};

// Runs the steps once the modal window a caller shows is up.
void sobaldOffen(std::function<void(passwort&)> schritte) {
    // A modal call blocks in its own event loop, so the steps are queued beforehand and run from
    // inside that loop. The lambda copies schritte because this function has returned by then.
    QTimer::singleShot(0, [schritte] {
        auto* f = qobject_cast<passwort*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, which is enough to keep the steps from running
        // on a null window.
        ASSERT_NE(f, nullptr);
        schritte(*f);
    });
}

} // namespace

TEST_F(Fenster, LoginListsUsersAndLogsInWithEnter) {
    passwort f;
    f.BenutzerAnmelden();
    f.show();
    EXPECT_EQ(f.windowTitle(), "Benutzeranmeldung / Zarfin");
    ASSERT_EQ(combo(f)->count(), 3);
    EXPECT_EQ(combo(f)->itemText(0), "Benutzer 2");
    EXPECT_EQ(combo(f)->itemText(1), "Gast");
    EXPECT_EQ(combo(f)->itemText(2), "Administrator");
    EXPECT_EQ(combo(f)->currentIndex(), 0);
    EXPECT_GT(eingabe(f)->maxLength(), 5) << "longer passwords can be entered";

    tippen(f, "Sonne");
    EXPECT_FALSE(f.isVisible());
    // 3 is the stored user number, not the row, which was 0.
    EXPECT_EQ(f.GewählterBenutzer(), 3);
    f.BenutzerZuweisen();
    EXPECT_EQ(AngemeldeterBenutzer.Name, "Benutzer 2");
    EXPECT_EQ(AngemeldeterBenutzer.Rechte.mid(0, 4), (QList<bool>{true, false, true, false}));
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Fenster, WrongPasswordYesEmptiesTheEntryNoLogsInTheGuest) {
    passwort f;
    f.BenutzerAnmelden();
    f.show();
    wählen(f, 0);
    d->answer(Answer::Yes);
    // Differs from the stored "Admin1" only in the first letter's case, so this also shows that
    // case counts.
    tippen(f, "admin1");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(eingabe(f)->text(), "") << "the next try is not appended to the wrong one";
    // While the window stays open after a failed try, -1 stands for no user chosen.
    EXPECT_EQ(f.GewählterBenutzer(), -1);

    // No ends the login as guest instead of asking again.
    d->answer(Answer::No);
    tippen(f, "Admin");
    EXPECT_FALSE(f.isVisible());
    f.BenutzerZuweisen();
    EXPECT_EQ(AngemeldeterBenutzer.Name, "Gast");
    EXPECT_FALSE(AdministratorAngemeldet);
    EXPECT_EQ(d->shown().size(), 2u);
}

TEST_F(Fenster, EnterInTheListMovesOnAndEscapeDoesNotClose) {
    passwort f;
    f.BenutzerAnmelden();
    f.show();
    // A widget reports focus only while its window is the active one, so the focus checks below
    // depend on this call.
    QApplication::setActiveWindow(&f);
    combo(f)->setFocus();
    QTest::keyClick(combo(f), Qt::Key_Return);
    EXPECT_TRUE(eingabe(f)->hasFocus());
    QTest::keyClick(eingabe(f), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Fenster, PromptChecksTheStoredPassword) {
    ASSERT_TRUE(PasswortSpeichern(1, "Haupt-123"));
    passwort f;
    f.psw("Haupt-Passwort", 1);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Passwort-Eingabe / Zarfin");
    EXPECT_FALSE(combo(f)->isVisible());
    EXPECT_FALSE(f.findChild<QPushButton*>("Command1")->isVisible());
    EXPECT_TRUE(f.findChild<QLabel*>("Label1")->text().endsWith("\n\nHaupt-Passwort"));

    tippen(f, "Haupt-123");
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.ok());
    EXPECT_TRUE(d->shown().empty());

    // The same window is shown again without another psw call. The earlier success must not carry
    // over: an empty entry has to turn ok() back to false.
    f.show();
    tippen(f, "");
    EXPECT_FALSE(f.ok());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text,
              "Leider wurde das falsche Passwort eingegeben!\n\nDie gewünschte Aktion kann nicht durchgeführt werden!");
}

TEST_F(Fenster, PromptOnlyWhenAPasswordIsStored) {
    EXPECT_TRUE(PasswortAbfragen(2)) << "no options password: no window";
    ASSERT_TRUE(PasswortSpeichern(2, "Opt"));
    // Has to come before PasswortAbfragen, which does not return until its window closes.
    sobaldOffen([](passwort& f) { tippen(f, "Opt"); });
    EXPECT_TRUE(PasswortAbfragen(2));
    sobaldOffen([](passwort& f) { tippen(f, "opt"); });
    EXPECT_FALSE(PasswortAbfragen(2));
    EXPECT_TRUE(d->showed("Leider wurde das falsche Passwort eingegeben!"));
}

TEST_F(Fenster, OpeningRunsTheLoginWhenUserManagementIsOn) {
    e.wertSetzen("FormZustand", "1");
    BenutzerverwaltungStarten(false);
    EXPECT_TRUE(BenutzerverwaltungAktiv);
    EXPECT_TRUE(AngemeldeterBenutzer.Rechte.isEmpty()) << "a non-interactive opening shows no login";

    sobaldOffen([](passwort& f) {
        wählen(f, 0);
        tippen(f, "Admin1");
    });
    BenutzerverwaltungStarten(true);
    EXPECT_TRUE(AdministratorAngemeldet);
    EXPECT_EQ(AngemeldeterBenutzer.Name, "Administrator");
}
