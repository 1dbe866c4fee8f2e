/*
 * Moves the shared KundenSatz with FindFirst on a dynaset or Seek through an index; NoMatch
 * reports the outcome of both ways.
 */
#include "database/KundeFinden.h"

#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

bool KundeFinden(const QString& KundenNr) {
    if (KundenVerknüpft) KundenSatz.FindFirst("OPKontoNr = " + jet::sql::quoted(KundenNr));
    else KundenSatz.Seek("=", {KundenNr});
    return !KundenSatz.NoMatch();
}

} // namespace zarfin
