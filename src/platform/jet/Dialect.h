// The one seam between the engine and the Jet SQL translator: every statement the
// engine runs goes through translate(), every connection through registerFunctions().
#pragma once

#include "platform/jet/sql/JetSql.h"

namespace zarfin::jet::detail {

sql::Translation translate(const QString& jetSql, sql::Context& context);
void registerFunctions(sqlite3* db);

} // namespace zarfin::jet::detail
