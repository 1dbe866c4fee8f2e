/*
 * Records and shows a failed result, then answers from istErledigt() alone, so an undone step
 * gives false even when no box appeared.
 */
#include "platform/dialogs/ReportOutcome.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/log/ErrorLog.h"

namespace zarfin::dialogs {

bool reportOutcome(const Ergebnis& ergebnis, const QString& step, const QString& title) {
    if (ergebnis.istFehlgeschlagen()) {
        const QString detail = ergebnis.detail().trimmed();
        // The detail is trimmed beforehand, so a blank one adds no trailing space.
        errorlog::record(step, 0, detail.isEmpty() ? ergebnis.grund() : ergebnis.grund() + QStringLiteral(" ") + detail);
        message(ergebnis.meldung(), Icon::Critical, title);
    }
    return ergebnis.istErledigt();
}

} // namespace zarfin::dialogs
