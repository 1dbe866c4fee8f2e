// The sales comparison at the design size: 1,000,000 articles, 100,000
// customers, 200,000 invoices and credit notes over five years with 2,000,000
// lines, of which every transaction's first line sells one of nine articles
// (200,000 lines for the comparison). The computation as the window runs it
// (both statements, rows per customer, the sums) against the two grouped
// statements written by hand for SQLite on a raw connection, each row stepped.
// Target: within 1.5x of the hand-written pair; the peak memory while filling the
// table is reported beside the resident memory before it.
#include "core/ZahlenFormate.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "statistics/VergleichBerechnen.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;
constexpr int kErstesJahr = 2021;
constexpr int kJahr = 2025;

using bench::ArtikelNr;
using bench::Wert;

void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel, {{"Nummer", ArtikelNr}, {"Suchname", bench::Fest(QByteArray("Artikel"))}});
    bench::TabelleFüllen(roh, "Kunden", kKunden,
                         {{"OPKontoNr", bench::KundenNr},
                          {"Suchname", [](int i) -> Wert { return "Kunde" + QByteArray::number(i); }}});
    const QDate beginn(kErstesJahr, 1, 1);
    const int tage = int(beginn.daysTo(QDate(kJahr + 1, 1, 1)));
    // Transaction i is number v = i + 1; every 20th a credit note.
    bench::BelegeFüllen(
        roh, {.anzahl = kVorgänge,
              .zeilenJe = kZeilenJeVorgang,
              .kopf = {{"Vorgangsart", [](int i) -> Wert { return QByteArray((i + 1) % 20 == 0 ? "G" : "R"); }},
                       {"KundenNr", [](int i) -> Wert { return bench::KundenNr(((i + 1) * 7919) % kKunden); }},
                       {"IdentNr", [](int i) -> Wert {
                            return ((i + 1) % 20 == 0 ? "G-" : "R-") + QByteArray::number(i + 1);
                        }},
                       {"VorgangsDatum", [&](int i) -> Wert {
                            return bench::Datum(beginn.addDays(qint64(i + 1) * 7 % tage));
                        }}},
              .zeilen = {{"ArtikelNr", [](int i) -> Wert {
                              const qint64 v = i / kZeilenJeVorgang + 1, z = i % kZeilenJeVorgang + 1;
                              // The first line sells one of the nine compared articles.
                              return ArtikelNr(z == 1 ? int(v % 9) : int((v * 104729 + z * 7) % kArtikel));
                          }},
                         {"Liefermenge", [](int i) -> Wert { return double(1 + (i % kZeilenJeVorgang + 1) % 5); }},
                         {"GesamtPreisNetto", [](int i) -> Wert {
                              const int v = i / kZeilenJeVorgang + 1, z = i % kZeilenJeVorgang + 1;
                              return double((v * 31 + z * 17) % 5000) / 4;
                          }}},
              .buch = {}});
    sqlite3_exec(roh, "ANALYZE", nullptr, nullptr, nullptr);
}

auto& firma = bench::Firma<Füllen>::instanz;

jet::Database& datenbank() {
    static jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(firma().pfad);
    return db;
}

VergleichEingaben eingaben() {
    VergleichEingaben e;
    for (int i = 0; i < 9; ++i) e.Artikel[std::size_t(i)] = ArtikelNr(i);
    e.Auswertungsjahr = kJahr;
    e.Vorjahre = kJahr - kErstesJahr;
    return e;
}

void Vergleich(benchmark::State& state) {
    jet::Database& db = datenbank();
    ZahlenformateEinrichten();
    const VergleichEingaben e = eingaben();
    bench::SpitzenspeicherNeuBeginnen();
    const double vorher = bench::SpitzenspeicherMb();
    for (auto _ : state) {
        const VergleichErgebnis r = VergleichBerechnen(db, e, kJahr);
        if (!r.Meldungen.isEmpty()) state.SkipWithError(r.Meldungen.first().toUtf8().constData());
        state.counters["rows"] = double(r.Tabelle.Count(1));
        state.counters["columns"] = double(r.Tabelle.Count(2));
    }
    state.counters["peak_rss_MB"] = bench::SpitzenspeicherMb();
    state.counters["rss_before_MB"] = vorher;
}

#define BEDINGUNGEN                                                                                                    \
    " FROM Vorgang v JOIN Vorgangszeilen z ON v.Nummer = z.VorgangNr WHERE v.Vorgangsart IN ('R', 'G') AND z.ArtikelNr " \
    "IN ('100000', '100001', '100002', '100003', '100004', '100005', '100006', '100007', '100008') AND "                \
    "CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) BETWEEN 2021 AND 2025"

void VonHand(benchmark::State& state) {
    firma();
    sqlite3* roh = nullptr;
    sqlite3_open_v2(QFile::encodeName(firma().pfad).constData(), &roh, SQLITE_OPEN_READONLY, nullptr);
    jet::sql::registerFunctions(roh);
    const char* sql[2] = {
        "SELECT v.KundenNr, (SELECT Suchname FROM Kunden k WHERE k.OPKontoNr = v.KundenNr), SUM(z.GesamtPreisNetto)" BEDINGUNGEN
        " GROUP BY v.KundenNr",
        "SELECT v.KundenNr, z.ArtikelNr, CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) AS j, "
        "CAST(substr(v.VorgangsDatum, 6, 2) AS INTEGER) AS m, SUM(z.GesamtPreisNetto)" BEDINGUNGEN
        " GROUP BY v.KundenNr, z.ArtikelNr, j, m"};
    for (auto _ : state) {
        qint64 zeilen = 0;
        double summe = 0;
        for (const char* text : sql) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(roh, text, -1, &s, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(roh));
                break;
            }
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++zeilen;
                summe += sqlite3_column_double(s, sqlite3_column_count(s) - 1);
            }
            sqlite3_finalize(s);
        }
        state.counters["rows"] = double(zeilen);
        benchmark::DoNotOptimize(summe);
    }
    sqlite3_close(roh);
}

} // namespace

// CPU by the process clock, wall beside it; five runs for median and spread.
BENCHMARK(Vergleich)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->MeasureProcessCPUTime()->ReportAggregatesOnly();
BENCHMARK(VonHand)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->MeasureProcessCPUTime()->ReportAggregatesOnly();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
