// The list window on a large company: 1,000,000 articles, 100,000 accounts,
// 200,000 transactions with 2,000,000 lines and 200,000 journal rows. Each
// figure is timed from the start of the step to the first screen painted,
// with the step's CPU time as the counter cpu_ms.
// Targets (medians): article list opened < 250 ms, a choice < 300 ms, a
// heading click on an unindexed column < 1 s; invoice list with VAT columns
// opened < 200 ms and its footer sums < 1 s; the commission control list over
// the lines with the date range cleared < 1 s.
#include "database/HauptDatenbank.h"
#include "database/DatenbankÖffnen.h"
#include "lists/windows/StammTabellen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;

using bench::ArtikelNr;
using bench::Fest;
using bench::KundenNr;
using bench::Wert;

// The dates repeat after 1,800 days: 0 and 1800 both give 1 January 2020.
QByteArray datum(int i) { return bench::Datum(QDate(2020, 1, 1).addDays(i % 1800)); }

// Every value follows from the row number alone, so each filling gives the same rows and figures
// stay comparable between runs.
void Füllen(sqlite3* roh) {
    const char* namen[] = {"Schraube", "Mutter", "Dübel", "Winkel", "Scheibe", "Bolzen", "Nagel", "Haken"};
    // Prices run from 0.0 to 99.9 and repeat every 1,000 articles, so a sort by Preis meets 1,000
    // rows of each price. Every third article is a Lagerartikel, stored as -1, Jet's True.
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", ArtikelNr},
                          {"Suchname", [&](int i) -> Wert { return namen[i % 8] + QByteArray::number(i % 9973); }},
                          {"Bezeichnung", [](int i) -> Wert {
                               return "Artikel " + QByteArray::number((i * 7919) % kArtikel) + " verzinkt";
                           }},
                          {"Preis", [](int i) -> Wert { return (i % 1000) / 10.0; }},
                          {"Bestand", [](int i) -> Wert { return qint64(i % 5); }},
                          {"Lagerartikel", [](int i) -> Wert { return qint64(i % 3 == 0 ? -1 : 0); }}});
    // Every fiftieth account is of kind "V". VertreterNr below draws only on such accounts, the
    // multiples of 50 from 0 to 1950: transaction 8 gets account 400. Changing the 50 here means
    // changing it there too.
    bench::TabelleFüllen(roh, "Kunden", kKunden,
                         {{"OPKontoNr", KundenNr},
                          {"Suchname", [](int i) -> Wert { return "Kunde " + QByteArray::number(i); }},
                          {"OPKontoArt", [](int i) -> Wert { return QByteArray(i % 50 == 0 ? "V" : "K"); }},
                          {"Mahnsperre", Fest(qint64(0))}});
    const QByteArray arten = "RNALGB";
    // Wraps after 100,000, so each account has two transactions: 0 and 100000 belong to the same
    // one.
    const auto kunde = [](int i) -> Wert { return KundenNr(i % kKunden); };
    const auto netto = [](int i) -> Wert { return double(100 + i % 900); };
    // Returns a plain double, unlike netto, because Zahlung and Rest choose between it and 0.0.
    // Gross is 19 above net for every row: row 0 has 100 and 119.
    const auto brutto = [](int i) { return double(119 + i % 900); };
    // In the journal rows every third is paid in full and the others not at all, so Zahlung and
    // Rest always add up to GesamtBrutto.
    bench::BelegeFüllen(
        roh,
        {.anzahl = kVorgänge,
         .zeilenJe = kZeilenJeVorgang,
         .kopf = {{"Vorgangsart", [&](int i) -> Wert { return QByteArray(1, arten.at(i % 6)); }},
                  {"IdentNr", [&](int i) -> Wert {
                       // The letter is the same as in Vorgangsart: transaction 6 is "R-0000007".
                       // The parentheses are needed, since a char plus the literal "-" would be
                       // pointer arithmetic, not text.
                       return arten.at(i % 6) + ("-" + QByteArray::number(i + 1).rightJustified(7, '0'));
                   }},
                  {"KundenNr", kunde},
                  {"VertreterNr", [](int i) -> Wert { return i % 7 == 0 ? QString() : KundenNr(50 * (i % 40)); }},
                  {"VorgangsDatum", datum},
                  {"GesamtNetto", netto},
                  {"GesamtBrutto", brutto},
                  {"GesamtProvision", [](int i) -> Wert { return double(5 + i % 20); }},
                  {"USt1", Fest(19.0)},
                  {"USt2", Fest(0.0)},
                  {"Aktiv", Fest(qint64(-1))},
                  {"Währung", Fest(QByteArray("EUR"))}},
         .zeilen = {{"ArtikelNr", [](int i) -> Wert { return ArtikelNr((i * 31) % kArtikel); }},
                    {"Bezeichnung", [](int i) -> Wert { return "Position " + QByteArray::number(i % 97); }},
                    {"Liefermenge", [](int i) -> Wert { return qint64(1 + i % 4); }},
                    {"GesamtPreisNetto", [](int i) -> Wert { return double(10 + i % 90); }},
                    {"Provision", Fest(0.5)}},
         .buch = {{"KundenNr", kunde},
                  {"IdentNr", [](int i) -> Wert { return "R-" + QByteArray::number(i + 1).rightJustified(7, '0'); }},
                  {"Gutschrift", Fest(qint64(0))},
                  {"VorgangsDatum", datum},
                  {"FälligDatum", [](int i) -> Wert { return datum(i + 14); }},
                  {"GesamtNetto", netto},
                  {"GesamtBrutto", brutto},
                  {"Zahlung", [=](int i) -> Wert { return i % 3 == 0 ? brutto(i) : 0.0; }},
                  {"Rest", [=](int i) -> Wert { return i % 3 == 0 ? 0.0 : brutto(i); }},
                  {"Export", Fest(qint64(0))},
                  {"Mahnstufe", Fest(qint64(0))},
                  {"Mahnsperre", Fest(qint64(0))},
                  {"Währung", Fest(QByteArray("EUR"))}}});
}

