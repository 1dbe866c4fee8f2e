// The grid over a 1,000,000-row dynaset: binding and painting the first screen,
// scrolling to the last row, and the rows the grid holds in memory meanwhile.
// Counters: rows_in_memory (rows the model keeps), peak_rss_mb (the process).
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Workspace.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kRows = 1000000;

struct Fixture {
    QTemporaryDir dir;
    jet::Database db;

    Fixture() {
        const QString path = dir.filePath("GRID.MDB");
        db = jet::DBEngine::Workspaces(0).CreateDatabase(path);
        jet::TableDef t = db.CreateTableDef("Artikel");
        t.Fields().Append(t.CreateField("Nummer", jet::dbText, 20));
        t.Fields().Append(t.CreateField("Suchname", jet::dbText, 50));
        t.Fields().Append(t.CreateField("Preis", jet::dbCurrency));
        t.Fields().Append(t.CreateField("Bestand", jet::dbLong));
        jet::Index pk = t.CreateIndex("PrimaryKey");
        pk.setPrimary(true);
        pk.Fields().Append(pk.CreateField("Nummer"));
        t.Indexes().Append(pk);
        db.TableDefs().Append(t);
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        // The engine's text columns compare through its collation; the raw connection needs it too.
        sqlite3_create_collation(raw, "JET", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
            return QString::compare(QString::fromUtf8(static_cast<const char*>(a), n1), QString::fromUtf8(static_cast<const char*>(b), n2),
                                    Qt::CaseInsensitive);
        });
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO Artikel VALUES (?, 'Schraube M6 verzinkt', ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            QByteArray nr = QStringLiteral("A%1").arg(i, 7, 10, QChar('0')).toUtf8();
            sqlite3_bind_text(insert, 1, nr.constData(), int(nr.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, (i % 1000) / 10.0 - 20);
            sqlite3_bind_int(insert, 3, i % 100);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

grid::ColumnSet spalten() {
    grid::ColumnSet s = grid::plainColumns({"Nummer", "Suchname", "Preis", "Bestand"});
    s.filterBar = true;
    s.column("Preis")->numberFormat = "#,##0.00";
    s.column("Preis")->redNegatives = true;
    return s;
}

// Binds the grid to the dynaset and paints its first screen.
void showFirstScreen(grid::TDBGrid& g, const jet::Recordset& rs) {
    g.resize(1000, 700);
    g.setColumnSet(spalten());
    g.setRecordset(rs);
    g.show();
    g.grab();
}

void firstScreen(const jet::Recordset& rs, benchmark::State& state) {
    grid::TDBGrid g;
    showFirstScreen(g, rs);
    state.counters["rows_in_memory"] = double(g.model()->rowsInMemory());
}

// Open the dynaset, bind a grid and paint its first screen.
void FirstScreenIncludingOpen(benchmark::State& state) {
    for (auto _ : state) firstScreen(fixture().db.OpenRecordset("SELECT * FROM Artikel ORDER BY Nummer", jet::dbOpenDynaset), state);
    state.counters["peak_rss_mb"] = bench::SpitzenspeicherMb();
}
BENCHMARK(FirstScreenIncludingOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Bind a grid to an open dynaset and paint its first screen.
void FirstScreen(benchmark::State& state) {
    jet::Recordset rs = fixture().db.OpenRecordset("SELECT * FROM Artikel ORDER BY Nummer", jet::dbOpenDynaset);
    for (auto _ : state) firstScreen(rs, state);
    state.counters["peak_rss_mb"] = bench::SpitzenspeicherMb();
}
BENCHMARK(FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Scroll from the first screen to the last row and paint it.
void ScrollToEnd(benchmark::State& state) {
    jet::Recordset rs = fixture().db.OpenRecordset("SELECT * FROM Artikel ORDER BY Nummer", jet::dbOpenDynaset);
    grid::TDBGrid g;
    showFirstScreen(g, rs);
    for (auto _ : state) {
        g.view()->scrollToTop();
        g.grab();
        g.view()->scrollToBottom();
        g.grab();
        if (g.model()->displayText(kRows - 1, 0) != "A0999999") state.SkipWithError("wrong last row");
    }
    state.counters["rows_in_memory"] = double(g.model()->rowsInMemory());
    state.counters["peak_rss_mb"] = bench::SpitzenspeicherMb();
}
BENCHMARK(ScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        return fixture().db.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset).RecordCount() == kRows;
    });
}
