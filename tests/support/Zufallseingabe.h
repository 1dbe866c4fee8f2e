// Seeded random user input for robustness runs of a window: the keys a user
// presses (Tab, Shift+Tab, arrows, Return, Esc, F2 to F9, Alt+Down, Ctrl+Ins,
// Ctrl+Del, Ctrl+Shift+I, letters, digits), clicks on the cells of its
// tables and on the tools of its toolbars, and function keys in cells being typed into, a fixed number of events
// from a fixed seed, so that a failing run replays. A key or a tool is now and then pressed twice before the events
// are processed, as a key pressed twice quickly or a button clicked twice while the program is busy; a tool is
// now and then double or triple clicked. Every question is answered "No" or "Cancel". A window an event
// opens is answered from its own event loop as a user would, with Esc or
// Return, and closed when it is still open at the next turn; popups are closed.
// Header only: include it in test executables that link Qt Widgets and Qt Test.
#pragma once

#include "platform/dialogs/Dialogs.h"
#include "support/Mehrfachklick.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <memory>

namespace zarfin::test {

// Events of one run: ZARFIN_ZUFALLSEREIGNISSE when set (the sanitizer run sets
// many), else `vorgabe`; the seed: ZARFIN_ZUFALLSSAAT, else 4711.
inline int zufallsEreignisse(int vorgabe) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZARFIN_ZUFALLSEREIGNISSE", &ok);
    return ok && n > 0 ? n : vorgabe;
}
inline quint32 zufallsSaat() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZARFIN_ZUFALLSSAAT", &ok);
    return ok ? quint32(n) : 4711u;
}

// Answers every box as a user who declines: No, Cancel, nothing chosen.
class AblehnendeDialoge final : public dialogs::Dialogs {
public:
    dialogs::Answer messageBox(const QString&, const QString&, dialogs::Buttons buttons, dialogs::Icon,
                               dialogs::Answer) override {
        switch (buttons) {
        case dialogs::Buttons::Ok: return dialogs::Answer::Ok;
        case dialogs::Buttons::YesNo: return dialogs::Answer::No;
        default: return dialogs::Answer::Cancel;
        }
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&, bool) override { return {}; }
    std::optional<QString> folder(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<std::uint32_t> colour(const QString&, std::uint32_t) override { return {}; }
    std::optional<dialogs::FontChoice> font(const QString&, const dialogs::FontChoice&) override { return {}; }
};

// The declining dialogs while it lives; the ones before come back also when a
// failed assertion ends the test early.
class AblehnendeDialogeEinsetzen {
public:
    AblehnendeDialogeEinsetzen() : vorher_(dialogs::install(std::make_unique<AblehnendeDialoge>())) {}
    ~AblehnendeDialogeEinsetzen() { dialogs::install(std::move(vorher_)); }

private:
    std::unique_ptr<dialogs::Dialogs> vorher_;
};

class Zufallseingabe {
public:
    explicit Zufallseingabe(quint32 saat) : zufall_(saat), antworten_(saat) {
        // A window or popup an event opened runs its own loop; it is answered from there.
        schließer_.setInterval(15);
        QObject::connect(&schließer_, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            if (modal != beantwortet_) {
                beantwortet_ = modal;
                antworten(modal);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        });
        schließer_.start();
    }

    // One event: mostly a key at the focused widget (else at `fenster`),
    // sometimes a click on a random cell of one of `tabellen` or on a tool of the window's toolbars.
    void ereignis(QWidget* fenster, const QList<QTableView*>& tabellen) {
        escZweimal_ = false;
        const int wahl = int(zufall_.bounded(10));
        if (!tabellen.isEmpty() && wahl < 2) {
            QTableView* sicht = tabellen[int(zufall_.bounded(int(tabellen.size())))];
            klick(sicht);
        } else if (wahl == 2) {
            werkzeugKlick(fenster);
        } else {
            taste(fenster);
        }
        QApplication::processEvents();
    }

