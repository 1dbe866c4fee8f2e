// The tax-audit export at the design size: 1,000,000 articles, 100,000
// customers, 200,000 invoices and credit notes over four years (2022-2025)
// with 2,000,000 lines and 200,000 journal rows, every 500th number given
// twice (credit notes). Timed: the check pass over all headers for one year, and the export
// of one year (copy, reduction, journal key, drops, compaction, description
// files), each step's time printed as it ends.
// Targets: the checks under 5 s, the export under 2 minutes.
#include "admin/GDPdUDatenPrüfen.h"
#include "admin/GDPdUDatenbankErzeugen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/system/GermanLocale.h"
#include "support/Benchdialoge.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"
#include "support/Tabellenfüllung.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;
const GDPdUZeitraum kJahr{QDate(2024, 1, 1), QDate(2024, 12, 31)};

using bench::Fest;
using bench::Wert;

void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", bench::ArtikelNr},
                          {"Suchname", [](int i) -> Wert { return "Artikel" + QByteArray::number(i % 9973); }},
                          {"Preis", [](int i) -> Wert { return 1 + i % 1000 / 100.0; }}});
    bench::TabelleFüllen(roh, "Kunden", kKunden,
                         {{"OPKontoNr", bench::KundenNr},
                          {"Suchname", [](int i) -> Wert { return "Kunde" + QByteArray::number(i); }}});
    const QDate beginn(2022, 1, 1);
    const int tage = int(beginn.daysTo(QDate(2026, 1, 1)));
    // Transaction i is number v = i + 1; every 20th a credit note.
    const auto gutschrift = [](int i) { return (i + 1) % 20 == 0; };
    const auto kunde = [](int i) -> Wert { return bench::KundenNr(((i + 1) * 7919) % kKunden); };
    // Every 500th document (a credit note) repeats the number of the credit note before it.
    const auto ident = [=](int i) -> Wert {
        const int v = i + 1;
        return (gutschrift(i) ? "G-" : "R-") + QByteArray::number(v % 500 == 0 ? v - 20 : v);
    };
    const auto datum = [&](int i) -> Wert { return bench::Datum(beginn.addDays(qint64(i + 1) * tage / kVorgänge)); };
    bench::BelegeFüllen(
        roh, {.anzahl = kVorgänge,
              .zeilenJe = kZeilenJeVorgang,
              .kopf = {{"Vorgangsart", [=](int i) -> Wert { return QByteArray(gutschrift(i) ? "G" : "R"); }},
                       {"KundenNr", kunde},
                       {"IdentNr", ident},
                       {"VorgangsDatum", datum},
                       {"GesamtNetto", Fest(123.45)},
                       {"Verbucht", Fest(qint64(-1))}},
              .zeilen = {{"ArtikelNr", [](int i) -> Wert {
                              const int v = i / kZeilenJeVorgang + 1, z = i % kZeilenJeVorgang + 1;
                              return bench::ArtikelNr((v * 31 + z * 7) % kArtikel);
                          }},
                         {"Liefermenge", Fest(qint64(1))},
                         {"GesamtPreisNetto", Fest(12.345)}},
              .buch = {{"KundenNr", kunde},
                       {"IdentNr", ident},
                       {"Gutschrift", [=](int i) -> Wert { return qint64(gutschrift(i) ? -1 : 0); }},
                       {"VorgangsDatum", datum},
                       {"GesamtNetto", Fest(123.45)}}});
}

auto& firma = bench::Firma<Füllen>::instanz;

// Prints how long each status text stood, wall and CPU.
class Schrittzeiten final : public Fortschritt {
public:
    void melden(const QString& text) override {
        if (text.isEmpty() || text == aktuell_) return;
        ende();
        aktuell_ = text;
        uhr_.start();
        cpu_ = bench::CpuSekunden();
    }
    void ende() {
        if (!aktuell_.isEmpty())
            std::fprintf(stderr, "  %-70s %7.2f s wall %7.2f s cpu\n", qPrintable(aktuell_.right(70)), uhr_.elapsed() / 1000.0,
                         bench::CpuSekunden() - cpu_);
        aktuell_.clear();
    }

private:
    QString aktuell_;
    QElapsedTimer uhr_;
    double cpu_ = 0;
};

void öffnen() {
    firma();
    if (!HauptDatenbank.isOpen()) DatenbankÖffnen(false);
}

void Prüfung(benchmark::State& state) {
    öffnen();
    bool möglich = false;
    for (auto _ : state) {
        const GDPdUPrüfung p = GDPdUDatenPrüfen(HauptDatenbank, kJahr, "01.01.2024", "31.12.2024", false, DatenbankPfad);
        möglich = p.korrekturMöglich;
        benchmark::DoNotOptimize(p.protokoll.size());
    }
    state.counters["korrektur_moeglich"] = möglich;
}
BENCHMARK(Prüfung)->Unit(benchmark::kMillisecond)->Iterations(3);

void Export(benchmark::State& state) {
    öffnen();
    auto* stumm = new bench::Benchdialoge;
    dialogs::install(std::unique_ptr<dialogs::Dialogs>(stumm));
    const QString ziel = firma().dir.filePath("EXPORT_2024.MDB");
    bool erfolg = false;
    for (auto _ : state) {
        Schrittzeiten zeiten;
        erfolg = GDPdUDatenbankErzeugen(ziel, kJahr, GDPdUDatenbereiche{}, zeiten);
        zeiten.ende();
    }
    if (!erfolg) state.SkipWithError(qPrintable(stumm->letzte));
    state.counters["export_bytes"] = double(QFileInfo(ziel).size());
}
BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::Benchmarks(argc, argv, [] {
        system::installGermanLocale();
        return true;
    });
}
