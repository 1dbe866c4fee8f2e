// For widget tests of the main window's popup: clicks an entry once the popup
// is open and keeps the texts it offered. Header only: the support library
// itself does not link Qt Widgets.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

namespace zarfin::test {

// An empty text, or one the popup does not offer, dismisses it.
inline void ImPopupWählen(const QString& text, QStringList& angeboten) {
    QTimer::singleShot(0, [text, &angeboten] {
        auto* menü = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menü, nullptr);
        angeboten.clear();
        QAction* ziel = nullptr;
        for (QAction* a : menü->actions()) {
            angeboten << a->text();
            if (!text.isEmpty() && a->text() == text) ziel = a;
        }
        if (ziel) ziel->trigger();
        menü->close();
    });
}

} // namespace zarfin::test
