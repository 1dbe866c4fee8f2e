// The report engine on a large list: 10,000 articles of a company database
// printed through ReportAusgeben with the default article list to PDF (should
// stay below 3 s; the counter gives pages per second), the same print
// to the preview file, and the first page of that preview read and drawn as
// the preview window shows it (should stay below 300 ms).
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/report/Engine.h"
#include "platform/report/Project.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportAusgeben.h"
#include "reports/ReportDruckmodul.h"
#include "shell/Druckjob.h"
#include "support/Benchdialoge.h"
#include "support/Benchfirma.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zarfin;

// Measures a list print of 10,000 articles to PDF and to a preview file, and the reading and
// drawing of that preview's first page. The callback in main builds a company in a temporary
// folder and opens the print job once, before the benchmarks need them. The prints all go through
// listeDrucken, which sets the global DruckAusgabeParameter; after a print to target 2 the
// benchmarks take the preview file's path from there and delete the file themselves.
constexpr int kArtikel = 10000;

QTemporaryDir& ordner() {
    // Made on the first call and deleted with its contents when the program ends.
    static QTemporaryDir dir;
    return dir;
}

bool firmaAnlegen(const QString& standardreports) {
    const QString pfad = ordner().path() + "/";
    database::VorlageSchreiben(pfad + "ZARF.MDB");
    // Starts as true, so the creation counts as failed unless the call clears it.
    bool fehlgeschlagen = true;
    DatenbankNeuAnlegen(pfad + "ZARF.MDB", pfad + "ZARFIN.MDB", fehlgeschlagen);
    if (fehlgeschlagen) return false;
    KernDiensteEinrichten();
    // The path keeps its closing slash because file names are appended to it directly, as in
    // listeDrucken.
    LokalerOrdner = ProgrammOrdner = ReportOrdner = pfad;
    DatenbankPfad = pfad + "ZARFIN.MDB";
    DatenbankÖffnen(false);
    if (!HauptDatenbank.isOpen()) return false;
    {
        // One transaction around all the inserts spares a commit for each of the 10,000 rows. Row
        // 1 becomes A000001, size 4, price 0.05, stock 1.
        database::Transaktion t;
        for (int i = 1; i <= kArtikel; ++i)
            HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis, Mengeneinheit, Bestand) "
                                   "VALUES (?, ?, ?, ?, ?, ?)",
                                   jet::dbFailOnError,
                                   {QString("A%1").arg(i, 6, 10, QChar('0')), QString("Artikel %1").arg(i),
                                    "Sechskantschraube DIN 933 verzinkt, Größe " + QString::number(i % 40 + 3),
                                    0.05 * i, "Stk", i % 500});
        t.commit();
    }
    // The print module is put in place before the job is opened; a handle above 0 counts as
    // success.
    DruckmodulEinsetzen(std::make_unique<ReportDruckmodul>(standardreports));
    DruckjobÖffnen();
    return LLJobHandle > 0;
}

void listeDrucken(long ziel) {
    jet::Recordset quelle = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
    // A reference, so the settings land in the global that the benchmarks read afterwards.
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ReportDatei = ReportOrdner + "ArtikelListe1.LST";
    p.AusgabeZiel = ziel;
    p.ReportProjektArt = 2;
    p.KopienAnzahl = 1;
    p.ExportFormat = "PDF";
    p.ExportOrdner = ReportOrdner;
    p.ExportDateiname = "Artikel.pdf";
    p.HistorienVorschau = ziel == 2;
    AusgabeVariablen variablen{AusgabeVariable{}};
    ReportAusgeben(quelle, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel, variablen,
                   p.KopienAnzahl, ReportAufrufer{nullptr, "Artikel-Liste", {}}, nullptr, {});
    quelle.Close();
}

void ArtikellisteAlsPdf(benchmark::State& state) {
    for (auto _ : state) listeDrucken(8);
    // The page count of the same print, from its preview file.
    listeDrucken(2);
    const int seiten = report::readPreviewFile(DruckAusgabeParameter.VorschauDatei)->pages.size();
    QFile::remove(DruckAusgabeParameter.VorschauDatei);
    state.counters["Seiten"] = seiten;
    // kIsRate divides by the measured time: 200 pages over 3 iterations in 6 seconds would show as
    // 100.
    state.counters["Seiten/s"] = benchmark::Counter(double(seiten) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void ArtikellisteAlsVorschaudatei(benchmark::State& state) {
    for (auto _ : state) {
        listeDrucken(2);
        // Deleted within the loop, so the removal is part of the measured time.
        QFile::remove(DruckAusgabeParameter.VorschauDatei);
    }
}

void ErsteVorschauseite(benchmark::State& state) {
    // One print serves all iterations; the loop only reads the file and draws.
    listeDrucken(2);
    const QString datei = DruckAusgabeParameter.VorschauDatei;
    for (auto _ : state) {
        auto seiten = report::readPreviewFile(datei);
        // 96 dots per inch are about 3.78 per millimetre, which makes the A4 page 793 by 1122
        // pixels after truncation.
        const double dotsPerMm = 96 / 25.4;
        QImage bild(QSize(int(210 * dotsPerMm), int(297 * dotsPerMm)), QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        bild.fill(Qt::white);
        // Declared after the image, so the painter is destroyed first, as Qt requires.
        QPainter p(&bild);
        report::paintPage(p, seiten->pages.front(), dotsPerMm);
        benchmark::DoNotOptimize(bild.constBits());
    }
    state.counters["Seiten"] = double(report::readPreviewFile(datei)->pages.size());
    QFile::remove(datei);
}

BENCHMARK(ArtikellisteAlsPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ArtikellisteAlsVorschaudatei)->Unit(benchmark::kMillisecond)->Iterations(3);
// Without a fixed count the library picks the number of iterations itself.
BENCHMARK(ErsteVorschauseite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zarfin::bench::FensterBenchmarks(argc, argv, [] {
        // applicationDirPath() needs the application object, so the path is built in the callback
        // and not at the start of main.
        const QString standardreports = QCoreApplication::applicationDirPath() + "/../src/app/Standardreports";
        // Nobody sits there: each print replaces the file of the one before ("Ja").
        zarfin::dialogs::install(std::make_unique<zarfin::bench::Benchdialoge>(zarfin::dialogs::Answer::Yes));
        // The environment variable takes precedence over the path beside the program; the default
        // applies only when the variable is not set at all.
        return firmaAnlegen(qEnvironmentVariable("ZARFIN_STANDARDREPORTS", standardreports));
    });
}
