/*
 * Drives the main window and its work windows with key events and checks the German system menu,
 * switching and closing by Ctrl+F6 and Ctrl+F4, and the handling of Esc. The fixture shows a real
 * main window, öffnen adds work windows to it and menü opens the active one's menu, reads it and
 * can trigger an entry. No event loop runs between the steps, so the tests deliver pending
 * deletions themselves before they count windows.
 */
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/MDIForm1.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {
// The input of a Vario field keeps Ctrl+F4 for choosing a file.
struct Variofeldeingabe : QLineEdit {
    // Qt asks the focused widget with ShortcutOverride before it runs a shortcut. Accepting the
    // event makes Ctrl+F4 arrive as an ordinary key press, so the shortcut that closes the window
    // does not fire.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            const auto* taste = static_cast<QKeyEvent*>(e);
            if (taste->key() == Qt::Key_F4 && taste->modifiers() == Qt::ControlModifier) {
                e->accept();
                return true;
            }
        }
        return QLineEdit::event(e);
    }
};

// An input of a work window that closes it when Esc is let go, as the program's windows do.
struct SchließtBeiEscape : QLineEdit {
    void keyReleaseEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) window()->close();
        else QLineEdit::keyReleaseEvent(e);
    }
};

class Systemmenü : public ::testing::Test {
protected:
    void SetUp() override {
        ShellBefehleRegistrieren();
        haupt.show();
        haupt.activateWindow();
        // Shortcuts and focus work only in an active window, so no test starts before that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    }

    // A work window with one input, opened as the areas open theirs; returns the input.
    QLineEdit* öffnen(const QString& titel, QLineEdit* eingabe = new QLineEdit) {
        auto* fenster = new QWidget;
        fenster->setWindowTitle(titel);
        (new QVBoxLayout(fenster))->addWidget(eingabe);
        // EXPECT_TRUE, because ASSERT_TRUE cannot be used in a function that returns a value.
        EXPECT_TRUE(ArbeitsfensterZeigen(fenster, [] {}));
        eingabe->setFocus();
        return eingabe;
    }
    QMdiSubWindow* aktiv() const { return haupt.mdiArea()->activeSubWindow(); }
    QString aktivTitel() const { return aktiv() ? aktiv()->widget()->windowTitle() : QString(); }

    // Opens the active window's system menu and returns its entries; with `wahl`, clicks that entry.
    QStringList menü(const QString& wahl = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A text that matches no expected list, so a menu that did not open shows up as a readable
        // difference.
        if (!menu) return {"kein Menü"};
        QStringList texte;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            // Each text is read before its entry is triggered, so the chosen entry is listed as it
            // was before the click.
            texte << a->text() + (a->isEnabled() ? "" : " (aus)");
            // Only the part before the tab is compared: "Schließen" finds the entry
            // "Schließen\tStrg+F4".
            if (a->text().section('\t', 0, 0) == wahl) a->trigger();
        }
        menu->close();
        // Queued calls go first, since they may close a window and thereby request the deletion
        // that the next line carries out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texte;
    }

    test::ScriptedDialogsScope dialoge;
    MDIForm1 haupt;
};
} // namespace

TEST_F(Systemmenü, OffersTheWindowsStepsInGermanAndNextWindowFromTheSecondWindowOn) {
    öffnen("Kunden");
    const QStringList eins = {"Wiederherstellen (aus)", "Verschieben", "Größe ändern", "Minimieren", "Maximieren",
                              "Schließen\tStrg+F4"};
    EXPECT_EQ(menü(), eins);
    öffnen("Artikel");
    EXPECT_EQ(menü(), eins + QStringList{"Nächstes Fenster\tStrg+F6"});

    EXPECT_EQ(menü("Maximieren"), eins + QStringList{"Nächstes Fenster\tStrg+F6"});
    EXPECT_TRUE(aktiv()->isMaximized());
    // Maximized, the window offers restoring, while moving, resizing and maximizing are off. The
    // same call switches on to the other window, whose title is checked next.
    EXPECT_EQ(menü("Nächstes Fenster"),
              (QStringList{"Wiederherstellen", "Verschieben (aus)", "Größe ändern (aus)", "Minimieren",
                           "Maximieren (aus)", "Schließen\tStrg+F4", "Nächstes Fenster\tStrg+F6"}));
    EXPECT_EQ(aktivTitel(), "Kunden");
    menü("Schließen");
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(haupt.mdiArea()->subWindowList()[0]->widget()->windowTitle(), "Artikel");
}

TEST_F(Systemmenü, CtrlF6CyclesTheWorkWindowsAndCtrlF4ClosesExceptInAVarioField) {
    QLineEdit* kunden = öffnen("Kunden", new Variofeldeingabe);
    QTest::keyClick(kunden, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(aktivTitel(), "Kunden") << "one window: nothing to cycle";
    öffnen("Artikel");
    öffnen("Texte");
    QStringList reihe;
    // "Texte" was opened last and is active, so the first step wraps round to "Kunden" and the
    // third returns to "Texte".
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
        reihe << aktivTitel();
    }
    EXPECT_EQ(reihe, (QStringList{"Kunden", "Artikel", "Texte"}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(haupt.mdiArea()->subWindowList().last()->widget()->windowTitle(), "Artikel");
    // "Texte" is closed now. The first window left is "Kunden", whose input claims Ctrl+F4 for
    // itself.
    haupt.mdiArea()->setActiveSubWindow(haupt.mdiArea()->subWindowList().first());
    kunden->setFocus();
    QTest::keyClick(kunden, Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 2) << "the Vario field keeps the key";
}

TEST_F(Systemmenü, EscClosesTheOpenMenuAndLeavesTheWindowUnderIt) {
    QLineEdit* eingabe = öffnen("Kunden", new SchließtBeiEscape);
    QTest::keyClick(eingabe, Qt::Key_Minus, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_TRUE(menu);
    // Press and release are sent separately: the press closes the menu, after which the release
    // reaches the input below, whose window closes on just that event.
    QTest::keyPress(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1) << "the release of the menu's Esc closed the window";

    // A full click brings a press of its own to the input, so this release does close the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty()) << "Esc in the window closes it";
}
