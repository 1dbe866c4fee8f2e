// Puts the real search dialog and selection list behind the hooks of
// core/windows/Suchdialoge.h, so that every grid's F3 and F5 and every window
// that searches use them. The app calls it at start-up.
#pragma once

namespace zarfin {

void SuchfensterEinrichten();

} // namespace zarfin
