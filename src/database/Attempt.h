// One operation of a step run with errors ignored: a failure is recorded in the
// error log under the step's name and the next operation runs. The result
// tells whether it succeeded.
#pragma once

#include "platform/jet/LogError.h"

#include <exception>

namespace zarfin::database {

template <class F>
bool attempt(const QString& step, F&& operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception& error) {
        jet::logError(step, error);
        return false;
    }
}

} // namespace zarfin::database
