// The last step of the start-up: what is due today, with the windows that show it.
#pragma once

namespace zarfin {

void StartHinweiseAnzeigen();

} // namespace zarfin
