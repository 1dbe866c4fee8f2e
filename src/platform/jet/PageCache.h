// SQLite's own page cache behind a thin layer that spares a commit its walk
// over every cached page. While it balances a B-tree, SQLite parks a page for
// a moment under the number of the page that holds the file's lock bytes
// (262,145 at 4 KiB pages); the cache remembers that number as its highest
// page, and from then on the end of every transaction visits each page of a
// 64 MiB cache to drop those beyond the file's end, which was a tenth of the
// time of saving and posting an invoice. The layer keeps its own highest page,
// the parked number left out while no page stays there, and passes on a
// truncation only when a page at or above its limit may be cached.
#pragma once

namespace zarfin::jet::detail {

// Puts the layer in front of SQLite's page cache, once. Only before the
// process's first connection: afterwards SQLite refuses and keeps its cache as
// it is (false). Whether the layer is in place.
bool installPageCache();

} // namespace zarfin::jet::detail
