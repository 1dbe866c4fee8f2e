// Every area's process-wide state (shared variables, installed hooks) goes back
// to its start-up values in one call. Each area registers its reset where it
// declares the state, so a new variable cannot be left out; tests reset all
// before every case and so run in any order.
#pragma once

#include <vector>

namespace zarfin::system {

using StateReset = void (*)();

inline std::vector<StateReset>& stateResets() {
    static std::vector<StateReset> resets;
    return resets;
}

// Returns true, so that an area registers from an inline variable's initialiser.
inline bool registerStateReset(StateReset reset) {
    stateResets().push_back(reset);
    return true;
}

// Resets of areas are independent of each other; they run in registration order.
inline void resetAllState() {
    for (StateReset reset : stateResets()) reset();
}

} // namespace zarfin::system
