// State that every list window shares and the default column sets read.
#pragma once

#include "platform/system/SharedState.h"

namespace zarfin {

struct ListenZustand {
    // The check box "Kontroll-Liste" of the commission list, last click in any list window.
    bool ProvisionKontrollListe = false;
};
inline ListenZustand listenZustand;

inline bool& ProvisionKontrollListe = listenZustand.ProvisionKontrollListe;

inline void ListenZustandZurücksetzen() { listenZustand = {}; }
inline const bool listenZustandAngemeldet = system::registerStateReset(ListenZustandZurücksetzen);

} // namespace zarfin
