// The open company database, its workspace and the table recordsets that stay
// open from the opening to the closing for indexed lookups. While no database
// is open the recordsets are closed (default-constructed).
#pragma once

#include "platform/jet/Workspace.h"

namespace zarfin {

inline jet::Workspace HauptArbeitsbereich = jet::DBEngine::Workspaces(0);
inline jet::Database HauptDatenbank;

// Table recordsets on their primary keys: Einstellungen ("Einstellung"),
// Artikel and Textbausteine ("Nummer"), Kunden ("OPKontoNr"; a dynaset without
// index while KundenVerknüpft), Sonderpreise.
inline jet::Recordset EinstellungenSatz;
inline jet::Recordset ArtikelSatz;
inline jet::Recordset KundenSatz;
inline jet::Recordset SonderpreiseSatz;
inline jet::Recordset TextbausteineSatz;

} // namespace zarfin
