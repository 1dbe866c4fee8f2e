// The maintenance tools at the design size: 1,000,000 articles, 100,000
// customers, 1,000,000 price rows (quantity, group and special prices) and
// 200,000 invoices over ten years (2016-2025) with 2,000,000 lines. Timed:
// the switch of the main currency (rows per second), the length change of one
// article text field, the default changes of one table (one field against six:
// both one rewrite), and moving out the 20,000 invoices of one year with their
// 200,000 lines, deleting them from the company file.
// Targets: the switch under 2 minutes, the length change under 60 s, the move under 60 s,
// by the wall clock; "cpu_ms" is the process's CPU time beside it.
#include "admin/Datenauslagerung.h"
#include "admin/Datenstrukturen.h"
#include "admin/WährungUmstellen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Schema.h"
#include "support/Benchdialoge.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"

#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

// Price rows, invoices and lines are derived from these sizes by modulo, so that each points at an
// article or customer number within the filled range. The invoices' date rule also assumes 200,000
// of them over ten years.
constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kMengenpreise = 400000, kPreisgruppen = 300000, kSonderpreise = 300000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;

// The modulo folds any index onto the 1,000,000 filled articles, giving numbers from 100000 to
// 1099999. Callers may therefore multiply a row index: artikelNr(400000 * 3) is 200000 past the
// wrap and gives "300000".
QString artikelNr(int i) { return QString::number(100000 + i % kArtikel); }

void Füllen(sqlite3* roh) {
    // "Karton1234", the unit of every fifth article, has ten characters, more than the 8 that
    // Längenänderung sets, so that change meets values longer than the new size.
    const char* einheiten[] = {"Stück", "kg", "Karton1234", "Meter", "Paket"};
    bench::Ausführen(roh, "INSERT INTO Artikel (Nummer, Suchname, Mengeneinheit, Preis, EK, Umsatz) VALUES (?, ?, ?, ?, ?, ?)",
                     kArtikel, [&](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, artikelNr(i));
                         bench::TextBinden(s, 2, "Artikel" + QString::number(i % 9973));
                         bench::TextBinden(s, 3, QString::fromUtf8(einheiten[i % 5]));
                         // `%` and `/` bind before `+`, so the price runs from 1.00 to 10.99 and
                         // repeats every 1,000 articles; EK on the next line is half of it. For i
                         // = 250 they are 3.50 and 1.75.
                         sqlite3_bind_double(s, 4, 1 + i % 1000 / 100.0);
                         sqlite3_bind_double(s, 5, 0.5 + i % 1000 / 200.0);
                         sqlite3_bind_double(s, 6, i % 5000);
                     });
    bench::Ausführen(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, Umsatz, OPBetrag) VALUES (?, ?, ?, ?)", kKunden,
                     [](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, QString::number(10000 + i));
                         bench::TextBinden(s, 2, "Kunde" + QString::number(i));
                         sqlite3_bind_double(s, 3, 1000 + i % 777);
                         sqlite3_bind_double(s, 4, i % 50);
                     });
    // 7 shares no factor with 1,000,000, so the 400,000 rows fall on as many different articles,
    // one row each. The ranges take turns as 0-9, 10-19 and 20-29.
    bench::Ausführen(roh, "INSERT INTO Mengenpreise (Nummer, VonMenge, BisMenge, Preis) VALUES (?, ?, ?, ?)", kMengenpreise,
                     [](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, artikelNr(i * 7));
                         sqlite3_bind_double(s, 2, 10 * (i % 3));
                         sqlite3_bind_double(s, 3, 10 * (i % 3) + 9);
                         sqlite3_bind_double(s, 4, 2.5 + i % 100 / 10.0);
                     });
    bench::Ausführen(roh, "INSERT INTO Preisgruppen (Nummer, Preisgruppe, Preis) VALUES (?, ?, ?)", kPreisgruppen,
                     [](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, artikelNr(i * 3));
                         sqlite3_bind_int(s, 2, 1 + i % 5);
                         sqlite3_bind_double(s, 3, 3.3 + i % 100 / 10.0);
                     });
    // Each customer gets three rows, 100,000 apart in i. The factor 11 gives every row a different
    // article, so no pair of customer and article repeats: account 10000 gets articles 100000,
    // 200000 and 300000.
    bench::Ausführen(roh, "INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES (?, ?, ?)", kSonderpreise,
                     [](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, QString::number(10000 + i % kKunden));
                         bench::TextBinden(s, 2, artikelNr(i * 11));
                         sqlite3_bind_double(s, 3, 4.4 + i % 100 / 10.0);
                     });
    using bench::Fest;
    using bench::Wert;
    const QDate beginn(2016, 1, 1);
    // The lambdas get a running index: `kopf` one per invoice, `zeilen` one across the lines of
    // all invoices. The customer's product (i + 1) * 7919 reaches 1,583,800,000 here and fits an
    // int up to 271,181 invoices; a larger kVorgänge needs a wider type.
    bench::BelegeFüllen(
        roh, {.anzahl = kVorgänge,
              .zeilenJe = kZeilenJeVorgang,
              .kopf = {{"Vorgangsart", Fest(QByteArray("R"))},
                       {"KundenNr", [](int i) -> Wert { return bench::KundenNr(((i + 1) * 7919) % kKunden); }},
                       {"IdentNr", [](int i) -> Wert { return "R-" + QByteArray::number(i + 1); }},
                       // 20,000 invoices a year, in order.
                       {"VorgangsDatum", [&](int i) -> Wert {
                            // The quotient picks the year and the remainder spreads over days 0 to
                            // 364, so no invoice slips into the next year. For i = 20055 that is
                            // 2017-01-01 plus 55 * 365 / 20000 = 1 day. The year 2016 thus holds
                            // exactly the first 20,000 invoices, which Auslagerung relies on.
                            return bench::Datum(beginn.addYears(i / 20000).addDays(i % 20000 * 365 / 20000));
                        }},
                       {"Währung", Fest(QByteArray("EUR"))},
                       {"GesamtNetto", Fest(123.45)}},
              .zeilen = {{"ArtikelNr", [](int i) -> Wert {
                              return artikelNr((i / kZeilenJeVorgang + 1) * 31 + (i % kZeilenJeVorgang + 1) * 7);
                          }},
                         {"Bezeichnung", Fest(QByteArray("Artikel"))},
                         {"Liefermenge", Fest(qint64(1))},
                         {"GesamtPreisNetto", Fest(12.345)}},
              .buch = {}});
}

