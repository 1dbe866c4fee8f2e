// Closing the company database, and the status band's view of it.
#pragma once

#include "database/DatenbankDienste.h"

#include <cstdint>

namespace zarfin {

// The program's structure version: major version times 100 plus revision (19.2 -> 1902).
std::int16_t ProgrammStrukturVersion();

// Stamps "VersionsInfo" and closes `HauptDatenbank`; nothing when none is open.
// A failure is shown and leaves `HauptDatenbank` as it was.
void DatenbankSchließen();

// Set by the opening when an operation of its structure upgrade failed: the
// closing then leaves "VersionsInfo" as it was, so the next opening tries again.
void VersionsstempelZurückhalten(bool zurückhalten);

// The captions and tooltip for the status band; `geöffnet` tells whether a database is open.
DatenbankStatus DatenbankStatusTexte(bool geöffnet);
void DatenbankStatusAnzeigen(bool geöffnet);

} // namespace zarfin
