// The shared state of the open company database and the switches that the
// start-up and the workstation options set before it is opened.
#pragma once

#include "database/HauptDatenbank.h"

#include <QString>
#include <cstdint>

namespace zarfin {

struct DatenbankZustand {
    // Full path of the company database; the opening may replace or clear it.
    QString DatenbankPfad;
    // The program folder with a trailing separator; the template ZARF.MDB lies there.
    QString ProgrammOrdner;

    // Start-up switches: NOMULTI, NOSATZSPERRE (lock mode 3, else 2), MAXLOCKS, STRUKTURTEST.
    bool ExklusivÖffnen = false;
    std::int16_t SperrModus = 2;
    bool MaxLocksErhöhen = false;
    bool StrukturTestErzwingen = false;

    // Workstation options "ErweitertesSicherheitskonzept" and "SicherheitskopieTage".
    bool ErweiterteSicherungAktiv = false;
    std::int16_t SicherungsTage = 30;

    // Customers come from the bookkeeping program (attached `Kunden`).
    bool KundenVerknüpft = false;
    bool AdministratorAngemeldet = true;
    bool BenutzerverwaltungAktiv = false;
};
inline DatenbankZustand datenbankZustand;

inline QString& DatenbankPfad = datenbankZustand.DatenbankPfad;
inline QString& ProgrammOrdner = datenbankZustand.ProgrammOrdner;
inline bool& ExklusivÖffnen = datenbankZustand.ExklusivÖffnen;
inline std::int16_t& SperrModus = datenbankZustand.SperrModus;
inline bool& MaxLocksErhöhen = datenbankZustand.MaxLocksErhöhen;
inline bool& StrukturTestErzwingen = datenbankZustand.StrukturTestErzwingen;
inline bool& ErweiterteSicherungAktiv = datenbankZustand.ErweiterteSicherungAktiv;
inline std::int16_t& SicherungsTage = datenbankZustand.SicherungsTage;
inline bool& KundenVerknüpft = datenbankZustand.KundenVerknüpft;
inline bool& AdministratorAngemeldet = datenbankZustand.AdministratorAngemeldet;
inline bool& BenutzerverwaltungAktiv = datenbankZustand.BenutzerverwaltungAktiv;

inline void DatenbankZustandZurücksetzen() { datenbankZustand = {}; }
inline const bool datenbankZustandAngemeldet = system::registerStateReset(DatenbankZustandZurücksetzen);

} // namespace zarfin
