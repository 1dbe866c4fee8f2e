// The line import at the design size, 1,000,000 articles: the preview of a
// 10,000-row file (the logic alone, and the dialog's run with both grids
// filled and painted), and 500 handed rows typed into the line grid of a new
// invoice, each cell with its column update, each line stored and the
// transaction totalled once after the last one.
// Targets: preview < 2 s; typing at least 50 lines per second.
// The CPU column is the process's own time, the figure to compare on a loaded machine.
#include "core/Einstellungen.h"
#include "core/DateiHilfen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/grid/windows/TDBCombo.h"
#include "support/Benchdialoge.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"
#include "transactions/ZeilenImport.h"
#include "transactions/windows/VorgangArtikelImport.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kDateizeilen = 10000;
constexpr int kGetippt = 500;

using bench::Fest;

void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", bench::ArtikelNr},
                          {"Bezeichnung", bench::ArtikelSuchname},
                          {"Suchname", bench::ArtikelSuchname},
                          {"Preis", bench::ArtikelPreis},
                          {"EK", bench::ArtikelEK},
                          {"Bestand", bench::ArtikelBestand},
                          {"UStSchlüssel", Fest(qint64(1))},
                          {"Lagerartikel", Fest(qint64(0))},
                          {"StücklisteBenutzen", Fest(qint64(0))}});
    sqlite3_exec(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig, Preisgruppe) VALUES ('10001', 'Kunde', -1, 0)",
                 nullptr, nullptr, nullptr);
}

auto& firma = bench::Firma<Füllen>::instanz;

// A file of `zeilen` rows over articles spread through the table, every tenth one missing.
QString importDatei(int zeilen) {
    const QString pfad = firma().dir.filePath(QStringLiteral("import%1.csv").arg(zeilen));
    QStringList text{QStringLiteral("ArtikelNr;Menge;Kunde;Order")};
    for (int i = 0; i < zeilen; ++i) {
        const QString nr = i % 10 == 9 ? QStringLiteral("X%1").arg(i) : bench::ArtikelNr(int((qint64(i) * 7919) % kArtikel));
        text << nr + QStringLiteral(";%1,5;10001;O-%2").arg(i % 7 + 1).arg(i);
    }
    DateiSchreiben(pfad, text.join(QStringLiteral("\r\n")));
    return pfad;
}

ZeilenImportWahl wahl(const QString& pfad) {
    ZeilenImportWahl w;
    w.Datei = pfad;
    w.Spalten = {QStringLiteral("ArtikelNr"), QStringLiteral("Menge"), QString(), QStringLiteral("Kunde"),
                 QStringLiteral("Order")};
    w.KundenSelektion = true;
    w.KundenNr = QStringLiteral("10001");
    return w;
}

void VorschauLogik(benchmark::State& state) {
    const QString pfad = importDatei(kDateizeilen);
    DatenbankÖffnen(false);
    for (auto _ : state) {
        const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(wahl(pfad));
        if (v.Dateizeilen.size() != kDateizeilen) state.SkipWithError("rows lost");
        state.counters["gefunden"] = v.gefunden;
    }
    DatenbankSchließen();
}

// The dialog's run on a choice: file, mapping, selection, lookups, both grids.
void VorschauDialog(benchmark::State& state) {
    const QString pfad = importDatei(kDateizeilen);
    DatenbankÖffnen(false);
    EinstellungSchreiben(QStringLiteral("VorgArtikelImportDatei"), pfad);
    EinstellungSchreiben(QStringLiteral("VorgArtikelImportKdNrSelektion"), QStringLiteral("1"));
    const ZeilenImportWahl w = wahl(pfad);
    ZeilenImportZuordnungSpeichern(pfad, w.Spalten);
    {
        VorgangArtikelImport dialog(QApplication::font(), QStringLiteral("10001"), jet::Recordset(), QStringLiteral("R-1"));
        dialog.resize(1200, 800);
        dialog.show();
        for (auto _ : state) {
            dialog.ImportVorschauAufbauen();
            for (grid::TDBGrid* g : dialog.TDBGrid1) g->view()->repaint();
            if (dialog.AktionRückzeilen().count(QStringLiteral("\r\n")) != kDateizeilen) state.SkipWithError("rows lost");
        }
    }
    DatenbankSchließen();
}

// The handed text of `anzahl` rows over articles spread through the table.
QString rückzeilen(int anzahl) {
    QString text;
    for (int i = 0; i < anzahl; ++i)
        text += bench::ArtikelNr(int((qint64(i) * 104729) % kArtikel)) + QStringLiteral(";O-%1;%2,5\r\n").arg(i).arg(i % 7 + 1);
    return text;
}

// Each run a new invoice of 500 imported lines in a window over the lines' grid.
void ZeilenTippen(benchmark::State& state) {
    firma();
    dialogs::install(std::make_unique<bench::Benchdialoge>(dialogs::Answer::Yes));
    DatenbankÖffnen(false);
    const QString text = rückzeilen(kGetippt);
    {
        Vorgangsmaske fenster;
        fenster.resize(1200, 800);
        fenster.show();
        for (auto _ : state) {
            fenster.ActiveBar21_ToolClick(QStringLiteral("Neu"));
            fenster.BelegInArbeit.kopf.insert(QStringLiteral("Vorgangsart"), QStringLiteral("R"));
            fenster.BelegInArbeit.kopf.insert(QStringLiteral("KundenNr"), QStringLiteral("10001"));
            fenster.BelegInArbeit.kopf.insert(QStringLiteral("VorgabeUSt"), 1);
            fenster.KundenNr->setText(QStringLiteral("10001"));
            QElapsedTimer uhr;
            uhr.start();
            const double cpu = bench::CpuSekunden();
            fenster.ZeilenImportieren(text, QStringLiteral(";"));
            const double wand = double(uhr.nsecsElapsed()) / 1e9;
            const double rechen = bench::CpuSekunden() - cpu;
            state.SetIterationTime(wand);
            state.counters["cpu_ms"] = rechen * 1000;
            state.counters["zeilen_je_s"] = kGetippt / wand;
            state.counters["zeilen_je_cpu_s"] = kGetippt / rechen;
            if (fenster.Data2.RecordCount() != kGetippt) state.SkipWithError("lines lost");
            fenster.BearbeitungVerwerfen();
        }
        fenster.close();
    }
    DatenbankSchließen();
}

} // namespace

// Single runs repeated: the median holds against other work on the machine.
BENCHMARK(VorschauLogik)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(VorschauDialog)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ZeilenTippen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->UseManualTime();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
