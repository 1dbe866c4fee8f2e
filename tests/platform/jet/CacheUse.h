// What a connection's page cache holds, for the tests of the cache's size.
#pragma once

#include <sqlite3.h>

namespace zarfin::jet::test {

// The bytes the connection's page cache holds.
inline int cacheBytes(sqlite3* db) {
    int used = 0, highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

} // namespace zarfin::jet::test
