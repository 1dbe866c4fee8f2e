// Posting: one invoice of 200 article lines (must stay below 50 ms), and one
// call that posts 1,000 invoices of 20 lines (rate in items_per_second,
// invoices). Each run is reversed outside the timing, so every run posts the
// same state; journal rows and posting lines are written.
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "posting/VorgangVerbuchen.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zarfin;

// dbFailOnError makes a failing statement report an error, so the company cannot be filled halfway
// and then measured.
void ausführen(const QString& sql, const QVariantList& werte = {}) { HauptDatenbank.Execute(sql, jet::dbFailOnError, werte); }

// A company database in a temporary folder that is deleted with the object. The database and the
// three table record sets opened here are globals, so they must be closed while the object still
// exists, as lauf does at its end.
struct Firma {
    QTemporaryDir dir;
    Firma()
    {
        const QString pfad = dir.filePath("ZARF.MDB");
        database::VorlageSchreiben(pfad);
        HauptDatenbank = HauptArbeitsbereich.OpenDatabase(pfad);
        for (auto [satz, tabelle] : {std::pair{&ArtikelSatz, "Artikel"}, std::pair{&KundenSatz, "Kunden"},
                                     std::pair{&EinstellungenSatz, "Einstellungen"}}) {
            *satz = HauptDatenbank.OpenRecordset(tabelle, jet::dbOpenTable);
            // A table record set can seek only after its index is set.
            satz->setIndex("PrimaryKey");
        }
        BestandsVerbuchungAktiv = UmsatzVerbuchungAktiv = BuchungErzeugenAktiv = true;
        KundenVerknüpft = false;
        AktuelleHauptwährung = "EUR";
        ausführen("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('FiBuKontoFordRG:', '1400')");
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Kunde')");
        // ART0 to ART199 each start with 1000 pieces. A thousand invoices of 20 lines name ART0 to
        // ART19 a thousand times each, one piece per line, which adds up to exactly that stock.
        for (int i = 0; i < 200; ++i)
            ausführen("INSERT INTO Artikel (Nummer, Bestand) VALUES (?, 1000)", {QStringLiteral("ART%1").arg(i)});
    }
    // Writes the invoices and returns their bookmarks in the order of creation, which is the
    // selection VorgangVerbuchen takes. The head totals match the lines: 200 lines of 10 net and
    // 11.9 gross give 2000 net, 380 tax and 2380 gross.
    std::vector<QByteArray> rechnungen(int anzahl, int zeilen)
    {
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset("Vorgang", jet::dbOpenTable);
        std::vector<QByteArray> auswahl;
        for (int r = 0; r < anzahl; ++r) {
            vorgang.AddNew();
            for (auto [feld, wert] : {std::pair<const char*, QVariant>{"Vorgangsart", "R"}, {"KundenNr", "K1"},
                                      {"IdentNr", QString::number(r)}, {"Währung", "EUR"},
                                      {"GesamtNetto", 10.0 * zeilen}, {"GesamtBrutto", 11.9 * zeilen},
                                      {"Netto1", 10.0 * zeilen}, {"USt1", 1.9 * zeilen}, {"Verbucht", false}})
                vorgang.setValue(feld, wert);
            vorgang.Update();
            // Update does not leave the new record current, so the move to LastModified is needed
            // before the bookmark and the assigned Nummer are read.
            vorgang.setBookmark(vorgang.LastModified());
            auswahl.push_back(vorgang.Bookmark());
            const int nummer = vorgang.value("Nummer").toInt();
            for (int z = 0; z < zeilen; ++z)
                ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, "
                          "GesamtPreisNetto, GesamtPreisBrutto, UStSchlüssel, ZeileVerbucht) "
                          "VALUES (?, ?, 'A', ?, 1, 10, 11.9, 1, False)",
                          {nummer, z + 1, QStringLiteral("ART%1").arg(z % 200)});
        }
        return auswahl;
    }
};

void lauf(benchmark::State& state, int anzahl, int zeilen)
{
    // Built ahead of the loop, so filling the company is not timed.
    Firma firma;
    const std::vector<QByteArray> auswahl = firma.rechnungen(anzahl, zeilen);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("Vorgang", jet::dbOpenTable);
    for (auto _ : state) {
        jet::Currency zahlung;
        bool export_ = false;
        if (!VorgangVerbuchen(vorgang, auswahl, false, false, zahlung, export_).istErledigt()) {
            state.SkipWithError("posting failed");
            break;
        }
        // The clock stands still only for the reversal. Its result is kept and checked after
        // ResumeTiming, so pause and resume stay paired on both outcomes.
        state.PauseTiming();
        const bool zurückgenommen = VorgangVerbuchen(vorgang, auswahl, true, true, zahlung, export_).istErledigt();
        state.ResumeTiming();
        if (!zurückgenommen) {
            state.SkipWithError("reversal failed");
            break;
        }
    }
    // One iteration counts as anzahl invoices: two iterations of 1,000 give 2,000 items.
    state.SetItemsProcessed(state.iterations() * anzahl);
    vorgang.Close();
    // The record sets go before the database they belong to, and the database before its folder;
    // the next run opens the same globals again.
    for (jet::Recordset* satz : {&ArtikelSatz, &KundenSatz, &EinstellungenSatz}) satz->Close();
    HauptDatenbank.Close();
}

void BM_Rechnung200Zeilen(benchmark::State& state) { lauf(state, 1, 200); }
void BM_1000Rechnungen20Zeilen(benchmark::State& state) { lauf(state, 1000, 20); }

BENCHMARK(BM_Rechnung200Zeilen)->Unit(benchmark::kMillisecond);
// Fixed at two iterations, since each one also carries an untimed reversal of 1,000 invoices.
BENCHMARK(BM_1000Rechnungen20Zeilen)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
