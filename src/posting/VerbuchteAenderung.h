// A change of a transaction in the transaction window: its lines are kept when
// the change starts and put back when a change of them is cancelled; a posted
// transaction's posting is reversed when the change starts and made again when
// the change is saved or cancelled, and the journal row that comes back keeps
// the payment sum and the export flag of the one the reversal took away.
#pragma once

#include "platform/jet/Currency.h"

#include <QVariantList>
#include <vector>

namespace zarfin {
namespace jet {
class Recordset;
}

struct VerbuchteÄnderung {
    jet::Currency StornoZahlung;
    bool StornoExport = false;
    bool VerbuchungZurückgenommen = false;
    // The lines as they were when the change began, every field by position.
    std::vector<QVariantList> ZeilenSicherung;
    // Set by whatever stores, deletes or moves a line while the change runs.
    bool ZeilenGeändert = false;
};

// `Vorgang` stands on the transaction and is in Edit. Keeps its lines and,
// when it is posted, reverses the posting; the row in Edit then shows the
// transaction unposted.
void ÄnderungBeginnen(VerbuchteÄnderung& Änderung, jet::Recordset& Vorgang);
// The change ends with these two; each leaves `Änderung` empty for the next.
// After the changed transaction was saved: posts it again when the change reversed it.
void ÄnderungGespeichert(VerbuchteÄnderung& Änderung, jet::Recordset& Vorgang);
// After the pending edit was cancelled: puts the kept lines back with their
// marks and posts them again when the change reversed the posting.
void ÄnderungVerworfen(VerbuchteÄnderung& Änderung, jet::Recordset& Vorgang);

// Posts the printed transactions (bookmarks of `Vorgang`) that are not posted yet.
void GedruckteVorgängeVerbuchen(jet::Recordset& Vorgang, const std::vector<QByteArray>& Druckauswahl);

} // namespace zarfin
