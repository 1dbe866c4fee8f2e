// The row copy of a detail grid (F7): the rows of the same detail table of
// another master record appended to the current one, or the revenue-accounts
// row replaced, in one transaction and with the detail table's own fields only.
#pragma once

#include <QString>
#include <QVariant>

namespace zarfin {

// Whether F7 copies rows in that slot.
bool DetailZeilenKopierbar(int StammArt, int Slot);

// Copies the slot's rows of `quelle` to `ziel`; the number of rows written.
// Rows the table refuses (a unique index, a lock) are passed over. Nothing is
// changed when the source has no rows.
int DetailZeilenKopieren(int StammArt, int Slot, const QString& quelle, const QVariant& ziel);

} // namespace zarfin
