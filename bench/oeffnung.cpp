// Opening a company file that may be written, as the program opens it at its start,
// alone in its folder and beside 10,000 other files (a folder the users keep their
// documents in): the other files cost the opening next to nothing.
#include "platform/jet/Workspace.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zarfin::jet;

namespace {

void OpenBesideFiles(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("FIRMA.MDB");
    {
        Database db = DBEngine::Workspaces(0).CreateDatabase(path);
        for (const char* name : {"Artikel", "Kunden", "Vorgang", "Vorgangszeilen", "Einstellungen"}) {
            TableDef t = db.CreateTableDef(name);
            t.Fields().Append(t.CreateField("Nr", dbText, 20));
            t.Fields().Append(t.CreateField("Text", dbText, 50));
            Index pk = t.CreateIndex("PrimaryKey");
            pk.setPrimary(true);
            pk.Fields().Append(pk.CreateField("Nr"));
            t.Indexes().Append(pk);
            db.TableDefs().Append(t);
        }
        db.Close();
    }
    for (int i = 0; i < state.range(0); ++i) {
        QFile other(dir.filePath(QStringLiteral("Rechnung_%1.pdf").arg(i, 5, 10, QChar('0'))));
        if (!other.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the other files cannot be made");
            return;
        }
    }
    for (auto _ : state) {
        Database db = DBEngine::Workspaces(0).OpenDatabase(path);
        db.Close();
    }
    state.counters["other_files"] = double(state.range(0));
}
BENCHMARK(OpenBesideFiles)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
