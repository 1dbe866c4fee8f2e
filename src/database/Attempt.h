// One operation of a structure step, run with errors ignored: a failure is passed
// over and the next operation runs. The result tells whether it succeeded.
#pragma once

#include <exception>

namespace zarfin::database {

template <class F>
bool attempt(F&& operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace zarfin::database
