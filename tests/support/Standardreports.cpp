#include "support/Standardreports.h"

namespace zarfin::test {

// Passed at run time, so that no compile depends on the folder of the checkout.
QString testStandardreports() { return qEnvironmentVariable("ZARFIN_STANDARDREPORTS"); }

} // namespace zarfin::test
