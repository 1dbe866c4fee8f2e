// What the main window's bar shows about the company database: the tools that
// need an open database, and the status band's database and currency panels.
#pragma once

#include "database/DatenbankDienste.h"

namespace zarfin::bars {
class Bar;
}

namespace zarfin {

// Every tool of every plain toolbar, and the menu tools that need a database,
// are enabled exactly when one is open; the file menu keeps its way out and its
// ways to another database.
void MenüsFreigeben(bars::Bar& bar, bool geöffnet);

// The panels "AktiveMDB" and "Hauptwährung"; hides the old euro assistant.
void DatenbankStatusZeigen(bars::Bar& bar, const DatenbankStatus& status);

} // namespace zarfin
