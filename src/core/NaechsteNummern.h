// Handing out the next number of a sequence: free keys of master tables,
// document numbers per transaction kind, running numbers of detail rows.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// The next key of a master table that is not taken. The candidate is the last
// key (padded with zeros to `länge` when länge > 0) raised by one step, or, when
// `startwert` is not empty, startwert raised by one step (startwert is raised
// with it). Taken candidates are raised again; after every 101 taken ones a "0"
// is put in front. A candidate longer than the key field allows is returned
// unprobed. Moves the recordset's current record.
QVariant NächsteFreieNummer(jet::Recordset& satz, const QString& schlüsselfeld, int länge, QString& startwert);

// The next document number of the transaction kind ("R", "N", ...), drawn from
// the setting "LetzteIdentNr" + kind + ":" and stored there in one transaction,
// so two workstations never get the same number. "1" when none was handed out.
// Workstations drawing at once take turns in order. The empty text when no number
// could be drawn within five seconds (no database, lasting lock); a lasting lock is
// recorded in the error log, and the caller reports the failure. Any other
// failure (a full disk, a write error) throws its JetError at once, nothing drawn.
// `mitNummer` runs inside the same transaction with the drawn number, so a
// document stored there and its number commit together; what it throws rolls
// the counter back and leaves the function.
QString NächsteIdentNr(const QString& vorgangsart, bool nurZahl,
                       const std::function<void(const QString&)>& mitNummer = {});

// The field's value in the last record plus one, or 1 for no record; the
// recordset's current record does not move. Null when the field is Null there.
QVariant NächsteNummerAusFeld(const jet::Recordset& satz, const QString& feld);

} // namespace zarfin
