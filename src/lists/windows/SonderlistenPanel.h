// The special lists' panels and tools as hooks of the list window: the
// sub-list chooser of the article lists (300), the price correction (400) with
// its percentage and base, and the customer lists (700); a change of the
// sub-list builds its statement, and the supplier-discount list writes the
// typed supplier's discounts into the articles before each query.
#pragma once

namespace zarfin {

// Sets the hooks of kinds 300, 400 and 700.
void SonderlistenEinrichten();

} // namespace zarfin
