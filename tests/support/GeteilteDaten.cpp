/*
 * Builds paths below the folder that ZARFIN_SHARED names; a missing folder travels on as an empty
 * path, which geteiltFehlt reports apart from a missing file.
 */
#include "support/GeteilteDaten.h"

#include <QFileInfo>

namespace zarfin::test {

QString geteilteDatei(const QString& relativ) {
    const QString ordner = qEnvironmentVariable("ZARFIN_SHARED");
    return ordner.isEmpty() ? QString() : ordner + u'/' + relativ;
}

QString geteiltFehlt(const QString& pfad) {
    if (pfad.isEmpty())
        return "kein geteilter Ordner gefunden (shared/validation über dem Quellordner oder ZARFIN_SHARED, "
               "siehe README)";
    return QFileInfo::exists(pfad) ? QString() : "geteilte Datei fehlt: " + pfad;
}

} // namespace zarfin::test
