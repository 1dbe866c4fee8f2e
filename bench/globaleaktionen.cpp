// Global delete and change over 1,000,000 articles, a condition matching
// 100,000 of them (Bestand = k, no index), and the audit-log viewer over an
// audit table of 1,000,000 rows (one in ten a deletion).
// Targets: the preview with its count shown < 2 s; deleting the 100,000 rows
// < 20 s; changing one field of them < 10 s; one article changed by its number
// in about a millisecond; the viewer shown < 0.5 s. The viewer's deletions
// page, read when it is first opened, is timed beside it.
// Besides wall time each run reports its CPU time.
#include "admin/windows/GlobalesLöschen.h"
#include "admin/windows/GlobalesÄndern.h"
#include "admin/windows/Protokollierung.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kProtokoll = 1000000;
constexpr int kGruppen = 10;

using bench::ArtikelNr;
using bench::Wert;

void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", ArtikelNr},
                          {"Suchname", bench::ArtikelSuchname},
                          {"Preis", bench::ArtikelPreis},
                          {"Bestand", [](int i) -> Wert { return qint64(i % kGruppen); }}});
    const auto zeit = [](int i) {
        return QDateTime(QDate(2020, 1, 1).addDays(i % 2000), QTime(8, 0)).toString("yyyy-MM-dd hh:mm:ss").toUtf8();
    };
    bench::TabelleFüllen(roh, "ProtokollArtikel", kProtokoll,
                         {{"Nummer", [](int i) -> Wert { return ArtikelNr(i % kArtikel / 2); }},
                          {"Suchname", [](int i) -> Wert { return "Stand " + QByteArray::number(i); }},
                          {"Preis", bench::Fest(5.0)},
                          {"Geändert_am", zeit},
                          {"Geändert_durch", bench::Fest(QByteArray("bench"))},
                          // One in ten a deletion.
                          {"Gelöscht_am", [=](int i) -> Wert { return i % 10 == 0 ? Wert(zeit(i)) : Wert(); }}});
}

auto& firma = bench::Firma<Füllen>::instanz;

bool öffnen() {
    firma();
    if (!HauptDatenbank.isOpen()) DatenbankÖffnen(false);
    return HauptDatenbank.isOpen();
}

QString gruppe(int k) { return QStringLiteral("Bestand = %1").arg(k); }

// Typing the condition and leaving the field: the preview of 100,000 of 1,000,000 with its count.
void Voranzeige(benchmark::State& state) {
    öffnen();
    GlobalesLöschen w;
    w.Combo1->setCurrentIndex(w.Combo1->findText("Artikel"));
    w.resize(1200, 800);
    w.show();
    int k = 0;
    for (auto _ : state) {
        w.Text1->setPlainText(gruppe(k++ % kGruppen));
        bench::Messen(state, [&] {
            w.Voranzeige();
            w.TDBGrid1->view()->repaint();
        });
        state.counters["rows"] = double(w.Data1.RecordCount());
    }
}

// The statement the change dialog runs after its question, over its 100,000 rows.
void Ändern(benchmark::State& state) {
    öffnen();
    int k = 0;
    for (auto _ : state) {
        const QString bedingung = gruppe(k++ % kGruppen);
        bench::Messen(state, [&] {
            const auto fehler = AktionsabfrageAusführen(HauptDatenbank, "Artikel", bedingung,
                                                        ÄnderungAnweisung("Artikel", "Preis = Preis + 1", bedingung));
            if (fehler) state.SkipWithError(fehler->toStdString().c_str());
        });
    }
}

// One article changed by its number: a statement over one row costs what one row costs,
// whatever the table's size.
void EinenÄndern(benchmark::State& state) {
    öffnen();
    int k = 0;
    for (auto _ : state) {
        const QString bedingung = "Nummer = '" + ArtikelNr(k++ * 7919 % kArtikel) + "'";
        bench::Messen(state, [&] {
            const auto fehler = AktionsabfrageAusführen(HauptDatenbank, "Artikel", bedingung,
                                                        ÄnderungAnweisung("Artikel", "Preis = Preis + 1", bedingung));
            if (fehler) state.SkipWithError(fehler->toStdString().c_str());
        });
    }
}

// Each run deletes another tenth: 100,000 rows of what is left.
void Löschen(benchmark::State& state) {
    öffnen();
    int k = 0;
    for (auto _ : state) {
        const QString bedingung = gruppe(k++);
        bench::Messen(state, [&] {
            const auto fehler = AktionsabfrageAusführen(HauptDatenbank, "Artikel", bedingung, LöschAnweisung("Artikel", bedingung));
            if (fehler) state.SkipWithError(fehler->toStdString().c_str());
        });
        state.counters["deleted"] = double(HauptDatenbank.RecordsAffected());
    }
}

// From the caller's open list to the viewer's first screen, its change list on one article.
void Protokollbetrachter(benchmark::State& state) {
    öffnen();
    jet::Recordset liste = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
    for (auto _ : state) {
        ProtokollAufruf aufruf{{}, liste, ArtikelNr(777), "Nummer", 1};
        bench::Messen(state, [&] {
            Protokollierung w(aufruf);
            w.resize(1200, 800);
            w.show();
            for (grid::TDBGrid* g : w.TDBGrid1) g->view()->repaint();
        });
    }
}

// The deletions page opened in a shown viewer: 100,000 deletions read from the 1,000,000 rows.
void Löschseite(benchmark::State& state) {
    öffnen();
    jet::Recordset liste = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
    for (auto _ : state) {
        ProtokollAufruf aufruf{{}, liste, ArtikelNr(777), "Nummer", 1};
        Protokollierung w(aufruf);
        w.resize(1200, 800);
        w.show();
        bench::Messen(state, [&] {
            w.C1Tab1->setCurrentIndex(1);
            w.TDBGrid1[2]->view()->repaint();
        });
        state.counters["rows"] = double(w.Data1[2].RecordCount());
    }
}

} // namespace

// Single runs repeated: the median holds against other work on the machine.
BENCHMARK(Protokollbetrachter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Löschseite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Voranzeige)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Ändern)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(EinenÄndern)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Löschen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1)->UseManualTime();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
