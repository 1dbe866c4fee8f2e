// A letter's preview kept as a contact entry (the preview file zipped into
// Kontakte) and shown again in the engine's preview window. The work files
// get names of their own per run, so workstations sharing the report folder
// do not overwrite each other's.
#pragma once

#include <QString>

class QWidget;

namespace zarfin {

// Adds the contact row of DruckAusgabeParameter's contact fields with the
// zipped preview file VorschauDatei, which is deleted afterwards.
void VorschauInHistorieSpeichern();

// Unpacks a stored preview and shows it; nothing when Inhalt is empty.
void HistorieVorschauAnzeigen(const QString& Inhalt, const QString& Dateiname, QWidget* Fenster);

} // namespace zarfin
