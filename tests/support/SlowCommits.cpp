#include "support/SlowCommits.h"

#include <QRandomGenerator>
#include <QThread>
#include <sqlite3.h>

namespace zarfin::test {

namespace {
int shortestDelay = 0, longestDelay = 0;
}

void slowCommits(int shortest, int longest) {
    shortestDelay = shortest;
    longestDelay = longest;
    if (longest <= 0) return;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(+[](sqlite3* db, char**, const void*) {
        sqlite3_commit_hook(db, [](void*) {
            QThread::msleep(ulong(shortestDelay + QRandomGenerator::global()->bounded(longestDelay - shortestDelay + 1)));
            return 0;
        }, nullptr);
        return SQLITE_OK;
    }));
}

} // namespace zarfin::test
