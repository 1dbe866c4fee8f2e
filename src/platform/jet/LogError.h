// Records an error that a step passes over in the error log: a JetError with
// its number and text, any other failure with 0 and its message. An error the
// step ignores by design (a missing optional table, an unreadable value that
// leaves a field empty) goes in as a note, the lower level.
#pragma once

#include <QString>
#include <exception>

namespace zarfin::jet {

void logError(const QString& step, const std::exception& error) noexcept;
void logIgnored(const QString& step, const std::exception& error) noexcept;

} // namespace zarfin::jet
