// Replacing the company settings wholesale: copying `Einstellungen` and
// `Formulartexte` from another company database, and resetting `Einstellungen`
// to the defaults. Both reopen the database, since settings are read at opening.
#pragma once

#include <QString>
#include <functional>

namespace zarfin {

// Replaces all rows of `tabelle` by those of the same table in the database file
// `quelle`, in one transaction: on failure the old rows stay and the JetError is
// passed on.
void TabelleAusDatenbankKopieren(const QString& tabelle, const QString& quelle);

// The command "Einstellungen kopieren": right 5, then `wächter` (the close-all
// guard, called without a right), the source, the questions, the copy and the reopening.
void EinstellungenAusDatenbankKopieren(const std::function<bool(long)>& wächter);

// The command "Grundeinstellung"; `optionsPasswortGeprüft` asks the options
// password when one is stored and gives false on a wrong entry. The reopening
// would pull the database from under open work windows, so `wächter` runs first.
void GrundeinstellungVornehmen(const std::function<bool()>& optionsPasswortGeprüft,
                               const std::function<bool(long)>& wächter);

} // namespace zarfin
