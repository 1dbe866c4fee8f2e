// The special lists and dunning on a large company: 1,000,000 articles (10,000
// of them with a supplier article number that one supplier discounts),
// 100,000 accounts, 200,000 transactions with 2,000,000 lines (1 % with a
// serial number) and 200,000 journal rows.
// Targets: the reconciliation < 3 s; the price correction of 100,000 listed
// prices < 10 s; the supplier discounts written < 2 s; the first screen of
// "Artikelabgang-Seriennummer" < 1 s; the dunning list opened < 300 ms.
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "lists/Lieferantenrabatte.h"
#include "lists/ListenAbfrage.h"
#include "lists/Mahnwesen.h"
#include "lists/Preiskorrektur.h"
#include "lists/Sonderlisten.h"
#include "lists/windows/StammTabellen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"

#include <QComboBox>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

// Times the dunning reconciliation, the price and discount corrections and two list windows on one
// large company. The callback in main fills and opens that company before the benchmarks, which
// therefore use HauptDatenbank without opening it. They change the same tables one after the
// other, so those that depend on a certain state set it up themselves first. Only what runs inside
// Messen is meant to count; preparation, counters and clean-up stand outside it.
constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;
constexpr int kRabattArtikel = 10000;

using bench::ArtikelNr;
using bench::Fest;
using bench::KundenNr;
using bench::Messen;
using bench::Wert;

QByteArray datum(int i) { return bench::Datum(QDate(2020, 1, 1).addDays(i % 1800)); }
// Header i and journal row i both call this with the same index and so carry the same invoice
// number.
QByteArray rechnungsNr(int i) { return "R-" + QByteArray::number(i + 1).rightJustified(7, '0'); }

void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", ArtikelNr},
                          {"Suchname", bench::ArtikelSuchname},
                          {"EK", [](int i) -> Wert { return (i % 800) / 10.0; }},
                          {"Preis", [](int i) -> Wert { return (i % 1000) / 10.0; }},
                          // Every 100th article carries a supplier number of supplier 10001's discount rows.
                          {"LieferantenNrArtikel", [](int i) -> Wert {
                               // Article 300 gets L-3 and article 301 gets X-301. The L- numbers
                               // run from L-0 to L-9999 and are the only ones the discount rows
                               // name.
                               return i % 100 == 0 ? "L-" + QByteArray::number(i / 100) : "X-" + QByteArray::number(i);
                           }}});
    // The accounts first: the discount rows refer to them.
    bench::TabelleFüllen(roh, "Kunden", kKunden,
                         {{"OPKontoNr", KundenNr},
                          {"Suchname", [](int i) -> Wert { return "Kunde " + QByteArray::number(i); }},
                          {"OPKontoArt", Fest(QByteArray("K"))},
                          {"Mahnsperre", Fest(qint64(0))},
                          {"Mahnstufe", Fest(qint64(0))}});
    // The first 10,000 rows belong to one supplier and the next 10,000 to a second, both over the
    // same numbers: rows 3 and 10,003 each name L-3.
    bench::TabelleFüllen(roh, "LieferantenRabatte", 2 * kRabattArtikel,
                         {{"OPKontoNr", [](int i) -> Wert { return KundenNr(i < kRabattArtikel ? 1 : 2); }},
                          {"LieferantenNrArtikel", [](int i) -> Wert { return "L-" + QByteArray::number(i % kRabattArtikel); }},
                          {"LieferantenRabatt", [](int i) -> Wert { return double(2 + i % 10); }}});
    // 200,000 transactions over 100,000 accounts give each customer two, 100,000 apart.
    const auto kunde = [](int i) -> Wert { return KundenNr(i % kKunden); };
    // Runs from 119 to 1018. Header and journal share it, so their amounts agree. In the journal
    // every third row is paid in full and the others are fully open: row 3 has 122 paid, row 4 has
    // 123 left.
    const auto brutto = [](int i) { return double(119 + i % 900); };
    // A customer's two journal rows, c and c + 100,000, have the same Mahnstufe, as 100,000
    // divides by 4. They are never both paid, as it doesn't divide by 3. So each customer has an
    // open row, and three in four have one with a level above 0. The article index stays within an
    // int: 1,999,999 * 31 = 61,999,969.
    bench::BelegeFüllen(
        roh, {.anzahl = kVorgänge,
              .zeilenJe = kZeilenJeVorgang,
              .kopf = {{"Vorgangsart", Fest(QByteArray("R"))},
                       {"IdentNr", rechnungsNr},
                       {"KundenNr", kunde},
                       {"VorgangsDatum", datum},
                       {"GesamtBrutto", brutto},
                       {"Aktiv", Fest(qint64(-1))},
                       {"Währung", Fest(QByteArray("EUR"))}},
              .zeilen = {{"ArtikelNr", [](int i) -> Wert { return ArtikelNr((i * 31) % kArtikel); }},
                         {"Liefermenge", Fest(qint64(1))},
                         {"SerienNr", [](int i) -> Wert { return i % 100 == 7 ? "SN" + QByteArray::number(i) : QByteArray(); }}},
              .buch = {{"KundenNr", kunde},
                       {"IdentNr", rechnungsNr},
                       {"Gutschrift", Fest(qint64(0))},
                       {"VorgangsDatum", datum},
                       {"FälligDatum", [](int i) -> Wert { return datum(i + 14); }},
                       {"GesamtBrutto", brutto},
                       {"Zahlung", [=](int i) -> Wert { return i % 3 == 0 ? brutto(i) : 0.0; }},
                       {"Rest", [=](int i) -> Wert { return i % 3 == 0 ? 0.0 : brutto(i); }},
                       {"Export", Fest(qint64(0))},
                       {"Mahnstufe", [](int i) -> Wert { return qint64(i % 4); }},
                       {"Mahnsperre", Fest(qint64(0))},
                       {"Währung", Fest(QByteArray("EUR"))}}});
}