    // A text typed key by key at the focused widget ("\t" is Tab), then a function
    // key (F2 to F9, Ctrl+Shift+I) at what has the focus then: in a cell typed
    // into, its open editor, where a key that opens a window hits hardest.
    void tippenUndFunktionstaste(QWidget* fenster, const QString& text) {
        for (const QChar c : text) {
            QWidget* ziel = fokusIn(fenster);
            const Qt::Key code = c == u'\t' ? Qt::Key_Tab : Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, ziel, code, c == u'\t' ? QString() : QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, ziel, code, c == u'\t' ? QString() : QString(c), Qt::NoModifier);
            QApplication::processEvents();
        }
        static const std::pair<int, Qt::KeyboardModifiers> funktionstasten[] = {
            {Qt::Key_F2, Qt::NoModifier}, {Qt::Key_F3, Qt::NoModifier}, {Qt::Key_F4, Qt::NoModifier},
            {Qt::Key_F5, Qt::NoModifier}, {Qt::Key_F6, Qt::NoModifier}, {Qt::Key_F7, Qt::NoModifier},
            {Qt::Key_F8, Qt::NoModifier}, {Qt::Key_F9, Qt::NoModifier}, {Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier}};
        const auto& [taste, mod] = funktionstasten[zufall_.bounded(int(std::size(funktionstasten)))];
        QWidget* ziel = fokusIn(fenster);
        letztes_ = QStringLiteral("%1 getippt, Taste %2 (%3) an %4")
                       .arg(text, QString::number(taste), QString::number(int(mod)), ziel->metaObject()->className());
        drücken(fenster, Qt::Key(taste), mod);
        QApplication::processEvents();
    }

    // A click on a random cell of the table.
    void klick(QTableView* sicht) {
        if (!sicht->isVisible() || !sicht->model() || sicht->model()->rowCount() == 0 ||
            sicht->model()->columnCount() == 0)
            return;
        const int zeile = int(zufall_.bounded(sicht->model()->rowCount()));
        const int spalte = int(zufall_.bounded(sicht->model()->columnCount()));
        const QRect zelle = sicht->visualRect(sicht->model()->index(zeile, spalte));
        letztes_ = QStringLiteral("Klick %1/%2 in %3").arg(zeile).arg(spalte).arg(sicht->objectName());
        if (zelle.isEmpty() || !sicht->viewport()->rect().contains(zelle.center())) return;
        QTest::mouseClick(sicht->viewport(), Qt::LeftButton, {}, zelle.center());
    }

    // The last event, for the message of a failing run.
    QString letztes() const { return letztes_; }
    // Whether the last event pressed Esc twice: the first may end an edit, the second then closes the window.
    bool escZweimal() const { return escZweimal_; }

private:
    static QWidget* fokusIn(QWidget* fenster) {
        QWidget* ziel = QApplication::focusWidget();
        return ziel && fenster->isAncestorOf(ziel) ? ziel : fenster;
    }

    void taste(QWidget* fenster) {
        static const std::pair<int, Qt::KeyboardModifiers> besondere[] = {
            {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Tab, Qt::ShiftModifier},    {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier},     {Qt::Key_Up, Qt::NoModifier},        {Qt::Key_Down, Qt::NoModifier},
            {Qt::Key_Return, Qt::NoModifier},    {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_F2, Qt::NoModifier},
            {Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier},                     {Qt::Key_F3, Qt::NoModifier},
            {Qt::Key_F4, Qt::NoModifier},        {Qt::Key_F5, Qt::NoModifier},        {Qt::Key_F6, Qt::NoModifier},
            {Qt::Key_F7, Qt::NoModifier},        {Qt::Key_F8, Qt::NoModifier},        {Qt::Key_F9, Qt::NoModifier},
            {Qt::Key_Down, Qt::AltModifier},     {Qt::Key_Insert, Qt::ControlModifier},
            {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier}};
        static const QString zeichen = QStringLiteral("atzsATZS+-,.0123456789abcdefghijklmnopqrstuvwxyzäöüß ");
        QWidget* ziel = fokusIn(fenster);
        if (zufall_.bounded(2) == 0) {
            const auto& [taste, mod] = besondere[zufall_.bounded(int(std::size(besondere)))];
            letztes_ = QStringLiteral("Taste %1 (%2) an %3").arg(taste).arg(int(mod)).arg(ziel->objectName());
            drücken(fenster, Qt::Key(taste), mod);
        } else {
            const QChar c = zeichen[int(zufall_.bounded(int(zeichen.size())))];
            letztes_ = QStringLiteral("Zeichen %1 an %2").arg(c).arg(ziel->objectName());
            // Qt Test maps only ASCII to keys; an umlaut goes as the key with its text.
            const Qt::Key code = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key(c.unicode());
            QTest::sendKeyEvent(QTest::Press, ziel, code, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, ziel, code, QString(c), Qt::NoModifier);
        }
    }

