#include "database/Suchtabelle.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"

#include <map>

namespace zarfin {

namespace {
std::map<QString, jet::Recordset> sätze;
[[maybe_unused]] const bool sätzeAngemeldet = system::registerStateReset([] { sätze.clear(); });
} // namespace

jet::Recordset& Suchtabelle(const QString& tabelle, const QString& index) {
    jet::Recordset& satz = sätze[tabelle + u'|' + index];
    // A recordset of a database closed since counts as closed.
    if (!satz.isOpen()) {
        satz = HauptDatenbank.OpenRecordset(tabelle, jet::dbOpenTable);
        satz.setIndex(index);
    }
    return satz;
}

} // namespace zarfin
