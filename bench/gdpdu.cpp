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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 200000;
constexpr int kZeilenJeVorgang = 10;
const GDPdUZeitraum kJahr{QDate(2024, 1, 1), QDate(2024, 12, 31)};

void text(sqlite3_stmt* s, int i, const QByteArray& t) { bench::TextBinden(s, i, QString::fromLatin1(t)); }

void Füllen(sqlite3* roh) {
    bench::Ausführen(roh, "INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES (?, ?, ?)", kArtikel, [](sqlite3_stmt* s, int i) {
        bench::TextBinden(s, 1, QString::number(100000 + i));
        bench::TextBinden(s, 2, "Artikel" + QString::number(i % 9973));
        sqlite3_bind_double(s, 3, 1 + i % 1000 / 100.0);
    });
    bench::Ausführen(roh, "INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (?, ?)", kKunden, [](sqlite3_stmt* s, int i) {
        bench::TextBinden(s, 1, QString::number(10000 + i));
        bench::TextBinden(s, 2, "Kunde" + QString::number(i));
    });
    sqlite3_stmt* kopf = nullptr;
    sqlite3_stmt* buch = nullptr;
    sqlite3_stmt* zeile = nullptr;
    sqlite3_prepare_v2(roh, "INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr, IdentNr, VorgangsDatum, GesamtNetto, Verbucht) "
                            "VALUES (?, ?, ?, ?, ?, ?, -1)", -1, &kopf, nullptr);
    sqlite3_prepare_v2(roh, "INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, Gutschrift, VorgangsDatum, GesamtNetto) "
                            "VALUES (?, ?, ?, ?, ?, ?)", -1, &buch, nullptr);
    sqlite3_prepare_v2(roh, "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, "
                            "GesamtPreisNetto) VALUES (?, ?, 'A', ?, 1, ?)", -1, &zeile, nullptr);
    const QDate beginn(2022, 1, 1);
    const int tage = int(beginn.daysTo(QDate(2026, 1, 1)));
    for (int v = 1; v <= kVorgänge; ++v) {
        const bool gutschrift = v % 20 == 0;
        const QByteArray kunde = QByteArray::number(10000 + (v * 7919) % kKunden);
        // Every 500th document (a credit note) repeats the number of the credit note before it.
        const int nummer = v % 500 == 0 ? v - 20 : v;
        const QByteArray ident = (gutschrift ? "G-" : "R-") + QByteArray::number(nummer);
        const QByteArray datum = beginn.addDays(qint64(v) * tage / kVorgänge).toString("yyyy-MM-dd 00:00:00").toUtf8();
        sqlite3_bind_int(kopf, 1, v);
        text(kopf, 2, gutschrift ? "G" : "R");
        text(kopf, 3, kunde);
        text(kopf, 4, ident);
        text(kopf, 5, datum);
        sqlite3_bind_double(kopf, 6, 123.45);
        bench::Schritt(kopf);
        sqlite3_bind_int(buch, 1, v);
        text(buch, 2, kunde);
        text(buch, 3, ident);
        sqlite3_bind_int(buch, 4, gutschrift ? -1 : 0);
        text(buch, 5, datum);
        sqlite3_bind_double(buch, 6, 123.45);
        bench::Schritt(buch);
        for (int z = 1; z <= kZeilenJeVorgang; ++z) {
            sqlite3_bind_int(zeile, 1, v);
            sqlite3_bind_int(zeile, 2, z);
            text(zeile, 3, QByteArray::number(100000 + (v * 31 + z * 7) % kArtikel));
            sqlite3_bind_double(zeile, 4, 12.345);
            bench::Schritt(zeile);
        }
    }
    sqlite3_finalize(kopf);
    sqlite3_finalize(buch);
    sqlite3_finalize(zeile);
}

auto& firma = bench::Firma<Füllen>::instanz;

double prozessSekunden() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Prints how long each status text stood, wall and CPU.
class Schrittzeiten final : public Fortschritt {
public:
    void melden(const QString& text) override {
        if (text.isEmpty() || text == aktuell_) return;
        ende();
        aktuell_ = text;
        uhr_.start();
        cpu_ = prozessSekunden();
    }
    void ende() {
        if (!aktuell_.isEmpty())
            std::fprintf(stderr, "  %-70s %7.2f s wall %7.2f s cpu\n", qPrintable(aktuell_.right(70)), uhr_.elapsed() / 1000.0,
                         prozessSekunden() - cpu_);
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
    QCoreApplication app(argc, argv);
    system::installGermanLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
