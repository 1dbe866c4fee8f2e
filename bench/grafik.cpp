// A business chart of 50 series by 60 categories built and drawn offscreen
// (the window's picture for printing), for bars, lines and pies.
// Target: under 300 ms per chart. Removing the chart drawn before is reported
// apart (remove_old_cpu_ms).
#include "statistics/windows/GrafikAufbau.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QChart>
#include <QChartView>
#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

GrafikDaten tabelle() {
    GrafikDaten d;
    d.Werte.assign(61, std::vector<QVariant>(51));
    for (int r = 1; r <= 60; ++r) d.Werte[r][0] = QStringLiteral("Monat %1").arg(r);
    for (int j = 1; j <= 50; ++j) {
        d.Werte[0][j] = QStringLiteral("Kunde %1").arg(j);
        for (int r = 1; r <= 60; ++r) d.Werte[r][j] = float((r * 37 + j * 101) % 5000) / 4;
    }
    d.Titel = "Umsatzvergleich Einzelkunden 2021 - 2025";
    return d;
}

void Zeichnen(benchmark::State& state, int stil) {
    const GrafikDaten d = tabelle();
    QChartView ansicht;
    ansicht.resize(1200, 800);
    GrafikZeichnung z;
    z.Stil = stil;
    double entfernen = 0;
    for (auto _ : state) {
        QChart* alt = ansicht.chart();
        ansicht.setChart(GrafikErstellen(d, z).release());
        const QPixmap bild = ansicht.grab();
        benchmark::DoNotOptimize(bild.cacheKey());
        // The window removes the chart it replaces; timed apart from drawing the new one.
        state.PauseTiming();
        const double cpu = bench::ThreadCpuSekunden();
        delete alt;
        entfernen += bench::ThreadCpuSekunden() - cpu;
        state.ResumeTiming();
    }
    state.counters["remove_old_cpu_ms"] = entfernen * 1000 / double(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(Zeichnen, Saeulen, 1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(Zeichnen, Linien, 3)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(Zeichnen, Kreise, 14)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
