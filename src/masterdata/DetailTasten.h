// The keys of the detail grids while a record is edited: what each key does in
// the grid's present state, the selection list a look-up opens for a column's
// drop-down list, and the status help of the current column.
#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

namespace zarfin {

enum class DetailTastenAktion {
    Keine,           // the key goes to the grid
    EditierenRechts, // start editing, caret at the end; the key is swallowed
    EditierenLinks,  // start editing, then the caret goes one to the left
    Zeilenumbruch,   // CR LF at the caret of the address cell
    Weiter,          // the focus to the next control, as Tab
    Verwerfen,       // the row shows its stored values again
    Schließen,       // the tool "Schließen": cancels editing the whole record
    ZeileLöschen,    // the current row alone is deleted
    Nachschlagen,    // F3/F5: the selection list for the cell
    Zellenkopie,     // F6: the cell of the row above
    Zeilenkopie,     // F7: the rows of another record
};

struct DetailTastenLage {
    int StammArt = 0;
    int Slot = 0;
    bool zelleBearbeitet = false; // the cell's editor is open
    bool zellTextLeer = true;
    bool letzteSpalte = false;    // the current column is the slot's last input column
    bool leereNeueZeile = false;  // the empty new-row line, nothing typed yet
    bool neueZeile = false;       // a new row is being added
    bool änderungen = false;      // the current row holds unsaved changes
    bool dropDown = false;        // the current column takes its value from a drop-down list
};

DetailTastenAktion DetailTaste(int taste, Qt::KeyboardModifiers umschalt, const DetailTastenLage& lage);

// The selection list of drop-down list 0 (articles), 1 (suppliers) or 2 (persons' accounts).
struct DetailNachschlageliste {
    QString abfrage;           // the list's own rows
    QString Suchfeld;          // its key, which goes into the cell
    QString SQLText;           // the selection list's base query
    QString AufrufSuchVorgabe; // its fixed condition
    int StammArt = 0;
};
DetailNachschlageliste DetailNachschlagen(int liste);

// "<caption> Eingabe Spalte: <column>" with the copy keys, or "Anzeige" without
// them in a column that merges equal cells.
QString DetailStatushilfe(const QString& titel, const QString& spalte, bool verbundeneZellen);

} // namespace zarfin
