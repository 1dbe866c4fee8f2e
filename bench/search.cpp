// The selection list over 100,000 customers: opening it until its first screen
// is painted, and one keystroke in the filter bar until the narrowed list is
// painted again. Targets: first screen < 150 ms, keystroke < 100 ms.
#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "database/Schema.h"
#include "database/SchemaObjects.h"
#include "database/Transaktion.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/Benchfirma.h"
#include "search/windows/SuchlisteF5.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zarfin;

namespace {

constexpr int kKunden = 100000;

struct Fixture {
    QTemporaryDir dir;
    jet::Recordset kunden;

    Fixture() {
        GlobalerOrdner = dir.path() + '/';
        LokalerOrdner = dir.path() + '/';
        const QString pfad = dir.filePath("ZARFIN.MDB");
        jet::Database db = HauptArbeitsbereich.CreateDatabase(pfad);
        for (const char* tabelle : {"Einstellungen", "Kunden", "Filtervorlagen"})
            database::appendTable(db, *database::companySchema().table(tabelle));
        db.Close();
        HauptDatenbank = HauptArbeitsbereich.OpenDatabase(pfad);
        static const char* orte[] = {"Berlin", "Bremen", "Köln", "München", "Hamburg"};
        database::Transaktion transaktion;
        for (int i = 1; i <= kKunden; ++i)
            HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, OPKontoArt, OPBetrag) VALUES (?, ?, ?, 'K', ?)", 0,
                                   {QString("K%1").arg(i, 6, 10, QChar('0')), QString("Kunde %1").arg(i), orte[i % 5], double(i % 1000)});
        transaktion.commit();
        kunden = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A key typed into a control, as the user types it.
void tippen(QWidget* ziel, int taste, const QString& text = {}) {
    QKeyEvent drücken(QEvent::KeyPress, taste, Qt::NoModifier, text);
    QApplication::sendEvent(ziel, &drücken);
    QKeyEvent lösen(QEvent::KeyRelease, taste, Qt::NoModifier, text);
    QApplication::sendEvent(ziel, &lösen);
}

void zeigen(SuchlisteF5& liste) {
    liste.resize(1000, 700);
    liste.SuchArt(fixture().kunden, "OPKontoNr", "SELECT * FROM Kunden", QFont(), {}, "", "", "Suchname", 2);
    liste.show();
    QCoreApplication::processEvents();
    liste.grab();
}

// From SuchArt to the painted first screen, the first activation included.
void FirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        SuchlisteF5 liste;
        zeigen(liste);
        state.counters["rows"] = double(liste.TDBGrid1->model()->rowCount());
    }
}
BENCHMARK(FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

// One character typed into the filter cell of Suchname, the list queried
// again and painted; the character is taken back between iterations.
void FilterKeystroke(benchmark::State& state) {
    SuchlisteF5 liste;
    zeigen(liste);
    const int spalte = liste.TDBGrid1->columnSet().indexOf("Suchname");
    liste.TDBGrid1->setCurrentColumn(spalte);
    liste.TDBGrid1->setFilterRowFocus(true);
    // The grid builds its filter cells anew with each query: take the cell each time.
    const auto zelle = [&liste, spalte] { return liste.TDBGrid1->filterCell(spalte); };
    for (const QChar zeichen : QStringLiteral("Kunde 9")) tippen(zelle(), zeichen.toUpper().unicode(), zeichen);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        tippen(zelle(), Qt::Key_9, QStringLiteral("9"));
        QCoreApplication::processEvents();
        liste.grab();
        state.PauseTiming();
        state.counters["rows"] = double(liste.TDBGrid1->model()->rowCount());
        tippen(zelle(), Qt::Key_Backspace);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(FilterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] { return fixture().kunden.RecordCount() == kKunden; });
}
