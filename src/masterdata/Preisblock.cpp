/*
 * Carries a changed input of the price block through to the values that depend on it, and works
 * back from a target profit to a sales price. PreisblockRechnen picks the affected fields by the
 * kind of input; a changed price runs through the counter price, the currency amounts and the
 * profit in that order, because the later ones read VKPreisanzeige. Fields that the mask lacks are
 * neither calculated nor used as a source.
 */
#include "masterdata/Preisblock.h"

#include "database/Feldbereiche.h"
#include "platform/jet/Currency.h"

#include <cmath>

namespace zarfin {

namespace {

// A quotient that cannot be formed leaves the target alone.
void setzen(Preisfeld& feld, Zahlwert wert) {
    // An empty value passes this test and clears the field; infinity and NaN do not get through.
    if (wert && !std::isfinite(*wert)) return;
    feld.wert = wert;
}

// Divides by Kurs, so the caller has to rule out 0 first. With Kurs 50 and Einheit 100, an amount
// of 10 becomes 20.
Zahlwert inWährung(Zahlwert betrag, const Preisregeln& r) {
    if (!betrag) return std::nullopt;
    return *betrag / r.Kurs * r.Einheit;
}

// The sales price the profit is measured against.
Zahlwert gewinnBasis(const Preisblock& b, const Preisregeln& r) {
    // With gross sales prices and net purchase prices the net price is in VKPreisanzeige; without
    // that display the gross price has to serve.
    if (r.EKNettoModus && r.BruttoModus) return b.VKPreisanzeige.da ? b.VKPreisanzeige.wert : b.Preis.wert;
    return b.Preis.wert;
}

void gewinnBetrag(Preisblock& b, const Preisregeln& r) {
    const Zahlwert x = gewinnBasis(b, r);
    if (!x || !b.EK.wert) setzen(b.GewinnAlsBetrag, std::nullopt);
    else setzen(b.GewinnAlsBetrag, *x - *b.EK.wert);
}

// A purchase price of 80 and a basis of 100 give 25. A purchase price of 0 empties the display
// instead of dividing by it.
void gewinnProzent(Preisblock& b, const Preisregeln& r) {
    const Zahlwert x = gewinnBasis(b, r);
    if (!b.EK.wert || *b.EK.wert == 0 || !x) setzen(b.GewinnAlsProzent, std::nullopt);
    else setzen(b.GewinnAlsProzent, (*x - *b.EK.wert) / *b.EK.wert * 100);
}

} // namespace

float UStSatz(const Preisblock& b, const Preisregeln& r) {
    if (!b.UStSchlüssel.da || !b.UStSchlüssel.wert) return 0;
    // The key is rounded before it becomes an index, so 1.6 reads as key 2; the check must come
    // before the access, as UStSätze has five entries.
    const double k = std::round(*b.UStSchlüssel.wert);
    return UStSchlüsselGültig(k) ? r.UStSätze[int(k)] : 0.0f;
}

void PreisblockRechnen(Preisblock& b, Preiseingabe geändert, const Preisregeln& r) {
    switch (geändert) {
    case Preiseingabe::UStSchlüssel:
        // A new rate acts like a new price; the call goes one level deep, since the Preis case
        // does not call itself again.
        if (b.VKPreisanzeige.da && b.Preis.da) PreisblockRechnen(b, Preiseingabe::Preis, r);
        return;
    case Preiseingabe::GesamtEK:
        if (!b.GesamtEKWert.da || !b.GesamtEKStück.da || !b.EKMittel.da) return;
        // 250 for 20 pieces gives an average of 12.5; an empty or zero quantity empties the
        // average.
        if (!b.GesamtEKStück.wert || *b.GesamtEKStück.wert == 0) setzen(b.EKMittel, std::nullopt);
        else if (b.GesamtEKWert.wert) setzen(b.EKMittel, *b.GesamtEKWert.wert / *b.GesamtEKStück.wert);
        else setzen(b.EKMittel, std::nullopt);
        return;
    case Preiseingabe::EK:
        if (b.GewinnAlsBetrag.da && b.Preis.da) gewinnBetrag(b, r);
        if (b.GewinnAlsProzent.da && b.Preis.da) gewinnProzent(b, r);
        return;
    case Preiseingabe::Andere:
        return;
    case Preiseingabe::Preis:
        break;
    }
    const Zahlwert p = b.Preis.wert;
    const float s = UStSatz(b, r);
    // In gross mode this shows the net price, otherwise the gross one: at 19 per cent, 119 gives
    // 119 - 119 / 119 * 19 = 100, and 100 gives 119.
    if (b.VKPreisanzeige.da) {
        if (!p) setzen(b.VKPreisanzeige, std::nullopt);
        else if (r.BruttoModus) setzen(b.VKPreisanzeige, *p - *p / double(float(s + 100.0f)) * s);
        else setzen(b.VKPreisanzeige, *p + *p * s / 100);
    }
    if (b.HatWährungsElement && r.Kurs != 0) {
        if (b.VKBruttoWährung.da) {
            if (r.BruttoModus) setzen(b.VKBruttoWährung, inWährung(p, r));
            else if (b.VKPreisanzeige.da) setzen(b.VKBruttoWährung, inWährung(b.VKPreisanzeige.wert, r));
        }
        if (b.VKNettoWährung.da) {
            if (!r.BruttoModus) setzen(b.VKNettoWährung, inWährung(p, r));
            else if (b.VKPreisanzeige.da) setzen(b.VKNettoWährung, inWährung(b.VKPreisanzeige.wert, r));
        }
    }
    if (b.GewinnAlsBetrag.da && b.EK.da) gewinnBetrag(b, r);
    if (b.GewinnAlsProzent.da && b.EK.da) gewinnProzent(b, r);
}

void ZielpreisSetzen(const Preisblock& b, Zahlwert ziel, const Preisregeln& r,
                     const std::function<double(double)>& schreiben) {
    if (!b.EK.da || !b.Preis.da) return;
    const Zahlwert e = b.EK.wert;
    // A target of 0 counts as no target, so the price stays as it is.
    if (!e || *e == 0 || !ziel || *ziel == 0) return;
    const double netto = *e + *e * *ziel / 100;
    if (!r.BruttoModus || !r.EKNettoModus) {
        schreiben(netto);
        return;
    }
    // The input takes three values in turn: net price, VAT amount and their sum. Each step goes on
    // with what schreiben returned, so a rounding by the input enters the sum. A purchase price of
    // 80, a target of 25 and a rate of 19 per cent write 100, 19 and 119 if the input changes
    // nothing; the last one stays.
    const jet::Currency n = jet::Currency::fromDouble(schreiben(jet::Currency::fromDouble(netto).toDouble()));
    const jet::Currency t =
        jet::Currency::fromDouble(schreiben(jet::Currency::fromDouble(n.toDouble() * (UStSatz(b, r) / 100.0)).toDouble()));
    schreiben((n + t).toDouble());
}

} // namespace zarfin
