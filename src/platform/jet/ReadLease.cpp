/*
 * Keeps a table of connections, each with a prepared BEGIN and COMMIT, and opens a read
 * transaction when a query arrives and none is open. Callers and the watchdog thread share the
 * table under one mutex, held even while BEGIN or COMMIT steps. For a connection that enable() has
 * not entered, the other calls do nothing. disable() has to come before the connection closes, or
 * the watchdog could commit on a dead handle.
 */
#include "platform/jet/ReadLease.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <strings.h>
#include <thread>
#include <unordered_map>

namespace zarfin::jet::detail::readLease {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kIdle = std::chrono::milliseconds(2);
constexpr auto kLongest = std::chrono::milliseconds(20);

struct Lease {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    bool active = false;
    Clock::time_point started;
    Clock::time_point lastUse;
};

class Leases {
public:
    static Leases& instance() {
        static Leases leases;
        return leases;
    }

    std::mutex mutex;
    std::unordered_map<sqlite3*, Lease> leases;

    // Called with the mutex held: a watchdog started here blocks until the caller lets go. One
    // already running may be waiting without a deadline, so it needs the notification.
    void wake() {
        if (!watchdog_.joinable()) watchdog_ = std::thread([this] { watch(); });
        wakeUp_.notify_one();
    }

    ~Leases() {
        {
            // Set under the mutex, so the watchdog cannot miss the notification between testing
            // the flag and waiting; released before join(), because the thread needs the mutex to
            // leave its wait.
            std::lock_guard lock(mutex);
            stopping_ = true;
        }
        wakeUp_.notify_one();
        if (watchdog_.joinable()) watchdog_.join();
    }

private:
    void watch();

    std::condition_variable wakeUp_;
    std::thread watchdog_;
    bool stopping_ = false;
};

// Called with the mutex held. A read transaction commits even while a query of
// the connection is still stepping; that query keeps its lock until it is reset.
void finish(sqlite3* db, Lease& lease) {
    sqlite3_step(lease.commit);
    sqlite3_reset(lease.commit);
    // A COMMIT that fails leaves the transaction open; the lease then stays active and the
    // watchdog tries again.
    lease.active = !sqlite3_get_autocommit(db);
}

void Leases::watch() {
    std::unique_lock lock(mutex);
    while (!stopping_) {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = Clock::time_point::max();
        for (auto& [db, lease] : leases) {
            if (!lease.active) continue;
            // A lease started at 0 ms and last used at 19 ms is due at 20, not 21.
            const Clock::time_point due = std::min(lease.lastUse + kIdle, lease.started + kLongest);
            if (due <= now) finish(db, lease);
            // After a failed commit `due` lies in the past; the floor of 2 ms from now keeps the
            // loop from spinning.
            if (lease.active) next = std::min(next, std::max(due, now + kIdle));
        }
        if (next == Clock::time_point::max()) wakeUp_.wait(lock);
        else wakeUp_.wait_until(lock, next);
    }
}

bool isQuery(const char* sql) {
    while (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r') ++sql;
    return strncasecmp(sql, "SELECT", 6) == 0 || strncasecmp(sql, "WITH", 4) == 0;
}

} // namespace

void enable(sqlite3* db) {
    Leases& all = Leases::instance();
    Lease lease;
    sqlite3_prepare_v3(db, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &lease.begin, nullptr);
    sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &lease.commit, nullptr);
    std::lock_guard lock(all.mutex);
    all.leases[db] = lease;
}

void disable(sqlite3* db) {
    Leases& all = Leases::instance();
    std::lock_guard lock(all.mutex);
    auto it = all.leases.find(db);
    if (it == all.leases.end()) return;
    if (it->second.active) finish(db, it->second);
    sqlite3_finalize(it->second.begin);
    sqlite3_finalize(it->second.commit);
    all.leases.erase(it);
}

void beforeStatement(sqlite3* db, sqlite3_stmt* statement) {
    Leases& all = Leases::instance();
    std::lock_guard lock(all.mutex);
    auto it = all.leases.find(db);
    if (it == all.leases.end()) return;
    Lease& lease = it->second;
    // Both tests are needed: SQLite counts BEGIN as read-only too, and a WITH may lead into an
    // INSERT.
    if (!sqlite3_stmt_readonly(statement) || !isQuery(sqlite3_sql(statement))) {
        if (lease.active) finish(db, lease);
        return;
    }
    const Clock::time_point now = Clock::now();
    if (lease.active && now - lease.started > kLongest) finish(db, lease);
    if (!lease.active) {
        if (!sqlite3_get_autocommit(db)) return; // the caller's own transaction holds the lock
        const int rc = sqlite3_step(lease.begin);
        sqlite3_reset(lease.begin);
        if (rc != SQLITE_DONE) return;
        lease.active = true;
        lease.started = now;
        all.wake();
    }
    lease.lastUse = now;
}

void end(sqlite3* db) {
    Leases& all = Leases::instance();
    std::lock_guard lock(all.mutex);
    auto it = all.leases.find(db);
    if (it != all.leases.end() && it->second.active) finish(db, it->second);
}

} // namespace zarfin::jet::detail::readLease
