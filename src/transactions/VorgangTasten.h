// The keys the transaction window handles itself, whatever control has the
// focus, and what each does in the current mode. The toolbar's own shortcuts
// (F9, Alt+N, F3, ...) belong to the tool table.
#pragma once

namespace zarfin {

enum class VorgangTastenAktion {
    Keine,
    Hilfe,           // F1
    Schließen,       // Esc: tool "Schließen"
    Rechner,         // F2
    Suchliste,       // F5
    Feldwert,        // F6
    Lastschrift,     // F8: the direct-debit export
    Neu,             // Shift+F9: tool "Neu"
    NächstesFenster, // F11
    Kontextmenü,     // Ctrl+Shift+K
    Neuabfrage,      // Ctrl+R
};

struct VorgangTastenLage {
    bool bearbeitung = false;   // a transaction is edited
    bool datensätze = false;    // the overview has rows
    bool gridFokus = false;     // a grid has the focus
    bool gebundenerFokus = false; // the focused control is bound to a field
};

// `taste` is a Qt key code, `umschalt`/`strg` the held modifiers; `losgelassen`
// tells key release from key press (Esc acts on press, the rest on release).
VorgangTastenAktion VorgangTaste(int taste, bool umschalt, bool strg, bool losgelassen, const VorgangTastenLage& lage);

// Whether the focused control must not see the key once its action runs.
bool VorgangTasteVerschlucken(VorgangTastenAktion aktion);

} // namespace zarfin
