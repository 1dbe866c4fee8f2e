// Before any e-invoice output: without the company switch
// "ZUGFeRDDatenAufbereiten" no XML is written, so an output that asks for one
// first asks the user to switch it on, and a failure names what the
// completeness check still misses; an e-invoice that lacks what its profile
// requires is not made, and the user is told what to enter where.
#pragma once

#include <QList>
#include <QString>

namespace zarfin {

namespace jet {
class Recordset;
}
struct Prüfzeile;

// True when the switch is on, or the user has just switched it on (stored as
// the settings dialog stores it); false when it stays off.
bool ERechnungAufbereitungSicherstellen();

// Why no e-invoice is made while the switch is off.
QString ERechnungAusgeschaltetText();

// Why the e-invoice of the transaction was not made: `Meldung` followed by
// what the completeness check still lists for the profile.
QString ERechnungFehlerText(const QString& Meldung, const jet::Recordset& Vorgang, const QString& Version);

// Why no e-invoice in the profile is made: each missing required item of the
// check with where to enter it.
QString ERechnungPflichtText(const QList<Prüfzeile>& Fehlend, const QString& Version);

} // namespace zarfin
