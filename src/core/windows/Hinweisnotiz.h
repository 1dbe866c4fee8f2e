// Balloon notes: a window's longer explanation of a control, shown as its tool
// tip under its title ("Hinweis:" unless the window names another).
#pragma once

#include <QString>

namespace zarfin {

// The tool tip of a note whose lines are joined by carriage returns.
QString Hinweisnotiz(const QString& text, const QString& titel = QStringLiteral("Hinweis:"));

} // namespace zarfin
