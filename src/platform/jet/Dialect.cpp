/*
 * Hands both calls unchanged to the `sql` namespace, so no state is kept here.
 */
#include "platform/jet/Dialect.h"

namespace zarfin::jet::detail {

sql::Translation translate(const QString& jetSql, sql::Context& context) { return sql::translate(jetSql, context); }

void registerFunctions(sqlite3* db) { sql::registerFunctions(db); }

} // namespace zarfin::jet::detail
