// The general export and the receipt import on a company of 1,000,000
// articles: all articles to the page "Text", 100,000 rows through the engine
// into an xlsx workbook (with the process's peak memory before and after),
// and the preview of a receipt file of 10,000 lines.
// Targets: Text >= 20,000 rows/s; xlsx >= 10,000 rows/s with flat memory;
// preview < 2 s.
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "exchange/ArtikelzugangImport.h"
#include "exchange/Datenexport.h"
#include "exchange/JetExport.h"
#include "platform/jet/Constants.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;

using bench::Wert;

void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(
        roh, "Artikel", kArtikel,
        {{"Nummer", [](int i) -> Wert { return QString::number(1000000 + i); }},
         {"Suchname", [](int i) -> Wert { return QStringLiteral("Schraube %1").arg(i % 9973); }},
         {"Bezeichnung", [](int i) -> Wert { return QStringLiteral("Sechskantschraube M%1 verzinkt, \"DIN 933\"").arg(i % 24); }},
         {"Preis", [](int i) -> Wert { return (i % 1000) / 10.0; }},
         {"Bestand", [](int i) -> Wert { return qint64(i % 50); }}});
}

auto& firma = bench::Firma<Füllen>::instanz;

// Closes a measurement the caller began by reading the CPU time and starting the clock. The
// elapsed time is read first, so setting the counters does not count. For 1,000,000 rows, 50 s
// give 20,000 rows per second.
void zeiten(benchmark::State& state, const QElapsedTimer& uhr, double cpuVorher, qint64 zeilen) {
    const double sekunden = uhr.nsecsElapsed() / 1e9;
    state.SetIterationTime(sekunden);
    state.counters["Zeilen/s"] = zeilen / sekunden;
    state.counters["CPU_s"] = bench::CpuSekunden() - cpuVorher;
}

void TextSeite(benchmark::State& state) {
    for (auto _ : state) {
        // The query is opened before the clock starts, so the time covers writing the file and
        // whatever reading of rows happens during it.
        jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT Nummer, Suchname, Bezeichnung, Preis, Bestand FROM Artikel", jet::dbOpenSnapshot);
        const double cpu = bench::CpuSekunden();
        QElapsedTimer uhr;
        uhr.start();
        // A result that counts as true means failure here, as it does for JetExportDurchführen
        // below; turning the condition round would report good runs as errors.
        if (TextExportSchreiben(satz, firma().dir.filePath("artikel.txt"), {})) state.SkipWithError("Text export failed");
        zeiten(state, uhr, cpu, kArtikel);
    }
}

void Xlsx100000(benchmark::State& state) {
    // Selects "1000000" to "1099999", exactly 100,000 rows. The count passed to zeiten() is a
    // literal and has to follow if this limit or the numbering changes.
    const QString sql = "SELECT Nummer, Suchname, Bezeichnung, Preis, Bestand FROM Artikel WHERE Nummer < '1100000'";
    // The field list comes from the same query, so it matches the exported columns, and it is
    // built once outside the timed loop.
    const QList<JetExportFeld> felder = JetExportFelder(HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot));
    for (auto _ : state) {
        const double vorher = bench::SpitzenspeicherMb();
        const double cpu = bench::CpuSekunden();
        QElapsedTimer uhr;
        uhr.start();
        if (JetExportDurchführen(JetExportFormat::Excel, sql, firma().dir.filePath("EXPORT.XLSX"), felder)) state.SkipWithError("xlsx export failed");
        zeiten(state, uhr, cpu, 100000);
        // Both peaks are for the whole process: the first includes everything done before the
        // export, so the difference between them is what the export added.
        state.counters["Spitze_vorher_MB"] = vorher;
        state.counters["Spitze_nachher_MB"] = bench::SpitzenspeicherMb();
    }
}

void Zugangsvorschau(benchmark::State& state) {
    QFile datei(firma().dir.filePath("zugang.csv"));
    datei.open(QIODevice::WriteOnly);
    datei.write("Nr;Menge;Serie\r\n");
    for (int i = 0; i < 10000; ++i) datei.write(QStringLiteral("%1;%2;S%3\r\n").arg(1000000 + (i * 97) % (kArtikel + 500)).arg(i % 7 - 3).arg(i).toUtf8());
    // The file object lives until the function ends, so without closing it here the last lines
    // could still be in its buffer when the preview reads the file.
    datei.close();
    ZugangLeseOptionen o;
    o.Importdatei = "zugang.csv";
    // Columns are counted from 1, in the order of the heading written above: Nr, Menge, Serie.
    o.ArtikelSpalte = 1;
    o.MengenSpalte = 2;
    o.SerienSpalte = 3;
    for (auto _ : state) {
        const double cpu = bench::CpuSekunden();
        QElapsedTimer uhr;
        uhr.start();
        const ZugangLeseErgebnis e = ZugangsdateiLesen(o);
        // The rate uses the number of lines the reader reports, not the 10,000 written, so it
        // follows what was really read.
        zeiten(state, uhr, cpu, e.GeleseneZeilen);
        state.counters["angenommen"] = double(e.Vorschaudaten.Count(1));
    }
}

} // namespace

// UseManualTime() takes the time set in zeiten(); opening the query, building the field list and
// writing the receipt file do not appear in it.
BENCHMARK(TextSeite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(Xlsx100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(Zugangsvorschau)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen();
    });
}
