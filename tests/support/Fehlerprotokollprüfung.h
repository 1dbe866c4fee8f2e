// Every test starts with an empty error log and fails when it ends with error
// entries (notes do not count) it did not announce: a test that provokes an error on purpose says how many
// entries it expects, or reads and clears the log itself.
#pragma once

namespace zarfin::test {

// The number of error-log entries the running test leaves behind on purpose.
void ErwarteteFehlerprotokollEinträge(int anzahl);

// Installs the check for all tests; the test mains call it.
void FehlerprotokollPrüfungEinrichten();

} // namespace zarfin::test
