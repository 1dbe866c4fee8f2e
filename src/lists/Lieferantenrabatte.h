// The article prices with a supplier's discount: the discounts of one
// supplier's discount rows written into the articles' transient field
// `RabattIntern`, after every earlier value has been cleared.
#pragma once

#include <QString>

namespace zarfin {

class Fortschritt;

struct LieferantenRabatteErgebnis {
    int artikel = 0;          // matching articles
    int fehler = 0;           // rows that could not be written
    QString meldung;          // the message to show, "" for none
};

// Clears every non-zero `Artikel.RabattIntern`; unless `nurZurücksetzen`,
// writes the discounts of the supplier `lieferantennummer` into the articles
// whose supplier article number is among its discount rows (a Null discount
// as Null). The status texts go to `fortschritt`.
LieferantenRabatteErgebnis LieferantenRabatteEinsetzen(const QString& lieferantennummer, bool nurZurücksetzen,
                                                       int sperrModus, Fortschritt& fortschritt);

} // namespace zarfin
