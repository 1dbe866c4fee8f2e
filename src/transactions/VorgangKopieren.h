// Copying a stored transaction as a new one of the same kind, and converting it
// into another kind: the new header with the next document number of its kind,
// the lines, the conversion marks on source and target and, when quantities
// are reversed (credit notes), the lines and totals priced again. The mark, the
// number, the header and the lines are written in one database transaction, so
// a failure leaves no empty document, no used number and no marked source.
#pragma once

#include "transactions/Beleg.h"

#include <QString>

namespace zarfin {

// The new, unsaved document that copying (`zielart` the source's kind) or
// converting `quelle` gives: its header fields but the new document's own
// (number, kind, date, down payment, the posted, converted and exported
// marks), its lines, and the mark that saving sets on the source. With
// `MengenNegieren` the quantities of every line whose kind is not empty, "+"
// or "-" are negated and the lines and totals priced again.
Beleg BelegUmwandlung(const Beleg& quelle, const QString& zielart, bool kopie, bool MengenNegieren,
                      const Berechnungseinstellungen& einstellungen, const VorgangUrheber& urheber);

struct Vorgangsanlage {
    qint32 nummer = 0; // Nummer of the new transaction, 0 when it failed
    QString meldung;   // the failed stage with the error; "" on success
};

// A copy of transaction `quelle` as a new, unposted one of its kind.
Vorgangsanlage VorgangKopieren(qint32 quelle);

// `Zielart` 1 to 6, the target kind's position in "RNALGB". MengenNegieren is
// set when the target is a credit note (5); then every line whose kind is not
// empty, "+" or "-" has its quantities negated and is priced again.
Vorgangsanlage VorgangUmwandeln(qint32 quelle, bool& MengenNegieren, int Zielart,
                                const Berechnungseinstellungen& einstellungen);

} // namespace zarfin
