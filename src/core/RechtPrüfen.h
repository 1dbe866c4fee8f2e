// The right check that every protected command runs before it acts.
#pragma once

namespace zarfin {

// True when the action may run: user management off, the logged-in user holds right Nr, or
// Nr is no right number (outside 0..75). While nobody has logged in the guest's rights apply.
// A refusal is told to the user here.
bool RechtPrüfen(long Nr);

} // namespace zarfin
