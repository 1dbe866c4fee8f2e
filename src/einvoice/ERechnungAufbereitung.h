// Before any e-invoice output: without the company switch
// "ZUGFeRDDatenAufbereiten" no XML is written, so an output that asks for one
// first asks the user to switch it on; an e-invoice that lacks what its
// profile requires is not made, and the user is told what to enter where.
#pragma once

#include <QList>
#include <QString>

namespace zarfin {

struct Prüfzeile;

// True when the switch is on, or the user has just switched it on (stored as
// the settings dialog stores it); false when it stays off.
bool ERechnungAufbereitungSicherstellen();

// Why no e-invoice is made while the switch is off.
QString ERechnungAusgeschaltetText();

// Why no e-invoice in the profile is made: each missing required item of the
// check with where to enter it.
QString ERechnungPflichtText(const QList<Prüfzeile>& Fehlend, const QString& Version);

} // namespace zarfin
