// The article price block: the displays that follow the sales price, the VAT
// key, the purchase price and the purchase totals, and the sales price that a
// target profit gives. Values are doubles as the number inputs hold them; no
// value is an empty input. Only the target profit works in Currency.
#pragma once

#include <functional>
#include <optional>

namespace zarfin {

using Zahlwert = std::optional<double>;

// One element of the block: whether the mask has it, and its value.
struct Preisfeld {
    bool da = false;
    Zahlwert wert;
};

struct Preisblock {
    // Inputs.
    Preisfeld Preis, UStSchlüssel, EK, GesamtEKWert, GesamtEKStück, EKMittel;
    // Displays.
    Preisfeld VKPreisanzeige, VKBruttoWährung, VKNettoWährung, GewinnAlsBetrag, GewinnAlsProzent;
    bool HatWährungsElement = false;
};

struct Preisregeln {
    bool BruttoModus = false;
    bool EKNettoModus = false;
    float UStSätze[5] = {0, 0, 0, 0, 0};
    double Kurs = 0;    // of the display currency; 0 while none is chosen
    double Einheit = 0;
};

// Which input changed.
enum class Preiseingabe { Preis, EK, GesamtEK, UStSchlüssel, Andere };

// The rate of the block's VAT key; 0 without key or outside 0 to 4.
float UStSatz(const Preisblock& block, const Preisregeln& regeln);

// Recalculates what depends on the changed input; a display that a step
// cannot compute keeps its value.
void PreisblockRechnen(Preisblock& block, Preiseingabe geändert, const Preisregeln& regeln);

// The sales price for the target profit `ziel` percent on the purchase price:
// the price input takes each value through `schreiben`, which returns what the
// input holds afterwards. In gross mode the VAT goes on top only when purchase
// prices are net. Nothing is written without purchase price or target.
void ZielpreisSetzen(const Preisblock& block, Zahlwert ziel, const Preisregeln& regeln,
                     const std::function<double(double)>& schreiben);

} // namespace zarfin
