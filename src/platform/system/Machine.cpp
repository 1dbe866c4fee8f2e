/*
 * Asks the password database and the system for the two names, falling back on USER for the first.
 */
#include "platform/system/Machine.h"

#include <pwd.h>
#include <unistd.h>

namespace zarfin::system {

QString userName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString computerName() {
    char host[256] = {};
    // The last byte stays zero, so even a cut name ends.
    if (gethostname(host, sizeof host - 1) != 0) return {};
    QString name = QString::fromLocal8Bit(host).section('.', 0, 0).toUpper();
    return name.left(15);
}

} // namespace zarfin::system
