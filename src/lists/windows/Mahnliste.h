// The dunning list's panel and tools as hooks of the list window: the level
// raise after printing and the payment term of the dunning texts, the
// due-date range, the customer preset by the master-data window, the
// reconciliation of the customers' levels and the raise after a print.
#pragma once

namespace zarfin {

// Adds the hooks to kind 601, keeping hooks set before.
void MahnlisteEinrichten();

} // namespace zarfin
