// Document totals: a 200-line document in memory (must stay below 1 ms), and
// 10,000 stored documents of 20 lines recalculated from their lines recordsets
// against a bare SQLite read of the same lines (must stay within 3x of it).
// The stored amounts are current, so the recalculation reads and computes and
// writes no line; rates are in items_per_second (documents).
#include "database/HauptDatenbank.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "transactions/VorgangBerechnenRecSet.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace zarfin;
using jet::Currency;

// The file's document count and the number each large benchmark walks through per pass; at 20
// lines a document that is 200,000 line rows.
constexpr int kDokumente = 10000;

// The values follow from i and the key alone, so each build gives the same line. For i = 3 the
// quantity is 1 + 3 % 7 = 4, the net price 12345 + 3000 = 15345 units, the purchase price 7000 +
// 900 = 7900 units, and the discount 5 because 3 divides by 3; i = 4 gets no discount.
Vorgangszeile artikelzeile(int i, int schlüssel) {
    Vorgangszeile z;
    z.Zeilenart = Zeilenarten::Artikel;
    z.ArtikelNr = QStringLiteral("ART%1").arg(i);
    z.Bezeichnung = QStringLiteral("Artikel Nummer %1 in blau").arg(i);
    z.Liefermenge = 1 + i % 7;
    z.EinzelPreisNetto = Currency::fromUnits(12345 + 1000 * i);
    z.UStSchlüssel = std::int16_t(schlüssel);
    z.EK = Currency::fromUnits(7000 + 300 * i);
    z.ArtikelPreisNormalVK = z.EinzelPreisNetto;
    z.Provision = 1;
    z.ArtikelEinzelGewicht = 0.25f;
    z.Rabatt = i % 3 == 0 ? 5.0f : 0.0f;
    return z;
}

// Builds the lines that are not articles. A percentage travels in Liefermenge, the field that
// holds the quantity on article lines; without one the field stays empty and Firma stores NULL.
Vorgangszeile art(const QString& zeilenart, int schlüssel, std::optional<double> prozent = {}) {
    Vorgangszeile z;
    z.Zeilenart = zeilenart;
    z.UStSchlüssel = std::int16_t(schlüssel);
    z.Liefermenge = prozent;
    z.Bezeichnung = zeilenart;
    return z;
}

Berechnungseinstellungen einstellungen() {
    Berechnungseinstellungen e;
    // The article lines carry Provision 1, so this is the index that needs a rate.
    e.ProvisionsSätze[1] = 5;
    e.Rundung05Aktiv = true;
    e.Versandkostentabelle = {{0.0f, Currency::fromInteger(5)}, {5.0f, Currency::fromInteger(7)}, {20.0f, Currency::fromInteger(12)}};
    return e;
}

// Article lines on keys 1 and 2 with text, discount, subtotal, surcharge and
// sum lines among them; amounts computed as the line grid computes them.
std::vector<Vorgangszeile> dokument(int zeilen) {
    // These must be the settings the benchmarks recalculate with: under others the results could
    // differ from the stored amounts, and the recalculation would have lines to write.
    const Berechnungseinstellungen e = einstellungen();
    std::vector<Vorgangszeile> d;
    for (int i = 0; int(d.size()) < zeilen; ++i) {
        // n is the position within a block of 20. Positions 1 to 8 are articles on key 1 and 11 to
        // 17 articles on key 2, so a block holds 15 article lines and 200 lines hold 150. A length
        // that is not a multiple of 20 ends inside a block, without its sum line.
        const int n = int(d.size()) % 20;
        Vorgangszeile z = n == 0    ? art(Zeilenarten::Text, 1)
                          : n == 9  ? art(Zeilenarten::Abschlag, 1, 5)
                          : n == 10 ? art(Zeilenarten::Zwischensumme, 1)
                          : n == 18 ? art(Zeilenarten::Aufschlag, 2, 2)
                          : n == 19 ? art(Zeilenarten::Summe, 2)
                                    : artikelzeile(i, n < 10 ? 1 : 2);
        z.ZeilenNr = std::int16_t(d.size() + 1);
        ZeileBerechnen(z, Zeilenspalte::EinzelPreis, {}, e);
        d.push_back(z);
    }
    // ZeileBerechnen ran on each line before it joined the list; this pass sees the finished list,
    // which subtotal and sum lines need. The returned totals are dropped.
    VorgangBerechnen(d, {}, e);
    return d;
}

