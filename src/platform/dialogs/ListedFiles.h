// Files named in a message.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin::dialogs {

// Each on a line of its own (lines parted by `separator`): the first five, then how
// many more, so that the box fits the screen.
QString listed(const QStringList& texts, const QString& separator);

} // namespace zarfin::dialogs
