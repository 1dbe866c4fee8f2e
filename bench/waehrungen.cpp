// The sums that convert documents' amounts into the main currency, at the
// sizes the conversion must keep up with: the dunning list's selection over
// 50,000 open journal rows of 10,000 customers, and the sales statistics over
// 50,000 invoices with 200,000 lines, on every basis summed by customer and by
// year. Each in a company in euros only and in one whose every fourth document
// is in US dollars at 0,5 (a quarter).
// Target: each within 1.05 of the state before the conversion, in time and in
// instructions. Times: --benchmark_repetitions=5 (or more, alternating with the
// old build). Instructions: one part file per measurement, named after the
// benchmark, the fill run uninstrumented:
//   valgrind --tool=callgrind --instr-atstart=no bench_waehrungen --benchmark_filter=<names>
#include "database/FirmenEinstellungen.h"
#include "lists/ListenAbfrage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Workspace.h"
#include "statistics/UmsatzAbfrage.h"
#include "support/Benchfirma.h"
#include "support/Tabellenfüllung.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
// Without the Valgrind header the macros do nothing and the benchmarks still give times. The cast
// uses the argument, so the compiler does not report it as unused.
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif

using namespace zarfin;

namespace {

constexpr int kArtikel = 20000;
constexpr int kKunden = 10000;
constexpr int kRechnungen = 50000;
constexpr int kZeilenJe = 4;

using bench::Fest;
using bench::Wert;

// Gross amount of document i, from 119.25 to 1018.25, repeating after 900 documents. For i = 100:
// 3700 % 900 = 100, so 219.25.
double brutto(int i) { return 119 + (i * 37) % 900 + 0.25; }

// The flag makes two distinct fill functions, and with them two types of bench::Firma, each with
// its own company. The two differ just in Währung and Währungkurs of every fourth document.
template <bool Dollar>
void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", bench::ArtikelNr}, {"Suchname", bench::ArtikelSuchname}});
    bench::TabelleFüllen(roh, "Kunden", kKunden,
                         {{"OPKontoNr", bench::KundenNr},
                          {"Suchname", [](int i) -> Wert { return "Kunde " + QByteArray::number(i); }},
                          {"OPKontoArt", Fest(QByteArray("K"))},
                          {"Mahnsperre", Fest(qint64(0))},
                          {"Mahnstufe", Fest(qint64(0))}});
    // Each customer gets five invoices, 10,000 apart. As 10,000 divides by 4, a customer's
    // invoices share one currency: in the dollar company customers 0, 4, 8 and so on have dollars
    // throughout.
    const auto kunde = [](int i) -> Wert { return bench::KundenNr(i % kKunden); };
    const auto ident = [](int i) -> Wert { return "R-" + QByteArray::number(i + 1); };
    // The dates run from 1 January 2022 to 31 October 2025, inside the years Statistik selects.
    const auto datum = [](int i) -> Wert { return bench::Datum(QDate(2022, 1, 1).addDays(i % 1400)); };
    const auto dollar = [](int i) { return Dollar && i % 4 == 0; };
    const auto währung = [=](int i) -> Wert { return QByteArray(dollar(i) ? "USD" : "EUR"); };
    const auto kurs = [=](int i) -> Wert { return dollar(i) ? 0.5 : 1.0; };
    const auto netto = [](int i) -> Wert { return brutto(i) / 1.19; };
    const auto b = [](int i) -> Wert { return brutto(i); };
    bench::BelegeFüllen(
        roh, {.anzahl = kRechnungen,
              .zeilenJe = kZeilenJe,
              .kopf = {{"Vorgangsart", Fest(QByteArray("R"))},
                       {"IdentNr", ident},
                       {"KundenNr", kunde},
                       {"VorgangsDatum", datum},
                       {"GesamtNetto", netto},
                       {"GesamtBrutto", b},
                       {"Hauptwährung", Fest(QByteArray("EUR"))},
                       {"Währung", währung},
                       {"Währungseinheit", Fest(1.0)},
                       {"Währungkurs", kurs}},
              .zeilen = {{"ArtikelNr", [](int i) -> Wert { return bench::ArtikelNr((i * 31) % kArtikel); }},
                         {"Liefermenge", Fest(qint64(1))},
                         {"GesamtPreisNetto", [](int i) -> Wert { return brutto(i / kZeilenJe) / 1.19 / kZeilenJe; }}},
              .buch = {{"LfdNr", [](int i) -> Wert { return qint64(i) + 1; }},
                       {"KundenNr", kunde},
                       {"IdentNr", ident},
                       {"Gutschrift", Fest(qint64(0))},
                       {"VorgangsDatum", datum},
                       {"FälligDatum", [](int i) -> Wert { return bench::Datum(QDate(2022, 1, 15).addDays(i % 1400)); }},
                       {"GesamtNetto", netto},
                       {"GesamtBrutto", b},
                       {"Zahlung", Fest(0.0)},
                       {"Rest", b},
                       {"Mahnstufe", Fest(qint64(0))},
                       {"Mahnsperre", Fest(qint64(0))},
                       {"Hauptwährung", Fest(QByteArray("EUR"))},
                       {"Währung", währung},
                       {"Währungseinheit", Fest(1.0)},
                       {"Währungkurs", kurs}}});
    // Run after the filling, so that the query planner gets statistics on the full tables.
    sqlite3_exec(roh, "ANALYZE", nullptr, nullptr, nullptr);
}

