// The shared state of the open company database and the switches that the
// start-up and the workstation options set before it is opened.
#pragma once

#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Workspace.h"

#include <QString>
#include <cstdint>

namespace zarfin {

// The engine's workspace 0 once a database has been opened.
inline jet::Workspace* HauptArbeitsbereich = nullptr;
// The open company database; not open (default) when none is.
inline jet::Database HauptDatenbank;

// The shared recordsets, open while `HauptDatenbank` is: table recordsets on
// their primary key, `KundenSatz` a dynaset while `Kunden` is attached.
inline jet::Recordset EinstellungenSatz;
inline jet::Recordset ArtikelSatz;
inline jet::Recordset KundenSatz;
inline jet::Recordset SonderpreiseSatz;
inline jet::Recordset TextbausteineSatz;

// Full path of the company database; the opening may replace or clear it.
inline QString DatenbankPfad;

// Start-up switches: NOMULTI, NOSATZSPERRE (lock mode 3, else 2), MAXLOCKS, STRUKTURTEST.
inline bool ExklusivÖffnen = false;
inline std::int16_t SperrModus = 2;
inline bool MaxLocksErhöhen = false;
inline bool StrukturTestErzwingen = false;

// Workstation options "ErweitertesSicherheitskonzept" and "SicherheitskopieTage".
inline bool ErweiterteSicherungAktiv = false;
inline std::int16_t SicherungsTage = 30;

// Customers come from the bookkeeping program (attached `Kunden`).
inline bool KundenVerknüpft = false;
inline bool AdministratorAngemeldet = true;
inline bool BenutzerverwaltungAktiv = false;

} // namespace zarfin
