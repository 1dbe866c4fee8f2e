// The invoice journal list's payment entry (the button, F7, the question on
// leaving a row with an amount) and the saving of the rows that the journal's
// bound inputs edit, as hooks of the list window; the dunning list's payment
// term follows its input.
#pragma once

namespace zarfin {

// Adds the hooks to kinds 201 and 601, keeping hooks set before.
void RechnungsbuchzahlungEinrichten();

} // namespace zarfin
