// The turn of the year: the current revenue of every customer and article is
// added to its previous-year revenue and set to 0, both tables or neither.
#pragma once

namespace zarfin {

// Asks first; any answer but Yes changes nothing. A failure is reported and rolls both tables back.
void JahresumsatzUmstellen();

} // namespace zarfin
