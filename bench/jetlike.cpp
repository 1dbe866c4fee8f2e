// Jet's LIKE (case-insensitive for umlauts, Jet wildcards) against SQLite's own
// ASCII-only LIKE on the same 200,000 names. The translated statement must stay
// within twice SQLite's time.
#include "platform/jet/sql/JetSql.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace zarfin::jet::sql;

// Answers whatever translate asks of its context with nothing. The statements here read one table
// of the database they run in, so empty answers are enough.
class NoContext : public Context {
public:
    QString attach(const QString&) override { return {}; }
    QVariantList firstColumn(const QString&) override { return {}; }
};

// Built on the first call and shared by all five benchmarks. registerFunctions has to run before
// CREATE TABLE, because the column names the collation JET and SQLite rejects one it does not
// know.
sqlite3* database() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        registerFunctions(d);
        sqlite3_exec(d, "CREATE TABLE Kunden (Nummer INTEGER PRIMARY KEY, Suchname TEXT COLLATE JET)", nullptr, nullptr, nullptr);
        const char* stems[] = {"Müller", "Schmidt", "Bergmann", "Weiß", "Öztürk", "Jäger", "Schäfer", "Koch", "Bauer", "Richter"};
        sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(d, "INSERT INTO Kunden (Suchname) VALUES (?)", -1, &insert, nullptr);
        for (int i = 0; i < 200000; ++i) {
            // The ten stems take turns, 20,000 rows each: row 12 is "Bergmann GmbH & Co. KG
            // Filiale 12". So '*berg*' finds 20,000 rows and 'sch*' 40,000 (Schmidt and Schäfer).
            const QByteArray name = (QString::fromUtf8(stems[i % 10]) + u" GmbH & Co. KG Filiale "_qs + QString::number(i)).toUtf8();
            sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

// The statement is prepared once, outside the loop, so only its execution is timed. It yields a
// single row, and the reset makes the next step count all over again.
void count(benchmark::State& state, const QString& sqliteSql) {
    sqlite3* db = database();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sqliteSql.toUtf8().constData(), -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_step(stmt);
        benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    // Counts table rows, not runs, so the rate reads as names compared per second.
    state.SetItemsProcessed(state.iterations() * 200000);
}

// Translation happens once before the timing starts; the figure is that of the translated SQL
// alone.
void jet(benchmark::State& state, const char* jetSql) {
    NoContext context;
    count(state, translate(QString::fromUtf8(jetSql), context).sql);
}

void SqliteLikeContains(benchmark::State& state) { count(state, u"SELECT count(*) FROM Kunden WHERE Suchname LIKE '%berg%'"_qs); }
void JetLikeContains(benchmark::State& state) { jet(state, "SELECT Count(*) FROM Kunden WHERE Suchname Like '*berg*'"); }
// Suchname has no index, so a fixed beginning saves no rows: this reads all 200,000 as well.
void SqliteLikePrefix(benchmark::State& state) { count(state, u"SELECT count(*) FROM Kunden WHERE Suchname LIKE 'sch%'"_qs); }
void JetLikePrefix(benchmark::State& state) { jet(state, "SELECT Count(*) FROM Kunden WHERE Suchname Like 'sch*'"); }
// Has no SQLite counterpart: its LIKE folds only ASCII letters, so Ü would not find the ü of
// Müller.
void JetLikeUmlaut(benchmark::State& state) { jet(state, "SELECT Count(*) FROM Kunden WHERE Suchname Like '*MÜLL?R*'"); }

BENCHMARK(SqliteLikeContains)->Unit(benchmark::kMillisecond);
BENCHMARK(JetLikeContains)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteLikePrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(JetLikePrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(JetLikeUmlaut)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
