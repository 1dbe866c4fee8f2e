#include "shell/windows/MDIForm1.h"
#include "database/DatenbankDienste.h"
#include "platform/bars/Bar.h"
#include "shell/DatenbankAnzeige.h"
#include "platform/system/windows/EventPump.h"
#include "support/GehalteneTaste.h"
#include "support/OffeneFirma.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {
// Clicks the popup entry with that text once the popup is open; empty text dismisses it.
void klickeImPopup(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (!text.isEmpty() && a->text() == text) a->trigger();
        menu->close();
    });
}
} // namespace

TEST(MDIForm1, StatusHelpDropsAccessKeysAndShowsBereitWhenEmpty) {
    MDIForm1 haupt;
    EXPECT_EQ(haupt.windowTitle(), "Zarfin 19");
    haupt.Hilfe("Voll&textsuche (F8)");
    EXPECT_EQ(haupt.Hilfe(), "Volltextsuche (F8)");
    haupt.Hilfe("");
    EXPECT_EQ(haupt.Hilfe(), "Bereit");
}

// After an output to a file the status names the file; the focus help and the
// activation of the window that gets the focus back come in the same event and
// must not replace it. The user's next key press lets the help speak again.
TEST(MDIForm1, TheWrittenFileStaysInTheStatusUntilTheUsersNextInput) {
    MDIForm1 haupt;
    haupt.show();
    HilfeHalten("Datei geschrieben: /tmp/Rechnung_7.PDF");
    HilfeZeigen("Übersicht: Doppelklick oder Enter öffnet den Vorgang");
    QEvent aktiviert(QEvent::WindowActivate);
    QApplication::sendEvent(&haupt, &aktiviert);
    EXPECT_EQ(haupt.Hilfe(), "Datei geschrieben: /tmp/Rechnung_7.PDF");
    QTest::keyClick(&haupt, Qt::Key_Down);
    HilfeZeigen("Suchname eingeben");
    EXPECT_EQ(haupt.Hilfe(), "Suchname eingeben");
}

TEST(MDIForm1, PopupReturnsTheEntryPlusOne) {
    MDIForm1 haupt;
    const QStringList einträge = {"Design-Modus;Gestalten;;1", "", "Abbruch;Ende"};
    klickeImPopup("Abbruch");
    EXPECT_EQ(haupt.PopupAuswahl(einträge, false, nullptr, "Tabellen-Funktionen", 0, 500, -1), 3);
    klickeImPopup("");
    EXPECT_EQ(haupt.PopupAuswahl(einträge, false, nullptr, "Tabellen-Funktionen", 0, 0, -1), 0);
    EXPECT_EQ(haupt.ActiveBar22.band("miPopup")->count(), 0);

    klickeImPopup("Gesperrt");
    EXPECT_EQ(haupt.PopupAuswahl({"Gesperrt;;1"}, true, nullptr, "", 1500, 1500, -1), 0);
}

TEST(MDIForm1, CloseAllGuardAsksAndClosesEveryWorkWindow) {
    MDIForm1 haupt;
    test::ScriptedDialogsScope d;
    EXPECT_TRUE(AlleFensterSchließenPrüfen(-1));
    EXPECT_TRUE(d->shown().empty());

    for (int i = 0; i < 2; ++i)
        haupt.mdiArea()->addSubWindow(new QWidget)->hide();
    d->answer(dialogs::Answer::No);
    EXPECT_FALSE(AlleFensterSchließenPrüfen(-1));
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 2);
    d->answer(dialogs::Answer::Yes);
    EXPECT_TRUE(AlleFensterSchließenPrüfen(-1));
    EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(d->showed("Sollen alle Fenster jetzt geschlossen werden?"));
}

// A held key acts once in the whole program: Esc held in a dialog over a dialog
// closes the one in front, Ctrl+F4 held closes one work window of three; in a
// text Delete goes on deleting.
TEST(MDIForm1, AHeldKeyClosesOneDialogOrWorkWindow) {
    MDIForm1 haupt;
    haupt.show();
    QApplication::setActiveWindow(&haupt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    for (int i = 0; i < 3; ++i) {
        auto* feld = new QLineEdit;
        haupt.mdiArea()->addSubWindow(feld)->show();
        feld->setFocus();
    }
    test::TasteHalten(Qt::Key_F4, 10, Qt::ControlModifier);
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 2);

    QDialog außen(&haupt);
    außen.show();
    QDialog innen(&außen);
    auto* eingabe = new QLineEdit(&innen);
    innen.show();
    QApplication::setActiveWindow(&innen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&innen));
    eingabe->setFocus();
    test::TasteHalten(Qt::Key_Escape, 10);
    EXPECT_FALSE(innen.isVisible());
    EXPECT_TRUE(außen.isVisible());
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 2);

    // In a text a held Delete deletes character after character.
    auto* text = new QLineEdit("abcdefgh", &außen);
    text->show();
    QApplication::setActiveWindow(&außen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&außen));
    text->setFocus();
    text->setCursorPosition(0);
    test::TasteHalten(Qt::Key_Delete, 3);
    EXPECT_EQ(text->text(), "efgh");
}

TEST(MDIForm1, StatusBarShowsTheDateGermanAndNamesAsTheyAre) {
    MDIForm1 haupt;
    haupt.show();
    auto* datum = haupt.findChild<QToolButton*>("Datum");
    ASSERT_NE(datum, nullptr);
    EXPECT_EQ(datum->text(), QDate::currentDate().toString("dd.MM.yyyy"));

    DatenbankStatus status;
    status.datenbankText = "Müller & O'Brien GmbH.MDB";
    DatenbankStatusZeigen(haupt.ActiveBar21, status);
    auto* datenbank = haupt.findChild<QToolButton*>("AktiveMDB");
    ASSERT_NE(datenbank, nullptr);
    EXPECT_EQ(datenbank->text(), "Müller && O'Brien GmbH.MDB") << "shown with its ampersand, not as an access key";

    const int breite = haupt.width();
    status.datenbankText = QString(300, 'x') + ".MDB";
    DatenbankStatusZeigen(haupt.ActiveBar21, status);
    QApplication::processEvents();
    EXPECT_EQ(haupt.width(), breite) << "a long name does not widen the window";
}

// An end requested from outside waits while work pumps events, then closes
// the program as the user's close does.
struct Ende : test::OffeneFirma {};
TEST_F(Ende, AnEndRequestWaitsForRunningWorkThenCloses) {
    MDIForm1 haupt;
    haupt.show();
    QTimer::singleShot(0, &haupt, [&haupt] { haupt.EndeAngefordert(); });
    system::pumpEvents();
    EXPECT_TRUE(haupt.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !haupt.isVisible(); }, 3000));
    EXPECT_FALSE(HauptDatenbank.isOpen());
}
