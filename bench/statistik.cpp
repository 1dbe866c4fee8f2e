// The sales statistics at the design size: 1,000,000 articles, 100,000
// customers, 200,000 invoices and credit notes over four years with 2,000,000
// lines (and their 200,000 journal rows). Each computation as the window runs
// it (the statement opened, pivoted by the engine, the footer pass over the
// result) against the same grouping written by hand for SQLite on a raw
// connection (native date expressions, every row stepped); then the window's
// first computation up to its painted grid.
// Target: each computation within 1.5x of its hand-written grouping.
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "statistics/UmsatzAbfrage.h"
#include "statistics/Umsatztabelle.h"
#include "statistics/windows/Umsatzstatistik.h"
#include "support/Benchfirma.h"
#include "support/Tabellenfüllung.h"

#include <QElapsedTimer>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;
constexpr int kErstesJahr = 2022;
// The years and the top count appear as literals in the hand-written statements too (2022, 2025,
// LIMIT 100). Change both sides together, or the pairs no longer compute the same thing.
constexpr int kJahr = 2025;  // the year of the monthly forms

using bench::Wert;

// Every 20th transaction is a credit note, its amounts negative.
bool gutschrift(int v) { return v % 20 == 0; }
double betrag(int v, int z) { return (gutschrift(v) ? -1 : 1) * double((v * 31 + z * 17) % 5000) / 4; }
// Adds up the same line amounts that the lines themselves receive, so the net total of a
// transaction agrees with its lines. For transaction 1 that is 1245 / 4 = 311.25.
double summe(int v) {
    double s = 0;
    for (int z = 1; z <= kZeilenJeVorgang; ++z) s += betrag(v, z);
    return s;
}

void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", bench::ArtikelNr},
                          {"Suchname", [](int i) -> Wert { return "Artikel" + QByteArray::number(i % 9973); }},
                          {"Warengruppe", [](int i) -> Wert { return "WG" + QByteArray::number(i % 200); }}});
    bench::TabelleFüllen(roh, "Kunden", kKunden,
                         {{"OPKontoNr", bench::KundenNr},
                          {"Suchname", [](int i) -> Wert { return "Kunde" + QByteArray::number(i); }}});
    const QDate beginn(kErstesJahr, 1, 1);
    // 1461 days, one of the four years being a leap year. Steps of 7 share no factor with 1461, so
    // the dates reach every day of the range before repeating: transaction 1 falls on 8 January
    // 2022, and transaction 209 wraps round to 3 January 2022.
    const int tage = int(beginn.daysTo(QDate(kErstesJahr + 4, 1, 1)));
    // Transaction i is number v = i + 1.
    const auto kunde = [](int i) -> Wert { return bench::KundenNr(((i + 1) * 7919) % kKunden); };
    const auto ident = [](int i) -> Wert { return (gutschrift(i + 1) ? "G-" : "R-") + QByteArray::number(i + 1); };
    // Captures beginn and tage by reference, so this function must not be used after Füllen has
    // returned.
    const auto datum = [&](int i) -> Wert { return bench::Datum(beginn.addDays(qint64(i + 1) * 7 % tage)); };
    const auto netto = [](int i) -> Wert { return summe(i + 1); };
    // Heads and journal receive the same functions for customer, number, date and total, so a
    // grouping over either has the same data to add up. The customer step 7919 shares no factor
    // with 100,000, which gives every customer exactly two of the 200,000 transactions.
    bench::BelegeFüllen(
        roh, {.anzahl = kVorgänge,
              .zeilenJe = kZeilenJeVorgang,
              .kopf = {{"Vorgangsart", [](int i) -> Wert { return QByteArray(gutschrift(i + 1) ? "G" : "R"); }},
                       {"KundenNr", kunde},
                       {"IdentNr", ident},
                       {"VorgangsDatum", datum},
                       {"GesamtNetto", netto}},
              .zeilen = {{"ArtikelNr", [](int i) -> Wert {
                              const qint64 v = i / kZeilenJeVorgang + 1, z = i % kZeilenJeVorgang + 1;
                              return bench::ArtikelNr(int((v * 104729 + z * 7) % kArtikel));
                          }},
                         {"Liefermenge", [](int i) -> Wert { return double(1 + (i % kZeilenJeVorgang + 1) % 5); }},
                         {"GesamtPreisNetto", [](int i) -> Wert {
                              // Must split i into transaction and line just as the article number
                              // above does, or lines and head totals drift apart.
                              return betrag(i / kZeilenJeVorgang + 1, i % kZeilenJeVorgang + 1);
                          }}},
              .buch = {{"KundenNr", kunde}, {"IdentNr", ident}, {"VorgangsDatum", datum}, {"GesamtNetto", netto}}});
    // Run after the fill so that the planner's statistics describe the full tables. SQLite stores
    // them in the file, where connections opened later find them.
    sqlite3_exec(roh, "ANALYZE", nullptr, nullptr, nullptr);
}

