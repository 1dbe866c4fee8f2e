// The template database ZARF.MDB, written from the schema catalogue by the build.
#pragma once

#include <QString>

namespace zarfin::jet {
class Database;
}

namespace zarfin::database {

// The company settings a new company starts with (the template's and those of
// a company made with "Neu"): e-invoice data are prepared from the start.
void StarteinstellungenSchreiben(jet::Database& db);

// Writes the template to `pfad`: every table, index and relation of the company
// schema, empty but for one `Formulartexte` row with `LfdNr` 1. The file appears
// whole or not at all. Throws JetError on failure.
void VorlageSchreiben(const QString& pfad);

} // namespace zarfin::database
