/*
 * Composes the failure message; a detail of blanks alone counts as none.
 */
#include "platform/log/Ergebnis.h"

namespace zarfin {

QString Ergebnis::meldung() const {
    if (!istFehlgeschlagen()) return {};
    if (detail_.trimmed().isEmpty()) return grund_;
    return grund_ + QStringLiteral("\n\n") + detail_.trimmed();
}

} // namespace zarfin
