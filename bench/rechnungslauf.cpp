// Collective and serial invoicing on a company of the design size (1,000,000
// articles, 100,000 accounts, 2,000,000 transaction lines) with 5,000 open
// delivery notes of 10 lines for 500 customers and a 50-line template invoice.
// Targets: the collective dialog's list opens and re-queries after a range
// edit in < 500 ms; the collective run over the 5,000 notes with the totals
// recalculated < 60 s; the serial run for 1,000 customers < 20 s; marking
// 100,000 customers in the serial dialog < 5 s.
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "support/Benchdialoge.h"
#include "support/Benchfirma.h"
#include "transactions/Sammelrechnung.h"
#include "transactions/Serienrechnung.h"
#include "transactions/VorgangBerechnenRecSet.h"
#include "transactions/windows/SammelRechnung.h"
#include "transactions/windows/SerienRechnung.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

// Times invoicing on one filled company that the four benchmarks share; the first of them to run
// opens it and it stays open until main closes it. The fill lays the transactions in three number
// blocks: invoices 1 to 100,000, delivery notes 100,001 to 105,000 and the template 105,001. The
// two runs write their invoices above the template, so deleting from 105,002 up and clearing the
// notes' LSEinfügung brings the starting state back for the next repetition.
constexpr int kArtikel = 1000000;
constexpr int kKonten = 100000;
constexpr int kVorgänge = 100000; // of 20 lines: 2,000,000 lines
constexpr int kScheine = 5000;
constexpr int kScheinKunden = 500;
// Has to stay the highest number filled, because the clean-up takes everything above it for the
// output of a run.
constexpr int kVorlage = kVorgänge + kScheine + 1;

// Counts from 0 and wraps at the size of the table, so an index past the end still names an
// existing article: 37 and 1,000,037 both give A0000037.
QByteArray artikelNr(int i) { return "A" + QByteArray::number(i % kArtikel).rightJustified(7, '0'); }
QByteArray kontoNr(int i) { return "K" + QByteArray::number(i % kKonten).rightJustified(6, '0'); }

// Writes through the raw SQLite handle, so the values are given in their stored form: -1 for a set
// flag, dates as text.
void FirmaFüllen(sqlite3* roh) {
    bench::Ausführen(roh,
                     "INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, StücklisteBenutzen) "
                     "VALUES (?, 'Artikel', 10, 1, 0)",
                     kArtikel, [](sqlite3_stmt* s, int i) {
                         const QByteArray n = artikelNr(i);
                         // SQLITE_TRANSIENT makes SQLite copy the text; n is gone when the
                         // callback returns, before the row is written.
                         sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                     });
    bench::Ausführen(roh,
                     "INSERT INTO Kunden (OPKontoNr, OPKontoArt, Suchname, UStPflichtig, Umsatz, OPBetrag) "
                     "VALUES (?, 'K', ?, -1, 0, 0)",
                     kKonten, [](sqlite3_stmt* s, int i) {
                         const QByteArray n = kontoNr(i);
                         sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                         sqlite3_bind_text(s, 2, ("Kunde " + n).constData(), -1, SQLITE_TRANSIENT);
                     });
    // Invoices, then the open delivery notes, then the template.
    const auto kopf = [&](int von, int anzahl, const char* art, bool scheinKunden) {
        bench::Ausführen(roh,
                         "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, Verbucht, "
                         "LSEinfügung, ABUmwandelnInRG, TolvuExport) VALUES (?, ?, ?, ?, '2026-11-02 00:00:00', 0, 0, 0, 0)",
                         anzahl, [&](sqlite3_stmt* s, int i) {
                             const int nummer = von + i;
                             const QByteArray ident = QByteArray(art) + "-" + QByteArray::number(nummer);
                             // The notes share 500 customers, ten notes each: 100001, 100501,
                             // 101001 and so on all belong to K000000. An invoice takes its own
                             // number as the account index, so 100000 wraps to K000000.
                             const QByteArray kunde = kontoNr(scheinKunden ? i % kScheinKunden : nummer);
                             sqlite3_bind_int(s, 1, nummer);
                             // SQLITE_STATIC makes no copy, which holds only while art is a string
                             // literal, as in the three calls below.
                             sqlite3_bind_text(s, 2, art, 1, SQLITE_STATIC);
                             sqlite3_bind_text(s, 3, ident.constData(), int(ident.size()), SQLITE_TRANSIENT);
                             sqlite3_bind_text(s, 4, kunde.constData(), int(kunde.size()), SQLITE_TRANSIENT);
                         });
    };
    kopf(1, kVorgänge, "R", false);
    kopf(kVorgänge + 1, kScheine, "L", true);
    kopf(kVorlage, 1, "R", false);
    const auto zeilen = [&](int von, int vorgänge, int jeVorgang) {
        bench::Ausführen(roh,
                         "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                         "Liefermenge, UStSchlüssel, EinzelPreisNetto, GesamtPreisNetto, ZeileVerbucht) "
                         "VALUES (?, ?, 'A', ?, 'Zeile', 2, 1, 5, 10, 0)",
                         vorgänge * jeVorgang, [&](sqlite3_stmt* s, int i) {
                             // The step of 37 scatters neighbouring lines over the articles. The
                             // largest product, 1,999,999 * 37 = 73,999,963, still fits an int.
                             const QByteArray artikel = artikelNr(i * 37);
                             sqlite3_bind_int(s, 1, von + i / jeVorgang);
                             sqlite3_bind_int(s, 2, i % jeVorgang + 1);
                             sqlite3_bind_text(s, 3, artikel.constData(), int(artikel.size()), SQLITE_TRANSIENT);
                         });
    };
    zeilen(1, kVorgänge, 20);
    zeilen(kVorgänge + 1, kScheine, 10);
    zeilen(kVorlage, 1, 50);
}

