// A change of a transaction in the transaction window: its lines are kept when
// the change starts and put back when a change of them is cancelled, and the
// back orders it took over and the delivery notes it inserted are offered
// again with them; a posted
// transaction's posting is reversed when the change starts and made again when
// the change is saved or cancelled, and the journal row that comes back keeps
// the payment sum and the export flag of the one the reversal took away.
#pragma once

#include "platform/jet/Currency.h"
#include "transactions/Vorgangszeile.h"

#include <QByteArray>
#include <vector>

namespace zarfin {
namespace jet {
class Recordset;
}
struct Beleg;

struct VerbuchteÄnderung {
    jet::Currency StornoZahlung;
    bool StornoExport = false;
    bool VerbuchungZurückgenommen = false;
    // The lines as they were when the change began.
    std::vector<Vorgangszeile> ZeilenSicherung;
    // Set by whatever stores, deletes or moves a line while the change runs.
    bool ZeilenGeändert = false;
    // The delivery notes inserted while the change runs: they belong to it.
    // (Back orders taken over need no list: their links go with the lines.)
    std::vector<qint32> EingefügteLieferscheine;
};

// `beleg` is the transaction as loaded when the change begins. Keeps its lines
// and, when it is posted, reverses the posting; `beleg` then holds the
// transaction unposted as stored.
void ÄnderungBeginnen(VerbuchteÄnderung& Änderung, Beleg& beleg);
// The change ends with these two; each leaves `Änderung` empty for the next.
// After the changed transaction was saved: posts it again when the change reversed it.
void ÄnderungGespeichert(VerbuchteÄnderung& Änderung, Beleg& beleg);
// After the edit was dropped: puts the kept lines back with their marks, offers
// the back orders taken over and the notes inserted again (in one database
// transaction), and
// posts them again when the change reversed the posting; `beleg` then holds
// the stored transaction. When another workstation saved the transaction
// meanwhile, its lines stay and are what is posted again. Throws JetError when
// the lines cannot be put back.
void ÄnderungVerworfen(VerbuchteÄnderung& Änderung, Beleg& beleg);

// Dropping a new transaction, stored at "Neu" and never saved: deletes it and
// offers the back orders it took over and the notes it inserted again, in one
// database transaction;
// `Änderung` is empty afterwards. Throws when that fails, and all stays.
void NeueÄnderungVerworfen(VerbuchteÄnderung& Änderung, qint32 nummer);

// Posts the printed transactions (bookmarks of `Vorgang`) that are not posted yet.
void GedruckteVorgängeVerbuchen(jet::Recordset& Vorgang, const std::vector<QByteArray>& Druckauswahl);

} // namespace zarfin
