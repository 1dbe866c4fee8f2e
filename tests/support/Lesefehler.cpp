/*
 * Makes one SQLite run fail through two hooks set on each connection opened while the object
 * lives. The trace hook counts the runs whose SQL contains the text and raises a flag; the
 * progress hook takes the flag down and interrupts the statement.
 */
#include "support/Lesefehler.h"

#include <QMutex>
#include <atomic>
#include <sqlite3.h>

namespace zarfin::test {

namespace {
QMutex sperre;
QByteArray tabelle;
int übrig = -1;
std::atomic<bool> abbrechen = false, geschehen = false;

int verfolgen(unsigned, void*, void* anweisung, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(anweisung));
    QMutexLocker halten(&sperre);
    if (übrig < 0 || !sql || !QByteArray(sql).contains(tabelle)) return 0;
    // With 2, two matching runs bring the count to 0; the third finds 0, raises the flag and
    // leaves -1, which ends the counting.
    if (übrig-- == 0) abbrechen = true;
    return 0;
}

// Interrupts the statement that the trace marked, before its first row.
int fortschritt(void*) {
    if (!abbrechen.exchange(false)) return 0;
    geschehen = true;
    return 1;
}

int einrichten(sqlite3* db, char**, const void*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, verfolgen, nullptr);
    sqlite3_progress_handler(db, 1, fortschritt, nullptr);
    return SQLITE_OK;
}

void (*eintrag())() { return reinterpret_cast<void (*)()>(&einrichten); }
} // namespace

Lesefehler::Lesefehler() { sqlite3_auto_extension(eintrag()); }

Lesefehler::~Lesefehler() {
    sqlite3_cancel_auto_extension(eintrag());
    scheitertNach({}, -1);
}

void Lesefehler::scheitertNach(const QString& name, int gelungen) {
    QMutexLocker halten(&sperre);
    tabelle = name.toUtf8();
    übrig = gelungen;
    abbrechen = false;
    geschehen = false;
}

bool Lesefehler::eingetreten() const { return geschehen; }

} // namespace zarfin::test
