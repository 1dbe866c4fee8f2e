// The sales comparison at the design size: 1,000,000 articles, 100,000
// customers, 200,000 invoices and credit notes over five years with 2,000,000
// lines, of which every transaction's first line sells one of nine articles
// (200,000 lines for the comparison). The computation as the window runs it
// (both statements, rows per customer, the sums) against the two grouped
// statements written by hand for SQLite on a raw connection, each row stepped.
// Target: within 1.5x of the hand-written pair; the peak memory is reported.
#include "core/ZahlenFormate.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "statistics/VergleichBerechnen.h"
#include "support/Benchfirma.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;
constexpr int kErstesJahr = 2021;
constexpr int kJahr = 2025;

QByteArray artikelNummer(int i) { return QByteArray::number(100000 + i); }

void Füllen(sqlite3* roh) {
    bench::Ausführen(roh, "INSERT INTO Artikel (Nummer, Suchname) VALUES (?, ?)", kArtikel, [](sqlite3_stmt* s, int i) {
        const QByteArray n = artikelNummer(i);
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, "Artikel", -1, SQLITE_STATIC);
    });
    bench::Ausführen(roh, "INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (?, ?)", kKunden, [](sqlite3_stmt* s, int i) {
        const QByteArray n = QByteArray::number(10000 + i);
        const QByteArray name = "Kunde" + QByteArray::number(i);
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    });
    const QDate beginn(kErstesJahr, 1, 1);
    const int tage = int(beginn.daysTo(QDate(kJahr + 1, 1, 1)));
    bench::Ausführen(roh, "INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr, IdentNr, VorgangsDatum) VALUES (?, ?, ?, ?, ?)",
                     kVorgänge, [&](sqlite3_stmt* s, int i) {
                         const int v = i + 1;
                         const bool gutschrift = v % 20 == 0;
                         const QByteArray kunde = QByteArray::number(10000 + (v * 7919) % kKunden);
                         const QByteArray ident = (gutschrift ? "G-" : "R-") + QByteArray::number(v);
                         const QByteArray datum = beginn.addDays(qint64(v) * 7 % tage).toString("yyyy-MM-dd 00:00:00").toUtf8();
                         sqlite3_bind_int(s, 1, v);
                         sqlite3_bind_text(s, 2, gutschrift ? "G" : "R", -1, SQLITE_STATIC);
                         sqlite3_bind_text(s, 3, kunde.constData(), int(kunde.size()), SQLITE_TRANSIENT);
                         sqlite3_bind_text(s, 4, ident.constData(), int(ident.size()), SQLITE_TRANSIENT);
                         sqlite3_bind_text(s, 5, datum.constData(), int(datum.size()), SQLITE_TRANSIENT);
                     });
    bench::Ausführen(roh, "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, "
                          "GesamtPreisNetto) VALUES (?, ?, 'A', ?, ?, ?)",
                     kVorgänge * kZeilenJeVorgang, [](sqlite3_stmt* s, int i) {
                         const int v = i / kZeilenJeVorgang + 1;
                         const int z = i % kZeilenJeVorgang + 1;
                         // The first line sells one of the nine compared articles.
                         const int artikel = z == 1 ? v % 9 : int((qint64(v) * 104729 + z * 7) % kArtikel);
                         const QByteArray n = artikelNummer(artikel);
                         sqlite3_bind_int(s, 1, v);
                         sqlite3_bind_int(s, 2, z);
                         sqlite3_bind_text(s, 3, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                         sqlite3_bind_double(s, 4, 1 + z % 5);
                         sqlite3_bind_double(s, 5, double((v * 31 + z * 17) % 5000) / 4);
                     });
    sqlite3_exec(roh, "ANALYZE", nullptr, nullptr, nullptr);
}

auto& firma = bench::Firma<Füllen>::instanz;

jet::Database& datenbank() {
    static jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(firma().pfad);
    return db;
}

VergleichEingaben eingaben() {
    VergleichEingaben e;
    for (int i = 0; i < 9; ++i) e.Artikel[std::size_t(i)] = QString::fromLatin1(artikelNummer(i));
    e.Auswertungsjahr = kJahr;
    e.Vorjahre = kJahr - kErstesJahr;
    return e;
}

double spitzeMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

void Vergleich(benchmark::State& state) {
    jet::Database& db = datenbank();
    ZahlenformateEinrichten();
    const VergleichEingaben e = eingaben();
    const double vorher = spitzeMB();
    for (auto _ : state) {
        const VergleichErgebnis r = VergleichBerechnen(db, e, kJahr);
        if (!r.Meldungen.isEmpty()) state.SkipWithError(r.Meldungen.first().toUtf8().constData());
        state.counters["rows"] = double(r.Tabelle.Count(1));
        state.counters["columns"] = double(r.Tabelle.Count(2));
    }
    state.counters["peak_rss_MB"] = spitzeMB();
    state.counters["peak_before_MB"] = vorher;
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

BENCHMARK(Vergleich)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(VonHand)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
