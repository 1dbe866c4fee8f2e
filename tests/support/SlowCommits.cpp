#include "support/SlowCommits.h"

#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace zarfin::test {

namespace {
std::atomic<int> shortestDelay = 0, longestDelay = 0, refusals = 0;
std::atomic<bool> installed = false;

using Hook = int (*)(void*);

// The engine sets a commit hook of its own on every connection it opens, which
// would replace this one: its hook is kept here and runs after this one's.
std::mutex engineHooksMutex;
std::map<sqlite3*, std::pair<Hook, void*>> engineHooks;

void* realCommitHook(sqlite3* db, Hook hook, void* arg) {
    using Real = void* (*)(sqlite3*, Hook, void*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "sqlite3_commit_hook"));
    return real(db, hook, arg);
}

int commitHook(void* db) {
    if (longestDelay > 0)
        QThread::msleep(ulong(shortestDelay + QRandomGenerator::global()->bounded(longestDelay - shortestDelay + 1)));
    for (int left = refusals; left > 0;)
        if (refusals.compare_exchange_weak(left, left - 1)) return 1;
    std::pair<Hook, void*> engine{nullptr, nullptr};
    {
        const std::lock_guard<std::mutex> hold(engineHooksMutex);
        if (auto it = engineHooks.find(static_cast<sqlite3*>(db)); it != engineHooks.end()) engine = it->second;
    }
    return engine.first ? engine.first(engine.second) : 0;
}

void installHook() {
    installed = true;
    // Registering the same entry again changes nothing.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(+[](sqlite3* db, char**, const void*) {
        sqlite3_commit_hook(db, commitHook, db);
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

using zarfin::test::Hook;

extern "C" void* sqlite3_commit_hook(sqlite3* db, Hook hook, void* arg) {
    namespace t = zarfin::test;
    if (!t::installed) return t::realCommitHook(db, hook, arg);
    const std::lock_guard<std::mutex> hold(t::engineHooksMutex);
    if (hook == t::commitHook) {
        // A new connection, perhaps under the address of a closed one.
        t::engineHooks.erase(db);
        return t::realCommitHook(db, hook, arg);
    }
    const auto before = t::engineHooks.find(db);
    void* earlier = before == t::engineHooks.end() ? nullptr : before->second.second;
    t::engineHooks[db] = {hook, arg};
    return earlier;
}
