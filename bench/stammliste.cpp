// The master list over 1,000,000 articles. Cold figures open a fresh connection
// each iteration: the bare rowid scan of the table in SQLite, the list query
// as the window opens it with its first screen of rows read, and the window
// itself showing its first screen. Then a full-text search against the same
// LIKE run directly in SQLite, and one position search keystroke.
// Targets (medians): window < 150 ms; cold list within 3x the cold scan; full
// text within 2x SQLite; position search < 20 ms.
#include "core/Suchkriterien.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "masterdata/Stammliste.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/sql/JetSql.h"
#include "support/Benchfirma.h"
#include "support/Tabellenfüllung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

// The row count is also the modulus in Positionssuche. bench::ArtikelNr(i) gives 100000 + i, so
// the numbers run from 100000 to 1099999 and a search number built with this modulus names an
// article that exists.
constexpr int kArtikel = 1000000;
constexpr int kErsterBildschirm = 40;

using bench::Wert;

// The search name joins one of 8 words to i % 9973. As 8 and 9973 share no factor, a pair comes
// back only after 79,784 rows, so each occurs 12 or 13 times. Article i = 29996 gets word 4 and
// remainder 77, hence "Scheibe77", a hit for the full-text benchmarks. Changing the words or the
// modulus changes their row counts.
void ArtikelFüllen(sqlite3* roh) {
    static const char* const namen[] = {"Schraube", "Mutter", "Dübel", "Winkel", "Scheibe", "Bolzen", "Nagel", "Haken"};
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", bench::ArtikelNr},
                          {"Suchname", [](int i) -> Wert { return QString::fromUtf8(namen[i % 8]) + QString::number(i % 9973); }},
                          {"Bezeichnung", [](int i) -> Wert { return QStringLiteral("Artikel %1 verzinkt").arg(i); }},
                          {"Preis", [](int i) -> Wert { return (i % 1000) / 10.0; }}});
}

// A reference to the function, not to the company: nothing is built until the first firma() call,
// by which time main has created the application object.
auto& firma = bench::Firma<ArtikelFüllen>::instanz;

// SQLite keeps registered functions per connection, so each raw connection needs the engine's
// functions registered anew. The caller closes the handle.
sqlite3* rohÖffnen() {
    sqlite3* roh = nullptr;
    sqlite3_open_v2(QFile::encodeName(firma().pfad).constData(), &roh, SQLITE_OPEN_READONLY, nullptr);
    jet::sql::registerFunctions(roh);
    return roh;
}

// SQLite produces rows on demand, so the statement has to be stepped to its end for the whole scan
// to be measured. No column is read.
qint64 zählen(sqlite3* roh, const QByteArray& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(roh, sql.constData(), -1, &s, nullptr);
    qint64 n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) ++n;
    sqlite3_finalize(s);
    return n;
}

void KaltRowidScan(benchmark::State& state) {
    // Called ahead of the loop so that making and filling the company, which happens once per
    // process, stays out of the measured time.
    firma();
    for (auto _ : state) {
        sqlite3* roh = rohÖffnen();
        benchmark::DoNotOptimize(zählen(roh, "SELECT rowid FROM Artikel"));
        sqlite3_close(roh);
    }
}

void KaltStammliste(benchmark::State& state) {
    firma();
    for (auto _ : state) {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(firma().pfad);
        jet::Recordset satz = StammlisteÖffnen(db, StammlistenSQL("SELECT * FROM Artikel", {}, {}, "Nummer", "ASC"),
                                               "SELECT * FROM Artikel", "Nummer");
        // Reading the first screen moves the clone's position; satz itself is not moved.
        jet::Recordset leser = satz.Clone();
        for (int i = 0; i < kErsterBildschirm && !leser.Eof(); ++i, leser.MoveNext())
            benchmark::DoNotOptimize(leser.value("Suchname"));
        benchmark::DoNotOptimize(satz.RecordCount());
        // Closing belongs to the measured time here, and it makes the next run start again from a
        // new connection.
        satz.Close();
        leser.Close();
        db.Close();
    }
}

