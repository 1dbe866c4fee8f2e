// The article information window over 1,000,000 articles and 2,000,000
// transaction lines (200,000 transactions of ten lines, one line in fifty
// with a backorder): from creating the window to its first screen on page 0,
// a sort change and a filter change of the article list, each page of one
// article, and the backorders of all articles; each with its CPU time as the
// counter cpu_ms.
// Targets (medians): first screen < 300 ms; sort or filter change < 200 ms; each page
// < 50 ms; all backorders to the first screen < 1 s.
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "pricing/windows/ArtikelInfo.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;
const QString kArtikelNr = QStringLiteral("100777");

using bench::ArtikelNr;
using bench::Fest;
using bench::Wert;

void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", ArtikelNr},
                          {"Suchname", bench::ArtikelSuchname},
                          {"Preis", bench::ArtikelPreis},
                          {"EK", bench::ArtikelEK},
                          {"Bestand", bench::ArtikelBestand}});
    const char arten[] = "RNALGB";
    bench::BelegeFüllen(
        roh, {.anzahl = kVorgänge,
              .zeilenJe = kZeilenJeVorgang,
              .kopf = {{"Vorgangsart", [&](int i) -> Wert { return QByteArray(1, arten[i % 6]); }},
                       {"IdentNr", [&](int i) -> Wert { return arten[i % 6] + ("-" + QByteArray::number(i + 1)); }},
                       {"KundenNr", [](int i) -> Wert { return bench::KundenNr(i % 5000); }},
                       {"VorgangsDatum", [](int i) -> Wert { return bench::Datum(QDate(2020, 1, 1).addDays(i % 2000)); }},
                       {"Verbucht", [](int i) -> Wert { return qint64(i % 3 == 0 ? -1 : 0); }}},
              .zeilen = {// Every article appears in about two lines; the benchmark's article in more.
                         {"ArtikelNr", [](int i) -> Wert {
                              return ArtikelNr(i % 97 == 0 ? 777 : int((qint64(i) * 7919) % kArtikel));
                          }},
                         {"Bestellmenge", Fest(10.0)},
                         {"Liefermenge", [](int i) -> Wert { return i % 50 == 0 ? 4.0 : 10.0; }},
                         {"EinzelPreisNetto", Fest(12.5)},
                         {"EinzelPreisBrutto", Fest(14.88)}},
              .buch = {}});
}

auto& firma = bench::Firma<Füllen>::instanz;

void zeigen(ArtikelInfo& fenster) {
    fenster.resize(1200, 800);
    fenster.show();
    fenster.TDBGrid1->view()->repaint();
}

// Opening and closing the database around the window are not counted.
void ErsterBildschirm(benchmark::State& state) {
    firma();
    for (auto _ : state) {
        DatenbankÖffnen(false);
        bench::Messen(state, [] {
            ArtikelInfo fenster;
            fenster.SuchArtikel(true, QFont(), QString(), kArtikelNr);
            zeigen(fenster);
            fenster.TDBList1[0]->view()->repaint();
            benchmark::DoNotOptimize(fenster.RückgabeArtikelNr());
        });
        DatenbankSchließen();
    }
}

// One step per iteration on one open window, timed to the repaint.
template <class Schritt>
void ImOffenenFenster(benchmark::State& state, Schritt schritt) {
    firma();
    DatenbankÖffnen(false);
    {
        ArtikelInfo fenster;
        fenster.SuchArtikel(true, QFont(), QString(), kArtikelNr);
        zeigen(fenster);
        int i = 0;
        for (auto _ : state) bench::Messen(state, [&] { schritt(fenster, i++); });
    }
    DatenbankSchließen();
}

void Sortierwechsel(benchmark::State& state) {
    ImOffenenFenster(state, [](ArtikelInfo& f, int i) {
        // A heading click: by search name, then back by number.
        emit f.TDBGrid1->HeadClick(i % 2);
        f.TDBGrid1->view()->repaint();
    });
}

void Filterwechsel(benchmark::State& state) {
    ImOffenenFenster(state, [&state](ArtikelInfo& f, int i) {
        // A search name typed into the filter row, then the filter cleared again.
        const int spalte = f.TDBGrid1->columnSet().indexOf("Suchname");
        f.TDBGrid1->setCurrentColumn(spalte);
        f.TDBGrid1->setFilterText(spalte, i % 2 ? QString() : QStringLiteral("Artikel 12"));
        emit f.TDBGrid1->FilterChange();
        QCoreApplication::sendPostedEvents(f.TDBGrid1);
        f.TDBGrid1->view()->repaint();
        if (i % 2 == 0) state.counters["rows"] = double(f.Data1[0].RecordCount());
    });
}

void Seite(benchmark::State& state) {
    const int seite = int(state.range(0));
    ImOffenenFenster(state, [seite](ArtikelInfo& f, int) {
        f.VSIndexTab1->setCurrentIndex(0);
        f.VSIndexTab1->setCurrentIndex(seite);
        f.TDBList1[seite]->view()->repaint();
    });
}

void AlleRückstände(benchmark::State& state) {
    ImOffenenFenster(state, [](ArtikelInfo& f, int) {
        f.VSIndexTab1->setCurrentIndex(1);
        f.Check1->setChecked(true);
        f.Check1->click();
        f.TDBList1[1]->view()->repaint();
        benchmark::DoNotOptimize(f.TDBList1[1]->model()->rowCount());
    });
}

} // namespace

// Single runs repeated: the median holds against other work on the machine.
BENCHMARK(ErsterBildschirm)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Sortierwechsel)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Filterwechsel)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Seite)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(AlleRückstände)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
