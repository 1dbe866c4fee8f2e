// The environment for a helper process that a test starts from its own
// executable (a second workstation, a lock holder): the test's own, without
// GoogleTest's sharding, so the helper runs the one test its filter names
// whichever shard started it.
#pragma once

#include <QProcessEnvironment>

namespace zarfin::test {

QProcessEnvironment HelferUmgebung();

} // namespace zarfin::test