auto& firma = bench::Firma<Füllen>::instanz;

// The reset runs before each measurement, since a repetition would otherwise find the levels
// already written by the one before.
void Mahnabgleich(benchmark::State& state) {
    for (auto _ : state) {
        // Every customer back at 0 without blocks: the reconciliation writes about 3 in 4 of them.
        HauptDatenbank.Execute("UPDATE Kunden SET Mahnstufe = 0, Liefersperre = False", jet::dbFailOnError);
        MahnabgleichErgebnis e;
        // The result is declared outside the lambda so that the counter can read it after the
        // measurement.
        Messen(state, [&] { e = MahnstufenAbgleichen(jet::dbPessimistic); });
        state.counters["written"] = e.geändert;
    }
}

void MahnabgleichOhneÄnderung(benchmark::State& state) {
    // This untimed pass brings the customers up to date, whatever ran before, so the timed one has
    // only to compare.
    MahnstufenAbgleichen(jet::dbPessimistic);
    for (auto _ : state) {
        MahnabgleichErgebnis e;
        Messen(state, [&] { e = MahnstufenAbgleichen(jet::dbPessimistic); });
        state.counters["written"] = e.geändert;
    }
}

void Preiskorrektur(benchmark::State& state) {
    // The list's state is built up in steps on the same z: the kind, the special list, then the
    // query for the chosen range. The loop needs the finished ListenSQL and Sperrart.
    StammTabellenZustand z = ListeDaten(400, ListenOptionen{});
    SonderlisteAnwenden(z, 0);
    ListenAuswahl p;
    p.NrVonBis = "100000-189999";
    ListeAbfrageBauen(z, p, QDate::currentDate(), {});
    double prozent = 1;
    for (auto _ : state) {
        // Opened anew for each iteration and before Messen, so the time covers the correction and
        // not the query.
        jet::Recordset liste = HauptDatenbank.OpenRecordset(z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, z.Sperrart);
        PreiskorrekturErgebnis e;
        Messen(state, [&] { e = PreiseKorrigieren(liste, prozent, true, 2, OhneFortschritt()); });
        prozent = -prozent;
        state.counters["written"] = e.geändert;
    }
}

