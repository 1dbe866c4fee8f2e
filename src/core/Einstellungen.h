// Company settings: rows of the table Einstellungen, read and written through
// the shared table recordset EinstellungenSatz (one indexed seek per access).
// Without an open database every read gives its default and writes do nothing.
#pragma once

#include <QString>
#include <QVariant>

namespace zarfin {

// The value of `Wert` (or `Memowert` with memo), blanks removed at both ends
// (`Wert` exactly as stored with ungetrimmt). When that is empty, the default
// in its text form; a missing row reads as empty.
QString EinstellungLesen(const QString& schlüssel, const QVariant& vorgabe = {}, bool memo = false,
                         bool ungetrimmt = false);

// Stores the value untrimmed in `Wert` (or `Memowert`), adding the row when it is
// missing; the other value field stays. False when the row could not be written
// (locked by another workstation, value too long); the table is then unchanged.
bool EinstellungSchreiben(const QString& schlüssel, const QString& wert, bool memo = false);

// Puts EinstellungenSatz into Edit on the row of the key, or into AddNew with the
// key set when the row is missing; the caller sets values and calls Update.
void EinstellungszeileBearbeiten(const QString& schlüssel);

// `wert` when min <= wert <= max, else `vorgabe`.
int WertImBereich(int wert, int min, int max, int vorgabe);

} // namespace zarfin
