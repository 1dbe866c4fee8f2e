// The contact journal over 500,000 contacts of 100,000 accounts (every fifth
// with a follow-up date, about a hundred due each day): a customer's contacts
// from creating the window to its first screen, the start-up's check for the
// follow-ups due today, and the journal of today's follow-ups to its first
// screen; beside them the author list, which a choice reads when first turned to.
// Targets (medians): a customer's contacts < 200 ms; the start-up check
// < 200 ms. Each run reports its CPU time beside the wall time.
#include "core/Nachschlagen.h"
#include "correspondence/windows/Kontakte.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "shell/StartHinweise.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

constexpr int kKunden = 100000;
constexpr int kKontakte = 500000;
const QString kKunde = QStringLiteral("100777");

QByteArray kundenNr(int i) { return QByteArray::number(100000 + i); }

QByteArray datumText(const QDate& d) { return d.toString("yyyy-MM-dd 00:00:00").toUtf8(); }

void Füllen(sqlite3* roh) {
    bench::Ausführen(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, Telefon1) VALUES (?, ?, ?)", kKunden,
                     [](sqlite3_stmt* s, int i) {
                         const QByteArray nr = kundenNr(i);
                         const QByteArray such = "KUNDE " + QByteArray::number(i);
                         const QByteArray tel = "0711-" + QByteArray::number(i);
                         sqlite3_bind_text(s, 1, nr.constData(), int(nr.size()), SQLITE_TRANSIENT);
                         sqlite3_bind_text(s, 2, such.constData(), int(such.size()), SQLITE_TRANSIENT);
                         sqlite3_bind_text(s, 3, tel.constData(), int(tel.size()), SQLITE_TRANSIENT);
                     });
    const QDate heute = QDate::currentDate();
    bench::Ausführen(roh, "INSERT INTO Kontakte (KundenNr, Datum, Wiedervorlage, Verfasser, Kategorie, Kurzhinweis, Text) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     kKontakte, [heute](sqlite3_stmt* s, int i) {
                         const QByteArray nr = kundenNr(i % kKunden);
                         const QByteArray datum = datumText(QDate(2020, 1, 1).addDays(i % 2500));
                         // Every fifth contact follows up, spread over a thousand days around today.
                         const QByteArray wv = datumText(heute.addDays((i / 5) % 1000 - 500));
                         const QByteArray hinweis = "Kontakt " + QByteArray::number(i);
                         const QByteArray text = "Gespräch über das Angebot " + QByteArray::number(i % 977);
                         sqlite3_bind_text(s, 1, nr.constData(), int(nr.size()), SQLITE_TRANSIENT);
                         sqlite3_bind_text(s, 2, datum.constData(), int(datum.size()), SQLITE_TRANSIENT);
                         if (i % 5 == 0) sqlite3_bind_text(s, 3, wv.constData(), int(wv.size()), SQLITE_TRANSIENT);
                         else sqlite3_bind_null(s, 3);
                         sqlite3_bind_text(s, 4, i % 2 ? "Anna" : "Bernd", -1, SQLITE_STATIC);
                         sqlite3_bind_text(s, 5, i % 3 ? "Vertrieb" : "Service", -1, SQLITE_STATIC);
                         sqlite3_bind_text(s, 6, hinweis.constData(), int(hinweis.size()), SQLITE_TRANSIENT);
                         sqlite3_bind_text(s, 7, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                     });
}

auto& firma = bench::Firma<Füllen>::instanz;

// From creating the window to its first screen; opening the database is not counted.
template <class Öffnen>
void ErsterBildschirm(benchmark::State& state, Öffnen öffnen) {
    firma();
    DatenbankÖffnen(false);
    qint64 zeilen = 0;
    for (auto _ : state) {
        bench::Messen(state, [&] {
            Kontakte fenster;
            öffnen(fenster);
            fenster.resize(1000, 700);
            fenster.show();
            fenster.TDBGrid1->view()->repaint();
            zeilen = fenster.TDBGrid1->model()->recordCount();
        });
    }
    state.counters["Zeilen"] = double(zeilen);
    DatenbankSchließen();
}

void KontakteEinesKunden(benchmark::State& state) {
    ErsterBildschirm(state, [](Kontakte& f) { f.SuchKdNr(QFont(), kKunde); });
}

void WiedervorlageHeute(benchmark::State& state) {
    ErsterBildschirm(state, [](Kontakte& f) { f.SuchDatum(QFont(), QDate::currentDate()); });
}

// The start-up's question whether contacts are due today.
void WiedervorlagePrüfen(benchmark::State& state) {
    firma();
    DatenbankÖffnen(false);
    for (auto _ : state) {
        bool fällig = false;
        bench::Messen(state, [&] { fällig = AbfrageHatZeilen(WiedervorlageKontakteSQL(QDate::currentDate())); });
        if (!fällig) state.SkipWithError("no contact is due today");
    }
    DatenbankSchließen();
}

// The author list, read when its choice is first turned to.
void Verfasserliste(benchmark::State& state) {
    firma();
    DatenbankÖffnen(false);
    for (auto _ : state) {
        qsizetype werte = 0;
        bench::Messen(state, [&] { werte = KontakteAuswahlWerte(QStringLiteral("Verfasser")).size(); });
        state.counters["Werte"] = double(werte);
    }
    DatenbankSchließen();
}

} // namespace

// Single runs repeated: the median holds against other work on the machine.
BENCHMARK(KontakteEinesKunden)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(WiedervorlagePrüfen)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(WiedervorlageHeute)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();
BENCHMARK(Verfasserliste)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->UseManualTime();

int main(int argc, char** argv) { return bench::FensterBenchmarks(argc, argv); }
