// A back order a take-over closed, as the edit that took it keeps it until the
// edit is saved or dropped.
#pragma once

#include <QtGlobal>
#include <cstdint>

namespace zarfin {

// The source line, with the quantities it had before.
struct GeschlossenerRückstand {
    qint32 VorgangNr = 0;
    std::int16_t ZeilenNr = 0;
    double Bestellmenge = 0;
    double Liefermenge = 0;
};

} // namespace zarfin
