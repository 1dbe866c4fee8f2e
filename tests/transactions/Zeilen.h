// Small builders for transaction lines in the tests: amounts as text, Null as nullptr.
#pragma once

#include "transactions/Vorgangszeile.h"

#include <optional>

namespace zarfin::test {

inline std::optional<jet::Currency> betrag(const char* text) {
    if (!text) return std::nullopt;
    return jet::Currency::fromString(QString::fromLatin1(text));
}

inline jet::Currency geld(const char* text) { return jet::Currency::fromString(QString::fromLatin1(text)); }

// A line of the given kind and VAT key with net and gross amounts.
inline Vorgangszeile zeile(const char* art, const char* netto = nullptr, const char* brutto = nullptr, int schlüssel = 1) {
    Vorgangszeile z;
    z.Zeilenart = QString::fromUtf8(art);
    z.GesamtPreisNetto = betrag(netto);
    z.GesamtPreisBrutto = betrag(brutto);
    z.UStSchlüssel = std::int16_t(schlüssel);
    return z;
}

// A "+" or "-" line with its percentage.
inline Vorgangszeile prozentzeile(const char* art, double prozent, int schlüssel = 1) {
    Vorgangszeile z = zeile(art, nullptr, nullptr, schlüssel);
    z.Liefermenge = prozent;
    return z;
}

// Numbers the lines 1, 2, 3, ... in their order.
inline std::vector<Vorgangszeile> nummeriert(std::vector<Vorgangszeile> zeilen) {
    std::int16_t nr = 1;
    for (Vorgangszeile& z : zeilen) z.ZeilenNr = nr++;
    return zeilen;
}

} // namespace zarfin::test
