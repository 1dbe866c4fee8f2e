// The folders of the program, each with a trailing separator. Start-up sets the
// program folder (ProgrammOrdner, kept with the database state), the icon and the
// local folder; the workstation options set the other three.
#pragma once

#include "database/DatenbankZustand.h"
#include "platform/system/SharedState.h"

#include <QString>

namespace zarfin {

struct OrdnerZustand {
    QString LokalerOrdner;  // the workstation's folder, holds ZARFIN.INI
    QString GrafikOrdner;   // icons: ProgrammOrdner + "Grafik\"
    QString ReportOrdner;   // report files
    QString DruckerOrdner;  // printer settings of the report files
    QString GlobalerOrdner; // layouts shared by all workstations
};
inline OrdnerZustand ordnerZustand;

inline QString& LokalerOrdner = ordnerZustand.LokalerOrdner;
inline QString& GrafikOrdner = ordnerZustand.GrafikOrdner;
inline QString& ReportOrdner = ordnerZustand.ReportOrdner;
inline QString& DruckerOrdner = ordnerZustand.DruckerOrdner;
inline QString& GlobalerOrdner = ordnerZustand.GlobalerOrdner;

inline void OrdnerZustandZurücksetzen() { ordnerZustand = {}; }
inline const bool ordnerZustandAngemeldet = system::registerStateReset(OrdnerZustandZurücksetzen);

} // namespace zarfin
