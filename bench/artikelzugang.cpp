// Stock receipts on a large company: 1,000,000 articles, 100,000 unposted
// receipts and a purchase order of 1,000 article lines.
// Targets: the receipt list's first screen < 200 ms; the article picker drops
// down in < 150 ms; posting 10,000 receipts < 5 s; an order of 1,000 lines
// into receipts < 1 s. Besides wall time each run reports its CPU time.
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "lists/Bestellzugang.h"
#include "lists/ZugangVerbuchen.h"
#include "lists/windows/Artikelzugangsliste.h"
#include "lists/windows/StammTabellen.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kZugänge = 100000;
// Bestellung1000 compares the number of inserted receipts with this value, so it sets both the
// size of the order and the expected result.
constexpr int kBestellzeilen = 1000;
constexpr int kBestellung = 1;

using bench::Ausführen;
using bench::TextBinden;

// Numbers run from "100000" for index 0 to "1099999" for index 999,999. From index 900,000 on they
// have seven digits, so sorting them as text differs from sorting them by value.
QString artikelNr(int i) { return QString::number(100000 + i); }

// Receipts and order lines take their article from artikelNr() with an index kept below kArtikel,
// so each of them names a stored article. Receipts and order are written unposted, the state the
// benchmarks start from.
void Füllen(sqlite3* roh) {
    Ausführen(roh, "INSERT INTO Artikel (Nummer, Suchname, Bestand, GesamtEKWert, GesamtEKStück) VALUES (?, ?, ?, 100, 10)",
              kArtikel, [](sqlite3_stmt* s, int i) {
                  TextBinden(s, 1, artikelNr(i));
                  TextBinden(s, 2, QStringLiteral("Artikel %1").arg(i % 9973));
                  sqlite3_bind_int(s, 3, i % 5);
              });
    Ausführen(roh, "INSERT INTO Artikelzugang (Nummer, Veränderung, SerienNr, Verbucht) VALUES (?, ?, ?, 0)", kZugänge,
              [](sqlite3_stmt* s, int i) {
                  // 7919 shares no factor with 1,000,000, so the 100,000 receipts name as many
                  // different articles, scattered over the table: receipt 1 gets index 7919,
                  // number "107919". The largest product, 99,999 * 7919, fits an int; from about
                  // 271,000 receipts on, the multiplication would need a wider type.
                  TextBinden(s, 1, artikelNr((i * 7919) % kArtikel));
                  // A receipt with a serial number is a single piece, one in four; the others are
                  // 1 to 7 pieces without one. Receipt 4 is 1 piece with "SN-4", receipt 5 is 6
                  // pieces.
                  sqlite3_bind_int(s, 2, i % 4 == 0 ? 1 : 1 + i % 7);
                  TextBinden(s, 3, i % 4 == 0 ? QStringLiteral("SN-%1").arg(i) : QString());
              });
    Ausführen(roh, "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, Verbucht, Währung) VALUES (?, 'B', 'B-1', 0, 'EUR')",
              1, [](sqlite3_stmt* s, int) { sqlite3_bind_int(s, 1, kBestellung); });
    Ausführen(roh,
              "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bestellmenge, GesamtPreisNetto, "
              "EinzelPreisNetto) VALUES (?, ?, 'A', ?, ?, ?, ?)",
              kBestellzeilen, [](sqlite3_stmt* s, int i) {
                  sqlite3_bind_int(s, 1, kBestellung);
                  sqlite3_bind_int(s, 2, i + 1);
                  TextBinden(s, 3, artikelNr((i * 104729) % kArtikel));
                  sqlite3_bind_int(s, 4, 1 + i % 9);
                  // The total has to stay quantity times the unit price of 10 bound below: index 8
                  // has 9 pieces and a total of 90.
                  sqlite3_bind_double(s, 5, 10.0 * (1 + i % 9));
                  sqlite3_bind_double(s, 6, 10.0);
              });
}

auto& firma = bench::Firma<Füllen>::instanz;

// dbFailOnError asks for an error when rows cannot be changed; in DAO an action query without it
// passes over them silently, and a benchmark would start from the wrong state.
void sql(const char* text) { HauptDatenbank.Execute(QString::fromUtf8(text), jet::dbFailOnError); }

// Run first: the list holds the 100,000 unposted receipts of the fill.
void Zugangsliste(benchmark::State& state) {
    for (auto _ : state) {
        StammTabellen w;
        // The window is built before the clock starts. repaint() paints at once, where update()
        // would leave the painting to the event loop, outside the measured time.
        bench::Messen(state, [&] {
            w.daten(500);
            w.resize(1200, 800);
            w.show();
            w.TDBGrid1->view()->repaint();
        });
        state.counters["rows"] = double(w.Data1.RecordCount());
    }
}

void Artikelauswahl(benchmark::State& state) {
    StammTabellen w;
    w.daten(500);
    w.resize(1200, 800);
    w.show();
    w.Form_Activate();
    // Looked up by object name, so renaming the control in the window means changing the string
    // here too.
    auto* picker = w.findChild<grid::TDBCombo*>("ArtikelNr");
    for (auto _ : state) {
        bench::Messen(state, [&] {
            picker->OpenCombo();
            picker->list()->view()->repaint();
        });
        state.counters["rows"] = double(picker->list()->model()->rowCount());
        // Closed outside the timed part, so that a further iteration would have to open the list
        // anew.
        picker->CloseCombo();
    }
}

void Verbuchen10000(benchmark::State& state) {
    for (auto _ : state) {
        // Marking every receipt posted and then reopening those up to LfdNr 10,000 gives each
        // repetition the same amount of work, whatever the one before left behind.
        sql("UPDATE Artikelzugang SET Verbucht = True");
        sql("UPDATE Artikelzugang SET Verbucht = False WHERE LfdNr <= 10000");
        ZugangsVerbuchung v;
        bench::Messen(state, [&] { v = ArtikelzugängeVerbuchen(OhneFortschritt()); });
        state.counters["posted"] = v.verbucht;
        if (v.verbucht != 10000) state.SkipWithError("not every receipt was posted");
    }
}

void Bestellung1000(benchmark::State& state) {
    for (auto _ : state) {
        // Takes back the posted mark before each run, so that a repetition finds the order open
        // again.
        sql("UPDATE Vorgang SET Verbucht = False");
        Bestellzugang b;
        bench::Messen(state, [&] { b = ZugangAusBestellung(kBestellung); });
        state.counters["inserted"] = b.eingefügt;
        if (b.fehlgeschlagen || b.eingefügt != kBestellzeilen) state.SkipWithError("the order was not taken over");
    }
}

} // namespace

// The order of registration is the default order of running. Verbuchen10000 marks all but 10,000
// receipts posted, so running it earlier would leave Zugangsliste a far shorter list.
BENCHMARK(Zugangsliste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();
BENCHMARK(Artikelauswahl)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();
BENCHMARK(Verbuchen10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(Bestellung1000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        firma();
        DatenbankÖffnen(false);
        ArtikelzugangslisteEinrichten();
        return HauptDatenbank.isOpen();
    });
}
