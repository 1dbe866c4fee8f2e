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

std::optional<QString> UStKategorieAusEingabe(const QString& getippt) {
    const QString text = getippt.trimmed();
    for (const UStKategorie& k : UStKategorien())
        if (text.compare(QLatin1String(k.code), Qt::CaseInsensitive) == 0 ||
            text.compare(QString::fromUtf8(k.text), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(k.code);
    return std::nullopt;
}

} // namespace zarfin
