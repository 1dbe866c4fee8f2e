/*
 * Drives the dialog for users and their rights through its named child widgets and then compares
 * what was stored. A user's entry is keyed by FormZustandA and a two-digit number; it holds the
 * name in obscured form and a memo of rights digits, a semicolon and the password hash. Edits stay
 * in the dialog until accept, and messages go to scripted dialogs that record them.
 */
#include "core/windows/BenutzerRechteDialog.h"

#include "core/Benutzer.h"
#include "core/PasswortHash.h"
#include "core/TextVerschleiern.h"

#include "core/Einstellungstabelle.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

struct Dialog : ::testing::Test {
    test::Einstellungstabelle e;
    test::ScriptedDialogsScope d;
    QString hash = PasswortHashBilden("Sonne");

    // Each digit before the semicolon is one right, so "101" gives user 3 the rights 0 and 2 but
    // not 1.
    void SetUp() override { e.setzen("FormZustandA03", TextVerschleiern("Meier"), "101;" + hash); }

    template <class T> static T* teil(BenutzerRechteDialog& f, const char* name) {
        T* w = f.findChild<T*>(name);
        // A wrong object name is reported here by name, before the caller uses the pointer.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types both entries as a user would and clicks the button, so that the dialog's own checks
    // run.
    static void neuesPasswort(BenutzerRechteDialog& f, const QString& a, const QString& b) {
        QTest::keyClicks(teil<QLineEdit>(f, "NeuesPasswort"), a);
        QTest::keyClicks(teil<QLineEdit>(f, "PasswortWiederholung"), b);
        teil<QPushButton>(f, "PasswortÄndern")->click();
    }
};

} // namespace

TEST_F(Dialog, ListsUsersAndRightsWithoutShowingPasswords) {
    BenutzerRechteDialog f;
    f.show();
    auto* benutzer = teil<QListWidget>(f, "Benutzerliste");
    // This has to be an ASSERT, because item(3) of a shorter list would be null.
    ASSERT_EQ(benutzer->count(), 22);
    EXPECT_EQ(benutzer->item(0)->text(), "00  Administrator");
    EXPECT_EQ(benutzer->item(3)->text(), "03  Meier [Benutzer 2]");
    EXPECT_EQ(teil<QListWidget>(f, "Rechteliste")->count(), 76);

    // Choosing a row loads that user into the fields and the rights list, which the checks below
    // rely on.
    benutzer->setCurrentRow(3);
    EXPECT_EQ(teil<QLineEdit>(f, "Anzeigename")->text(), "Meier");
    EXPECT_EQ(teil<QLabel>(f, "PasswortStand")->text(), "vergeben");
    auto* rechte = teil<QListWidget>(f, "Rechteliste");
    EXPECT_EQ(rechte->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(rechte->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(rechte->item(2)->checkState(), Qt::Checked);
    // The first ten characters are enough to recognise the hash, even if a field were to cut it
    // short.
    for (QLineEdit* feld : f.findChildren<QLineEdit*>()) EXPECT_FALSE(feld->text().contains(hash.left(10)));
    for (QLabel* feld : f.findChildren<QLabel*>()) EXPECT_FALSE(feld->text().contains("argon"));
}

TEST_F(Dialog, ChangesAreStoredOnOkOnly) {
    {
        // The block destroys the first dialog before the second opens. All rights were granted in
        // it, yet after reject user 5 must have no entry.
        BenutzerRechteDialog f;
        teil<QListWidget>(f, "Benutzerliste")->setCurrentRow(5);
        teil<QPushButton>(f, "AlleRechte")->click();
        f.reject();
    }
    EXPECT_FALSE(e.vorhanden("FormZustandA05"));

    BenutzerRechteDialog f;
    teil<QListWidget>(f, "Benutzerliste")->setCurrentRow(5);
    QTest::keyClicks(teil<QLineEdit>(f, "Anzeigename"), "Kasse");
    teil<QListWidget>(f, "Rechteliste")->item(26)->setCheckState(Qt::Checked);
    neuesPasswort(f, "Langes Passwort 2024", "Langes Passwort 2024");
    EXPECT_EQ(teil<QLabel>(f, "PasswortStand")->text(), "vergeben");
    f.accept();

    EXPECT_EQ(e.wert("FormZustandA05"), TextVerschleiern("Kasse"));
    // indexOf finds the first right that is set, so 26 also proves that rights 0 to 25 stayed off.
    EXPECT_EQ(BenutzerRechteLesen(5).indexOf(true), 26);
    EXPECT_TRUE(BenutzerPasswortPrüfen(5, "Langes Passwort 2024"));
    // The memo may hold the hash but no part of the typed password.
    EXPECT_FALSE(e.memo("FormZustandA05").contains("Langes"));
    EXPECT_EQ(e.memo("FormZustandA03"), "101;" + hash) << "an unchanged user is not rewritten";
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Dialog, RefusesMismatchedOrTooLongPasswords) {
    BenutzerRechteDialog f;
    teil<QListWidget>(f, "Benutzerliste")->setCurrentRow(3);
    neuesPasswort(f, "abc", "abd");
    // One character over the limit: the message names 64, so 65 are typed. The input field has to
    // take them all for the dialog to refuse them.
    const QString zuLang(PasswortHöchstlänge + 1, 'x');
    neuesPasswort(f, zuLang, zuLang);
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].text, "Die beiden Eingaben des neuen Passworts stimmen nicht überein.");
    EXPECT_EQ(d->shown()[1].text, "Das Passwort darf höchstens 64 Zeichen lang sein.");
    // Accepting after two refusals must leave the old password in force.
    f.accept();
    EXPECT_TRUE(BenutzerPasswortPrüfen(3, "Sonne"));
}

TEST_F(Dialog, AdministratorKeepsHisPasswordWhileUserManagementIsOn) {
    // The memo denies the administrator right 0, so that the last check can show accept granting
    // all 76 again.
    e.memoSetzen("FormZustandA00", "0;" + hash);
    // Set before the dialog is built, because with user management on the administrator may not be
    // without a password.
    BenutzerverwaltungAktiv = true;
    BenutzerRechteDialog f;
    EXPECT_FALSE(teil<QListWidget>(f, "Rechteliste")->isEnabled()) << "the administrator keeps every right";
    // The removal is refused with a message, and the state still reads "vergeben".
    teil<QPushButton>(f, "PasswortEntfernen")->click();
    EXPECT_TRUE(d->showed("braucht der Administrator ein Passwort"));
    EXPECT_EQ(teil<QLabel>(f, "PasswortStand")->text(), "vergeben");
    f.accept();
    EXPECT_TRUE(BenutzerPasswortPrüfen(0, "Sonne"));
    EXPECT_EQ(BenutzerRechteLesen(0), QList<bool>(76, true)) << "a right denied to him is granted again";
}
