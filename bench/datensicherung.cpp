// The data backup ("Datensicherung": the engine's copy of the company file into
// a folder of the copies, then packed) and "Speichern unter" (the engine's copy)
// of a company with 100,000 articles, about 60 MB. Timed by the wall clock with
// the process's CPU time ("cpu_ms") beside it; "peak_mb" is the process's peak
// resident memory over the step, started over before it. Targets: the backup
// within 1.1 of the wall time of the byte copy it replaced, its peak memory under
// 40 MB.
#include "database/DatenbankKopie.h"
#include "shell/SicherungsArchiv.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 100000;

void Füllen(sqlite3* roh) {
    bench::Ausführen(roh, "INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Bemerkung, Preis, Bestand) "
                          "VALUES (?, ?, ?, ?, ?, 3)",
                     kArtikel, [](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, bench::ArtikelNr(i));
                         bench::TextBinden(s, 2, QStringLiteral("Artikel %1").arg(i % 9973));
                         bench::TextBinden(s, 3, QStringLiteral("Schraube verzinkt %1 mm, Packung zu 100 Stück").arg(i));
                         bench::TextBinden(s, 4, QStringLiteral("Lieferung nur in ganzen Kartons, Nr. %1; ").arg(i).repeated(6));
                         sqlite3_bind_double(s, 5, 1 + i % 1000 / 100.0);
                     });
}

auto& firma = bench::Firma<Füllen>::instanz;

template <class Schritt>
void schrittMessen(benchmark::State& state, Schritt schritt) {
    firma();
    state.counters["firma_mb"] = double(QFileInfo(firma().pfad).size()) / 1e6;
    bench::SpitzenspeicherNeuBeginnen();
    for (auto _ : state) bench::Messen(state, schritt);
    state.counters["peak_mb"] = bench::SpitzenspeicherMb();
}

void Datensicherung(benchmark::State& state) {
    const QString archiv = firma().dir.filePath("Sicherung.zip");
    schrittMessen(state, [&] {
        const QList<SicherungsDatei> dateien = {{"01/ZARFIN.MDB", firma().pfad, 0, {}}};
        const zip::ZipStatus status = SicherungSchreiben(archiv, dateien, firma().pfad);
        if (!status.ok()) state.SkipWithError(qPrintable(status.message));
    });
    QFile::remove(archiv);
}
BENCHMARK(Datensicherung)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void SpeichernUnter(benchmark::State& state) {
    const QString kopie = firma().dir.filePath("KOPIE.MDB");
    schrittMessen(state, [&] {
        QFile::remove(kopie);
        DatenbankKopieren(firma().pfad, kopie);
    });
    QFile::remove(kopie);
}
BENCHMARK(SpeichernUnter)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace

int main(int argc, char** argv) { return bench::Benchmarks(argc, argv); }
