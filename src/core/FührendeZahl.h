// Reading the number a stored text begins with ("14 Tage" gives 14).
#pragma once

#include <QStringView>

namespace zarfin {

// The whole number a text begins with, as settings and stored kinds are read:
// leading blanks, a sign and ASCII digits; 0 when there are none or the number
// does not fit.
int FührendeZahl(QStringView text);

} // namespace zarfin
