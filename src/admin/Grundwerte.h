// The three resets of page "Allgemeines": grid printing, the report printer
// files and the audit log. Each asks first and acts at once; "Abbruch" of the
// dialog does not undo them.
#pragma once

#include <QStringList>

namespace zarfin {

// "Grundwerte Tabellendruck": on Yes the INI key of grid printing's page set-up is emptied.
bool TabellendruckZurücksetzen();

// "Grundwerte Reportdruck": on Yes the preview sketch files in the report folder and the
// printer files in the printer-settings folder go; a file that cannot be deleted is
// passed over (and logged). Returns the files deleted.
QStringList ReportdruckZurücksetzen();

// "Zurücksetzen" of the audit log: on Yes (No is the default) the three audit tables
// are emptied, one statement each; one that fails is logged and the next runs.
// Returns the tables emptied.
QStringList ProtokollZurücksetzen();

} // namespace zarfin
