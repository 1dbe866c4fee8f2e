// Loading a mask: the text split into its sections and every line parsed into
// the header and element records, for the seven built-in masks and for a user
// mask file of 200 elements read from disk. Each should stay well below 5 ms.
#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "masks/Maske.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zarfin;

void Standardmaske(benchmark::State& state, int stammArt, int format) {
    for (auto _ : state) {
        MaskenZustand m;
        m.StammArt = stammArt;
        m.Maskenformat = format;
        MaskeLaden(m);
        benchmark::DoNotOptimize(m.MaskenElementAnzahl);
    }
}

void Benutzermaske200(benchmark::State& state) {
    QTemporaryDir dir;
    GlobalerOrdner = dir.path() + '/';
    MaskenZustand m;
    m.StammArt = 1;
    m.StammName = "Artikel";
    m.Maskenformat = 0;
    m.Benutzermaskendatei = "MaskeArtikel0001.TXT";
    m.MaskenKopf.SeitenTitel = "&1. Allgemeines|&2. Preise|&3. Sonstiges";
    m.SeitenAnzahl = 3;
    for (int e = 1; e <= 200; ++e) {
        MaskenElementSatz element;
        element.Klasse = ElementKlasse::Eingabe;
        element.Feld = QString("Variofeld%1").arg(e);
        element.Beschriftung = element.Feld;
        element.ElementHilfstext = "Variables Feld Nummer " + QString::number(e);
        element.Seite = qint16(e % 4);
        element.Left = 2.737048f + float(e % 4) * 24.5f;
        element.Top = 4.5f + float(e / 4) * 1.8f;
        element.Width = 23.81387f;
        element.Height = 6.6f;
        m.MaskenElemente.append(element);
    }
    m.MaskenElementAnzahl = 200;
    if (!MaskeSpeichern(m, {2.346041f, 10, 96.57869f, 80.8421f})) {
        state.SkipWithError("mask file not written");
        return;
    }
    for (auto _ : state) {
        MaskenZustand geladen;
        geladen.StammArt = 1;
        geladen.Maskenformat = 0;
        geladen.Benutzermaskendatei = m.Benutzermaskendatei;
        MaskeLaden(geladen);
        if (geladen.MaskenElementAnzahl != 200) state.SkipWithError("mask file not read");
        benchmark::DoNotOptimize(geladen.MaskenElementAnzahl);
    }
}

BENCHMARK_CAPTURE(Standardmaske, ArtikelMaximal, 1, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Standardmaske, ArtikelKompakt, 1, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Standardmaske, ArtikelMinimal, 1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Standardmaske, KundenMaximal, 2, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Standardmaske, KundenKompakt, 2, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Standardmaske, KundenMinimal, 2, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Standardmaske, Textbausteine, 4, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK(Benutzermaske200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The masks are stored with decimal commas, as a German workstation writes them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DezimalTrennzeichen = ",";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
