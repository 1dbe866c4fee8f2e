// What the SEPA dialog does with the payment file when it opens: reading the
// senders and looking for an earlier first debit of the customer's mandate,
// in a Pelmox file that holds 100,000 orders (limit 300 ms). The look-up
// misses, so it reads as much as it can.
#include "banking/SepaLastschrift.h"
#include "banking/Zahlungsdatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "support/Benchstart.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

constexpr int kAufträge = 100000;

struct Datei {
    test::TempDir dir;
    QString pfad = dir.file("PELMOX.MDB");

    Datei() {
        ZahlungsdatenbankAnlegen(pfad, Zahlungsprogramm::Pelmox);
        jet::Workspace& ws = jet::DBEngine::Workspaces(0);
        jet::Database db = ws.OpenDatabase(pfad);
        ws.BeginTrans(true);
        for (int i = 1; i <= 20; ++i)
            db.Execute("INSERT INTO Absender (AbsenderNr, Name, Bank, IBAN) VALUES (?, ?, 'Sparkasse', "
                       "'DE89370400440532013000')",
                       jet::dbFailOnError, {i, "Absender " + QString::number(i)});
        for (int i = 0; i < kAufträge; ++i)
            db.Execute("INSERT INTO Zahlungen (AbsenderNr, Art, MandatSequenz, MandatReferenz, OPKontoNr, Name, "
                       "ZahlungGesamt) VALUES (1, 'L', ?, ?, ?, 'Kunde', 12.5)",
                       jet::dbFailOnError,
                       {i % 4 + 1, "MAND-" + QString::number(i % 5000), QString::number(10000 + i % 5000)});
        ws.CommitTrans();
        db.Close();
    }
};

Datei& datei() {
    static Datei d;
    return d;
}

void BM_SepaDialogZahlungsdatei(benchmark::State& state) {
    const QString pfad = datei().pfad;
    for (auto _ : state) {
        Absenderliste liste = AbsenderListeLaden(pfad, 7, Zahlungsprogramm::Pelmox);
        benchmark::DoNotOptimize(
            MandatZeileBeimLaden(QStringLiteral("5-Mehrfach-Einzug Automatisch (Basis)"), liste.datenbank,
                                 QStringLiteral("99999"), QStringLiteral("MAND-FEHLT")));
        benchmark::DoNotOptimize(liste.zeilen.size());
        liste.datenbank.Close();
    }
}
BENCHMARK(BM_SepaDialogZahlungsdatei)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::Benchmarks(argc, argv); }
