/*
 * Writes a text into the first tool of a named band and has the bar refresh that band.
 */
#include "ui/StatushilfeSetzen.h"

#include "platform/bars/Bar.h"

namespace zarfin {

void StatushilfeSetzen(bars::Bar* bar, const QString& band, const QString& text) {
    bars::Band* b = bar ? bar->band(band) : nullptr;
    bars::Tool* erstes = b ? b->toolAt(0) : nullptr;
    if (!erstes) return;
    erstes->caption = text;
    bar->refreshBand(band);
}

} // namespace zarfin
