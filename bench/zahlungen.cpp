// The payment window on a large journal: 100,000 accounts, 200,000 journal
// rows of which 20,000 are open, and 100,000 booked payments on 50,000 rows.
// Each figure is timed from the start of the step to the list filled; the
// counter cpu_ms is the step's own CPU time.
// Targets (medians): page 0 (every open entry) < 1 s, page 0 of one customer
// (the master-data window's preset) < 100 ms, page 1 (every journal row with
// its payments) < 3 s. Booking 1,000 entered payments is stated.
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "posting/Zahlungsbuchung.h"
#include "posting/windows/Zahlungen.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QElapsedTimer>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kKunden = 100000;
constexpr int kJournal = 200000;
constexpr int kOffenJeZehn = 1;       // every tenth row is open: 20,000
constexpr int kBezahlteZeilen = 50000; // rows 1..50,000 (not open) carry two payments each

using bench::Ausführen;
using bench::TextBinden;

QString datum(int i) { return QDate(2020, 1, 1).addDays(i % 1800).toString("yyyy-MM-dd 00:00:00"); }

bool offen(int i) { return i % 10 < kOffenJeZehn; }

void Füllen(sqlite3* roh) {
    Ausführen(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, Adresse4) VALUES (?, ?, 'K', ?)", kKunden,
              [](sqlite3_stmt* s, int i) {
                  TextBinden(s, 1, QString::number(10000 + i));
                  TextBinden(s, 2, QStringLiteral("Kunde %1").arg(i));
                  TextBinden(s, 3, i % 2 ? QStringLiteral("Köln") : QStringLiteral("Bonn"));
              });
    Ausführen(roh,
              "INSERT INTO Rechnungsbuch (LfdNr, VorgangNr, KundenNr, IdentNr, Gutschrift, VorgangsDatum, FälligDatum, "
              "GesamtNetto, GesamtBrutto, Zahlung, Rest, Export, Mahnstufe, Mahnsperre, Währung) "
              "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0, 0, 'EUR')",
              kJournal, [](sqlite3_stmt* s, int i) {
                  const double brutto = 119 + i % 900;
                  sqlite3_bind_int(s, 1, i + 1);
                  sqlite3_bind_int(s, 2, i + 1);
                  TextBinden(s, 3, QString::number(10000 + i % kKunden));
                  TextBinden(s, 4, QStringLiteral("R-%1").arg(i + 1, 7, 10, QChar('0')));
                  TextBinden(s, 5, datum(i));
                  TextBinden(s, 6, datum(i + 14));
                  sqlite3_bind_double(s, 7, 100 + i % 900);
                  sqlite3_bind_double(s, 8, brutto);
                  sqlite3_bind_double(s, 9, offen(i) ? 0 : brutto);
                  sqlite3_bind_double(s, 10, offen(i) ? brutto : 0);
              });
    Ausführen(roh, "INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag, Bemerkung) VALUES (?, ?, ?, 'Bank')",
              2 * kBezahlteZeilen, [](sqlite3_stmt* s, int i) {
                  // Rows of index 1..9 of each ten are paid; the payments go to the first 50,000 of them.
                  const int zeile = (i / 2) / 9 * 10 + (i / 2) % 9 + 1;
                  sqlite3_bind_int(s, 1, zeile + 1);
                  TextBinden(s, 2, datum(zeile + 20 + i % 2));
                  sqlite3_bind_double(s, 3, 10);
              });
}

auto& firma = bench::Firma<Füllen>::instanz;

double sekunden(const QElapsedTimer& uhr) { return double(uhr.nsecsElapsed()) / 1e9; }

void Seite0(benchmark::State& state, const QString& vorgabe) {
    for (auto _ : state) {
        Zahlungen w;
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = bench::ThreadCpuSekunden();
        w.ZahlungAufruf(QApplication::font(), vorgabe, 0);
        state.SetIterationTime(sekunden(uhr));
        state.counters["cpu_ms"] = (bench::ThreadCpuSekunden() - cpu) * 1000;
        state.counters["rows"] = double(w.Einträge().size());
    }
}

void AlleOffenen(benchmark::State& state) { Seite0(state, QString()); }
void EinKunde(benchmark::State& state) { Seite0(state, QStringLiteral("10042 Kunde 42")); }

void Seite1(benchmark::State& state) {
    for (auto _ : state) {
        Zahlungen w;
        w.ZahlungAufruf(QApplication::font(), QString(), 0);
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = bench::ThreadCpuSekunden();
        w.ZahlungstabelleLaden(1);
        state.SetIterationTime(sekunden(uhr));
        state.counters["cpu_ms"] = (bench::ThreadCpuSekunden() - cpu) * 1000;
        state.counters["rows"] = double(w.Zahlungszeilen().size());
    }
}

// 1,000 open entries paid in full, each row in its own transaction.
void TausendBuchen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ZahlungslistenAuswahl alle;
        std::vector<OffenerPosten> posten = OffenePostenLaden(alle);
        Zahlungseinträge einträge;
        for (std::size_t i = 0; i < 1000 && i < posten.size(); ++i) {
            Zahlungseintrag e = posten[i].Eintrag;
            e.komplett = true;
            KomplettGeändert(e);
            einträge.push_back(e);
        }
        state.ResumeTiming();
        ZahlungsbuchungErgebnis ergebnis;
        bench::Messen(state, [&] { ergebnis = ZahlungenBuchen(einträge, QDate(2026, 12, 14), QString()); });
        state.counters["booked"] = ergebnis.gebucht;
    }
}

} // namespace

BENCHMARK(AlleOffenen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(EinKunde)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Seite1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(TausendBuchen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen();
    });
}
