// The transaction window over 200,000 transactions: from creating the window
// to its first screen painted, also on a file made before the template indexed
// IdentNr (the opening's structure update adds the index), and one change of
// the kind filter until the overview is requeried and painted again.
// Targets (medians): first screen < 150 ms; filter change < 200 ms.
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kVorgänge = 200000;

void VorgängeFüllen(sqlite3* roh) {
    sqlite3_stmt* einfügen = nullptr;
    sqlite3_prepare_v2(roh,
                       "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, GesamtNetto, "
                       "Aktiv, Verbucht, Betreff) VALUES (?, ?, ?, ?, ?, ?, -1, ?, ?)",
                       -1, &einfügen, nullptr);
    const char arten[] = "RNALGB";
    for (int i = 1; i <= kVorgänge; ++i) {
        const QByteArray art(1, arten[i % 6]);
        const QByteArray ident = art + "-" + QByteArray::number(i);
        const QByteArray kunde = QByteArray::number(10000 + i % 5000);
        const QByteArray datum = QDate(2020, 1, 1).addDays(i % 2000).toString("yyyy-MM-dd 00:00:00").toUtf8();
        const QByteArray betreff = "Auftrag Baustelle " + QByteArray::number(i % 977);
        sqlite3_bind_int(einfügen, 1, i);
        sqlite3_bind_text(einfügen, 2, art.constData(), 1, SQLITE_TRANSIENT);
        sqlite3_bind_text(einfügen, 3, ident.constData(), int(ident.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(einfügen, 4, kunde.constData(), int(kunde.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(einfügen, 5, datum.constData(), int(datum.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(einfügen, 6, (i % 5000) / 10.0);
        sqlite3_bind_int(einfügen, 7, i % 3 == 0 ? -1 : 0);
        sqlite3_bind_text(einfügen, 8, betreff.constData(), int(betreff.size()), SQLITE_TRANSIENT);
        sqlite3_step(einfügen);
        sqlite3_reset(einfügen);
    }
    sqlite3_finalize(einfügen);
}

auto& firma = bench::Firma<VorgängeFüllen>::instanz;

// The same transactions in a file of its own that lacks the IdentNr index.
void AlteVorgängeFüllen(sqlite3* roh) { VorgängeFüllen(roh); }
auto& alteFirma = bench::Firma<AlteVorgängeFüllen>::instanz;

// Opening and closing the database around the window are not counted.
void ErsterBildschirm(benchmark::State& state) {
    for (auto _ : state) {
        DatenbankÖffnen(false);
        {
            QElapsedTimer uhr;
            uhr.start();
            const double cpuVorher = bench::ThreadCpuSekunden();
            Vorgangsmaske fenster;
            fenster.resize(1200, 800);
            fenster.show();
            fenster.TDBGrid1->view()->repaint();
            state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
            // The window's own CPU time, which other work on the machine does not stretch.
            state.counters["window_cpu_ms"] = (bench::ThreadCpuSekunden() - cpuVorher) * 1000;
            benchmark::DoNotOptimize(fenster.Data1.RecordCount());
            fenster.close();
        }
        DatenbankSchließen();
    }
}

void FensterErsterBildschirm(benchmark::State& state) {
    firma();
    ErsterBildschirm(state);
}

// The first opening adds the index, the window then opens as on a new file.
void FensterErsterBildschirmAufgerüstet(benchmark::State& state) {
    static const bool ohneIndex = [] {
        jet::Database alt = HauptArbeitsbereich.OpenDatabase(alteFirma().pfad);
        alt.TableDefs()["Vorgang"].Indexes().Delete("IdentNr");
        alt.Close();
        return true;
    }();
    benchmark::DoNotOptimize(ohneIndex);
    DatenbankPfad = alteFirma().pfad;
    ErsterBildschirm(state);
    DatenbankPfad = firma().pfad;
}

// Runs one step per iteration on one open window, each timed to the repaint.
template <class Schritt>
void ImOffenenFenster(benchmark::State& state, Schritt schritt) {
    firma();
    DatenbankÖffnen(false);
    {
        Vorgangsmaske fenster;
        fenster.resize(1200, 800);
        fenster.show();
        for (auto _ : state) {
            schritt(fenster);
            fenster.TDBGrid1->view()->repaint();
        }
        fenster.close();
    }
    DatenbankSchließen();
}

// Alternates between invoices and all kinds.
void Filterwechsel(benchmark::State& state) {
    int wahl = 0;
    ImOffenenFenster(state, [&](Vorgangsmaske& fenster) {
        wahl = wahl == 1 ? 0 : 1;
        fenster.Combo1[0]->setCurrentIndex(wahl);
        emit fenster.Combo1[0]->activated(wahl);
        state.counters["rows"] = double(fenster.Data1.RecordCount());
    });
}

// Saving ends on the saved transaction: numbers spread over the whole list.
void PositionNachSpeichern(benchmark::State& state) {
    int nummer = 1;
    ImOffenenFenster(state, [&](Vorgangsmaske& fenster) {
        nummer = (nummer + 77777) % kVorgänge + 1;
        fenster.VorgangPositionieren(nummer);
        if (fenster.Data1.value("Nummer").toInt() != nummer) state.SkipWithError("not positioned");
    });
}

} // namespace

// Single runs repeated: the median holds against other work on the machine.
BENCHMARK(FensterErsterBildschirm)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(FensterErsterBildschirmAufgerüstet)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Filterwechsel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(PositionNachSpeichern)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
