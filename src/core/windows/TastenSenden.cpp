#include "core/windows/TastenSenden.h"

#include "core/Tastenfolge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace zarfin {
namespace {

int qtTaste(int taste) {
    switch (taste) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 16: return Qt::Key_Shift;
    case 17: return Qt::Key_Control;
    case 18: return Qt::Key_Alt;
    case 19: return Qt::Key_Pause;
    case 20: return Qt::Key_CapsLock;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 44: return Qt::Key_Print;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    case 144: return Qt::Key_NumLock;
    case 145: return Qt::Key_ScrollLock;
    default:
        if (taste >= 112 && taste <= 127) return Qt::Key_F1 + (taste - 112);
        if ((taste >= 48 && taste <= 57) || (taste >= 65 && taste <= 90)) return taste; // Qt keys of digits and letters
        return Qt::Key_unknown;
    }
}

Qt::KeyboardModifiers qtUmschalter(int umschalter) {
    Qt::KeyboardModifiers m;
    if (umschalter & UmschalterShift) m |= Qt::ShiftModifier;
    if (umschalter & UmschalterStrg) m |= Qt::ControlModifier;
    if (umschalter & UmschalterAlt) m |= Qt::AltModifier;
    return m;
}

// The widget a key goes to: the application's focus, or the focus inside the
// given window, which it has even while that window is not yet active again.
QWidget* empfänger(const QPointer<QWidget>& fenster) {
    if (fenster.isNull()) return QApplication::focusWidget();
    return fenster->window()->focusWidget();
}

void senden(const Tastenanschlag& t, const QPointer<QWidget>& fenster = {}) {
    int key = qtTaste(t.taste);
    QString text;
    if (!t.zeichen.isNull()) {
        if (key == Qt::Key_unknown) key = t.zeichen.toUpper().unicode();
        // Ctrl and Alt make a command of the key, not a typed character.
        if (!(t.umschalter & (UmschalterStrg | UmschalterAlt)))
            text = t.umschalter & UmschalterShift ? t.zeichen.toUpper() : t.zeichen;
    } else if (t.taste == 13) {
        text = QStringLiteral("\r");
    } else if (t.taste == 9 && !(t.umschalter & UmschalterShift)) {
        text = QStringLiteral("\t");
    }
    const Qt::KeyboardModifiers modifiers = qtUmschalter(t.umschalter);
    for (int n = 0; n < t.anzahl; ++n) {
        QPointer<QWidget> ziel = empfänger(fenster);
        if (!ziel) return;
        // Delivered at once, so the next key goes where this one left the focus.
        QKeyEvent drücken(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(ziel, &drücken);
        if (!ziel) return;
        QKeyEvent loslassen(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(ziel, &loslassen);
    }
}

// A character's key, with the shift it needs.
void zeichenSenden(QChar zeichen, int umschalter, int anzahl, const QPointer<QWidget>& fenster = {}) {
    const int taste = TastencodeVonZeichen(QString(zeichen), umschalter);
    senden({taste, umschalter, anzahl, zeichen}, fenster);
}

} // namespace

void TastenSenden(const QString& tasten) {
    for (const Tastenanschlag& t : TastenfolgeLesen(tasten)) senden(t);
}

void TasteSenden(int taste, int umschalter, int anzahl) {
    if (anzahl >= 1) senden({taste, umschalter, anzahl, QChar()});
}

void ZeichenTasteSenden(const QString& zeichen, int umschalter, int anzahl) {
    if (zeichen.isEmpty() || anzahl < 1) return;
    zeichenSenden(zeichen[0], umschalter, anzahl);
}

void TextTippen(const QString& text, int umschalter) {
    for (const QChar z : text) ZeichenTasteSenden(QString(z), umschalter, 1);
}

void TextTippen(QWidget* fenster, const QString& text) {
    const QPointer<QWidget> ziel(fenster);
    for (const QChar z : text) {
        // A key that closed the window leaves the rest untyped.
        if (!ziel) return;
        zeichenSenden(z, 0, 1, ziel);
    }
}

} // namespace zarfin
