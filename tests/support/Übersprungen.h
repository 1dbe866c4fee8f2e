// Checks a test run leaves out are named at its end (scripts/test): a test that
// skips, and a check inside a test that cannot run here (an official judge that
// is missing). Each is written down as one line "what<TAB>why" in a file of its
// process in the folder ZARFIN_UEBERSPRUNGEN names; without that variable
// nothing is written. A test program all of whose tests skipped ends with
// kÜbersprungen, which CTest counts as skipped (SKIP_RETURN_CODE), not passed.
#pragma once

#include <QString>

namespace zarfin::test {

inline constexpr int kÜbersprungen = 77;

// Writes down that the check `prüfung` inside the running test was left out, and why.
void ÜbersprungNotieren(const QString& warum, const QString& prüfung);

// Installs the listener that writes down every skipped test; the test mains call it.
void ÜbersprungeneMelden();

// The exit status of the test program from RUN_ALL_TESTS()'s result; a failure
// for a helper run (disabled tests asked for) whose filter names no test.
int Laufergebnis(int ergebnis);

} // namespace zarfin::test
