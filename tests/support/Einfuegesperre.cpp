#include "support/Einfuegesperre.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace zarfin::test {

void einfügenScheitertBei(const QString& datei, const QString& tabelle, const QString& bedingung) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(datei.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Waits like another workstation until the program's connection has let its read lock go.
    sqlite3_busy_timeout(db, 5000);
    const QString sql = QStringLiteral("CREATE TRIGGER einfuegesperre BEFORE INSERT ON \"%1\" WHEN %2 "
                                       "BEGIN SELECT RAISE(ABORT, 'Schreibfehler auf dem Datenträger'); END")
                            .arg(tabelle, bedingung);
    char* fehler = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &fehler);
    EXPECT_EQ(rc, SQLITE_OK) << (fehler ? fehler : "");
    sqlite3_free(fehler);
    sqlite3_close(db);
}

} // namespace zarfin::test
