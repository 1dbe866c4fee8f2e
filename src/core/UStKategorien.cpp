#include "core/UStKategorien.h"

namespace zarfin {

const std::array<UStKategorie, 6>& UStKategorien() {
    static const std::array<UStKategorie, 6> kategorien{{
        {"S", "Standardsatz (S)"},
        {"E", "Steuerbefreit (E)"},
        {"Z", "Nullsteuer-Waren (Z)"},
        {"G", "Export außerhalb der EU (G)"},
        {"K", "Innergemeinschaftliche Lieferung (K)"},
        {"AE", "Reverse Charge (AE)"},
    }};
    return kategorien;
}

} // namespace zarfin
