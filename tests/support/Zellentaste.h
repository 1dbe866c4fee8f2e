// One case of a table of keys pressed in a grid's cell: the column, what is
// typed into the cell first, the key and what it is to do in the window.
// Header only: include it in test executables that link Qt Widgets and Qt Test.
#pragma once

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <string>

namespace zarfin::test {

template <class Wirkung>
struct Zellentaste {
    const char* feld;
    const char* getippt; // typed first, which opens the cell; empty: the cell stays closed
    Qt::Key taste;
    Qt::KeyboardModifiers mod;
    Wirkung wirkung;
    const char* suchtext = ""; // what a look-up is to search for

    std::string name() const {
        return QStringLiteral("%1 %2+%3 in %4").arg(getippt).arg(int(mod), 0, 16).arg(int(taste), 0, 16).arg(feld).toStdString();
    }
    // Typed into the grid's current cell.
    void tippen(QTableView* sicht) const {
        if (!*getippt) return;
        QTest::keyClick(sicht, getippt[0]);
        QTest::keyClicks(QApplication::focusWidget(), getippt + 1);
    }
    // The key at what has the focus; what it starts has run on return.
    void drücken() const {
        QTest::keyClick(QApplication::focusWidget(), taste, mod);
        QApplication::processEvents();
        QTest::qWait(20); // modal windows are answered by their timers
    }
};

} // namespace zarfin::test
