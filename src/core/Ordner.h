// The folders of the program, each with a trailing separator. Start-up sets the
// program folder (ProgrammOrdner, kept with the database state), the icon and the
// local folder; the workstation options set the other three.
#pragma once

#include "database/DatenbankZustand.h"

#include <QString>

namespace zarfin {

inline QString LokalerOrdner;  // the workstation's folder, holds ZARFIN.INI
inline QString GrafikOrdner;   // icons: ProgrammOrdner + "Grafik\"
inline QString ReportOrdner;   // report files
inline QString DruckerOrdner;  // printer settings of the report files
inline QString GlobalerOrdner; // layouts shared by all workstations

} // namespace zarfin
