// The general settings dialog over a company of the design size: 1,000,000
// articles, 100,000 accounts, 100,000 transactions with 2,000,000 lines.
// Öffnen builds, loads and shows the dialog on page "Info" (every table
// counted exactly); OK writes every setting and closes it.
// Targets (medians): Öffnen < 1 s, OK < 0.5 s.
#include "admin/windows/OptAllg.h"
#include "core/Einstellungen.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "support/Benchfirma.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 100000;
constexpr int kZeilenJeVorgang = 20;

void text(sqlite3_stmt* s, int i, const QByteArray& t) {
    sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void schritt(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
}

void Füllen(sqlite3* roh) {
    sqlite3_stmt* artikel = nullptr;
    sqlite3_prepare_v2(roh, "INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis, Bestand) VALUES (?, ?, ?, ?, ?)",
                       -1, &artikel, nullptr);
    for (int i = 0; i < kArtikel; ++i) {
        text(artikel, 1, QByteArray::number(100000 + i));
        text(artikel, 2, "Schraube" + QByteArray::number(i % 9973));
        text(artikel, 3, "Artikel " + QByteArray::number(i) + " verzinkt");
        sqlite3_bind_double(artikel, 4, (i % 1000) / 10.0);
        sqlite3_bind_int(artikel, 5, i % 50);
        schritt(artikel);
    }
    sqlite3_finalize(artikel);
    sqlite3_stmt* kunden = nullptr;
    sqlite3_prepare_v2(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, OPKontoArt) VALUES (?, ?, ?, 'K')", -1,
                       &kunden, nullptr);
    for (int i = 0; i < kKunden; ++i) {
        text(kunden, 1, QByteArray::number(10000 + i));
        text(kunden, 2, "Kunde" + QByteArray::number(i));
        text(kunden, 3, "Firma Nummer " + QByteArray::number(i));
        schritt(kunden);
    }
    sqlite3_finalize(kunden);
    sqlite3_stmt* kopf = nullptr;
    sqlite3_prepare_v2(roh, "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (?, 'R', ?, ?)", -1, &kopf,
                       nullptr);
    sqlite3_stmt* zeile = nullptr;
    sqlite3_prepare_v2(roh,
                       "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
                       "EinzelPreisNetto, GesamtPreisNetto) VALUES (?, ?, 'A', ?, 'Schraube verzinkt', 2, 1.5, 3)",
                       -1, &zeile, nullptr);
    for (int v = 1; v <= kVorgänge; ++v) {
        sqlite3_bind_int(kopf, 1, v);
        text(kopf, 2, "R-" + QByteArray::number(v));
        text(kopf, 3, QByteArray::number(10000 + v % kKunden));
        schritt(kopf);
        for (int z = 1; z <= kZeilenJeVorgang; ++z) {
            sqlite3_bind_int(zeile, 1, v);
            sqlite3_bind_int(zeile, 2, z);
            text(zeile, 3, QByteArray::number(100000 + (v * 31 + z) % kArtikel));
            schritt(zeile);
        }
    }
    sqlite3_finalize(kopf);
    sqlite3_finalize(zeile);
}

auto& firma = bench::Firma<Füllen>::instanz;

void Öffnen(benchmark::State& state) {
    for (auto _ : state) {
        EinstellungSchreiben("AllgemeineEinstellungenLetzteSeite", "9");
        OptAllg dialog;
        dialog.show();
        benchmark::DoNotOptimize(dialog.AktuelleSeite());
        state.PauseTiming();
        dialog.reject();
        state.ResumeTiming();
    }
}
BENCHMARK(Öffnen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void OK(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<OptAllg>();
        dialog->show();
        state.ResumeTiming();
        dialog->Commask(1)->click();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OK)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

} // namespace

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen();
    });
}
