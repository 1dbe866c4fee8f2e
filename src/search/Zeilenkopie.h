// The line-copy filter: which lines of another transaction the line copy takes.
// The filter dialog of the selection list writes the two values; the line copy
// empties them before it shows the list and after it has copied.
#pragma once

#include "platform/system/SharedState.h"

#include <QString>

namespace zarfin {

struct ZeilenkopieZustand {
    QString ZeilenkopieArtikelNr;  // beginning of ArtikelNr the copied lines must have; "" for any
    QString ZeilenkopieOrderNr;    // beginning of OrderNr; "" for any
};
inline ZeilenkopieZustand zeilenkopieZustand;

inline QString& ZeilenkopieArtikelNr = zeilenkopieZustand.ZeilenkopieArtikelNr;
inline QString& ZeilenkopieOrderNr = zeilenkopieZustand.ZeilenkopieOrderNr;

inline void ZeilenkopieZustandZurücksetzen() { zeilenkopieZustand = {}; }
inline const bool zeilenkopieZustandAngemeldet = system::registerStateReset(ZeilenkopieZustandZurücksetzen);

// The lines of transaction `vorgangNr` to copy, in line order, restricted by the
// two values: each must begin the line's number literally (wildcards and
// apostrophes in it match themselves).
QString ZeilenkopieAbfrage(qint64 vorgangNr);

} // namespace zarfin