void Lieferantenrabatte(benchmark::State& state) {
    int lieferant = 0;
    for (auto _ : state) {
        LieferantenRabatteErgebnis e;
        const QString nummer = lieferant++ % 2 ? QStringLiteral("10002") : QStringLiteral("10001");
        // Either supplier has a row for each of the 10,000 L- numbers, so the work covers the same
        // articles whichever is chosen.
        Messen(state, [&] { e = LieferantenRabatteEinsetzen(nummer, false, jet::dbPessimistic, OhneFortschritt()); });
        state.counters["articles"] = e.artikel;
    }
}

// A list window of the kind, shown and activated.
struct Fenster {
    StammTabellen w;
    explicit Fenster(int art) {
        // The kind is set before the window is shown, so the first paint already belongs to the
        // right list.
        w.daten(art);
        w.resize(1200, 800);
        w.show();
        w.TDBGrid1->view()->repaint();
        // Called directly, so the activation doesn't depend on the window system giving the window
        // the focus.
        w.Form_Activate();
    }
};

void Seriennummernabgang(benchmark::State& state) {
    // The window is opened once and outside the time; measured is the switch to the list, up to
    // its painted first screen.
    Fenster f(300);
    for (auto _ : state) {
        Messen(state, [&] {
            f.w.Combo1[0]->setCurrentIndex(5);
            f.w.Combo1_Click(0);
            f.w.TDBGrid1->view()->repaint();
        });
        if (!f.w.Data1.isOpen()) {
            // The window's message box is not shown here: say what the engine refused.
            QString grund = QStringLiteral("the list did not open");
            try {
                // Opens the same query again just to get the engine's message. If it succeeds this
                // time, the general reason above stands alone.
                HauptDatenbank.OpenRecordset(f.w.z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, f.w.z.Sperrart);
            } catch (const std::exception& fehler) {
                grund += QStringLiteral(": ") + QString::fromUtf8(fehler.what()) + QStringLiteral(" in ") + f.w.z.ListenSQL;
            }
            state.SkipWithError(grund.toUtf8().constData());
            // Leaves before the counter below would ask a recordset that isn't open.
            return;
        }
        state.counters["rows"] = double(f.w.Data1.RecordCount());
        // Back to the first entry, outside the time, so that the next iteration makes a real
        // change of selection again.
        f.w.Combo1[0]->setCurrentIndex(0);
        f.w.Combo1_Click(0);
    }
}

void Mahnliste(benchmark::State& state) {
    for (auto _ : state) {
        // Held outside the lambda: the counter still needs the window, and its destruction stays
        // out of the measured time.
        std::unique_ptr<Fenster> f;
        Messen(state, [&] {
            f = std::make_unique<Fenster>(601);
            // The constructor paints before Form_Activate, so this second repaint shows the window
            // as the activation left it.
            f->w.TDBGrid1->view()->repaint();
        });
        state.counters["rows"] = double(f->w.Data1.RecordCount());
    }
}

} // namespace

// UseManualTime makes the library take the time handed over for the iteration, so the reset of the
// customers in the loop isn't counted.
BENCHMARK(Mahnabgleich)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(MahnabgleichOhneÄnderung)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Preiskorrektur)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Lieferantenrabatte)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(4)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Seriennummernabgang)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Mahnliste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        // Provides the filled company and so has to come before the opening.
        firma();
        // The kinds' panels and hooks, as the program registers them at its start.
        ListenBefehleRegistrieren();
        DatenbankÖffnen(false);
        // Tells the caller whether the database is there for the benchmarks to use.
        return HauptDatenbank.isOpen();
    });
}
