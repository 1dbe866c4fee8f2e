// Documents as values on a company of the design size (1,000,000 articles,
// 100,000 accounts, 2,000,000 transaction lines): a 200-line invoice made for
// a customer, filled by article number with the line pricing, totalled and
// saved (target < 50 ms), and 1,000 invoices of 20 lines made, saved and
// posted in one run, each in one database transaction (target >= 100 per
// wall second: items_per_second by the wall clock, Time the wall time of the
// 1,000, and cpu_ms the process CPU time per invoice beside it).
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/FirmenEinstellungen.h"
#include "posting/BelegVerbuchen.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangDaten.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kKonten = 100000;
constexpr int kVorgänge = 100000;
// Used twice: for the lines of the stored transactions, 100,000 * 20 = 2,000,000, and for the size
// of each invoice in the run of 1,000. Changing it moves both.
constexpr int kZeilenJeVorgang = 20;

// Runs a prepared statement once with the values bound to it. The reset makes it ready for the
// next execution; SQLite keeps the bindings across it, so callers bind again whatever changes per
// row.
void schritt(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
}

// Fills the company through four prepared statements, each reused for all its rows. Stock is set
// to 100,000 per article, far above the 1 to 5 pieces an invoice line takes.
void FirmaFüllen(sqlite3* roh) {
    sqlite3_stmt* artikel = nullptr;
    sqlite3_prepare_v2(roh,
                       "INSERT INTO Artikel (Nummer, Bezeichnung, Preis, EK, UStSchlüssel, Lagerartikel, Bestand, "
                       "Umsatz, UmsatzinStück, StücklisteBenutzen, Mengeneinheit) VALUES (?, ?, ?, ?, ?, -1, 100000, 0, 0, 0, 'Stk')",
                       -1, &artikel, nullptr);
    for (int i = 0; i < kArtikel; ++i) {
        // Article 42 becomes "A0000042". The order lines below and zufallsArtikel() build the same
        // form, and all three have to agree on the width of seven digits or the lines name
        // articles that do not exist.
        const QByteArray nummer = "A" + QByteArray::number(i).rightJustified(7, '0');
        const QByteArray text = "Artikel " + QByteArray::number(i) + " Schraube verzinkt";
        sqlite3_bind_text(artikel, 1, nummer.constData(), int(nummer.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(artikel, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        // Prices run from 1.00 to 500.90, and the EK bound below is exactly half of them: article
        // 42 has 5.20 and 2.60.
        sqlite3_bind_double(artikel, 3, 1 + (i % 5000) / 10.0);
        sqlite3_bind_double(artikel, 4, 0.5 + (i % 5000) / 20.0);
        sqlite3_bind_int(artikel, 5, 1 + i % 2);
        schritt(artikel);
    }
    sqlite3_finalize(artikel);

    sqlite3_stmt* konto = nullptr;
    sqlite3_prepare_v2(roh,
                       "INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig, Umsatz, OPBetrag, Zahlung) "
                       "VALUES (?, ?, -1, 0, 0, '14 Tage netto')",
                       -1, &konto, nullptr);
    for (int i = 0; i < kKonten; ++i) {
        // The same form, "K" and six digits, is built again for the transaction heads and in
        // rechnung(); the widths have to stay equal.
        const QByteArray nummer = "K" + QByteArray::number(i).rightJustified(6, '0');
        const QByteArray name = "Kunde " + QByteArray::number(i);
        sqlite3_bind_text(konto, 1, nummer.constData(), int(nummer.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(konto, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        schritt(konto);
    }
    sqlite3_finalize(konto);

    sqlite3_stmt* kopf = nullptr;
    sqlite3_prepare_v2(roh,
                       "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, GesamtNetto, "
                       "Verbucht, LSEinfügung, ABUmwandelnInRG) VALUES (?, 'R', ?, ?, '2026-01-02 00:00:00', 100, 0, 0, 0)",
                       -1, &kopf, nullptr);
    sqlite3_stmt* zeile = nullptr;
    sqlite3_prepare_v2(roh,
                       "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
                       "UStSchlüssel, EinzelPreisNetto, GesamtPreisNetto, ZeileVerbucht) VALUES (?, ?, 'A', ?, 'Zeile', 1, 1, 5, 5, 0)",
                       -1, &zeile, nullptr);
    for (int v = 1; v <= kVorgänge; ++v) {
        // Each account gets one transaction, because v covers as many values as there are
        // accounts. The remainder keeps the last one in range: v = 100,000 goes to "K000000".
        const QByteArray kunde = "K" + QByteArray::number(v % kKonten).rightJustified(6, '0');
        sqlite3_bind_int(kopf, 1, v);
        // The byte array is a temporary that is gone before the statement runs, so SQLite has to
        // take its own copy, which SQLITE_TRANSIENT asks for. Length -1 makes it read up to the
        // terminating zero.
        sqlite3_bind_text(kopf, 2, QByteArray::number(v).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(kopf, 3, kunde.constData(), int(kunde.size()), SQLITE_TRANSIENT);
        schritt(kopf);
        for (int z = 1; z <= kZeilenJeVorgang; ++z) {
            // A transaction names 20 neighbouring articles, and the step of 37 keeps the next one
            // clear of them: v = 1 takes 38 to 57, v = 2 takes 75 to 94.
            const QByteArray artikelNr = "A" + QByteArray::number((v * 37 + z) % kArtikel).rightJustified(7, '0');
            sqlite3_bind_int(zeile, 1, v);
            sqlite3_bind_int(zeile, 2, z);
            sqlite3_bind_text(zeile, 3, artikelNr.constData(), int(artikelNr.size()), SQLITE_TRANSIENT);
            schritt(zeile);
        }
    }
    sqlite3_finalize(kopf);
    sqlite3_finalize(zeile);
    // The value equals the highest IdentNr written above, so counting on from it starts past the
    // stored invoices. It is a literal and has to be changed together with kVorgänge.
    sqlite3_exec(roh, "INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('LetzteIdentNrR:', '100000')", nullptr,
                 nullptr, nullptr);
}

auto& firma = bench::Firma<FirmaFüllen>::instanz;

// bounded() excludes its upper limit, so the index is 0 to 999,999 and the article exists. The
// global generator is not seeded here, so each run draws other articles, and an invoice can hold
// the same one twice.
QString zufallsArtikel() {
    return "A" + QString::number(QRandomGenerator::global()->bounded(kArtikel)).rightJustified(7, '0');
}

// Makes an unsaved invoice in memory: head, then a random customer, then all lines handed over in
// one call with quantities 1 to 5. Callers run öffnen() first.
Beleg rechnung(int zeilen) {
    Beleg beleg = BelegNeu("R", {AktuelleHauptwährung, "BENCH", "bench", QDateTime::currentDateTime()});
    KundeInBelegÜbernehmen(beleg, "K" + QString::number(QRandomGenerator::global()->bounded(kKonten)).rightJustified(6, '0'));
    std::vector<Artikelposition> positionen;
    for (int i = 0; i < zeilen; ++i) positionen.push_back({zufallsArtikel(), double(1 + i % 5)});
    ArtikelzeilenAnfügen(beleg, positionen);
    return beleg;
}

// Called at the start of both benchmarks, since either can be the first or the only one selected.
// The check keeps the database open between repetitions, and opening it falls outside the timed
// loops.
void öffnen() {
    firma();
    if (!HauptDatenbank.isOpen()) DatenbankÖffnen(false);
}

void Rechnung200Zeilen(benchmark::State& state) {
    öffnen();
    for (auto _ : state) {
        // Making the invoice is inside the loop on purpose: the measured time covers customer,
        // pricing and saving together.
        Beleg beleg = rechnung(200);
        if (!BelegSpeichern(beleg).gespeichert()) state.SkipWithError("not saved");
    }
}

// Argument 0: saved and posted in one database transaction (the batch path);
// 1: saved, then posted in a transaction of its own, as the window does.
void TausendRechnungenGespeichertUndVerbucht(benchmark::State& state) {
    öffnen();
    // Both switches are set before the first invoice, so that posting is measured with its stock
    // and turnover parts turned on.
    BestandsVerbuchungAktiv = UmsatzVerbuchungAktiv = true;
    const bool getrennt = state.range(0) == 1;
    const double cpu = bench::CpuSekunden();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Beleg beleg = rechnung(kZeilenJeVorgang);
            // In the separate path && posts an invoice only after it was saved. A failure in
            // either path ends the benchmark below before the rate and the CPU counter are set, so
            // no figures come from a partial run.
            const bool fertig = getrennt ? BelegSpeichern(beleg).gespeichert() && BelegVerbuchen(beleg, false).istErledigt()
                                         : BelegSpeichernUndVerbuchen(beleg).gespeichert();
            if (!fertig) {
                state.SkipWithError("not saved or posted");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // Seconds become milliseconds, then are divided by the number of invoices: 4 s of CPU time for
    // one iteration give 4000 / 1000 = 4 ms per invoice.
    state.counters["cpu_ms"] = (bench::CpuSekunden() - cpu) * 1000 / double(state.iterations() * 1000);
}

BENCHMARK(Rechnung200Zeilen)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly();
// UseRealTime() bases the rate of items on wall time; without it the library would divide by CPU
// time and hide waiting for the disk.
BENCHMARK(TausendRechnungenGespeichertUndVerbucht)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    const int ergebnis = bench::Benchmarks(argc, argv);
    // Closing waits until all benchmarks are done. If a filter selected none of them, öffnen()
    // never ran and there is nothing to close.
    if (HauptDatenbank.isOpen()) DatenbankSchließen();
    return ergebnis;
}
