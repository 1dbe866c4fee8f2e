// The last choices of a sales statistics window in ZARFIN.INI, section
// "Umsatzstatistik", key "Vorgaben": basis;form;Top-X, e.g. "2;3;25".
#pragma once

#include "statistics/UmsatzAbfrage.h"

#include <optional>

namespace zarfin {

struct UmsatzVorgaben {
    Datenbasis basis = Datenbasis::KundenVorgang;
    Anzeigeform form = Anzeigeform::Gruppierung;
    std::optional<int> TopX = 10;
};

// The stored choices, or the window's design defaults when the value is empty.
// A field that is not a number counts as 0; a missing third field empties Top-X.
UmsatzVorgaben UmsatzVorgabenLesen();
UmsatzVorgaben UmsatzVorgabenAusText(const QString& text);
QString UmsatzVorgabenText(const UmsatzVorgaben& vorgaben);
bool UmsatzVorgabenSchreiben(const UmsatzVorgaben& vorgaben);

} // namespace zarfin
