// The German caption users read for a field of the company tables: list
// headings, the search dialog's field list and the status help name fields by
// it, not by their database names. One table for the whole program.
#pragma once

#include <QString>

namespace zarfin {

// The caption of `feld` in `tabelle` ("Kunden", "OPKontoNr" -> "Kunden-Nr");
// `feld` may carry its table in front ("Kunden.BTX"). A field the table does not
// know keeps its name, with "_" as a blank.
QString Feldbeschriftung(const QString& tabelle, const QString& feld);

} // namespace zarfin
