// Status help in a window's own status band: the caption of the band's first
// tool. Failures (no bar, no such band, a band without tools) are ignored.
#pragma once

#include <QString>

namespace zarfin {
namespace bars {
class Bar;
}

void StatushilfeSetzen(bars::Bar* bar, const QString& band, const QString& text);

} // namespace zarfin
