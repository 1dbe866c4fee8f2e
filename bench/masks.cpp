// Loading a mask: the text split into its sections and every line parsed into
// the header and element records, for the seven built-in masks and for a user
// mask file of 200 elements read from disk. Each should stay well below 5 ms.
// Building a mask: the input area with its pages and a control per element,
// offscreen, for the largest built-in mask (Kunden Maximal, 84 elements), new
// and rebuilt in place as the designer does; each should stay below 50 ms.
#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "database/HauptDatenbank.h"
#include "database/Schema.h"
#include "database/SchemaObjects.h"
#include "masks/Maske.h"
#include "masks/windows/Maskenbereich.h"
#include "platform/jet/Schema.h"
#include "support/Benchfirma.h"

#include <QFile>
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

// The fields of the customers' table, from a company database of its own.
Tabellenfelder kundenfelder(const QTemporaryDir& dir) {
    jet::Database db = HauptArbeitsbereich.CreateDatabase(dir.filePath("ZARFIN.MDB"));
    database::appendTable(db, *database::companySchema().table("Kunden"));
    const Tabellenfelder felder = TabellenfelderLesen(db.TableDefs()["Kunden"]);
    db.Close();
    return felder;
}

void KundenMaximalAufbauen(benchmark::State& state) {
    QTemporaryDir dir;
    MaskenFensterZustand zustand;
    zustand.Tabellendefinition = kundenfelder(dir);
    zustand.Maske.StammArt = 2;
    for (auto _ : state) {
        MaskeLaden(zustand.Maske);
        Maskenbereich bereich(zustand);
        bereich.MaskeAufbauen(true, true);
        if (bereich.HöchsterIndex(Steuerelement::MskInp) == 0) state.SkipWithError("no controls built");
    }
    state.counters["Elemente"] = zustand.Maske.MaskenElementAnzahl;
}

void KundenMaximalNeuAufbauen(benchmark::State& state) {
    QTemporaryDir dir;
    MaskenFensterZustand zustand;
    zustand.Tabellendefinition = kundenfelder(dir);
    zustand.Maske.StammArt = 2;
    MaskeLaden(zustand.Maske);
    Maskenbereich bereich(zustand);
    bereich.MaskeAufbauen(true, true);
    bereich.show();
    QApplication::processEvents();
    for (auto _ : state) {
        bereich.MaskenSteuerelementeEntladen();
        bereich.MaskeAufbauen(true, true);
        QApplication::processEvents();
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
BENCHMARK(KundenMaximalAufbauen)->Unit(benchmark::kMillisecond);
BENCHMARK(KundenMaximalNeuAufbauen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zarfin::bench::FensterBenchmarks(argc, argv, [] {
        // The masks are stored with decimal commas, as a German workstation writes them.
        zarfin::DezimalTrennzeichen = ",";
        return true;
    });
}