    // A click on a shown, enabled tool of the window's toolbars. One time in four it comes twice
    // before the events are processed: the second click while what the first one started is pending.
    // One time in four it is a double or triple click as the window system sends it: each click done
    // before the next, which goes to whatever the first one put under the pointer (a toolbar changes
    // with the window's mode).
    void werkzeugKlick(QWidget* fenster) {
        QList<QToolButton*> knöpfe;
        for (QToolBar* leiste : fenster->findChildren<QToolBar*>())
            for (QAction* werkzeug : leiste->actions())
                if (auto* knopf = qobject_cast<QToolButton*>(leiste->widgetForAction(werkzeug));
                    knopf && knopf->isVisible() && knopf->isEnabled())
                    knöpfe << knopf;
        if (knöpfe.isEmpty()) return taste(fenster);
        const QPointer<QToolButton> knopf = knöpfe[int(zufall_.bounded(int(knöpfe.size())))];
        const int art = int(zufall_.bounded(4));
        if (art == 1) {
            const int klicks = 2 + int(zufall_.bounded(2));
            letztes_ = QStringLiteral("%1-facher Klick auf %2").arg(klicks).arg(knopf->text());
            Mehrfachklick(knopf, klicks);
            return;
        }
        const int mal = art == 0 ? 2 : 1;
        letztes_ = QStringLiteral("Klick auf %1%2").arg(knopf->text(), mal == 2 ? QStringLiteral(", zweimal") : QString());
        for (int i = 0; i < mal && knopf; ++i) QTest::mouseClick(knopf, Qt::LeftButton);
    }

    // The key at the focused widget, one time in three twice before the events are
    // processed: the second press comes while what the first one started is pending.
    void drücken(QWidget* fenster, Qt::Key taste, Qt::KeyboardModifiers mod) {
        const int mal = zufall_.bounded(3) == 0 ? 2 : 1;
        if (mal == 2) letztes_ += QStringLiteral(", zweimal");
        escZweimal_ = mal == 2 && taste == Qt::Key_Escape;
        for (int i = 0; i < mal; ++i) QTest::keyClick(fokusIn(fenster), taste, mod);
    }

    // Esc or Return at the window's focused control, posted: whatever it opens
    // then runs in a loop of its own, where this timer answers it in turn.
    void antworten(QWidget* modal) {
        QWidget* ziel = QApplication::focusWidget();
        if (!ziel || !modal->isAncestorOf(ziel)) ziel = modal;
        const Qt::Key taste = antworten_.bounded(2) == 0 ? Qt::Key_Escape : Qt::Key_Return;
        const QString text = taste == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(27));
        QApplication::postEvent(ziel, new QKeyEvent(QEvent::KeyPress, taste, Qt::NoModifier, text));
        QApplication::postEvent(ziel, new QKeyEvent(QEvent::KeyRelease, taste, Qt::NoModifier, text));
    }

    QRandomGenerator zufall_;
    QRandomGenerator antworten_;
    QPointer<QWidget> beantwortet_;
    QTimer schließer_;
    QString letztes_;
    bool escZweimal_ = false;
};

} // namespace zarfin::test
