/*
 * Turns the kernel's lock table into records, one for each lock held; an unreadable table gives
 * nullopt, not an empty list, so callers can tell "unknown" from "none".
 */
#include "platform/system/HeldLocks.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <algorithm>

namespace zarfin::system {

std::optional<std::vector<HeldLock>> heldLocks() {
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly)) return std::nullopt;
    std::vector<HeldLock> locks;
    // "1: POSIX  ADVISORY  WRITE 4711 08:01:123456 1073741824 1073741825"; "1: -> POSIX ..." waits.
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 7 || words[1] == "->") continue;
        const QByteArray& file = words[5];
        // From the sample: inode 123456, bytes 1073741824 to 1073741825. A negative pid becomes 0.
        locks.push_back({words[1] == "POSIX", words[3] == "WRITE", pid_t(std::max(words[4].toInt(), 0)),
                         ino_t(file.mid(file.lastIndexOf(':') + 1).toULongLong()), off_t(words[6].toLongLong()),
                         words.size() > 7 && words[7] != "EOF" ? off_t(words[7].toLongLong()) : off_t(-1),
                         words[1] == "OFDLCK"});
    }
    return locks;
}

} // namespace zarfin::system
