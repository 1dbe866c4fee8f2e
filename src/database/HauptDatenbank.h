// The open company database, its workspace and the table recordsets that stay
// open from the opening to the closing for indexed lookups. While no database
// is open the recordsets are closed (default-constructed).
#pragma once

#include "platform/jet/Workspace.h"
#include "platform/system/SharedState.h"

namespace zarfin {

struct HauptDatenbankZustand {
    jet::Workspace HauptArbeitsbereich = jet::DBEngine::Workspaces(0);
    jet::Database HauptDatenbank;

    // Table recordsets on their primary keys: Einstellungen ("Einstellung"),
    // Artikel and Textbausteine ("Nummer"), Kunden ("OPKontoNr"; a dynaset without
    // index while KundenVerknüpft), Sonderpreise.
    jet::Recordset EinstellungenSatz;
    jet::Recordset ArtikelSatz;
    jet::Recordset KundenSatz;
    jet::Recordset SonderpreiseSatz;
    jet::Recordset TextbausteineSatz;
};
inline HauptDatenbankZustand hauptDatenbankZustand;

inline jet::Workspace& HauptArbeitsbereich = hauptDatenbankZustand.HauptArbeitsbereich;
inline jet::Database& HauptDatenbank = hauptDatenbankZustand.HauptDatenbank;
inline jet::Recordset& EinstellungenSatz = hauptDatenbankZustand.EinstellungenSatz;
inline jet::Recordset& ArtikelSatz = hauptDatenbankZustand.ArtikelSatz;
inline jet::Recordset& KundenSatz = hauptDatenbankZustand.KundenSatz;
inline jet::Recordset& SonderpreiseSatz = hauptDatenbankZustand.SonderpreiseSatz;
inline jet::Recordset& TextbausteineSatz = hauptDatenbankZustand.TextbausteineSatz;

// Lets go of the database and the recordsets without closing them: the engine's
// own reset closes what is still open.
inline void HauptDatenbankZustandZurücksetzen() { hauptDatenbankZustand = {}; }
inline const bool hauptDatenbankZustandAngemeldet = system::registerStateReset(HauptDatenbankZustandZurücksetzen);

} // namespace zarfin
