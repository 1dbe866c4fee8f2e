// Balloon notes: a window's longer explanation of a control, shown as its tool
// tip under the title "Hinweis:".
#pragma once

#include <QString>

namespace zarfin {

// The tool tip of a note whose lines are joined by carriage returns.
QString Hinweisnotiz(const QString& text);

} // namespace zarfin