auto& firma = bench::Firma<FirmaFüllen>::instanz;


void öffnen() {
    // Comes before the opening, since it provides the company. Each repetition enters here again,
    // so an open database is left as it is.
    firma();
    if (!HauptDatenbank.isOpen()) DatenbankÖffnen(false);
}

// What a run wrote is taken away again, outside the time.
void Zurücksetzen(int ersteNeue) {
    // The lines go before their headers, so that no line is left without its transaction in
    // between.
    HauptDatenbank.Execute("DELETE FROM Vorgangszeilen WHERE VorgangNr >= " + QString::number(ersteNeue), jet::dbFailOnError);
    HauptDatenbank.Execute("DELETE FROM Vorgang WHERE Nummer >= " + QString::number(ersteNeue), jet::dbFailOnError);
    // Puts back the 0 that the fill gave each delivery note, so that the next run finds all 5,000
    // open again.
    HauptDatenbank.Execute("UPDATE Vorgang SET LSEinfügung = False WHERE Vorgangsart = 'L'", jet::dbFailOnError);
}

// The dialog made (its list queried) and then one range edit re-querying it.
void SammelListe(benchmark::State& state) {
    öffnen();
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        SammelRechnung dialog;
        dialog.show();
        // repaint() paints at once instead of queueing an event, so the painting falls inside the
        // measured time.
        dialog.TDBGrid1->view()->repaint();
        // From here to the end of the loop body this name means the milliseconds and hides the
        // function called above.
        const double öffnen = double(uhr.nsecsElapsed()) / 1e6;
        uhr.restart();
        // The customer range's Von cell typed: the grid's cell update re-queries the list.
        dialog.TDBGrid2->setCurrentRow(0);
        dialog.TDBGrid2->setCurrentColumn(1);
        // K000250 lies in the middle of the customers with notes, K000000 to K000499, so the edit
        // really narrows the list.
        dialog.TDBGrid2->setColumnValue(1, kontoNr(250).constData());
        dialog.TDBGrid2->update();
        emit dialog.TDBGrid2->AfterColUpdate(1);
        dialog.TDBGrid1->view()->repaint();
        // Only the re-query becomes the benchmark's time, in seconds; the opening is reported
        // beside it as a counter in milliseconds.
        state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
        state.counters["oeffnen_ms"] = öffnen;
        state.counters["zeilen"] = double(dialog.Data1.RecordCount());
    }
}

void SammelLauf(benchmark::State& state) {
    öffnen();
    QList<qint32> scheine;
    for (int i = 0; i < kScheine; ++i) scheine.append(kVorgänge + 1 + i);
    for (auto _ : state) {
        // The run totals its invoices itself.
        const Rechnungslauf lauf = SammelrechnungenErzeugen(scheine, SammelangabenLesen());
        // One invoice per customer is expected, each gathering ten notes.
        if (lauf.rechnungen.size() != kScheinKunden)
            state.SkipWithError(qPrintable("run failed: " + lauf.meldung));
        state.PauseTiming();
        Zurücksetzen(kVorlage + 1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kScheine);
}

void SerienLauf(benchmark::State& state) {
    öffnen();
    QList<QString> kunden;
    // The step of 97 ends at 999 * 97 = 96,903, below the 100,000 accounts, so the 1,000 customers
    // are all different.
    for (int i = 0; i < 1000; ++i) kunden.append(QString::fromLatin1(kontoNr(i * 97)));
    for (auto _ : state) {
        const Rechnungslauf lauf = SerienrechnungenErzeugen(kunden, {kVorlage, QDate(2026, 12, 15), "Serie"});
        if (lauf.rechnungen.size() != 1000) state.SkipWithError(qPrintable("run failed: " + lauf.meldung));
        state.PauseTiming();
        // The template, 105001, lies just below the limit and survives for the next repetition.
        Zurücksetzen(kVorlage + 1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void AlleKundenMarkieren(benchmark::State& state) {
    öffnen();
    // Built and shown before the loop, so only the two button handlers are timed, both together.
    SerienRechnung dialog;
    dialog.show();
    for (auto _ : state) {
        dialog.Command1_Click(3);
        dialog.Command1_Click(2);
        if (dialog.TDBGrid1->selectedCount() != kKonten) state.SkipWithError("not all marked");
    }
}

} // namespace

// UseManualTime belongs to the SetIterationTime call in SammelListe; without it the library would
// report its own clock, with the opening included.
BENCHMARK(SammelListe)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(SammelLauf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(SerienLauf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(AlleKundenMarkieren)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char** argv) {
    const int ergebnis = bench::FensterBenchmarks(argc, argv, [] {
        // Message boxes get the answer Yes, so a run doesn't stop to wait for a user.
        dialogs::install(std::make_unique<bench::Benchdialoge>(dialogs::Answer::Yes));
        return true;
    });
    // A benchmark filter may have left out every function that opens the database.
    if (HauptDatenbank.isOpen()) DatenbankSchließen();
    return ergebnis;
}
