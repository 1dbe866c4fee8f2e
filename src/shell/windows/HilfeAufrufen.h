// The program's help: HTML Help's commands on the help file HilfeDatei. There
// is no help viewer of our own; the file opens in the desktop's viewer for it
// (a CHM viewer), which shows the file from its start, since a desktop viewer
// takes neither the command nor the context number.
#pragma once

#include "platform/system/SharedState.h"

#include <functional>

class QString;

namespace zarfin {

inline constexpr int HilfeInhalt = 1;
inline constexpr int HilfeIndex = 2;
inline constexpr int HilfeThema = 15; // the topic of a context number

// Shows the help file with the command; the seam lets tests see the call.
using HilfeAnzeige = std::function<void(const QString& datei, int befehl, int kontext)>;

struct HilfeZustand {
    HilfeAnzeige HilfeAnzeigeZiel; // empty: the desktop's viewer
};
inline HilfeZustand hilfeZustand;
inline HilfeAnzeige& HilfeAnzeigeZiel = hilfeZustand.HilfeAnzeigeZiel;
inline const bool hilfeZustandAngemeldet = system::registerStateReset([] { hilfeZustand = {}; });

// Without a help file beside the program (HilfeDatei empty) it says that
// help is not available, and the command does nothing.
void HilfeAufrufen(int befehl, int kontext = 0);

// True when a help file is there; otherwise says so.
bool HilfeVorhanden();

} // namespace zarfin
