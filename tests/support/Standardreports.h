// The program's default report projects in the source tree, for tests that print.
#pragma once

#include <QString>

namespace zarfin::test {

QString testStandardreports();

} // namespace zarfin::test
