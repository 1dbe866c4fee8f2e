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

// The e-invoice sender setting ("ZUGFeRDVariable" + name) with the reason a
// category (upper case) states for its VAT, on the e-invoice and the page;
// empty for none. Zero-rated goods (Z) must carry no reason, the other
// categories without VAT one; not subject to VAT (O) takes an exemption's.
QString UStKategorieBefreiungsgrund(const QString& code);

// Why the official rules refuse the category (a code, upper case) for a key
// of this rate: standard rate (S) only above 0 %, every other category only
// at 0 %; none where they fit.
std::optional<QString> UStKategorieWiderspruch(const QString& code, double satz);

} // namespace zarfin
