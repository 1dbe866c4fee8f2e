/*
 * Removes a report project from disk once the workstation's switch allows it.
 */
#include "reports/Reportdateien.h"

#include "core/ArbeitsplatzOptionen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/report/Engine.h"

#include <QFile>

namespace zarfin {

bool ReportdateiLöschen(const QString& projektDatei) {
    if (ReportdateiNichtÄnderbar) {
        dialogs::message("Reportdateien dürfen an diesem Arbeitsplatz nicht geändert oder gelöscht werden.",
                         dialogs::Icon::Information);
        return false;
    }
    // The results of these two calls are ignored, so a project without companion files still
    // counts as deleted; the return value speaks for the project file alone.
    QFile::remove(report::printerFileOf(projektDatei));
    QFile::remove(report::previewFileOf(projektDatei));
    return QFile::remove(projektDatei);
}

} // namespace zarfin
