// The turn of the year: the current revenue of every customer and article is
// added to its previous-year revenue and set to 0, both tables or neither.
#pragma once

#include <functional>

namespace zarfin {

// Asks first; any answer but Yes changes nothing. A failure is reported and rolls both tables back.
// `Beschäftigt` (true, then false before any message) lets the window show the status text and wait cursor.
void JahresumsatzUmstellen(const std::function<void(bool)>& Beschäftigt = {});

} // namespace zarfin
