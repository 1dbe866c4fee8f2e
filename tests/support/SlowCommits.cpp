#include "support/SlowCommits.h"

#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <sqlite3.h>

namespace zarfin::test {

namespace {
std::atomic<int> shortestDelay = 0, longestDelay = 0, refusals = 0;

int commitHook(void*) {
    if (longestDelay > 0)
        QThread::msleep(ulong(shortestDelay + QRandomGenerator::global()->bounded(longestDelay - shortestDelay + 1)));
    for (int left = refusals; left > 0;)
        if (refusals.compare_exchange_weak(left, left - 1)) return 1;
    return 0;
}

void installHook() {
    // Registering the same entry again changes nothing.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(+[](sqlite3* db, char**, const void*) {
        sqlite3_commit_hook(db, commitHook, nullptr);
        return SQLITE_OK;
    }));
}
} // namespace

void slowCommits(int shortest, int longest) {
    shortestDelay = shortest;
    longestDelay = longest;
    if (longest > 0) installHook();
}

void refuseCommits(int count) {
    refusals = count;
    installHook();
}

} // namespace zarfin::test
