/*
 * Keeps idle statements in one pool per enabled connection, with all pools behind one mutex. give
 * puts a statement at the front of the list and indexes it by its text; take removes it from both,
 * so a kept statement goes to one caller only. Without an earlier enable, take finds nothing and
 * give refuses.
 */
#include "platform/jet/StatementPool.h"

#include <QHash>
#include <list>
#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace zarfin::jet::detail::statementPool {

namespace {

constexpr std::size_t kKept = 256;

struct Kept {
    QByteArray sql;
    sqlite3_stmt* statement = nullptr;
};

// Most recently given first; `bySql` finds the kept ones of a text.
struct Pool {
    std::list<Kept> order;
    // List iterators stay valid while other entries come and go, so the index can point into
    // `order`; both must change together.
    QMultiHash<QByteArray, std::list<Kept>::iterator> bySql;
};

std::mutex mutex;
std::unordered_map<sqlite3*, Pool> pools;

} // namespace

void enable(sqlite3* db) {
    std::lock_guard lock(mutex);
    pools.try_emplace(db);
}

void disable(sqlite3* db) {
    Pool pool;
    {
        std::lock_guard lock(mutex);
        const auto it = pools.find(db);
        if (it == pools.end()) return;
        pool = std::move(it->second);
        pools.erase(it);
    }
    // The pool has left the map by now, so finalizing needs no lock.
    for (const Kept& k : pool.order) sqlite3_finalize(k.statement);
}

sqlite3_stmt* take(sqlite3* db, const QByteArray& sql) {
    std::lock_guard lock(mutex);
    const auto it = pools.find(db);
    if (it == pools.end()) return nullptr;
    Pool& pool = it->second;
    const auto found = pool.bySql.find(sql);
    if (found == pool.bySql.end()) return nullptr;
    const std::list<Kept>::iterator kept = found.value();
    sqlite3_stmt* statement = kept->statement;
    pool.bySql.erase(found);
    pool.order.erase(kept);
    return statement;
}

bool give(sqlite3* db, sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    sqlite3_stmt* dropped = nullptr;
    {
        std::lock_guard lock(mutex);
        const auto it = pools.find(db);
        if (it == pools.end()) return false;
        Pool& pool = it->second;
        pool.order.push_front({QByteArray(sqlite3_sql(statement)), statement});
        pool.bySql.insert(pool.order.front().sql, pool.order.begin());
        if (pool.order.size() > kKept) {
            const Kept& last = pool.order.back();
            const auto entries = pool.bySql.equal_range(last.sql);
            // Several kept statements may share a text, so the entry is matched by its list
            // position.
            for (auto e = entries.first; e != entries.second; ++e)
                if (e.value() == std::prev(pool.order.end())) {
                    pool.bySql.erase(e);
                    break;
                }
            dropped = last.statement;
            pool.order.pop_back();
        }
    }
    // Without an eviction this is null, which SQLite ignores.
    sqlite3_finalize(dropped);
    return true;
}

} // namespace zarfin::jet::detail::statementPool
