// The shared state of the open company database and the switches that the
// start-up and the workstation options set before it is opened.
#pragma once

#include "database/HauptDatenbank.h"

#include <QString>
#include <cstdint>

namespace zarfin {

// Full path of the company database; the opening may replace or clear it.
inline QString DatenbankPfad;
// The program folder with a trailing separator; the template ZARF.MDB lies there.
inline QString ProgrammOrdner;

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
