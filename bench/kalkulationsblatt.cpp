// The calculation sheet's computation on a transaction of 1,000 lines spread
// over the four kinds, with a rule on each kind (a percentage, a fixed amount,
// both targets), as every edit of a rule, value or Fix mark runs it.
#include "pricing/Blattrechnung.h"

#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

void Neuberechnung(benchmark::State& state) {
    const int anzahl = int(state.range(0));
    std::vector<Blattzeile> zeilen;
    for (int i = 0; i < anzahl; ++i) {
        const double menge = 1 + i % 7;
        const double vk = 10 + (i % 100) * 0.37;
        zeilen.push_back({Kalkulationsarten()[i % 4], QStringLiteral("Zeile %1").arg(i), menge, vk, menge * vk,
                          vk * 0.6, i % 10 == 0 ? 100.0 : 0.0, qint64(i)});
    }
    Blattrechnung blatt(2, 2);
    blatt.Füllen(zeilen);
    const int regeln[] = {ProzentualBasisVK, FixwertBasisEK, ZielwertVK, ZielwertGewinn};
    for (int art = 0; art < 4; ++art) {
        blatt.Arten.setValue(art, Artspalte::Rechenart, regeln[art]);
        blatt.Arten.setValue(art, Artspalte::Wert, 5000 + art);
    }
    // The "Fix" lines take part too.
    for (qint64 r = 3; r < anzahl; r += 4) blatt.Zeilen.setValue(r, Blattspalte::Fix, false);
    for (auto _ : state) {
        blatt.Berechnen();
        benchmark::DoNotOptimize(blatt.Arten.Value(0, Artspalte::VKNetto));
    }
}
BENCHMARK(Neuberechnung)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
