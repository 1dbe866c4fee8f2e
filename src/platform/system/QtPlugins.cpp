#include "platform/system/QtPlugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

namespace zarfin::system {

void pluginsOfQtOnly() {
    // The application object adds the program's folder (and QT_PLUGIN_PATH) to the
    // paths set before it, and drops only those of them it saw before: it is shown
    // them first.
    const QString programFolder = QDir(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path()).canonicalPath();
    const QByteArray environment = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(programFolder + QDir::listSeparator()) + environment);
    QCoreApplication::libraryPaths();
    if (environment.isNull()) qunsetenv("QT_PLUGIN_PATH");
    else qputenv("QT_PLUGIN_PATH", environment);
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
}

} // namespace zarfin::system
