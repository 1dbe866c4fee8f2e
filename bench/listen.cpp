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

using bench::Ausführen;
using bench::TextBinden;

QString datum(int i) { return QDate(2020, 1, 1).addDays(i % 1800).toString("yyyy-MM-dd 00:00:00"); }

void Füllen(sqlite3* roh) {
    const char* namen[] = {"Schraube", "Mutter", "Dübel", "Winkel", "Scheibe", "Bolzen", "Nagel", "Haken"};
    Ausführen(roh, "INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis, Bestand, Lagerartikel) VALUES (?, ?, ?, ?, ?, ?)",
              kArtikel, [&](sqlite3_stmt* s, int i) {
                  TextBinden(s, 1, QString::number(100000 + i));
                  TextBinden(s, 2, QString::fromUtf8(namen[i % 8]) + QString::number(i % 9973));
                  TextBinden(s, 3, QStringLiteral("Artikel %1 verzinkt").arg((i * 7919) % kArtikel));
                  sqlite3_bind_double(s, 4, (i % 1000) / 10.0);
                  sqlite3_bind_int(s, 5, i % 5);
                  sqlite3_bind_int(s, 6, i % 3 == 0 ? -1 : 0);
              });
    Ausführen(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, Mahnsperre) VALUES (?, ?, ?, 0)", kKunden,
              [](sqlite3_stmt* s, int i) {
                  TextBinden(s, 1, QString::number(10000 + i));
                  TextBinden(s, 2, QStringLiteral("Kunde %1").arg(i));
                  TextBinden(s, 3, i % 50 == 0 ? "V" : "K");
              });
    const QString arten = QStringLiteral("RNALGB");
    Ausführen(roh,
              "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VertreterNr, VorgangsDatum, GesamtNetto, "
              "GesamtBrutto, GesamtProvision, USt1, USt2, Aktiv, Währung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, 'EUR')",
              kVorgänge, [&](sqlite3_stmt* s, int i) {
                  sqlite3_bind_int(s, 1, i + 1);
                  TextBinden(s, 2, QString(arten.at(i % 6)));
                  TextBinden(s, 3, QStringLiteral("%1-%2").arg(arten.at(i % 6)).arg(i + 1, 7, 10, QChar('0')));
                  TextBinden(s, 4, QString::number(10000 + i % kKunden));
                  TextBinden(s, 5, i % 7 == 0 ? QString() : QString::number(10000 + 50 * (i % 40)));
                  TextBinden(s, 6, datum(i));
                  sqlite3_bind_double(s, 7, 100 + i % 900);
                  sqlite3_bind_double(s, 8, 119 + i % 900);
                  sqlite3_bind_double(s, 9, 5 + i % 20);
                  sqlite3_bind_double(s, 10, 19);
                  sqlite3_bind_double(s, 11, 0);
              });
    Ausführen(roh,
              "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
              "GesamtPreisNetto, Provision) VALUES (?, ?, 'A', ?, ?, ?, ?, ?)",
              kVorgänge * kZeilenJeVorgang, [&](sqlite3_stmt* s, int i) {
                  sqlite3_bind_int(s, 1, i / kZeilenJeVorgang + 1);
                  sqlite3_bind_int(s, 2, i % kZeilenJeVorgang + 1);
                  TextBinden(s, 3, QString::number(100000 + (i * 31) % kArtikel));
                  TextBinden(s, 4, QStringLiteral("Position %1").arg(i % 97));
                  sqlite3_bind_int(s, 5, 1 + i % 4);
                  sqlite3_bind_double(s, 6, 10 + i % 90);
                  sqlite3_bind_double(s, 7, 0.5);
              });
    Ausführen(roh,
              "INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, Gutschrift, VorgangsDatum, FälligDatum, "
              "GesamtNetto, GesamtBrutto, Zahlung, Rest, Export, Mahnstufe, Mahnsperre, Währung) "
              "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0, 0, 'EUR')",
              kVorgänge, [&](sqlite3_stmt* s, int i) {
                  sqlite3_bind_int(s, 1, i + 1);
                  TextBinden(s, 2, QString::number(10000 + i % kKunden));
                  TextBinden(s, 3, QStringLiteral("R-%1").arg(i + 1, 7, 10, QChar('0')));
                  TextBinden(s, 4, datum(i));
                  TextBinden(s, 5, datum(i + 14));
                  sqlite3_bind_double(s, 6, 100 + i % 900);
                  sqlite3_bind_double(s, 7, 119 + i % 900);
                  sqlite3_bind_double(s, 8, i % 3 == 0 ? 119 + i % 900 : 0);
                  sqlite3_bind_double(s, 9, i % 3 == 0 ? 0 : 119 + i % 900);
              });
}

auto& firma = bench::Firma<Füllen>::instanz;

// A list window of the kind; with a state, the time from creating it to its first screen painted.
struct Fenster {
    StammTabellen w;
    explicit Fenster(int art, benchmark::State* state = nullptr) {
        const auto öffnen = [&] {
            w.daten(art);
            w.resize(1200, 800);
            w.show();
            w.TDBGrid1->view()->repaint();
        };
        if (state) bench::Messen(*state, öffnen);
        else öffnen();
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
        index = index % 5 + 1;
        gemessen(state, f.w, [&] {
            f.w.Combo1[0]->setCurrentIndex(index);
            f.w.Combo1_Click(0);
        });
    }
}

void ArtikellisteKopfklick(benchmark::State& state) {
    Fenster f(1);
    const int spalte = f.w.TDBGrid1->columnSet().indexOf("Preis");
    if (spalte < 0) {
        state.SkipWithError("no column Preis");
        return;
    }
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
    for (input::TDBDate* datum : f.w.VonBisDatum) datum->clearValue();
    for (auto _ : state) {
        gemessen(state, f.w, [&] { f.w.ProvisionKontrolle->click(); });
        state.counters["rows"] = double(f.w.Data1.RecordCount());
        f.w.ProvisionKontrolle->click();
    }
}

} // namespace

BENCHMARK(Artikelliste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(ArtikellisteAuswahl)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(ArtikellisteKopfklick)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Rechnungsliste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(RechnungslisteSummen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Provisionskontrolle)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen();
    });
}
