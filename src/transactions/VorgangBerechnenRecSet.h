// The totals pass over stored lines, without the line grid: for operations that
// write lines by code (insertion of delivery notes, pricing anew).
#pragma once

#include "transactions/VorgangBerechnen.h"

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// Runs VorgangBerechnen over every line of `zeilen` (an updatable recordset over
// the lines of one transaction, in ZeilenNr order) through a second cursor, and
// stores the "+", "-", "Z" and "S" lines whose amounts changed; ZeilenNr stays
// unless renumbering is asked for. The line grid passes its row in edit.
// A line that cannot be stored (locked elsewhere) keeps its stored values, and
// those count in the totals. Throws jet::JetError when the lines cannot be read;
// then nothing is written.
Vorgangssummen VorgangBerechnenRecSet(jet::Recordset& zeilen, const Versandangaben& versand,
                                      const Berechnungseinstellungen& einstellungen, bool ZeilenNeuNummerieren = false,
                                      const ZeileInBearbeitung* bearbeitung = nullptr);

// The header's shipping inputs (VorgabeUSt, VersandNetto, VersandBrutto) and
// the shipping terms of the transaction's own customer (Kunden.VersandBisNetto
// and VersandKosten of Vorgang.KundenNr; 0 without a customer).
Versandangaben VersandangabenLesen(const jet::Recordset& kopf);

// Writes the totals into the header record, which the caller has put in edit.
void VorgangssummenSchreiben(jet::Recordset& kopf, const Vorgangssummen& summen);

} // namespace zarfin
