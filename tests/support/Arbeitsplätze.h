// Workstations on one company file at the same time: a test runs one of its
// own helper tests in several processes of the test program at once.
#pragma once

#include <QString>

namespace zarfin::test {

// Runs the test `helfer` ("Suite.DISABLED_Name": an ordinary run leaves it
// out) of this test program in `anzahl` processes at once, each told the
// company file and its own number, and expects each to end cleanly within
// three minutes.
void ArbeitsplätzeGleichzeitig(const QString& helfer, const QString& firma, int anzahl = 2);

// In such a process, the company file; empty elsewhere.
QString ArbeitsplatzFirma();
// In such a process, its number from 0.
int ArbeitsplatzNr();

} // namespace zarfin::test
