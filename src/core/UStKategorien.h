// The six e-invoice tax categories: the code stored and the text shown. The
// general settings and the e-invoice dialog both offer them in their VAT grids.
#pragma once

#include <array>

namespace zarfin {

struct UStKategorie {
    const char* code;
    const char* text;
};
const std::array<UStKategorie, 6>& UStKategorien();

} // namespace zarfin