// Each company is filled and opened on first use. The second static stands behind the early
// return, so a run of euro cases alone does not fill the dollar company.
jet::Database& datenbank(bool dollar) {
    static jet::Database euro = jet::DBEngine::Workspaces(0).OpenDatabase(bench::Firma<Füllen<false>>::instanz().pfad);
    if (!dollar) return euro;
    static jet::Database viertel = jet::DBEngine::Workspaces(0).OpenDatabase(bench::Firma<Füllen<true>>::instanz().pfad);
    return viertel;
}

// The statement opened and every row read to its last field: what a list does before it shows its sum.
double Messung(const QByteArray& name, jet::Database& db, const QString& sql) {
    CALLGRIND_START_INSTRUMENTATION;
    // Sets the counters back to zero, so that each part file holds one measurement.
    CALLGRIND_ZERO_STATS;
    double summe = 0;
    {
        // The inner block destroys the recordset before the dump, so its clean-up is part of the
        // count.
        jet::Recordset rs = db.OpenRecordset(sql, jet::dbOpenSnapshot, jet::dbReadOnly);
        // Index of the last field. The sum over it is returned so that the reads have a use; an
        // empty result gives 0.
        const int letztes = rs.Fields().Count() - 1;
        for (; !rs.Eof(); rs.MoveNext()) summe += rs.value(letztes).toDouble();
    }
    CALLGRIND_DUMP_STATS_AT(name.constData());
    CALLGRIND_STOP_INSTRUMENTATION;
    return summe;
}

void Statistik(benchmark::State& state, bool dollar, Datenbasis basis, Anzeigeform form) {
    UmsatzAuswahl a;
    a.basis = basis;
    a.form = form;
    a.JahrVon = 2022;
    a.JahrBis = 2025;
    a.JahrMonatsgruppierung = 2024;
    // Statement and database are prepared ahead of the loop, so neither building the SQL nor
    // filling the company is measured.
    const QString sql = UmsatzSQL(a).sql;
    jet::Database& db = datenbank(dollar);
    // The part file's name carries the enum values as numbers, while the benchmark's name spells
    // out the enumerators.
    const QByteArray name = (dollar ? "Dollar_" : "Euro_") + QByteArray::number(int(basis)) + "_" + QByteArray::number(int(form));
    for (auto _ : state) benchmark::DoNotOptimize(Messung(name, db, sql));
}

void Mahnauswahl(benchmark::State& state, bool dollar) {
    StammTabellenZustand z = ListeDaten(601, ListenOptionen{});
    // Must run before z.ListenSQL is read below. The fixed date keeps the selection the same on
    // whatever day it runs; the last due date filled, 14 November 2025, lies before it.
    ListeAbfrageBauen(z, ListenAuswahl{}, QDate(2026, 12, 14), {});
    jet::Database& db = datenbank(dollar);
    for (auto _ : state) benchmark::DoNotOptimize(Messung(dollar ? "Mahnauswahl_Dollar" : "Mahnauswahl_Euro", db, z.ListenSQL));
}

} // namespace

// One iteration means one call of Messung per run, and so one part file; repetitions come from the
// command line.
#define FALL(...) BENCHMARK_CAPTURE(__VA_ARGS__)->Unit(benchmark::kMillisecond)->Iterations(1)
// Registers a euro and a dollar case, such as Euro_Artikel_Summierung. The macro brings its own
// semicolons, so its uses have none.
#define STATISTIK(basis, form)                                                                                        \
    FALL(Statistik, Euro_##basis##_##form, false, Datenbasis::basis, Anzeigeform::form);                            \
    FALL(Statistik, Dollar_##basis##_##form, true, Datenbasis::basis, Anzeigeform::form);

STATISTIK(KundenVorgang, Gruppierung)
STATISTIK(KundenVorgang, Summierung)
STATISTIK(KundenRechnung, Gruppierung)
STATISTIK(KundenRechnung, Summierung)
STATISTIK(Artikel, Gruppierung)
STATISTIK(Artikel, Summierung)
FALL(Mahnauswahl, Euro, false);
FALL(Mahnauswahl, Dollar, true);

int main(int argc, char** argv) {
    return bench::Benchmarks(argc, argv, [] {
        // The same currency that Füllen writes into Hauptwährung; the conversion is measured
        // against this main currency.
        AktuelleHauptwährung = QStringLiteral("EUR");
        return true;
    });
}
