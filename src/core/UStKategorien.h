// The six e-invoice tax categories: the code stored and the text shown. The
// general settings and the e-invoice dialog both offer them in their VAT grids.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zarfin {

struct UStKategorie {
    const char* code;
    const char* text;
};
const std::array<UStKategorie, 6>& UStKategorien();

// The code of a category typed as its code or as the list shows it, in any case;
// none for any other text.
std::optional<QString> UStKategorieAusEingabe(const QString& getippt);

} // namespace zarfin
