// The template database ZARF.MDB, written from the schema catalogue by the build.
#pragma once

#include <QString>

namespace zarfin::database {

// Writes the template to `pfad`: every table, index and relation of the company
// schema, empty but for one `Formulartexte` row with `LfdNr` 1. The file appears
// whole or not at all. Throws JetError on failure.
void VorlageSchreiben(const QString& pfad);

} // namespace zarfin::database
