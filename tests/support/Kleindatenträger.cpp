/*
 * Creates a folder and mounts a tmpfs on it, keeping the failure of either step as a text. An
 * empty text is what tells the destructor that there is a mount to undo.
 */
#include "support/Kleindatenträger.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace zarfin::test {

Kleindatenträger::Kleindatenträger(const QString& ort, const char* größe) : einhängepunkt_(QFile::encodeName(ort)) {
    const QByteArray optionen = QByteArray("size=") + größe;
    if (!QDir().mkpath(ort)) verwehrt_ = QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(ort);
    else if (::mount("tmpfs", einhängepunkt_.constData(), "tmpfs", 0, optionen.constData()) != 0)
        verwehrt_ = QStringLiteral("kein tmpfs einzuhängen: ") + QString::fromLocal8Bit(std::strerror(errno));
}

Kleindatenträger::~Kleindatenträger() {
    // MNT_DETACH takes the mount off the tree even while files on it are open.
    if (verwehrt_.isEmpty()) ::umount2(einhängepunkt_.constData(), MNT_DETACH);
}

} // namespace zarfin::test
