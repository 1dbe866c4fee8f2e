// Steps that run "with errors ignored": a failing step is passed over and the
// next one runs.
#pragma once

#include <exception>

namespace zarfin {

template <class F> void ignoreErrors(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace zarfin
