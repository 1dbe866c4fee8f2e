// The commission windows over 100,000 accounts, 1,000 of them agents with ten
// key assignments each (10,000): each window from creating it to its grids
// painted, a keystroke in the agent filter of each window to the grid
// painted, and storing the 200 keys.
// Targets (medians): opening < 300 ms; a filter keystroke < 100 ms; storing
// the keys < 200 ms.
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "platform/grid/DatenArray.h"
#include "platform/grid/windows/TDBGrid.h"
#include "pricing/Provisionsschluessel.h"
#include "pricing/windows/ProvSchluesselDialog.h"
#include "pricing/windows/ProvisionsAuswahl.h"
#include "support/Benchfirma.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kKonten = 100000;
// Accounts 0, 100, 200 up to 99900 are agents; with ten assignments each this makes 10,000 rows.
constexpr int kJederWievielteVertreter = 100; // 1,000 agents
constexpr int kZuordnungenJeVertreter = 10;

// Runs from 10000 to 109999. From i = 90000 on the number has six digits, so sorting as text
// differs from sorting by value.
QString kontoNr(int i) { return QString::number(10000 + i); }
bool vertreter(int i) { return i % kJederWievielteVertreter == 0; }

void Füllen(sqlite3* roh) {
    bench::Ausführen(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt) VALUES (?, ?, ?)", kKonten,
                     [](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, kontoNr(i));
                         // The running number ends the name, so agents are called "Vertreter 0",
                         // "Vertreter 100" up to "Vertreter 99900". The filter benchmark relies on
                         // this: 111 names begin with "Vertreter 1" and 11 with "Vertreter 12".
                         bench::TextBinden(s, 2, (vertreter(i) ? QStringLiteral("Vertreter %1") : QStringLiteral("Kunde %1")).arg(i));
                         bench::TextBinden(s, 3, vertreter(i) ? QStringLiteral("V") : QStringLiteral("K"));
                     });
    const int zuordnungen = kKonten / kJederWievielteVertreter * kZuordnungenJeVertreter;
    bench::Ausführen(roh, "INSERT INTO VertreterSchlüssel (VertreterNr, Provision, Bemerkung) VALUES (?, ?, 'Bench')",
                     zuordnungen, [](sqlite3_stmt* s, int i) {
                         // The integer division has to come first: rows 0 to 9 give account 0,
                         // rows 10 to 19 account 100, and row 9999 gives 999 * 100 = 99900, the
                         // last agent.
                         bench::TextBinden(s, 1, kontoNr(i / kZuordnungenJeVertreter * kJederWievielteVertreter));
                         // 7 and 200 share no factor, so the values pass through all of 0 to 199
                         // before one repeats. An agent's ten rows therefore differ, the first
                         // agent getting 0, 7, 14 up to 63.
                         sqlite3_bind_int(s, 2, (i * 7) % 200);
                     });
}

auto& firma = bench::Firma<Füllen>::instanz;

double sekunden(const QElapsedTimer& uhr) { return double(uhr.nsecsElapsed()) / 1e9; }

// The fixed size keeps the painted area equal between runs. repaint() paints before it returns,
// whereas update() would only queue the painting and leave it outside the measured time.
void zeigen(QDialog& fenster, grid::TDBGrid* raster) {
    fenster.resize(1000, 700);
    fenster.show();
    raster->view()->repaint();
}

// Creating the window, its first show and the painted assignment grid.
template <class Fenster, class Raster>
void Öffnen(benchmark::State& state, Raster raster) {
    firma();
    DatenbankÖffnen(false);
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        // Constructed after the clock starts, so creation counts. The window is destroyed at the
        // end of the iteration, after the time has been taken, so closing it does not count.
        Fenster fenster;
        zeigen(fenster, raster(fenster));
        state.SetIterationTime(sekunden(uhr));
    }
    DatenbankSchließen();
}

void DialogÖffnen(benchmark::State& state) {
    // This window holds its grids in an array and the first one is measured; ProvisionsAuswahl has
    // a single grid, hence the accessor passed as a lambda.
    Öffnen<ProvSchlüsselDialog>(state, [](ProvSchlüsselDialog& f) { return f.TDBGrid1[0]; });
}

void AuswahlÖffnen(benchmark::State& state) {
    Öffnen<ProvisionsAuswahl>(state, [](ProvisionsAuswahl& f) { return f.TDBGrid1; });
}

// One more letter typed into the filter: "Vertreter 1" becomes "Vertreter 12" and back.
template <class Fenster, class Raster>
void Filtertaste(benchmark::State& state, Raster raster) {
    firma();
    DatenbankÖffnen(false);
    {
        // The inner block destroys the window before DatenbankSchließen runs.
        Fenster fenster;
        zeigen(fenster, raster(fenster));
        int i = 0;
        for (auto _ : state) {
            // The text has to differ each time, since setting the same text again would trigger no
            // filtering. The first pass (i = 0) sets "Vertreter 12", the second "Vertreter 1", and
            // so on.
            const QString text = i++ % 2 ? QStringLiteral("Vertreter 1") : QStringLiteral("Vertreter 12");
            QElapsedTimer uhr;
            uhr.start();
            fenster.Volltextsuche->setText(text);
            raster(fenster)->view()->repaint();
            state.SetIterationTime(sekunden(uhr));
            // Read after the time is taken, so the count adds nothing to it.
            benchmark::DoNotOptimize(raster(fenster)->model()->rowCount());
        }
    }
    DatenbankSchließen();
}

void DialogFilter(benchmark::State& state) {
    Filtertaste<ProvSchlüsselDialog>(state, [](ProvSchlüsselDialog& f) { return f.TDBGrid1[0]; });
}

void AuswahlFilter(benchmark::State& state) {
    Filtertaste<ProvisionsAuswahl>(state, [](ProvisionsAuswahl& f) { return f.TDBGrid1; });
}

// The 200 keys with changed rates written as "Daten in Vorgang/Zeile übernehmen" does.
void SchlüsselSpeichern(benchmark::State& state) {
    firma();
    DatenbankÖffnen(false);
    grid::DatenArray tabelle;
    SchlüsselTabelleFüllen(tabelle);
    int lauf = 0;
    for (auto _ : state) {
        // Rates run from 0 to 4.5 in steps of 0.5 and shift with each pass: key 3 gets 1.5 in the
        // first and 2.0 in the second, so every key changes from one pass to the next. This
        // happens before the clock starts.
        for (int n = 0; n < kProvisionsschlüssel; ++n) tabelle.setValue(n, 2, double((n + lauf) % 10) / 2);
        ++lauf;
        QElapsedTimer uhr;
        uhr.start();
        const bool gespeichert = ProvisionsschlüsselSpeichern(tabelle);
        state.SetIterationTime(sekunden(uhr));
        if (!gespeichert) state.SkipWithError("the keys were not stored");
    }
    DatenbankSchließen();
}

} // namespace

// UseManualTime makes the values from SetIterationTime count instead of the loop's own time. The
// aggregates over the three repetitions include the median, which the targets refer to.
BENCHMARK(DialogÖffnen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(AuswahlÖffnen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
// Six iterations, an even number, so both filter texts weigh equally with three passes each.
BENCHMARK(DialogFilter)->Unit(benchmark::kMillisecond)->Iterations(6)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(AuswahlFilter)->Unit(benchmark::kMillisecond)->Iterations(6)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(SchlüsselSpeichern)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

// Widgets need a QApplication before the first one is created, so the start goes through
// FensterBenchmarks and not through BENCHMARK_MAIN.
int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