// Timed by hand from creating the window to its first screen painted; opening
// and closing the database around it are not counted.
void FensterErsterBildschirm(benchmark::State& state) {
    firma();
    for (auto _ : state) {
        DatenbankÖffnen(false);
        {
            // The inner block destroys the window before DatenbankSchließen() runs.
            QElapsedTimer uhr;
            uhr.start();
            MaskeAllgemein fenster;
            fenster.daten(1);
            fenster.resize(1200, 800);
            fenster.show();
            // repaint() paints at once, whereas update() would wait for an event loop, and none
            // runs here.
            fenster.TDBGrid1->view()->repaint();
            // Google Benchmark expects seconds: 120,000,000 ns become 0.12. What follows this line
            // is not counted.
            state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
            benchmark::DoNotOptimize(fenster.Data1.RecordCount());
            fenster.close();
        }
        DatenbankSchließen();
    }
}

// Opened on the first call and then shared by the full-text and position benchmarks, which fetch
// it before their loops. Their figures therefore leave out the opening.
jet::Database& offeneDatenbank() {
    static jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(firma().pfad);
    return db;
}

void VolltextJet(benchmark::State& state) {
    jet::Database& db = offeneDatenbank();
    // The condition matches no row; the recordset serves only to hand the table's fields to
    // SuchkriteriumAusEingabe.
    jet::Recordset felder = db.OpenRecordset("SELECT * FROM Artikel WHERE 1 = 0", jet::dbOpenDynaset);
    const QString kriterium = SuchkriteriumAusEingabe("scheibe77", felder);
    for (auto _ : state) {
        jet::Recordset satz = StammlisteÖffnen(db, StammlistenSQL("SELECT * FROM Artikel", {"", "", kriterium}, {}, "Nummer", "ASC"),
                                               "SELECT * FROM Artikel", "Nummer");
        state.counters["rows"] = double(satz.RecordCount());
    }
}

void VolltextSqlite(benchmark::State& state) {
    jet::Database& db = offeneDatenbank();
    QStringList teile;
    for (const jet::Field& f : db.TableDefs()["Artikel"].Fields())
        if (f.Type() == jet::dbText || f.Type() == jet::dbMemo) teile << "coalesce(\"" + f.Name() + "\", '')";
    // In SQL, joining NULL to a text gives NULL, so without coalesce a single empty column would
    // hide the whole row from LIKE. The sort by Nummer is the one the list query asks for.
    const QByteArray sql = ("SELECT rowid FROM Artikel WHERE (" + teile.join(" || ") + ") LIKE '%scheibe77%' ORDER BY Nummer").toUtf8();
    sqlite3* roh = rohÖffnen();
    for (auto _ : state) state.counters["rows"] = double(zählen(roh, sql));
    sqlite3_close(roh);
}

void Positionssuche(benchmark::State& state) {
    jet::Database& db = offeneDatenbank();
    jet::Recordset satz = StammlisteÖffnen(db, "SELECT * FROM Artikel ORDER BY Nummer ASC", "SELECT * FROM Artikel", "Nummer");
    int i = 0;
    for (auto _ : state) {
        // Steps of 7919 scatter the searches instead of walking to the neighbouring row: 100000,
        // 107919, 115838 and so on.
        const QString nummer = QString::number(100000 + (i++ * 7919) % kArtikel);
        if (!PositionSuchen(satz, "Nummer", nummer)) state.SkipWithError("not found");
    }
}

} // namespace

// Single runs repeated: the median holds against other work on the machine.
BENCHMARK(KaltRowidScan)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(KaltStammliste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(FensterErsterBildschirm)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(VolltextSqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(VolltextJet)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
// Twenty different numbers per repetition, so each repetition yields the mean time of one search.
BENCHMARK(Positionssuche)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
