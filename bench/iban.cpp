// The IBAN window's work: reading a bank-code file of 15,000 lines into the
// table (as many as the Bundesbank's file has), and 10,000 conversions against
// it in one work table, over a mix of rule codes.
#include "banking/BLZDatei.h"
#include "banking/BankFixtures.h"
#include "banking/IbanRegelTabellen.h"
#include "banking/IbanRegeln.h"
#include "platform/grid/DatenArray.h"
#include "support/Benchstart.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

constexpr int kZeilen = 15000;
constexpr int kUmwandlungen = 10000;
const char* const kRegeln[] = {"000000", "000000", "000000", "000503", "000503", "003101", "003600", "004200", "005600", "001900"};

struct Daten {
    test::TempDir dir;
    QString datei;
    QString regelDatei;
    QStringList codes;

    Daten() {
        QRandomGenerator zufall(63);
        QByteArray inhalt;
        QList<QByteArray> blz;
        for (int i = 0; i < kZeilen; ++i) blz << QByteArray::number(10000000 + zufall.bounded(89999999));
        for (int i = 0; i < kZeilen; ++i) {
            // About one line in ten is a branch ("2"), as in the real file.
            const char merkmal = i % 10 == 9 ? '2' : '1';
            const QByteArray regel = kRegeln[i % 10];
            inhalt += test::BLZZeile({blz[i].constData(), regel.constData(), "13", "TESTDEFFXXX"}, merkmal) + "\r\n";
            codes << QString::fromLatin1(blz[i]);
        }
        datei = dir.write("QuentaBLZ7.txt", inhalt);
        regelDatei = test::IbanRegelnSchreiben(dir);
    }
};

Daten& daten() {
    static Daten d;
    return d;
}

void BM_BLZDateiLesen(benchmark::State& state) {
    grid::DatenArray tabelle;
    for (auto _ : state) {
        BLZDateiLesen(daten().datei, tabelle);
        benchmark::DoNotOptimize(tabelle.Count(1));
    }
    state.counters["rows"] = double(tabelle.Count(1));
}
BENCHMARK(BM_BLZDateiLesen)->Unit(benchmark::kMillisecond);

void BM_10000Umwandlungen(benchmark::State& state) {
    grid::DatenArray tabelle;
    BLZDateiLesen(daten().datei, tabelle);
    const IbanRegelTabellen regeln = IbanRegelTabellenLesen(daten().regelDatei);
    QRandomGenerator zufall(97);
    grid::DatenArray arbeit(0, kUmwandlungen - 1, 0, 7);
    for (int z = 0; z < kUmwandlungen; ++z) {
        // Mostly known bank codes, some unknown ones.
        const QString blz = z % 20 == 0 ? QStringLiteral("99999999") : daten().codes[zufall.bounded(kZeilen)];
        arbeit.setValue(z, 2, blz);
        arbeit.setValue(z, 3, QString::number(zufall.bounded(1, 2000000000)));
    }
    for (auto _ : state) {
        IbanRegelnAnwenden(arbeit, tabelle, regeln);
        benchmark::DoNotOptimize(arbeit.Value(0, 5));
    }
}
BENCHMARK(BM_10000Umwandlungen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::Benchmarks(argc, argv); }
