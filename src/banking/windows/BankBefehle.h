// What the banking windows offer the other areas at start-up.
#pragma once

namespace zarfin {

// Installs "Automatische BIC/IBAN-Umwandlung" as the IBAN derivation dialog of
// the master-data window, and the direct-debit dialogs as the command
// "Lastschriftexport".
void BankBefehleRegistrieren();

} // namespace zarfin
