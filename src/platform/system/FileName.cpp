/*
 * Offers operations on whole paths by splitting each into a folder handle and a plain name and
 * leaving the work to Folder. Results are error numbers or German texts, and an empty text or 0
 * means success.
 */
#include "platform/system/FileName.h"

#include "platform/system/FileAccess.h"

#include <cerrno>
#include <cstring>

namespace zarfin::system {

namespace {

QString nameError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

int removeName(const QString& path, QString* why) {
    QString name;
    return Folder::of(path, &name).removeName(name, why);
}

int moveName(const QString& from, const QString& to, QString* why) {
    QString source, target;
    const Folder folder = Folder::of(from, &source);
    return folder.moveName(source, Folder::of(to, &target), target, why);
}

QString renameFailure(const QString& from, const QString& to, int error) {
    const QString failed = QStringLiteral("%1 kann nicht in %2 umbenannt werden: ").arg(from, to);
    // These errors mean that the target name is taken, so the message describes what stands there
    // instead of giving the system's text.
    if (error == EEXIST || error == EISDIR || error == ENOTEMPTY)
        return failed + QStringLiteral("unter diesem Namen steht bereits %1.").arg(describeName(to));
    return failed + nameError(error);
}

QString makeFolders(const QString& path) {
    QString why;
    // The handle returned here is dropped at once, which closes it; only the reason counts.
    makeFolders(path, &why);
    return why;
}

Folder makeFolders(const QString& path, QString* why) {
    Folder folder = Folder::make(path);
    if (!folder.isOpen())
        *why = QStringLiteral("Der Ordner %1 kann nicht angelegt werden: %2").arg(folder.failedPart(), folder.reason());
    return folder;
}

} // namespace zarfin::system
