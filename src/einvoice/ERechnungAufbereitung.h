// Before any e-invoice output: without the company switch
// "ZUGFeRDDatenAufbereiten" no XML is written, so an output that asks for one
// first asks the user to switch it on, and a failure names what the
// completeness check still misses.
#pragma once

#include <QString>

namespace zarfin {

namespace jet {
class Recordset;
}

// True when the switch is on, or the user has just switched it on (stored as
// the settings dialog stores it); false when it stays off.
bool ERechnungAufbereitungSicherstellen();

// Why no e-invoice is made while the switch is off.
QString ERechnungAusgeschaltetText();

// Why the e-invoice of the transaction was not made: `Meldung` followed by
// what the completeness check still lists.
QString ERechnungFehlerText(const QString& Meldung, const jet::Recordset& Vorgang);

} // namespace zarfin
