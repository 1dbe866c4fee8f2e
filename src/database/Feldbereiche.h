// The numbers a field of the company tables may take: what its engine type
// holds, narrowed where the field's meaning says so (a VAT key indexes one of
// the company's five rates, a count of days is not negative). Masks limit their
// inputs by it, the line grid and the imports refuse what lies outside.
#pragma once

#include "platform/input/NumberText.h"
#include "platform/jet/StoredValue.h"

#include <QString>

namespace zarfin {

inline constexpr int UStSchlüsselAnzahl = 5;

// A whole number from 0 to 4: a key with a rate in UStSätze.
bool UStSchlüsselGültig(double schlüssel);

// The widest number a number input takes.
inline constexpr double Eingabegrenze = input::kWidestNumber;

// The smallest price unit: the quantity a price is for is a positive number.
inline constexpr double KleinstePreiseinheit = 0.001;

struct Feldbereich {
    double min = -Eingabegrenze;
    double max = Eingabegrenze;
    bool enthält(double wert) const { return wert >= min && wert <= max; }
    // As a grid column takes it.
    jet::NumberRange zahlen() const { return {min, max}; }
    // "von 0 bis 4", the limits as the range messages print them.
    QString text() const;
};

// The percentage of a commission key in the options and the commission dialog.
inline const QString ProvisionsProzentFeld = QStringLiteral("VertreterProvision");

// `feld` of any table whose meaning limits it (no table decides here), or an
// option by its INI or settings key ("SicherheitskopieTage"), within
// the range of the engine type `jetTyp`; a field without either gets the
// default range of a number input.
Feldbereich FeldbereichVon(const QString& feld, int jetTyp);
// Whether the meaning of `feld` limits it more than its type does.
bool FeldBegrenzt(const QString& feld);

} // namespace zarfin
