/*
 * Holds the one e-invoice writer the print routine calls and names the process's scratch folder
 * for the XML. The writer is an empty function until one is installed, and the registered state
 * reset empties it again.
 */
#include "reports/ERechnungAnschluss.h"

#include "platform/log/ErrorLog.h"
#include "platform/system/SharedState.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace zarfin {

namespace {

ERechnungsschreiber& schreiber() {
    static ERechnungsschreiber eingesetzt;
    return eingesetzt;
}

void schreiberZurücksetzen() { schreiber() = {}; }
const bool schreiberAngemeldet = system::registerStateReset(schreiberZurücksetzen);

} // namespace

ERechnungsschreiber ERechnungsschreiberEinsetzen(ERechnungsschreiber Schreiber) {
    // The swap leaves the former writer in the parameter, so returning it lets a caller put it
    // back later.
    std::swap(schreiber(), Schreiber);
    return Schreiber;
}

const ERechnungsschreiber& ERechnungsschreiberAktuell() { return schreiber(); }

QString ERechnungArbeitsordner() {
    // Removed with its contents when the process ends.
    static QTemporaryDir ordner(QDir::tempPath() + "/zarfin-erechnung-XXXXXX");
    if (ordner.isValid()) return ordner.path() + u'/';
    static const QString ersatz = [] {
        const QString pfad = QDir::tempPath() + "/zarfin-erechnung-" + QString::number(QCoreApplication::applicationPid());
        errorlog::record(QStringLiteral("ERechnungArbeitsordner"), 0, ordner.errorString() + ": " + pfad);
        QDir().mkpath(pfad);
        return pfad + u'/';
    }();
    return ersatz;
}

} // namespace zarfin
