// The Deutsche Bundesbank's bank-code file (fixed columns, code page 1252) read
// into the in-memory table `BLZTabelle`, the look-up in that table, and where
// the file is found (setting "BLZDateiQuenta", else the two default files).
//
// BLZTabelle: rows from 1, columns 0 to 6, all text: 0 bank code, 1 short name
// (trimmed), 2 BIC (eleven characters as in the file), 3 check-digit method,
// 4 successor bank code ("" unless the file gives one), 5 IBAN rule code,
// 6 change flag (set only beside a successor). Sorted by column 0.
#pragma once

#include <QString>

namespace zarfin {
namespace grid {
class DatenArray;
}

// Replaces the table's rows by the lines of the file that carry "1" in
// position 9; a missing file leaves the table empty.
void BLZDateiLesen(const QString& pfad, grid::DatenArray& BLZTabelle);

// The first row whose bank code equals `blz` exactly (no trimming); -1 when
// there is none. The table is sorted as BLZDateiLesen leaves it.
qint64 BLZSuchen(const grid::DatenArray& BLZTabelle, const QString& blz);

// The bank-code file to use when none was chosen in this window yet: the
// setting, else "QuentaBLZ7.txt" or "QuentaBLZ3.txt" in the program folder;
// "" when that file does not exist.
QString BLZDateiPfadErmitteln();

// The user's choice of a file: when `pfad` names an existing file the setting
// takes it and the result is true; otherwise `pfad` becomes "" and nothing is stored.
bool BLZDateiFestlegen(QString& pfad);

} // namespace zarfin
