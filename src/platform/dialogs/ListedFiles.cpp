/*
 * Joins up to five texts whole; beyond that only a count follows, so seven end in "… und 2
 * weitere".
 */
#include "platform/dialogs/ListedFiles.h"

namespace zarfin::dialogs {

QString listed(const QStringList& texts, const QString& separator) {
    constexpr qsizetype kAtMost = 5;
    if (texts.size() <= kAtMost) return texts.join(separator);
    return texts.mid(0, kAtMost).join(separator) + separator +
           QStringLiteral("… und %1 weitere").arg(texts.size() - kAtMost);
}

} // namespace zarfin::dialogs
