/*
 * Puts a trigger into the database file that aborts each matching write with an error. The trigger
 * is part of the file's schema, so it also acts on other connections and stays after this one
 * closes.
 */
#include "support/Einfuegesperre.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace zarfin::test {

namespace {
void sperren(const QString& datei, const QString& art, const QString& tabelle, const QString& bedingung) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(datei.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Waits like another workstation until the program's connection has let its read lock go.
    sqlite3_busy_timeout(db, 5000);
    // Gives, for instance, a trigger sperre_INSERT, so a file takes one of each kind: trigger
    // names are unique. The three texts go in at one pass, so a "%1" inside `bedingung` stays as
    // it is.
    const QString sql = QStringLiteral("CREATE TRIGGER sperre_%1 BEFORE %1 ON \"%2\" WHEN %3 "
                                       "BEGIN SELECT RAISE(ABORT, 'Schreibfehler auf dem Datenträger'); END")
                            .arg(art, tabelle, bedingung);
    char* fehler = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &fehler);
    // EXPECT, not ASSERT, so that the message is freed and the connection closed after a failure
    // too.
    EXPECT_EQ(rc, SQLITE_OK) << (fehler ? fehler : "");
    sqlite3_free(fehler);
    sqlite3_close(db);
}
} // namespace

void einfügenScheitertBei(const QString& datei, const QString& tabelle, const QString& bedingung) {
    sperren(datei, QStringLiteral("INSERT"), tabelle, bedingung);
}

void ändernScheitertBei(const QString& datei, const QString& tabelle, const QString& bedingung) {
    sperren(datei, QStringLiteral("UPDATE"), tabelle, bedingung);
}

} // namespace zarfin::test
