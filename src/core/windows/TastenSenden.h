// Keystrokes sent as if typed: each key is posted as Qt key events to the
// widget that has the keyboard focus when its turn comes.
#pragma once

#include <QString>

class QWidget;

namespace zarfin {

// Sends a key string ("%{Down}", "{ESC}", "+{TAB}", "{BS 4}", "^(ac)", "~").
void TastenSenden(const QString& tasten);
// Types the text character by character; `umschalter` is added to every character.
void TextTippen(const QString& text, int umschalter = 0);
// Types the text into the focus of `fenster`'s window, active or not.
void TextTippen(QWidget* fenster, const QString& text);
// The first character of `zeichen`, `anzahl` times.
void ZeichenTasteSenden(const QString& zeichen, int umschalter, int anzahl);
// A virtual key with modifiers (1 Shift, 2 Ctrl, 4 Alt), `anzahl` times; below 1 sends nothing.
void TasteSenden(int taste, int umschalter, int anzahl);

} // namespace zarfin
