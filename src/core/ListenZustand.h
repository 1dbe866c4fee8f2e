// State that every list window shares and the default column sets read.
#pragma once

namespace zarfin {

// The check box "Kontroll-Liste" of the commission list, last click in any list window.
inline bool ProvisionKontrollListe = false;

} // namespace zarfin
