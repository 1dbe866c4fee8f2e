// Back orders over 10,000 transactions of ten lines (100,000 lines, one in
// fifty ordering 10 and delivering 4): the list of every article's back
// orders read to its end, 200 of them taken over into a new delivery note,
// and the list again once the take-overs hold 1,400 of them; each with its
// CPU time as the counter cpu_ms.
// Target: both within 1.2 of what they took when a take-over rewrote its
// source's quantities instead of linking the new line to it.
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "pricing/ArtikelInfoDaten.h"
#include "support/Benchfirma.h"
#include "support/Benchstart.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/ZeilenUebernahme.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kVorgänge = 10000;
constexpr int kZeilenJeVorgang = 10;
constexpr int kÜbernahme = 200;

using bench::Fest;
using bench::Wert;

void Füllen(sqlite3* roh) {
    bench::ArtikelFüllen(roh, 1000);
    bench::BelegeFüllen(
        roh, {.anzahl = kVorgänge,
              .zeilenJe = kZeilenJeVorgang,
              .kopf = {{"Vorgangsart", Fest(QByteArray("L"))},
                       {"IdentNr", [](int i) -> Wert { return "L-" + QByteArray::number(i + 1); }},
                       {"KundenNr", [](int i) -> Wert { return bench::KundenNr(i % 500); }},
                       {"VorgangsDatum", [](int i) -> Wert { return bench::Datum(QDate(2024, 1, 1).addDays(i % 700)); }}},
              .zeilen = {{"ArtikelNr", [](int i) -> Wert { return bench::ArtikelNr(i % 1000); }},
                         {"Bestellmenge", Fest(10.0)},
                         {"Liefermenge", [](int i) -> Wert { return i % 50 == 0 ? 4.0 : 10.0; }},
                         {"UStSchlüssel", Fest(qint64(1))},
                         {"EinzelPreisNetto", Fest(12.5)},
                         {"EinzelPreisBrutto", Fest(14.88)},
                         {"GesamtPreisNetto", Fest(125.0)},
                         {"GesamtPreisBrutto", Fest(148.75)}},
              .buch = {}});
}

auto& firma = bench::Firma<Füllen>::instanz;

void AlleRückständeLesen(benchmark::State& state) {
    firma();
    DatenbankÖffnen(false);
    for (auto _ : state) {
        int zeilen = 0;
        bench::Messen(state, [&] {
            jet::Recordset liste = SeiteÖffnen(SeiteRückstände, {bench::ArtikelNr(0), "", true, false, false, false});
            for (; !liste.Eof(); liste.MoveNext()) ++zeilen;
        });
        state.counters["rows"] = zeilen;
    }
    DatenbankSchließen();
}

// Each iteration takes 200 back orders not taken before into a note of its own.
void Übernahme200(benchmark::State& state) {
    firma();
    DatenbankÖffnen(false);
    // Counted over the repetitions, which call this again.
    static int runde = 0;
    for (auto _ : state) {
        const qint32 ziel = kVorgänge + 1 + runde;
        HauptDatenbank.Execute(QStringLiteral("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (%1, 'L', "
                                              "'L-Ziel%1', '10000')")
                                   .arg(ziel),
                               jet::dbFailOnError);
        QStringList paare;
        for (int i = 0; i < kÜbernahme; ++i) {
            // Lines 1 of transactions 1, 6, 11, ...: the back orders in order.
            const int rückstand = runde * kÜbernahme + i;
            paare << QStringLiteral("%1,1").arg(rückstand * 5 + 1);
        }
        QString fehler;
        bench::Messen(state, [&] {
            fehler = RückständeÜbernehmen(ziel, paare.join(';'), AktuelleBerechnungseinstellungen());
        });
        if (!fehler.isEmpty()) {
            state.SkipWithError(fehler.toUtf8().constData());
            break;
        }
        ++runde;
    }
    DatenbankSchließen();
}

} // namespace

// Single runs repeated: the median holds against other work on the machine.
BENCHMARK(AlleRückständeLesen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Übernahme200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(AlleRückständeLesen)
    ->Name("AlleRückständeLesenNachÜbernahmen")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly()
    ->UseManualTime();

int main(int argc, char** argv) { return bench::Benchmarks(argc, argv); }
