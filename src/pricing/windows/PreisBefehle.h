// The pricing area's commands, registered at start-up: the transaction
// window's "Kalkulation" and "Kalkulationsblatt", "ArtikelInfo", and the
// commission windows "ProvSchlüsselDialog" and "ProvisionsAuswahl".
#pragma once

namespace zarfin {

void PreisBefehleRegistrieren();

} // namespace zarfin
