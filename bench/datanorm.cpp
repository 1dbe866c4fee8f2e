// Datanorm imports on a company holding 1,000,000 articles: a Datanorm 5 file
// of 100,000 article records and a Datanorm 3 file of 100,000 records, each
// half updating articles that exist and half adding new ones, in one
// transaction per file. Target: at least 2,000 lines per second, memory flat.
// Reports lines per second of wall and CPU time and the peak resident size
// before and after the run.
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "exchange/Datanorm3Import.h"
#include "exchange/Datanorm5Import.h"
#include "exchange/DatanormParser.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/system/CodePage.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
// Sets the length of both files and is also the numerator of the rates in messen(), so each timed
// run has to import one whole file.
constexpr int kSätze = 100000;

void Füllen(sqlite3* roh) { bench::ArtikelFüllen(roh, kArtikel); }

auto& firma = bench::Firma<Füllen>::instanz;

// Answers Yes to the header question and takes every box.
struct JaDialoge : dialogs::Dialogs {
    // Keeps a run from stopping at a message box. The other overrides return an empty optional, so
    // whoever asks for a text, file, folder, colour or font gets no choice.
    dialogs::Answer messageBox(const QString&, const QString&, dialogs::Buttons, dialogs::Icon, dialogs::Answer) override {
        return dialogs::Answer::Yes;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&, bool) override { return {}; }
    std::optional<QString> folder(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<std::uint32_t> colour(const QString&, std::uint32_t) override { return {}; }
    std::optional<dialogs::FontChoice> font(const QString&, const dialogs::FontChoice&) override { return {}; }
};

// Every other record names an article of the company, the rest new numbers.
QString nummer(int i) { return i % 2 == 0 ? bench::ArtikelNr((i * 7919) % kArtikel) : QStringLiteral("N%1").arg(i); }

QString datanorm5Datei() {
    const QString pfad = firma().dir.filePath("DATANORM.001");
    QFile f(pfad);
    // WriteOnly truncates, so a repetition writes the file from its start instead of adding to the
    // previous one.
    f.open(QIODevice::WriteOnly);
    f.write("V;050;A;20241231;EUR;Benchmark\r\n");
    // Records are separated by semicolons and encoded in code page 850, where the ü of the text
    // has a different byte than in 1252. The price is padded to seven digits: record 0 has
    // "0001000", record 4,999 has "0005999" and record 5,000 starts over.
    for (int i = 0; i < kSätze; ++i)
        f.write(system::fromUnicode(QStringLiteral("A;N;%1;Kabel %2 grün;3x1,5;m;1;100;%3;;;WG%4;KABEL;;;;;;;;;;0\r\n")
                                        .arg(nummer(i))
                                        .arg(i)
                                        .arg(1000 + i % 5000, 7, 10, QLatin1Char('0'))
                                        .arg(i % 50),
                                    system::CodePage::Oem850));
    return pfad;
}

QString datanorm3Datei() {
    const QString pfad = firma().dir.filePath("DATANORM");
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < kSätze; ++i) {
        // Fields sit at fixed columns in a record of 128 blanks. Each replace() takes out as many
        // characters as it puts in, so the length stays 128 and later columns do not shift. Record
        // 1 has "N1" at column 2, "Kabel 1 grün" at 19 and "00001001" at 105, counted from 0.
        QString s(128, u' ');
        s.replace(0, 1, "A");
        const QString nr = nummer(i);
        s.replace(2, nr.size(), nr);
        // At most 16 characters, "Kabel 99999 grün", so the text ends well before the unit at
        // column 100.
        const QString text = QStringLiteral("Kabel %1 grün").arg(i);
        s.replace(19, text.size(), text);
        s.replace(100, 5, "2m   ");
        s.replace(105, 8, QStringLiteral("%1").arg(1000 + i % 5000, 8, 10, QLatin1Char('0')));
        f.write(system::fromUnicode(s + "\r\n", system::CodePage::Oem850));
    }
    // The DOS end-of-file character after the last record. It must not count as a record, since
    // Datanorm3 expects exactly kSätze of them.
    f.write("\x1a");
    return pfad;
}

// Times one call of the given import per iteration and reports the wall time by hand, so writing
// the file beforehand is not counted. At 50 s for the 100,000 records the rate is 2,000 lines per
// second, just the target.
template <class Lauf>
void messen(benchmark::State& state, Lauf lauf) {
    for (auto _ : state) {
        // A peak does not fall again, so this value already holds what filling, file writing and
        // earlier runs needed. The import's own demand shows as growth from here to peak_mb_after;
        // equal values mean it stayed below the old peak.
        const double vorherMb = bench::SpitzenspeicherMb();
        const double cpu = bench::CpuSekunden();
        QElapsedTimer uhr;
        uhr.start();
        lauf();
        const double wand = double(uhr.nsecsElapsed()) / 1e9;
        // Read after the wall time was taken, so that fetching the CPU time does not lengthen it.
        const double cpuZeit = bench::CpuSekunden() - cpu;
        state.SetIterationTime(wand);
        state.counters["lines_per_s"] = kSätze / wand;
        state.counters["lines_per_cpu_s"] = kSätze / cpuZeit;
        state.counters["peak_mb_before"] = vorherMb;
        state.counters["peak_mb_after"] = bench::SpitzenspeicherMb();
    }
}

void Datanorm5(benchmark::State& state) {
    const QString datei = datanorm5Datei();
    // Declared outside the timed call because its counters are read after the import has finished.
    DatanormParser parser;
    messen(state, [&] { DatanormDateienImportieren({datei}, parser, OhneFortschritt()); });
    state.counters["new"] = double(parser.Zähler().NeueArtikel);
}

void Datanorm3(benchmark::State& state) {
    const QString datei = datanorm3Datei();
    Datanorm3Ergebnis e;
    messen(state, [&] { e = Datanorm3Importieren(datei, false, {}, OhneFortschritt()); });
    state.counters["entries"] = double(e.Verarbeitet);
    // A file read only in part would look fast, so a different count marks the run as failed.
    if (e.Verarbeitet != kSätze) state.SkipWithError("not every record was read");
}

} // namespace

BENCHMARK(Datanorm5)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2)->UseManualTime();
BENCHMARK(Datanorm3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2)->UseManualTime();

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        // The dialogs are installed first, so that a question raised while the company is made or
        // opened is already answered without a person.
        dialogs::install(std::make_unique<JaDialoge>());
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen();
    });
}
