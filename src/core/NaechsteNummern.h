// Handing out the next number of a sequence: document numbers per transaction
// kind, running numbers of detail rows.
#pragma once

#include <QString>
#include <QVariant>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// The next document number of the transaction kind ("R", "N", ...), drawn from
// the setting "LetzteIdentNr" + kind + ":" and stored there in one transaction,
// so two workstations never get the same number. "1" when none was handed out.
// The empty text when no number could be drawn (no database, lasting lock).
QString NächsteIdentNr(const QString& vorgangsart, bool nurZahl);

// The field's value in the last record plus one, or 1 for no record; the
// recordset's current record does not move. Null when the field is Null there.
QVariant NächsteNummerAusFeld(const jet::Recordset& satz, const QString& feld);

} // namespace zarfin
