// The pricing area's commands, registered at start-up: the transaction
// window's "Kalkulation" and "Kalkulationsblatt", and "ArtikelInfo".
#pragma once

namespace zarfin {

void PreisBefehleRegistrieren();

} // namespace zarfin