// The document is built before the loop, so the time covers the recalculation alone. The same
// vector is used again in each iteration.
void Vorgang200Zeilen(benchmark::State& state) {
    std::vector<Vorgangszeile> zeilen = dokument(200);
    const Berechnungseinstellungen e = einstellungen();
    for (auto _ : state) benchmark::DoNotOptimize(VorgangBerechnen(zeilen, {}, e).summen.GesamtBrutto);
}

// The company file with 10,000 documents, written once with SQLite itself.
struct Firma {
    // Must stand before pfad, whose initializer already asks it for the path. The folder is
    // deleted with this object.
    QTemporaryDir ordner;
    QString pfad = ordner.filePath(QStringLiteral("ZARFIN.MDB"));

    Firma() {
        database::VorlageSchreiben(pfad);
        sqlite3* db = nullptr;
        sqlite3_open(pfad.toUtf8().constData(), &db);
        // One transaction spans all inserts; without it SQLite would commit each of the 210,000
        // rows on its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* kopf = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Vorgang (Nummer, Vorgangsart, VorgabeUSt) VALUES (?, 'R', 1)", -1, &kopf, nullptr);
        sqlite3_stmt* zeile = nullptr;
        // The 17 placeholders are bound by position below, so a change to the column order must be
        // made there too.
        sqlite3_prepare_v2(db,
                           "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
                           "UStSchlüssel, EinzelPreisNetto, EinzelPreisBrutto, GesamtPreisNetto, GesamtPreisBrutto, EK, "
                           "Provision, ArtikelEinzelGewicht, ArtikelGesamtGewicht, Rabatt, ArtikelPreisNormalVK, ZeileVerbucht) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                           -1, &zeile, nullptr);
        // Computed once and stored under each document number, so the documents differ in nothing
        // but VorgangNr.
        const std::vector<Vorgangszeile> vorlage = dokument(20);
        // An empty amount is stored as NULL and so stays distinct from zero.
        const auto geld = [](sqlite3_stmt* s, int i, const std::optional<Currency>& c) {
            c ? sqlite3_bind_double(s, i, c->toDouble()) : sqlite3_bind_null(s, i);
        };
        const auto zahl = [](sqlite3_stmt* s, int i, const auto& v) {
            v ? sqlite3_bind_double(s, i, double(*v)) : sqlite3_bind_null(s, i);
        };
        // SQLITE_TRANSIENT makes SQLite copy the text: b is gone when the lambda returns, before
        // the statement is stepped.
        const auto text = [](sqlite3_stmt* s, int i, const QString& t) {
            const QByteArray b = t.toUtf8();
            sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        };
        for (int nummer = 1; nummer <= kDokumente; ++nummer) {
            sqlite3_bind_int(kopf, 1, nummer);
            // The header goes in before its lines, which refer to it by VorgangNr.
            sqlite3_step(kopf);
            sqlite3_reset(kopf);
            for (const Vorgangszeile& z : vorlage) {
                sqlite3_bind_int(zeile, 1, nummer);
                sqlite3_bind_int(zeile, 2, z.ZeilenNr);
                text(zeile, 3, z.Zeilenart);
                text(zeile, 4, z.ArtikelNr);
                text(zeile, 5, z.Bezeichnung);
                zahl(zeile, 6, z.Liefermenge);
                zahl(zeile, 7, z.UStSchlüssel);
                geld(zeile, 8, z.EinzelPreisNetto);
                geld(zeile, 9, z.EinzelPreisBrutto);
                geld(zeile, 10, z.GesamtPreisNetto);
                geld(zeile, 11, z.GesamtPreisBrutto);
                geld(zeile, 12, z.EK);
                zahl(zeile, 13, z.Provision);
                zahl(zeile, 14, z.ArtikelEinzelGewicht);
                zahl(zeile, 15, z.ArtikelGesamtGewicht);
                zahl(zeile, 16, z.Rabatt);
                geld(zeile, 17, z.ArtikelPreisNormalVK);
                sqlite3_step(zeile);
                sqlite3_reset(zeile);
            }
        }
        // Both statements must be finalized before the close, since sqlite3_close refuses a
        // connection that still has open ones.
        sqlite3_finalize(kopf);
        sqlite3_finalize(zeile);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The engine opens the file after the commit and the close, so it finds the complete rows
        // and no competing writer.
        HauptDatenbank = HauptArbeitsbereich.OpenDatabase(pfad);
    }
};

// The file is filled on the first call. Each benchmark that needs it calls this ahead of its loop,
// so the filling is not timed and a filter may pick any of them alone.
Firma& firma() {
    static Firma f;
    return f;
}

QString zeilenAbfrage(int nummer) {
    return QStringLiteral("SELECT * FROM Vorgangszeilen WHERE VorgangNr = %1 ORDER BY ZeilenNr").arg(nummer);
}

// One iteration recalculates all 10,000 documents, each from a recordset of its own.
void NeuberechnungAusRecordsets(benchmark::State& state) {
    firma();
    const Berechnungseinstellungen e = einstellungen();
    for (auto _ : state) {
        for (int nummer = 1; nummer <= kDokumente; ++nummer) {
            jet::Recordset zeilen = HauptDatenbank.OpenRecordset(zeilenAbfrage(nummer), jet::dbOpenDynaset);
            benchmark::DoNotOptimize(VorgangBerechnenRecSet(zeilen, {}, e).GesamtBrutto);
            zeilen.Close();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDokumente);
}

// The same lines through the engine's recordsets, read only.
void LesenAusRecordsets(benchmark::State& state) {
    firma();
    for (auto _ : state) {
        for (int nummer = 1; nummer <= kDokumente; ++nummer) {
            jet::Recordset zeilen = HauptDatenbank.OpenRecordset(zeilenAbfrage(nummer), jet::dbOpenDynaset);
            // One reader serves all rows of its recordset. The time beyond RecordsetsÖffnen is the
            // share of reading the rows; what NeuberechnungAusRecordsets takes beyond this is
            // roughly that of computing.
            const Zeilenleser leser(zeilen);
            for (; !zeilen.Eof(); zeilen.MoveNext()) benchmark::DoNotOptimize(leser.lesen(zeilen).ZeilenNr);
            zeilen.Close();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDokumente);
}

// Opening the lines recordsets alone, the share of the engine's dynasets.
void RecordsetsÖffnen(benchmark::State& state) {
    firma();
    for (auto _ : state) {
        for (int nummer = 1; nummer <= kDokumente; ++nummer) {
            jet::Recordset zeilen = HauptDatenbank.OpenRecordset(zeilenAbfrage(nummer), jet::dbOpenDynaset);
            zeilen.Close();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDokumente);
}

// The same lines with SQLite alone: one prepared statement, every column read.
void LesenMitSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(firma().pfad.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        for (int nummer = 1; nummer <= kDokumente; ++nummer) {
            sqlite3_stmt* abfrage = nullptr;
            // Prepared anew for each document, as the other benchmarks open a recordset for each,
            // so preparing counts on both sides.
            sqlite3_prepare_v2(db, "SELECT * FROM Vorgangszeilen WHERE VorgangNr = ? ORDER BY ZeilenNr", -1, &abfrage, nullptr);
            sqlite3_bind_int(abfrage, 1, nummer);
            while (sqlite3_step(abfrage) == SQLITE_ROW) {
                for (int spalte = 0; spalte < sqlite3_column_count(abfrage); ++spalte) {
                    // Text is fetched as text and the rest as a double, which for NULL gives 0;
                    // numbers are thus not turned into strings.
                    if (sqlite3_column_type(abfrage, spalte) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(sqlite3_column_text(abfrage, spalte));
                    else
                        benchmark::DoNotOptimize(sqlite3_column_double(abfrage, spalte));
                }
            }
            sqlite3_finalize(abfrage);
        }
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kDokumente);
}

// The machine is shared: the fastest of several runs is the figure to compare.
double kleinster(const std::vector<double>& werte) { return *std::min_element(werte.begin(), werte.end()); }

void großerLauf(benchmark::internal::Benchmark* b) {
    // A single pass already covers 10,000 documents, so one iteration is enough and the seven
    // repetitions supply the values for the minimum.
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ComputeStatistics("min", kleinster)->ReportAggregatesOnly();
}

BENCHMARK(Vorgang200Zeilen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", kleinster)->ReportAggregatesOnly();
BENCHMARK(LesenMitSqlite)->Apply(großerLauf);
BENCHMARK(RecordsetsÖffnen)->Apply(großerLauf);
BENCHMARK(LesenAusRecordsets)->Apply(großerLauf);
BENCHMARK(NeuberechnungAusRecordsets)->Apply(großerLauf);

} // namespace

BENCHMARK_MAIN();
