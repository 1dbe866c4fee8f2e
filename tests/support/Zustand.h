// Every test starts from the German locale and every area's shared state as at
// start-up, whatever ran before it, so the tests pass in any order.
#pragma once

namespace zarfin::test {

// Installs the listener that resets them before each test; both test mains call it.
void ZustandVorJedemTestZurücksetzen();

} // namespace zarfin::test
