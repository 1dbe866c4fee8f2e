#include "platform/jet/Sqlite.h"
#include "CacheUse.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace zarfin::jet::detail {
namespace {

using test::cacheBytes;

// A statement that searches an index keeps the pages read before; one that reads a
// table or an index in full, or groups, runs with the small cache, which drops them.
TEST(ScanCache, ShrinksOnlyForAStatementThatReadsATableOrAnIndexInFullOrGroups) {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("scan.db")).constData(), &db), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> schließen(db, sqlite3_close);
    exec(db, "PRAGMA cache_size = -" + QString::number(kCacheKiB));
    exec(db, "CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT, b TEXT); CREATE INDEX ta ON t (a);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
             "INSERT INTO t SELECT i, 'a' || (i % 100), printf('%.300c', 'x') FROM n");
    const struct {
        const char* sql;
        bool klein;
    } fälle[] = {
        {"SELECT k FROM t WHERE a = 'a7'", false},
        {"SELECT k FROM t WHERE k BETWEEN 10 AND 20", false},
        {"SELECT k FROM t WHERE b LIKE 'y%'", true},
        {"SELECT k FROM t ORDER BY a", true},
        {"SELECT b, count(*) FROM t WHERE a = 'a7' GROUP BY b", true},
    };
    for (const auto& fall : fälle) {
        Statement alle(db, "SELECT count(b) FROM t");
        alle.step();
        ASSERT_GT(cacheBytes(db), 5 << 20);
        const ScanCache cache(db, fall.sql);
        EXPECT_EQ(cacheBytes(db) < 3 << 20, fall.klein) << fall.sql;
    }
}

} // namespace
} // namespace zarfin::jet::detail
