#include "platform/jet/PageCache.h"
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

QString textOf(sqlite3* db, const QString& sql) {
    Statement s(db, sql);
    return s.step() ? s.text(0) : QString();
}

// The layer passes a truncation on only when pages may lie beyond the file's
// end: after a rollback or a savepoint that takes back pages the file had
// grown by, those pages leave the cache. Each case grows the file by some
// megabytes, takes the growth back, grows it a little with other rows (page
// splits included) and checks what is stored and what the cache still holds.
TEST(PageCache, PagesBeyondTheFilesEndAreDroppedAfterARollback) {
    ASSERT_TRUE(installPageCache());
    const struct {
        const char* name;
        const char* zurück; // takes back the first growth
    } fälle[] = {
        {"rollback", "ROLLBACK; BEGIN"},
        {"savepoint", "ROLLBACK TO wachsen; RELEASE wachsen"},
    };
    for (const auto& fall : fälle) {
        QTemporaryDir dir;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("cache.db")).constData(), &db), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> schließen(db, sqlite3_close);
        exec(db, "PRAGMA cache_size = -" + QString::number(kCacheKiB));
        exec(db, "CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT, b TEXT); CREATE INDEX ta ON t (a)");
        exec(db, "BEGIN; SAVEPOINT wachsen");
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                 "INSERT INTO t SELECT i, 'alt' || (i * 7919 % 10000), printf('%.400c', 'x') FROM n");
        exec(db, fall.zurück);
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                 "INSERT INTO t SELECT i, 'neu' || (i * 7919 % 1000), printf('%.300c', 'y') FROM n");
        exec(db, "COMMIT");
        EXPECT_LT(cacheBytes(db), 1 << 20) << fall.name;
        EXPECT_EQ(textOf(db, "PRAGMA integrity_check"), "ok") << fall.name;
        EXPECT_EQ(textOf(db, "SELECT count(*) || ' ' || sum(b LIKE 'y%') || ' ' || sum(a LIKE 'neu%') FROM t"),
                  "1000 1000 1000")
            << fall.name;
        EXPECT_EQ(textOf(db, "SELECT count(*) FROM t INDEXED BY ta WHERE a >= 'alt' AND a < 'alu'"), "0") << fall.name;
    }
}

} // namespace
} // namespace zarfin::jet::detail
