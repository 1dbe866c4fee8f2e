// The transaction window's checks before it hands an invoice to the direct-debit
// export: only invoices, and a second export only when the user says so.
#pragma once

#include <QString>
#include <QVariant>

namespace zarfin {

// False after the refusal of anything but an invoice ("R") or when the user
// stops at the double-export question (asked while TolvuExport is True and
// `nachfragen` is set); the messages name Pelmox, or Tolvu without `sepa`.
bool LastschriftExportFreigeben(const QString& vorgangsart, const QVariant& tolvuExport, bool sepa,
                                bool nachfragen = true);

} // namespace zarfin
