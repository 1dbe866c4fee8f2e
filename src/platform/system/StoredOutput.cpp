#include "platform/system/StoredOutput.h"

#include "platform/system/FileAccess.h"

#include <QDir>
#include <QFileInfo>

namespace zarfin::system {

namespace {

// Why the last part of `path` is no name of this output's kind; empty where it is.
QString wrongName(const QString& path, const QStringList& extensions) {
    const QString given = QFileInfo(path).fileName();
    if (given.isEmpty() || given == QLatin1String("..") || given == QLatin1String("."))
        return QStringLiteral("Der Pfad „%1“ nennt keine Datei.").arg(path);
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    if (name.startsWith(u'.'))
        return QStringLiteral("„%1“ ist ein versteckter Dateiname, wie ihn Einstellungsdateien tragen.").arg(name);
    if (extensions.isEmpty()) return {};
    for (const QString& extension : extensions)
        if (name.endsWith(u'.' + extension, Qt::CaseInsensitive) && name.size() > extension.size() + 1) return {};
    QStringList shown;
    for (const QString& extension : extensions) shown << u'.' + extension.toUpper();
    return QStringLiteral("„%1“ trägt nicht die Endung %2.").arg(name, shown.join(QStringLiteral(" oder ")));
}

} // namespace

QString storedOutputRefused(const QString& path, const QStringList& extensions) {
    if (const QString given = wrongName(path, extensions); !given.isEmpty()) return given;
    QString refused;
    const QString target = trustedTarget(path, &refused);
    if (target.isEmpty()) return refused;
    if (const QString reached = wrongName(target, extensions); !reached.isEmpty())
        return QStringLiteral("%1 führt zu %2: %3").arg(path, target, reached);
    return {};
}

} // namespace zarfin::system
