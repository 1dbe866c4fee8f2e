/*
 * Looks up one customer by the quoted account number in a read-only snapshot and hands the row on
 * as a Feldwerte record, closing the recordset before it returns.
 */
#include "einvoice/Feldwerte.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

Feldwerte KundeLesen(const QString& KundenNr) {
    if (KundenNr.isEmpty()) return {};
    jet::Recordset kunde = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Kunden WHERE OPKontoNr = " + jet::sql::quoted(KundenNr), jet::dbOpenSnapshot, jet::dbReadOnly);
    Feldwerte werte = Feldwerte::aus(kunde);
    kunde.Close();
    return werte;
}

} // namespace zarfin
