// The text of the about window: version, maker, and what is known of the report engine.
#pragma once

#include <QString>

namespace zarfin {

// Lines joined by "\n": version, maker, the report engine (-1 not asked yet,
// 0 not found, printing impossible, else its own name) and the toolkit.
QString Infotext(int druckmodulVersion);

} // namespace zarfin