auto& firma = bench::Firma<Füllen>::instanz;

jet::Database& datenbank() {
    static jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(firma().pfad);
    return db;
}

// Fills in the years, the month year and the top count whatever the form, so one helper serves all
// the pairs.
UmsatzAuswahl auswahl(Datenbasis basis, Anzeigeform form) {
    UmsatzAuswahl a;
    a.basis = basis;
    a.form = form;
    a.JahrVon = kErstesJahr;
    a.JahrBis = kErstesJahr + 3;
    a.JahrMonatsgruppierung = kJahr;
    a.TopX = 100;
    return a;
}

// The window's computation without the window: opened, pivoted, footer pass.
void Statistik(benchmark::State& state, UmsatzAuswahl a) {
    jet::Database& db = datenbank();
    // The statement text is built once, outside the measured time; opening it is measured on every
    // pass.
    const QString sql = UmsatzSQL(a).sql;
    for (auto _ : state) {
        jet::Recordset ergebnis = db.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbReadOnly);
        jet::Recordset klon = ergebnis.Clone();
        const Spaltensummen summen = SpaltensummenErmitteln(klon);
        // For a pivoted form this count differs from the one in VonHand, where an article sold in
        // January and March takes two rows instead of one row with two filled columns.
        state.counters["rows"] = double(ergebnis.RecordCount());
        state.counters["fields"] = double(ergebnis.Fields().Count());
        benchmark::DoNotOptimize(summen.gesamt);
    }
}

// The same grouping by hand: every row stepped, each cell read.
void VonHand(benchmark::State& state, const char* sql) {
    firma();
    sqlite3* roh = nullptr;
    sqlite3_open_v2(QFile::encodeName(firma().pfad).constData(), &roh, SQLITE_OPEN_READONLY, nullptr);
    jet::sql::registerFunctions(roh);
    for (auto _ : state) {
        // Prepared anew on every pass, to match the engine's side, which opens its statement
        // inside the loop as well.
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(roh, sql, -1, &s, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(roh));
            // After SkipWithError the loop has to be left by hand. The connection is still closed
            // below.
            break;
        }
        qint64 zeilen = 0;
        double summe = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++zeilen;
            // Reads the last column, so a hand-written statement must put its SUM there: index 2
            // of three columns for the months, index 1 of two for the top 100.
            summe += sqlite3_column_double(s, sqlite3_column_count(s) - 1);
        }
        sqlite3_finalize(s);
        state.counters["rows"] = double(zeilen);
        benchmark::DoNotOptimize(summe);
    }
    sqlite3_close(roh);
}

// Ends inside an open WHERE, so users go on with " AND ...". The brackets round the OR are needed
// because AND binds more tightly.
#define ARTIKEL_VON " FROM Artikel a, Vorgang v JOIN Vorgangszeilen z ON v.Nummer = z.VorgangNr WHERE (v.Vorgangsart = 'R' OR v.Vorgangsart = 'G') AND z.Zeilenart = 'A' AND z.ArtikelNr = a.Nummer"

// The date functions cut fixed positions out of a text: from 2025-03-14 they take 03, cast to 3,
// and 2025. One row results per article and month with sales.
const char* const kArtikelMonate =
    "SELECT trim(a.Nummer) || ' ' || coalesce(a.Suchname, ''), CAST(substr(v.VorgangsDatum, 6, 2) AS INTEGER) AS m, "
    "SUM(z.GesamtPreisNetto)" ARTIKEL_VON " AND CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) = 2025 "
    "GROUP BY a.Nummer, a.Suchname, m";
const char* const kArtikelJahre =
    "SELECT trim(a.Nummer) || ' ' || coalesce(a.Suchname, ''), substr(v.VorgangsDatum, 1, 4) AS j, "
    "SUM(z.GesamtPreisNetto)" ARTIKEL_VON " AND CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) <= 2025 "
    "AND CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) >= 2022 GROUP BY a.Nummer, a.Suchname, j";
