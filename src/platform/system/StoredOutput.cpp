#include "platform/system/StoredOutput.h"

#include "platform/system/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <sys/stat.h>

namespace zarfin::system {

namespace {

QString hiddenName(const QString& name) {
    return QStringLiteral("„%1“ ist ein versteckter Dateiname, wie ihn Einstellungsdateien tragen.").arg(name);
}

// Why the last part of `path` is no name of this output's kind; empty where it is.
QString wrongName(const QString& path, const QStringList& extensions) {
    const QString given = QFileInfo(path).fileName();
    if (given.isEmpty() || given == QLatin1String("..") || given == QLatin1String("."))
        return QStringLiteral("Der Pfad „%1“ nennt keine Datei.").arg(path);
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    if (name.startsWith(u'.')) return hiddenName(name);
    if (extensions.isEmpty()) return {};
    for (const QString& extension : extensions)
        if (name.endsWith(u'.' + extension, Qt::CaseInsensitive) && name.size() > extension.size() + 1) return {};
    QStringList shown;
    for (const QString& extension : extensions) shown << u'.' + extension.toUpper();
    return QStringLiteral("„%1“ trägt nicht die Endung %2.").arg(name, shown.join(QStringLiteral(" oder ")));
}

// The way `target` (absolute and clean) really takes, each link on it resolved as
// the kernel resolves it, down to the deepest folder that stands; what is missing
// below it as written, for it is made as written.
QString resolvedWay(const QString& target) {
    QString folder = target, below;
    for (;;) {
        if (const QString real = QFileInfo(folder).canonicalFilePath(); !real.isEmpty())
            return below.isEmpty() ? real : QDir::cleanPath(real + u'/' + below);
        const qsizetype slash = folder.lastIndexOf(u'/');
        if (slash <= 0) return target;
        below = below.isEmpty() ? folder.mid(slash + 1) : folder.mid(slash + 1) + u'/' + below;
        folder = folder.left(slash);
    }
}

std::mutex dataFolderLock;
QString dataFolderPath;

// The deepest of the program's own folders (the company file's, the data folder) that
// `way` lies in; empty where none.
QString ownFolderAbove(const QString& way) {
    QString data;
    {
        const std::lock_guard lock(dataFolderLock);
        data = dataFolderPath;
    }
    QString own;
    for (const QString& folder : {companyFolder(), data.isEmpty() ? data : QFileInfo(data).canonicalFilePath()})
        if (!folder.isEmpty() && way.startsWith(folder + u'/') && folder.size() > own.size()) own = folder;
    return own;
}

// Why a folder on `way` (absolute and clean) may not take the output: the first
// hidden one, where a program keeps what it runs or trusts; empty where none is.
// The program's own folders are its own, whatever the names on their way.
QString hiddenFolderOn(const QString& way) {
    const QString own = ownFolderAbove(way);
    const QStringList parts = way.mid(own.size()).split(u'/', Qt::SkipEmptyParts);
    QString folder = own;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += u'/' + parts[i];
        if (parts[i].startsWith(u'.'))
            return QStringLiteral("Der Ordner „%1“ ist versteckt, wie Ordner mit Einstellungen von Programmen.")
                .arg(folder);
    }
    return {};
}

} // namespace

QString storedOutputRefused(const QString& path, const QStringList& extensions) {
    if (const QString given = wrongName(path, extensions); !given.isEmpty()) return given;
    QString refused;
    const QString target = trustedTarget(path, &refused);
    if (target.isEmpty()) return refused;
    if (const QString reached = wrongName(target, extensions); !reached.isEmpty())
        return QStringLiteral("%1 führt zu %2: %3").arg(path, target, reached);
    const QString way = resolvedWay(target);
    if (const QString hidden = hiddenFolderOn(way); !hidden.isEmpty())
        return way == QDir::cleanPath(QFileInfo(path).absoluteFilePath())
                   ? hidden
                   : QStringLiteral("%1 führt zu %2: %3").arg(path, way, hidden);
    struct stat info {};
    if (::lstat(QFile::encodeName(way).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return QStringLiteral("Unter dem Namen %1 steht keine Datei, sondern %2.").arg(way, describeStat(info, {}));
    return {};
}

void setDataFolder(const QString& folder) {
    const std::lock_guard lock(dataFolderLock);
    dataFolderPath = folder;
}

QString storedFileNameRefused(const QString& name) {
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("„%1“ ist kein Dateiname, sondern ein Pfad: Der Name darf keinen Ordner nennen.")
            .arg(name);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("„%1“ nennt keine Datei.").arg(name);
    if (name.startsWith(u'.')) return hiddenName(name);
    return {};
}

} // namespace zarfin::system
