#include "platform/jet/Dialect.h"

#include <sqlite3.h>

namespace zarfin::jet::detail {

// Until the dialect translator is linked in, statements pass through unchanged
// and the collation compares without regard to case.
sql::Translation translate(const QString& jetSql, sql::Context&) {
    sql::Translation t;
    QString head = jetSql.trimmed().section(' ', 0, 0).toUpper();
    t.kind = head == "SELECT" ? sql::Kind::Select : head == "INSERT" ? sql::Kind::Insert : head == "UPDATE" ? sql::Kind::Update
           : head == "DELETE" ? sql::Kind::Delete : sql::Kind::Other;
    t.sql = jetSql;
    return t;
}

void registerFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, sql::kCollation, SQLITE_UTF8, nullptr, [](void*, int n1, const void* s1, int n2, const void* s2) {
        return QString::compare(QString::fromUtf8(static_cast<const char*>(s1), n1), QString::fromUtf8(static_cast<const char*>(s2), n2),
                                Qt::CaseInsensitive);
    }, nullptr);
}

} // namespace zarfin::jet::detail
