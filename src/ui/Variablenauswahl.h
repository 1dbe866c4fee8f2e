// The entries of the two placeholder popups and the placeholder a chosen entry
// stands for. Entries have the popup format "text;icon;disabled;ticked"; an
// empty text is a separator, and both popups end with one and "Abbruch;Ende".
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {
namespace jet {
class Recordset;
}

// The field entries of `satz` (unless `ohneSatz`) and of KundenSatz (with
// `mitKunde`), the sixteen date entries (with `mitDatum`), then the end.
// Computed columns are never offered; `nurTextfelder` keeps Text fields only.
QStringList StammdatenVariablenEinträge(const jet::Recordset* satz, bool mitKunde, bool nurTextfelder, bool mitDatum,
                                        bool ohneSatz);

// The report date and the form texts of the company (the fields of the table
// Formulartexte, less the picture, the key and the letter and dunning texts).
QStringList AllgemeineVariablenEinträge();

// The placeholder of the entry at `wahl` (counted from 1, 0 for none): empty
// for no choice, a separator or "Abbruch"; a date entry gives its label
// without blanks ("Jahr -1" gives "{Jahr-1}").
QString GewählteVariable(const QStringList& einträge, int wahl);

} // namespace zarfin
