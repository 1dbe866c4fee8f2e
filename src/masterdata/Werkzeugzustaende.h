// The toolbar states of the master-data window: browse and edit mode, the mask
// designer, and the record tools by whether the list has records. Only the
// tools of band "mitb" change; "Neu" and "Schließen" are never hidden and
// change caption and description instead.
#pragma once

#include <QList>

namespace zarfin {
namespace bars {
class Band;
}

// The visible flags a reduction of the toolbar stored, by tool id.
using ToolZustandsListe = QList<bool>;

// Edit mode (Durchsuchen false) hides every other tool and stores its visible
// flag; browse mode restores the stored flags. Enabled flags stay.
void WerkzeugeBearbeitungsModus(bars::Band& band, bool Durchsuchen, ToolZustandsListe& gespeichert);

// The designer on hides like edit mode; off restores and enables the record
// tools by `hatDatensätze` ("Suchen" always).
void WerkzeugeGestaltenModus(bars::Band& band, bool GestaltenModus, bool hatDatensätze,
                             ToolZustandsListe& gespeichert);

// Every tool but "Neu", "Suchen" and "Schließen" enabled when the list has
// records; Erzwingen enables and shows every tool.
void WerkzeugeDatensatzFreigabe(bars::Band& band, bool hatDatensätze, bool Erzwingen);

} // namespace zarfin
