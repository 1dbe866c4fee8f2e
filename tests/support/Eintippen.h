// Typing into an input as a user does, and pressing the button of an action
// after it: with the mouse, whose press takes the focus from the input, or
// without the focus moving, as a key or an assistive tool presses it.
// Header only: include it in test executables that link the grid's windows, Qt Widgets and Qt Test.
#pragma once

#include "platform/grid/windows/TDBGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <optional>

namespace zarfin::test {

// The input's text is replaced by `text`, key by key.
inline void eintippen(QLineEdit* feld, const QString& text) {
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, text);
}

// The cell is opened with F2 and its text replaced by `text`, key by key; the
// cell stays open. None when no editor opened.
inline QLineEdit* inZelleTippen(grid::TDBGrid* tabelle, qint64 zeile, int spalte, const QString& text) {
    tabelle->setCurrentRow(zeile);
    tabelle->setCurrentColumn(spalte);
    tabelle->view()->setFocus();
    QTest::keyClick(tabelle->view(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(tabelle->cellEditor());
    if (!editor) return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

// The text of the grid's open cell; none when no cell is open.
inline std::optional<QString> offeneZelle(const grid::TDBGrid* tabelle) {
    const auto* editor = qobject_cast<const QLineEdit*>(tabelle->cellEditor());
    return editor ? std::optional(editor->text()) : std::nullopt;
}

// A double click as the mouse gives it: Qt Test's ends with the double click's press, this
// one with its release, which leaves no button held for what follows.
inline void doppelklicken(QWidget* ziel, const QPoint& punkt) {
    QTest::mouseDClick(ziel, Qt::LeftButton, {}, punkt);
    QTest::mouseRelease(ziel, Qt::LeftButton, {}, punkt);
}

inline void drücken(QAbstractButton* knopf, bool maus) {
    if (maus) QTest::mouseClick(knopf, Qt::LeftButton);
    else knopf->click();
    QApplication::processEvents();
}

} // namespace zarfin::test
