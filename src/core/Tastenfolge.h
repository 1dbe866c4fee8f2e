// The key strings the program sends to the focused control ("%{Down}", "+{TAB}",
// "{BS 4}", "^(ac)", "~") read into keystrokes. Keys are Windows virtual-key
// codes; modifier sets are 1 Shift, 2 Ctrl, 4 Alt.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace zarfin {

inline constexpr int UmschalterShift = 1;
inline constexpr int UmschalterStrg = 2;
inline constexpr int UmschalterAlt = 4;

struct Tastenanschlag {
    int taste = 0;      // virtual key; 0 where only the character is known
    int umschalter = 0; // modifiers pressed around the key
    int anzahl = 1;
    QChar zeichen;      // the character typed; null for named keys (Enter, Tab, F8, ...)
    bool operator==(const Tastenanschlag&) const = default;
};

// The keystrokes of a key string, in order. Items that yield no key (a count
// that is no number or below 1, an empty brace item) are left out, and so is
// an item whose "(" or "{" is never closed, with everything behind it.
QList<Tastenanschlag> TastenfolgeLesen(const QString& tasten);

// The virtual key that types the character; the modifiers the character needs
// (Shift for capitals) are added to `umschalter`. 0 when the character has no
// key of its own (it is then typed as text).
int TastencodeVonZeichencode(int code, int& umschalter);
int TastencodeVonZeichen(const QString& zeichen, int& umschalter);

// The key name of a brace item ("ENTER", "STRG", "F8", ...): its virtual key, or 0.
int TastencodeVonName(const QString& name);

} // namespace zarfin
