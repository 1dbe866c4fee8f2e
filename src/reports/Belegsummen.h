// What a document's print states beside its lines as its e-invoice states it:
// the items' total before shipping, what each VAT key's stored net holds
// beyond its items and shipping (the rounding gross prices leave), and the
// exemption reasons of the VAT categories in use. Forms print them as
// "RgDruck.Positionssumme", "RgDruck.Rundungsdifferenz0" to "4" and
// "RgDruck.UStHinweise" (one reason a line).
#pragma once

#include "platform/jet/Currency.h"
#include "transactions/Vorgangszeile.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

namespace zarfin {

struct Belegsummen {
    jet::Currency Positionen;
    std::array<jet::Currency, 5> Rundung{};
    QString UStHinweise;
};
// `kopf` gives the document's fields by name (NettoN, VersandNetto, VorgabeUSt).
Belegsummen BelegsummenBilden(const std::vector<Vorgangszeile>& zeilen,
                              const std::function<QVariant(const QString&)>& kopf);
// The variables; without `summen` empty samples for the definitions.
void BelegsummenDefinieren(long job, const Belegsummen* summen);

} // namespace zarfin
