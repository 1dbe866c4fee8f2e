// The text of the about window: version, maker, and what is known of the report engine.
#pragma once

#include <QString>

namespace zarfin {

// Five lines joined by "\n"; the last tells the report engine's version
// (-1 not asked yet, 0 not found, printing impossible).
QString Infotext(int druckmodulVersion);

} // namespace zarfin
