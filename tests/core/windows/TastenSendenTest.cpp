/*
 * Checks that a key string reaches whichever control has the focus at that moment, so a Tab inside
 * the string sends the rest to the next field. Each test lets the event loop run before it looks
 * at the result.
 */
#include "core/windows/TastenSenden.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

struct Fenster {
    QWidget w;
    // w is declared first because both line edits take it as their parent, which also deletes
    // them.
    QLineEdit* a = new QLineEdit(&w);
    QLineEdit* b = new QLineEdit(&w);
    Fenster() {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(a);
        l->addWidget(b);
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        a->setFocus();
    }
};

} // namespace

TEST(TastenSenden, TypesIntoTheFocusedControlAndFollowsTheFocus) {
    Fenster f;
    TextTippen("Abc 12");
    // Two backspaces cut "Abc 12" to "Abc ", Tab moves to b, and the plus shifts only the y, which
    // gives "xY".
    TastenSenden("{BS 2}{TAB}x+y");
    QCoreApplication::processEvents();
    EXPECT_EQ(f.a->text(), "Abc ");
    EXPECT_EQ(f.b->text(), "xY");
    EXPECT_TRUE(f.b->hasFocus());

    TastenSenden("+{TAB}");
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.a->hasFocus());
}

TEST(TastenSenden, CtrlGroupActsAsShortcutKeys) {
    Fenster f;
    f.a->setText("Meier");
    // Ctrl holds for the bracketed group only: Ctrl+A selects the text, then a plain Del removes
    // it.
    TastenSenden("^(a){DEL}");
    QCoreApplication::processEvents();
    EXPECT_EQ(f.a->text(), "");
}
