// The page "Menü/Layout" of the general settings dialog as values: the toolbar
// options of the work windows, the record-navigator colours, and the saved
// toolbar and table layouts, which are listed and deleted at once.
#pragma once

#include "admin/OptAllgSchritte.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace zarfin {

struct MenüLayoutWerte {
    bool kleineSymbole = false;
    bool befehleEntfernbar = false;
    bool leistenSchließbar = false;
    bool fixierenAktuell = false;
    bool fixierenKomplett = false;
    int textanzeige = -1;                // 0 none, 1 left, 2 right, 3 above, 4 below; -1 no choice
    std::int32_t farbeHintergrund = 0;   // Windows colours 0xBBGGRR
    std::int32_t farbeText = 0;
};

MenüLayoutWerte MenüLayoutLaden();
void MenüLayoutSpeichern(const MenüLayoutWerte& werte, Speicherschritt schritt);

// The toolbar layouts "Menu<name>.cb2" of the local folder, by name, sorted.
QStringList GespeicherteSymbolleisten();
// Deletes one or all of them; false when a file could not be deleted.
bool SymbolleisteLöschen(const QString& name);
bool AlleSymbolleistenLöschen();

// The named layouts of the grid layout file in the global folder.
QStringList GespeicherteTabellenLayouts();
// False when nothing was removed; `Grund` (when given) then says why the file
// refused the change, empty where it holds no such layout.
bool TabellenLayoutLöschen(const QString& name, QString* Grund = nullptr);
// Deletes the whole layout file.
bool AlleTabellenLayoutsLöschen();

// The entry to select after the one at `position` was removed from a list that
// now holds `verbleibend` entries: the one that moved into its place, else the
// last; -1 for an empty list.
int AuswahlNachLöschen(int position, int verbleibend);

} // namespace zarfin
