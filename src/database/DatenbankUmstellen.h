// Conversion of a company database of an older file format: its structure is
// completed from the template, then the repair's compaction rewrites it in the
// current format.
#pragma once

#include <QString>

namespace zarfin {

// The template database ZARF.MDB in `ProgrammOrdner` (the executable's folder when unset).
QString MusterDatenbankPfad();

// Works on `DatenbankPfad` while the program holds it closed; every object that
// the engine refuses is passed over.
void DatenbankUmstellen();

} // namespace zarfin