auto& firma = bench::Firma<Füllen>::instanz;

// A list window of the kind; with a state, the time from creating it to its first screen painted.
struct Fenster {
    StammTabellen w;
    // Without a state the window opens untimed, for benchmarks that measure a later step. The
    // measured span begins with daten(art); the member w is already constructed by then.
    explicit Fenster(int art, benchmark::State* state = nullptr) {
        const auto öffnen = [&] {
            w.daten(art);
            w.resize(1200, 800);
            w.show();
            // repaint paints before it returns, where update would only queue the painting and
            // leave it out of the measured time.
            w.TDBGrid1->view()->repaint();
        };
        if (state) bench::Messen(*state, öffnen);
        else öffnen();
        // Runs after the timed span, so its cost is not in the opening figure.
        w.Form_Activate();
    }
};

// Times a step on the open window to its grid repainted.
template <class Schritt>
void gemessen(benchmark::State& state, StammTabellen& w, Schritt schritt) {
    bench::Messen(state, [&] {
        schritt();
        w.TDBGrid1->view()->repaint();
    });
}

// Each iteration opens a new window; reading the row count and destroying the window fall outside
// the measured time.
void Artikelliste(benchmark::State& state) {
    for (auto _ : state) {
        Fenster f(1, &state);
        state.counters["rows"] = double(f.w.Data1.RecordCount());
    }
}

void ArtikellisteAuswahl(benchmark::State& state) {
    Fenster f(1);
    int index = 0;
    for (auto _ : state) {
        // Goes 1, 2, 3, 4, 5 and back to 1, never to entry 0, so every iteration really changes
        // the choice. The five iterations registered below take each entry once per repetition.
        index = index % 5 + 1;
        gemessen(state, f.w, [&] {
            f.w.Combo1[0]->setCurrentIndex(index);
            // The handler is called by hand, as QComboBox sends its activated signal only for a
            // choice made by the user. The 0 is the index of the box in Combo1.
            f.w.Combo1_Click(0);
        });
    }
}

void ArtikellisteKopfklick(benchmark::State& state) {
    Fenster f(1);
    // Looked up by name before the timing; without the column the benchmark ends here instead of
    // sending a click on column -1.
    const int spalte = f.w.TDBGrid1->columnSet().indexOf("Preis");
    if (spalte < 0) {
        state.SkipWithError("no column Preis");
        return;
    }
    // Emits the grid's own signal in place of a mouse click. Directly connected slots finish
    // before emit returns, so their work is counted.
    for (auto _ : state) gemessen(state, f.w, [&] { emit f.w.TDBGrid1->HeadClick(spalte); });
}

void Rechnungsliste(benchmark::State& state) {
    for (auto _ : state) {
        Fenster f(5, &state);
        state.counters["rows"] = double(f.w.Data1.RecordCount());
    }
}

void RechnungslisteSummen(benchmark::State& state) {
    Fenster f(5);
    // As the window sums: the columns it shows (its default set hides the VAT columns).
    for (auto _ : state) gemessen(state, f.w, [&] { SpaltenSummenAnzeigen(f.w.Data1, f.w.TDBGrid1, true); });
}

void Provisionskontrolle(benchmark::State& state) {
    Fenster f(6);
    // Clears the date range before the loop, so that the control list covers the lines of all
    // dates and the clearing itself is not timed.
    for (input::TDBDate* datum : f.w.VonBisDatum) datum->clearValue();
    for (auto _ : state) {
        gemessen(state, f.w, [&] { f.w.ProvisionKontrolle->click(); });
        state.counters["rows"] = double(f.w.Data1.RecordCount());
        // The second click, untimed, switches the control list off again, so that the next
        // iteration also times switching it on. The row count has to be read before it.
        f.w.ProvisionKontrolle->click();
    }
}

} // namespace

// One opening per repetition, so the reported median is that of seven single openings; with more
// iterations it would be a median of averages. UseManualTime takes the time from the measured
// step, not from the whole loop.
BENCHMARK(Artikelliste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(ArtikellisteAuswahl)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(ArtikellisteKopfklick)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Rechnungsliste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(RechnungslisteSummen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Provisionskontrolle)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        // The company comes first, then the one opening of HauptDatenbank that all benchmarks here
        // share; none of them opens or closes it.
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen();
    });
}
