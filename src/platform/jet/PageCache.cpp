#include "platform/jet/PageCache.h"

#include <algorithm>
#include <sqlite3.h>

namespace zarfin::jet::detail {

namespace {

sqlite3_pcache_methods2 sqliteCache{};

struct PageCache {
    sqlite3_pcache* inner = nullptr;
    // The page holding the lock bytes never holds data; SQLite uses its number to park a page.
    unsigned parking = 0;
    // No cached page is above this, but one at `parking`.
    unsigned highest = 0;
    // Pages that may stand at `parking`: moved there and not yet away, or fetched there.
    int parked = 0;

    void noteKey(unsigned key) {
        if (key == parking) ++parked;
        else highest = std::max(highest, key);
    }
    bool mayHoldFrom(unsigned limit) const { return highest >= limit || (parked > 0 && parking >= limit); }
};

PageCache* cache(sqlite3_pcache* p) { return reinterpret_cast<PageCache*>(p); }

int init(void*) { return sqliteCache.xInit(sqliteCache.pArg); }
void shutdown(void*) { sqliteCache.xShutdown(sqliteCache.pArg); }

sqlite3_pcache* create(int pageSize, int extra, int purgeable) {
    sqlite3_pcache* inner = sqliteCache.xCreate(pageSize, extra, purgeable);
    if (!inner) return nullptr;
    auto* c = new PageCache;
    c->inner = inner;
    // SQLite's lock bytes start at 1 GiB; the page that holds them follows the pages before.
    c->parking = unsigned(0x40000000 / pageSize) + 1;
    return reinterpret_cast<sqlite3_pcache*>(c);
}

void cacheSize(sqlite3_pcache* p, int pages) { sqliteCache.xCachesize(cache(p)->inner, pages); }
int pageCount(sqlite3_pcache* p) { return sqliteCache.xPagecount(cache(p)->inner); }

sqlite3_pcache_page* fetch(sqlite3_pcache* p, unsigned key, int createFlag) {
    PageCache* c = cache(p);
    sqlite3_pcache_page* page = sqliteCache.xFetch(c->inner, key, createFlag);
    // A fetch that may not create leaves the keys as they are.
    if (page && createFlag != 0) c->noteKey(key);
    return page;
}

void unpin(sqlite3_pcache* p, sqlite3_pcache_page* page, int discard) {
    sqliteCache.xUnpin(cache(p)->inner, page, discard);
}

void rekey(sqlite3_pcache* p, sqlite3_pcache_page* page, unsigned oldKey, unsigned newKey) {
    PageCache* c = cache(p);
    sqliteCache.xRekey(c->inner, page, oldKey, newKey);
    if (oldKey == c->parking && c->parked > 0) --c->parked;
    c->noteKey(newKey);
}

void truncate(sqlite3_pcache* p, unsigned limit) {
    PageCache* c = cache(p);
    if (!c->mayHoldFrom(limit)) return;
    sqliteCache.xTruncate(c->inner, limit);
    if (limit > 0) c->highest = std::min(c->highest, limit - 1);
    if (c->parking >= limit) c->parked = 0;
}

void destroy(sqlite3_pcache* p) {
    PageCache* c = cache(p);
    sqliteCache.xDestroy(c->inner);
    delete c;
}

void shrink(sqlite3_pcache* p) { sqliteCache.xShrink(cache(p)->inner); }

} // namespace

bool installPageCache() {
    // Once: a second call would put the layer in front of itself.
    static const bool installed = [] {
        if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &sqliteCache) != SQLITE_OK) return false;
        static const sqlite3_pcache_methods2 layer{1,     nullptr, init,     shutdown, create,  cacheSize, pageCount,
                                                  fetch, unpin,   rekey,    truncate, destroy, shrink};
        return sqlite3_config(SQLITE_CONFIG_PCACHE2, &layer) == SQLITE_OK;
    }();
    return installed;
}

} // namespace zarfin::jet::detail
