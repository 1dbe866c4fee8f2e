// Opening the company database named by `DatenbankPfad`: backup, file, structure
// upgrade, shared recordsets, company settings, main password and login.
#pragma once

#include <QString>
#include <optional>

namespace zarfin {

// True after a user's change of database; false when the program reopens the
// same file after its own work. Only the main password, the login and the
// recently-opened list depend on it.
void DatenbankÖffnen(bool interaktiv);

// Whether the structure upgrade may be skipped: "VersionsInfo" (non-numeric
// reads as 0) at least 1807, no STRUKTURTEST, and a local `Kunden` table
// (`kundenAngehängt` empty when the table was not found).
bool StrukturPrüfungÜberspringen(const QString& versionsInfo, bool strukturTest,
                                 std::optional<bool> kundenAngehängt);

// Asks for the currency of the existing transactions until one is given;
// trimmed and cut to five characters.
QString ErsteHauptwährungErfragen();

// Gives the existing transactions and the invoice journal their currency in one
// transaction; the setting "Hauptwährung" is written only after the commit.
// A failure is rolled back and shown; the result tells whether it worked.
bool ErsteHauptwährungSetzen(const QString& währung);

} // namespace zarfin
