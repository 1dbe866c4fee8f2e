// Reading the number a stored text begins with ("14 Tage" gives 14).
#pragma once

#include <QStringView>

namespace zarfin {

// The whole number a text begins with, as settings and stored kinds are read:
// leading blanks, a sign and ASCII digits; 0 when there are none or the number
// does not fit.
int FührendeZahl(QStringView text);

// The number a text of a foreign file begins with: blanks anywhere are skipped,
// a sign, digits and one point as the decimal separator; reading stops at the
// first character that cannot continue the number, and a text without digits
// gives 0 ("0001234" gives 1234, " 1 2.5x" gives 12.5).
double FührenderZahlwert(QStringView text);

} // namespace zarfin
