// What the workstations' meeting costs: an opening, a pessimistic record lock and a
// one-row commit of a company file that lies beside 10,000 other files. Each step is
// a function of its own, so that callgrind counts it alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*einmalAufmachen*'
//            bench_sperren --benchmark_filter=Oeffnen
// (einmalSperren with Sperren, einmalSpeichern with Speichern); the instructions per
// step are the count divided by the iterations.
#include "platform/jet/Workspace.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zarfin::jet;

namespace {

constexpr int kAndereDateien = 10000;

// A company file with one table of 100 customers, beside the other files.
struct Firma {
    QTemporaryDir ordner;
    QString pfad = ordner.filePath("FIRMA.MDB");
    bool bereit = false;

    Firma() {
        Database db = DBEngine::Workspaces(0).CreateDatabase(pfad);
        TableDef t = db.CreateTableDef("Kunden");
        t.Fields().Append(t.CreateField("KdNr", dbText, 20));
        t.Fields().Append(t.CreateField("Name", dbText, 50));
        Index pk = t.CreateIndex("PrimaryKey");
        pk.setPrimary(true);
        pk.Fields().Append(pk.CreateField("KdNr"));
        t.Indexes().Append(pk);
        db.TableDefs().Append(t);
        for (int i = 0; i < 100; ++i)
            db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES (?, 'Kunde')", 0, {QString::number(i)});
        db.Close();
        for (int i = 0; i < kAndereDateien; ++i)
            if (!QFile(ordner.filePath(QStringLiteral("Rechnung_%1.pdf").arg(i, 5, 10, QChar('0')))).open(QIODevice::WriteOnly))
                return;
        bereit = true;
    }
};

[[gnu::noinline]] void einmalAufmachen(const QString& pfad) { DBEngine::Workspaces(0).OpenDatabase(pfad).Close(); }

[[gnu::noinline]] void einmalSperren(Recordset& kunden) {
    kunden.Edit();
    kunden.CancelUpdate();
}

[[gnu::noinline]] void einmalSpeichern(Database& db, int runde) {
    db.Execute("UPDATE Kunden SET Name = ? WHERE KdNr = '1'", 0, {QStringLiteral("Runde %1").arg(runde)});
}

void Oeffnen(benchmark::State& state) {
    Firma firma;
    if (!firma.bereit) return state.SkipWithError("the other files cannot be made");
    for (auto _ : state) einmalAufmachen(firma.pfad);
}
BENCHMARK(Oeffnen)->Unit(benchmark::kMicrosecond)->Iterations(200);

void Sperren(benchmark::State& state) {
    Firma firma;
    if (!firma.bereit) return state.SkipWithError("the other files cannot be made");
    Database db = DBEngine::Workspaces(0).OpenDatabase(firma.pfad);
    Recordset kunden = db.OpenRecordset("Kunden", dbOpenDynaset, 0, dbPessimistic);
    for (auto _ : state) einmalSperren(kunden);
    kunden.Close();
    db.Close();
}
BENCHMARK(Sperren)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void Speichern(benchmark::State& state) {
    Firma firma;
    if (!firma.bereit) return state.SkipWithError("the other files cannot be made");
    Database db = DBEngine::Workspaces(0).OpenDatabase(firma.pfad);
    int runde = 0;
    for (auto _ : state) einmalSpeichern(db, ++runde);
    db.Close();
}
BENCHMARK(Speichern)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

BENCHMARK_MAIN();