auto& firma = bench::Firma<Füllen>::instanz;

// Built and installed once, on the first call. The installed unique_ptr owns the object; the
// returned pointer only borrows it and is valid as long as these dialogs stay installed.
bench::Benchdialoge* stumm() {
    static auto* d = [] {
        auto* neu = new bench::Benchdialoge(dialogs::Answer::Yes);
        dialogs::install(std::unique_ptr<dialogs::Dialogs>(neu));
        return neu;
    }();
    return d;
}

// Brings the main database into the state a benchmark needs and does nothing if it is already
// there, so the benchmarks can follow each other in any order. The answering dialogs are installed
// before opening or closing, so that a question raised there has its answer ready.
void geöffnet(bool offen) {
    firma();
    stumm();
    if (offen && !HauptDatenbank.isOpen()) DatenbankÖffnen(false);
    if (!offen && HauptDatenbank.isOpen()) DatenbankSchließen();
}

void Währungsumstellung(benchmark::State& state) {
    geöffnet(true);
    Umstellungsergebnis e;
    QElapsedTimer uhr;
    uhr.start();
    // The stopwatch spans the whole loop while the row count is that of one switch, so the rates
    // below hold for a single iteration only.
    for (auto _ : state)
        bench::Messen(state, [&] { e = HauptwährungUmstellen({"USD", 1.1, true}, [](const QString&, int) {}, OhneFortschritt()); });
    const double sekunden = double(uhr.nsecsElapsed()) / 1e9;
    if (!e.umgestellt) return state.SkipWithError(qPrintable(e.meldung));
    // 2,100,000 rows: articles, customers and the three price tables. The invoices and their lines
    // are not part of the rate.
    const double zeilen = double(kArtikel + kKunden + kMengenpreise + kPreisgruppen + kSonderpreise);
    state.counters["zeilen"] = zeilen;
    state.counters["zeilen_je_s"] = zeilen / sekunden;
    // Has to follow the loop, in which bench::Messen supplies cpu_ms. Reading a counter that does
    // not exist would create it as 0 and make the rate infinite.
    state.counters["zeilen_je_cpu_s"] = zeilen / (state.counters["cpu_ms"] / 1000);
}
// One iteration, since a second would start from a company already switched to USD.
BENCHMARK(Währungsumstellung)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void Längenänderung(benchmark::State& state) {
    // The main database is closed first, because the structure functions open the company file
    // themselves.
    geöffnet(false);
    Strukturöffnung ö = StrukturDatenbankÖffnen(DatenbankPfad);
    if (!ö.meldung.isEmpty()) return state.SkipWithError(qPrintable(ö.meldung));
    bool erfolg = false;
    for (auto _ : state) bench::Messen(state, [&] { erfolg = FeldGrößeÄndern(ö.db, "Artikel", "Mengeneinheit", 8); });
    // Read back from the table definition, so it shows the size really reached. It needs the
    // database still open; the result is checked only after Close, so a failed change closes it
    // too.
    state.counters["groesse"] = double(ö.db.TableDefs()["Artikel"].Fields()["Mengeneinheit"].Size());
    ö.db.Close();
    if (!erfolg) state.SkipWithError("the length change failed");
}
BENCHMARK(Längenänderung)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// `state.range(0)` text fields of `Artikel` get a new default in one apply.
void VorgabenEinerTabelle(benchmark::State& state) {
    geöffnet(false);
    Strukturöffnung ö = StrukturDatenbankÖffnen(DatenbankPfad);
    if (!ö.meldung.isEmpty()) return state.SkipWithError(qPrintable(ö.meldung));
    // The whole field list is read, altered in place and handed back; only the first
    // `state.range(0)` text fields of Artikel differ from what was read.
    QList<Strukturfeld> felder = StrukturFelderLesen(ö.db);
    int geändert = 0;
    for (Strukturfeld& f : felder)
        if (f.tabelle == u"Artikel" && f.art == u"Text" && geändert < state.range(0)) {
            // The value is a text expression with its own quotes, "V1" or "V6". Carrying the
            // argument in it makes the run of six also change the field that the run of one had
            // already set; with one fixed text that field would come unchanged.
            f.vorgabe = "\"V" + QString::number(state.range(0)) + "\"";
            ++geändert;
        }
    Strukturänderung e;
    for (auto _ : state) bench::Messen(state, [&] { e = StrukturenÄndern(ö.db, felder); });
    ö.db.Close();
    state.counters["vorgaben"] = e.vorgaben;
    // Also catches a table with fewer text fields than the argument asks for.
    if (e.vorgaben != state.range(0)) state.SkipWithError("not every default was set");
}
BENCHMARK(VorgabenEinerTabelle)->Arg(1)->Arg(6)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void Auslagerung(benchmark::State& state) {
    geöffnet(true);
    Archivöffnung a = ArchivÖffnen(firma().dir.filePath("ZARF.MDB"), *ArchivPfad(DatenbankPfad), false);
    if (!a.meldung.isEmpty()) return state.SkipWithError(qPrintable(a.meldung));
    // Both ends of the range lie in 2016, whose generated dates run from January 1 to December 30,
    // so the range covers that year's 20,000 invoices and no others.
    const Auslagerungsauswahl auswahl{Auslagerungsdaten::Vorgänge, Auslagerungsrichtung::Auslagern, QDate(2016, 1, 1),
                                      QDate(2016, 12, 31), 1, true};
    Auslagerungsergebnis e;
    for (auto _ : state) bench::Messen(state, [&] { e = DatenVerschieben(auswahl, a.archiv); });
    a.archiv.Close();
    state.counters["vorgaenge"] = double(e.zeilen);
    if (!e.erledigt) state.SkipWithError(qPrintable(e.meldung));
}
// One iteration, because the move takes the invoices of 2016 out of the company file and a second
// would find none.
BENCHMARK(Auslagerung)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace

// No set-up step is passed: each benchmark prepares its own state through geöffnet.
int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
