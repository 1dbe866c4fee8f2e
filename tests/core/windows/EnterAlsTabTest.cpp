/*
 * Checks that Enter moves the focus to the next control, for several kinds of widget, keys and
 * button settings. The function is tried by direct call with a hand-made key event, from an event
 * filter, and through EnterAlsTabFür, which attaches it to one control. Each test builds a window
 * with the control in question and a line edit behind it, and reads the outcome from the focus,
 * the click count and the return value.
 */
#include "core/windows/EnterAlsTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

enum class Art { Zeile, Liste, Haken, Knopf };

struct Fall {
    const char* name;
    Art art;
    int taste;
    Qt::KeyboardModifiers umschalt;
    // Decides what Enter does on a push button: Lassen lets the event pass, Drücken clicks the
    // button, and Weiter moves on as for a field.
    EnterAufKnopf knopf;
    // Expected return value; true means that the event must not go on to the control.
    bool verbraucht;
    // Whether the focus has to arrive in the line edit behind the control.
    bool weiter;
    bool gedrückt;
};

QWidget* steuerelement(Art art, QWidget* eltern) {
    switch (art) {
    case Art::Zeile: return new QLineEdit(eltern);
    case Art::Liste: {
        auto* liste = new QComboBox(eltern);
        // An editable combo box has a line edit inside, and Enter has to leave that as well.
        liste->setEditable(true);
        return liste;
    }
    case Art::Haken: return new QCheckBox(QStringLiteral("Haken"), eltern);
    case Art::Knopf: return new QPushButton(QStringLiteral("Knopf"), eltern);
    }
    // The switch covers every enumerator, so this is reached only with a value outside the enum.
    return nullptr;
}

// Enter presses a button only where the window asks for it; Ctrl and Alt with
// Enter are shortcuts and pass; the keypad's Enter counts as Enter.
const Fall kFälle[] = {
    {"Zeile Return", Art::Zeile, Qt::Key_Return, Qt::NoModifier, EnterAufKnopf::Lassen, true, true, false},
    {"Zeile Ziffernblock", Art::Zeile, Qt::Key_Enter, Qt::KeypadModifier, EnterAufKnopf::Lassen, true, true, false},
    {"Zeile Umschalt", Art::Zeile, Qt::Key_Return, Qt::ShiftModifier, EnterAufKnopf::Lassen, true, true, false},
    {"Zeile Strg", Art::Zeile, Qt::Key_Return, Qt::ControlModifier, EnterAufKnopf::Lassen, false, false, false},
    {"Zeile Alt", Art::Zeile, Qt::Key_Enter, Qt::AltModifier, EnterAufKnopf::Lassen, false, false, false},
    {"Zeile andere Taste", Art::Zeile, Qt::Key_A, Qt::NoModifier, EnterAufKnopf::Lassen, false, false, false},
    {"Liste", Art::Liste, Qt::Key_Return, Qt::NoModifier, EnterAufKnopf::Lassen, true, true, false},
    {"Haken", Art::Haken, Qt::Key_Return, Qt::NoModifier, EnterAufKnopf::Drücken, true, true, false},
    {"Knopf lassen", Art::Knopf, Qt::Key_Return, Qt::NoModifier, EnterAufKnopf::Lassen, false, false, false},
    {"Knopf drücken", Art::Knopf, Qt::Key_Enter, Qt::KeypadModifier, EnterAufKnopf::Drücken, true, false, true},
    {"Knopf weiter", Art::Knopf, Qt::Key_Return, Qt::NoModifier, EnterAufKnopf::Weiter, true, true, false},
};

struct Fenster {
    // The order of the members matters: the window must exist before its children, and the control
    // is created before danach, because Qt's default tab order is the order of creation.
    QWidget w;
    QWidget* feld;
    QLineEdit* danach = new QLineEdit(&w);
    int geklickt = 0;

    explicit Fenster(Art art) : feld(steuerelement(art, &w)) {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(feld);
        l->addWidget(danach);
        // A check box is no QPushButton, so the cast gives null and no clicks are counted for it.
        if (auto* knopf = qobject_cast<QPushButton*>(feld))
            QObject::connect(knopf, &QPushButton::clicked, [this] { ++geklickt; });
        w.show();
        QApplication::setActiveWindow(&w);
        // Focus needs an active window, so setFocus comes after the wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        feld->setFocus();
    }
};

} // namespace

TEST(EnterAlsTab, WidgetKindsKeysAndButtons) {
    for (const Fall& f : kFälle) {
        SCOPED_TRACE(f.name);
        // A new window per row, so that focus and click count start afresh.
        Fenster fenster(f.art);
        // The event is handed to the function directly and never sent to the widget, so any effect
        // comes from the function alone.
        QKeyEvent taste(QEvent::KeyPress, f.taste, f.umschalt);
        EXPECT_EQ(EnterAlsTab(fenster.feld, &taste, f.knopf), f.verbraucht);
        // The move to the next control may be posted, so pending events run before the focus is
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(fenster.danach->hasFocus(), f.weiter);
        // Comparing with 1 also rules out a double click.
        EXPECT_EQ(fenster.geklickt, f.gedrückt ? 1 : 0);
    }
}

TEST(EnterAlsTab, ReleaseAndDisabledButtonAreNotMovedOn) {
    Fenster fenster(Art::Knopf);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(IstEnter(&los));
    // A key release is no Enter, even with Weiter; otherwise one stroke would move on twice.
    EXPECT_FALSE(EnterAlsTab(fenster.feld, &los, EnterAufKnopf::Weiter));
    // A button switched off while it had the focus swallows the Enter without a click.
    fenster.feld->setEnabled(false);
    // The button takes no click while disabled, yet true is expected so that the Enter goes
    // nowhere else.
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(EnterAlsTab(fenster.feld, &taste, EnterAufKnopf::Drücken));
    EXPECT_EQ(fenster.geklickt, 0);
}

TEST(EnterAlsTab, AsAnEventFilterEnterMovesOnAndTheTextStays) {
    Fenster fenster(Art::Zeile);
    struct Filter : QObject {
        // Returning true stops the event, so the line edit never sees an Enter that has been
        // handled.
        bool eventFilter(QObject* o, QEvent* e) override { return EnterAlsTab(o, e); }
    } filter;
    fenster.feld->installEventFilter(&filter);
    QTest::keyClicks(fenster.feld, "Meier");
    QTest::keyClick(fenster.feld, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fenster.danach->hasFocus());
    // The move must neither add a character to the text nor replace it.
    EXPECT_EQ(static_cast<QLineEdit*>(fenster.feld)->text(), "Meier");
}

TEST(EnterAlsTab, SetUpForAControlItMovesOnUnlessTheControlKeepsEnter) {
    Fenster fenster(Art::Zeile);
    bool behält = true;
    // The callback captures the variable by reference and is asked at each key press, so changing
    // behält later takes effect without a second set-up.
    EnterAlsTabFür(fenster.feld, [&behält] { return behält; });
    QTest::keyClick(fenster.feld, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fenster.feld->hasFocus());
    // From here on the control no longer claims Enter, so it is the Ctrl key alone that holds back
    // the next one.
    behält = false;
    QTest::keyClick(fenster.feld, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fenster.feld->hasFocus()) << "Ctrl+Enter is a shortcut";
    QTest::keyClick(fenster.feld, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fenster.danach->hasFocus());
}