// The articles carry 200 product groups, so at most 200 x 12 = 2,400 rows come back, although all
// lines of the year are added up.
const char* const kWarengruppenMonate =
    "SELECT a.Warengruppe, CAST(substr(v.VorgangsDatum, 6, 2) AS INTEGER) AS m, SUM(z.GesamtPreisNetto)" ARTIKEL_VON
    " AND a.Warengruppe > '' AND CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) = 2025 GROUP BY a.Warengruppe, m";
// Sums the head totals without joining the lines; with that join each total would count once per
// line, ten times over.
const char* const kKundenJahre =
    "SELECT trim(k.OPKontoNr) || ' ' || coalesce(k.Suchname, ''), substr(v.VorgangsDatum, 1, 4) AS j, SUM(v.GesamtNetto) "
    "FROM Kunden k JOIN Vorgang v ON k.OPKontoNr = v.KundenNr WHERE (v.Vorgangsart = 'R' OR v.Vorgangsart = 'G') "
    "AND CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) <= 2025 AND CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) >= 2022 "
    "GROUP BY k.OPKontoNr, k.Suchname, j";
const char* const kKundenJahreJournal =
    "SELECT trim(k.OPKontoNr) || ' ' || coalesce(k.Suchname, ''), substr(r.VorgangsDatum, 1, 4) AS j, SUM(r.GesamtNetto) "
    "FROM Kunden k JOIN Rechnungsbuch r ON k.OPKontoNr = r.KundenNr "
    "WHERE CAST(substr(r.VorgangsDatum, 1, 4) AS INTEGER) <= 2025 AND CAST(substr(r.VorgangsDatum, 1, 4) AS INTEGER) >= 2022 "
    "GROUP BY k.OPKontoNr, k.Suchname, j";
// LIMIT applies after grouping and sorting, so every article's sum over the four years is still
// computed.
const char* const kTop100 =
    "SELECT trim(a.Nummer) || ' ' || coalesce(a.Suchname, ''), SUM(z.GesamtPreisNetto) AS s" ARTIKEL_VON
    " AND CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) <= 2025 AND CAST(substr(v.VorgangsDatum, 1, 4) AS INTEGER) >= 2022 "
    "GROUP BY a.Nummer, a.Suchname ORDER BY s DESC LIMIT 100";

UmsatzAuswahl warengruppen() {
    UmsatzAuswahl a = auswahl(Datenbasis::Artikel, Anzeigeform::Monatsgruppierung);
    a.ArtikelalsWarengruppe = true;
    return a;
}

// Timed by hand from creating the window to its first computation painted.
void FensterErsteBerechnung(benchmark::State& state) {
    firma();
    for (auto _ : state) {
        DatenbankÖffnen(false);
        {
            QElapsedTimer uhr;
            uhr.start();
            Umsatzstatistik fenster;
            fenster.resize(1200, 800);
            fenster.show();
            // Paints synchronously, so the grid is drawn before the clock is read.
            fenster.TDBGrid1->view()->repaint();
            state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
            state.counters["rows"] = double(fenster.Data1.RecordCount());
            fenster.close();
        }
        DatenbankSchließen();
    }
}

} // namespace

// Registers both sides under one case name, for example Statistik/ArtikelMonate and
// VonHand/ArtikelMonate, so a filter on that name runs the pair together. The expansion brings its
// own semicolons, which is why the uses below have none.
#define PAAR(name, auswahlAusdruck, handSql)                                                                             \
    BENCHMARK_CAPTURE(Statistik, name, auswahlAusdruck)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(); \
    BENCHMARK_CAPTURE(VonHand, name, handSql)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

// Selection and statement in a pair must describe the same grouping, years and data source, for
// the ratio of their times is the figure of interest.
PAAR(ArtikelMonate, auswahl(Datenbasis::Artikel, Anzeigeform::Monatsgruppierung), kArtikelMonate)
PAAR(ArtikelJahre, auswahl(Datenbasis::Artikel, Anzeigeform::Gruppierung), kArtikelJahre)
PAAR(WarengruppenMonate, warengruppen(), kWarengruppenMonate)
PAAR(KundenJahreVorgang, auswahl(Datenbasis::KundenVorgang, Anzeigeform::Gruppierung), kKundenJahre)
PAAR(KundenJahreRechnungsbuch, auswahl(Datenbasis::KundenRechnung, Anzeigeform::Gruppierung), kKundenJahreJournal)
PAAR(Top100Artikel, auswahl(Datenbasis::Artikel, Anzeigeform::TopX), kTop100)
BENCHMARK(FensterErsteBerechnung)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

// No set-up function is passed, so the company is filled inside the first benchmark that asks for
// it, and a filtered run still gets its data.
int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
