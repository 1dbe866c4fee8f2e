// E-invoice at the design size (1,000,000 articles, 100,000 accounts,
// 2,000,000 transaction lines in 2,000 invoices of 1,000 lines): writing one
// invoice of 1,000 lines as XRechnung with article notes, the print routine's
// working file included (must stay below 100 ms), the completeness check of one invoice (below 50 ms), the
// e-invoice dialog opened and closed for an invoice (below 300 ms) and its
// "&Ausgabe" of a 1,000-line invoice under a templated name (below 300 ms),
// and a 200-line invoice printed as PDF/A-3 with its XML embedded, as the
// transaction window exports it (nine pages, below 100 ms).
#include "database/DatenbankÖffnen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "einvoice/ERechnung.h"
#include "einvoice/ERechnungAufbereitung.h"
#include "einvoice/ERechnungEinrichten.h"
#include "einvoice/ERgAusgabe.h"
#include "einvoice/muster/Musterrechnungen.h"
#include "einvoice/windows/ERg.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "reports/ReportDruckmodul.h"
#include "shell/Druckjob.h"
#include "support/Benchdialoge.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QDir>


namespace {

using namespace zarfin;

// Measures the e-invoice paths against one generated company that stays the same for the whole
// run. The setup in main fills that database, puts an automatic answer behind the dialogs, opens
// the database and the print job, and only then do the benchmarks start. Four of them step through
// the 1,000-line invoices by number and read the header through rechnung, or hand the number to
// the dialog; the PDF benchmark prints one extra invoice again and again. A failing export or
// print ends its benchmark with the reason. They share HauptDatenbank, ERechnungVersion and
// dialoge, so none can run before that setup.
constexpr int kArtikel = 1'000'000, kKunden = 100'000, kRechnungen = 2'000, kZeilen = 1'000;
// After the large ones: the invoice printed as PDF.
constexpr int kDruckRechnung = kRechnungen + 1, kDruckZeilen = 200;

using bench::Ausführen;
using bench::TextBinden;

// The inserts depend on each other through computed keys and totals: invoice numbers, account
// numbers, article numbers and line sums must keep agreeing when a count or price is changed here.
void füllen(sqlite3* db) {
    // Two entries name columns that are filled further down: Bemerkung in Artikel, which supplies
    // the article notes, and Variofeld1 in Kunden. Renaming or emptying either column changes what
    // the invoices contain.
    const std::pair<const char*, const char*> einstellungen[] = {
        {"ZUGFeRDDatenAufbereiten", "1"},           {"ZUGFeRDVariableName", "Muster Handel GmbH"},
        {"ZUGFeRDVariableLand", "DE"},              {"ZUGFeRDVariableIBAN", "DE02120300000000202051"},
        {"ZUGFeRDVariableUStIdNr", "DE123456789"},  {"ERgArtikelzeilenFreitextFeld", "Bemerkung"},
        {"ZUGFeRDVariableAdresse1", "Hafenstraße 3"}, {"ZUGFeRDVariablePLZ", "20457"},
        {"ZUGFeRDVariableStadt", "Hamburg"},        {"ZUGFeRDVariableAnsprechpartner", "Anna Berg"},
        {"ZUGFeRDVariableTelefon", "040 123456"},   {"ZUGFeRDVariableEMail", "rechnung@example.de"},
        {"ZUGFeRDKundenFeldAlternativReferenz", "{Kunden.Variofeld1}"}};
    Ausführen(db, "INSERT INTO Einstellungen (Einstellung, Wert) VALUES (?, ?)", int(std::size(einstellungen)),
              [&](sqlite3_stmt* s, int i) {
                  TextBinden(s, 1, QString::fromUtf8(einstellungen[i].first));
                  TextBinden(s, 2, QString::fromUtf8(einstellungen[i].second));
              });
    // Numbers are padded to seven digits, A0000000 to A0999999, and the invoice lines build their
    // article numbers with the same pattern so that they find these rows.
    Ausführen(db, "INSERT INTO Artikel (Nummer, Suchname, Bemerkung) VALUES (?, ?, ?)", kArtikel, [](sqlite3_stmt* s, int i) {
        TextBinden(s, 1, QStringLiteral("A%1").arg(i, 7, 10, QChar('0')));
        TextBinden(s, 2, QStringLiteral("ARTIKEL %1").arg(i));
        TextBinden(s, 3, QStringLiteral("Größe %1 – Farbe „Sand“").arg(i % 50));
    });
    Ausführen(db,
              "INSERT INTO Kunden (OPKontoNr, Adresse2, Adresse3, Adresse4, BTX, UStIdNr, Variofeld1) "
              "VALUES (?, ?, 'Lindenallee 7', '80331 München', 'einkauf@example.de', 'DE987654321', '04011000-1-67')",
              kKunden, [](sqlite3_stmt* s, int i) {
                  // Accounts run from 10000 to 109999; the headers below compute their KundenNr
                  // within this range.
                  TextBinden(s, 1, QString::number(10000 + i));
                  TextBinden(s, 2, QStringLiteral("Kunde %1 GmbH & Co. KG").arg(i));
              });
    // Every header carries the same totals, so the lines of each invoice have to add up to 12500
    // net: 1,000 lines of 12.5, or 200 lines of 62.5 for the printed one. Tax is 19 percent of
    // that, 2375, which gives 14875 gross.
    Ausführen(db,
              "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, Lieferdatum, Zahlung, Währung, "
              "VorgabeUSt, Netto1, USt1, GesamtNetto, GesamtUSt, GesamtBrutto) VALUES (?, 'R', ?, ?, '2026-11-16 00:00:00', "
              "'2026-11-13 00:00:00', 'Zahlbar per Überweisung', 'EUR', 1, 12500, 2375, 12500, 2375, 14875)",
              kRechnungen + 1, [](sqlite3_stmt* s, int i) {
                  sqlite3_bind_int(s, 1, i + 1);
                  TextBinden(s, 2, QStringLiteral("2026-%1").arg(i + 1));
                  // Steps through the accounts 37 apart, so each invoice has its own customer: i =
                  // 2 gives 10074, and the last header, i = 2000, gives 84000.
                  TextBinden(s, 3, QString::number(10000 + i * 37 % kKunden));
              });
    Ausführen(db,
              "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
              "Mengeneinheit, UStSchlüssel, EinzelPreisNetto, GesamtPreisNetto) VALUES (?, ?, 'A', ?, ?, 5, 'Stück', 1, 2.5, 12.5)",
              kRechnungen * kZeilen, [](sqlite3_stmt* s, int i) {
                  sqlite3_bind_int(s, 1, i / kZeilen + 1);
                  sqlite3_bind_int(s, 2, i % kZeilen + 1);
                  TextBinden(s, 3, QStringLiteral("A%1").arg(i * 7919 % kArtikel, 7, 10, QChar('0')));
                  // The angle brackets and the ampersand have to be escaped in the XML, so that
                  // work is part of what is timed.
                  TextBinden(s, 4, QStringLiteral("Schraube M%1 <verzinkt> & geölt").arg(i % 12));
              });
    Ausführen(db,
              "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
              "Mengeneinheit, UStSchlüssel, EinzelPreisNetto, GesamtPreisNetto) VALUES (?, ?, 'A', ?, ?, 5, 'Stück', 1, 12.5, 62.5)",
              kDruckZeilen, [](sqlite3_stmt* s, int i) {
                  sqlite3_bind_int(s, 1, kDruckRechnung);
                  sqlite3_bind_int(s, 2, i + 1);
                  // The largest index, 199, gives A0994801, so the 200 lines name 200 different
                  // articles.
                  TextBinden(s, 3, QStringLiteral("A%1").arg(i * 4999 % kArtikel, 7, 10, QChar('0')));
                  TextBinden(s, 4, QStringLiteral("Schraube M%1 <verzinkt> & geölt").arg(i % 12));
              });
}

using Firma = bench::Firma<füllen>;

// Nobody sits there: each repetition replaces the files of the one before
// ("Ja"), and the last message says why a print failed.
bench::Benchdialoge* dialoge = nullptr;

jet::Recordset rechnung(int nummer) {
    return HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer),
                                        jet::dbOpenSnapshot, jet::dbReadOnly);
}

void BM_Rechnung1000Zeilen(benchmark::State& state) {
    const QString pfad = Firma::instanz().dir.filePath("xrechnung.xml");
    int nummer = 0;
    for (auto _ : state) {
        // Runs through 1 to 2000 and starts over, so the short print invoice, number 2001, never
        // enters the average. Opening the header record is inside the timed loop and counts.
        jet::Recordset vorgang = rechnung(nummer++ % kRechnungen + 1);
        const ERechnungsergebnis e = ZUGFeRDXmlErzeugen(vorgang, pfad, true, ERechnungsprofil::XRechnung30, nullptr,
                                                        ERechnungsdatei::Arbeitsdatei);
        if (e.art != ERechnungsergebnis::Art::Geschrieben) state.SkipWithError(e.Meldung.toUtf8().constData());
    }
}
BENCHMARK(BM_Rechnung1000Zeilen)->Unit(benchmark::kMillisecond);

void BM_Pruefung(benchmark::State& state) {
    int nummer = 0;
    for (auto _ : state) {
        jet::Recordset vorgang = rechnung(nummer++ % kRechnungen + 1);
        // Using the size keeps the compiler from dropping a check whose result nobody reads.
        benchmark::DoNotOptimize(ERechnungDatenPrüfen(vorgang, ERechnungVersion).size());
    }
}
BENCHMARK(BM_Pruefung)->Unit(benchmark::kMillisecond);

void BM_DialogOeffnen(benchmark::State& state) {
    int nummer = 0;
    for (auto _ : state) {
        // The window lives for one pass, so building and destroying it are timed along with
        // opening and closing.
        ERg fenster;
        fenster.ERgAufruf(fenster.font(), nummer++ % kRechnungen + 1, QStringLiteral("einkauf@example.de"), 3,
                          QStringLiteral("Kunde"));
        fenster.show();
        fenster.close();
    }
}
BENCHMARK(BM_DialogOeffnen)->Unit(benchmark::kMillisecond);

void BM_Ausgabe1000Zeilen(benchmark::State& state) {
    const QString ordner = Firma::instanz().dir.path() + "/";
    int nummer = 0;
    for (auto _ : state) {
        const jet::Recordset vorgang = rechnung(nummer++ % kRechnungen + 1);
        const ERgErzeugung e = ERgErzeugen(ordner, QStringLiteral("Rg_{Vorgang.IdentNr}_{ZugferdVersion}"), vorgang, 3,
                                           QStringLiteral("Kunde"));
        if (e.erzeugt) continue;
        // Picks the most specific reason first: missing mandatory fields, then a file that was not
        // replaced, and only then the general message of the result.
        const QString grund = !e.Fehlend.isEmpty() ? ERechnungPflichtText(e.Fehlend, e.Profil)
                              : e.abgebrochen     ? "the existing file was kept: " + e.Pfad
                                                  : e.Ergebnis.Meldung;
        state.SkipWithError(grund.toUtf8().constData());
    }
}
BENCHMARK(BM_Ausgabe1000Zeilen)->Unit(benchmark::kMillisecond);

// The invoice form over the 200-line invoice exported as the transaction window
// does: PDF/A-3 with the XML embedded; cpu_ms is the process's CPU time.
void BM_PdfA3Rechnung200Zeilen(benchmark::State& state) {
    const QString aus = Firma::instanz().dir.filePath("pdf") + "/";
    QDir().mkpath(aus);
    for (auto _ : state) {
        bool gedruckt = false;
        bench::Messen(state, [&] { gedruckt = RechnungAlsPdfAusgeben(kDruckRechnung, aus, "RE_{Vorgang.IdentNr}.pdf"); });
        if (!gedruckt) state.SkipWithError(qPrintable("not printed: " + dialoge->letzte));
    }
    // The name is spelled out here and must match the template above with the IdentNr from füllen,
    // RE_2026-2001.pdf. A missing file has size 0, so a mismatch shows as 0 kB.
    state.counters["kB"] = double(QFileInfo(aus + "RE_2026-" + QString::number(kDruckRechnung) + ".pdf").size()) / 1024;
}
// Nine repetitions of a single print, reported only as aggregates. UseManualTime goes with Messen,
// which times just the print call.
BENCHMARK(BM_PdfA3Rechnung200Zeilen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly()->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return zarfin::bench::FensterBenchmarks(argc, argv, [] {
        // Worked out inside the setup because Qt knows the program's directory only once the
        // application object exists.
        const QString standardreports = QCoreApplication::applicationDirPath() + "/../src/app/Standardreports";
        // Called for its effect: the company has to exist before DatenbankÖffnen, and filling it
        // here keeps millions of inserts out of the timed loops.
        Firma::instanz();
        // The pointer is kept for reading the last message, while ownership passes to install on
        // the next line; nothing here may delete it.
        dialoge = new zarfin::bench::Benchdialoge(zarfin::dialogs::Answer::Yes);
        zarfin::dialogs::install(std::unique_ptr<zarfin::dialogs::Dialogs>(dialoge));
        zarfin::ReportOrdner = Firma::instanz().dir.path() + "/";
        zarfin::DatenbankÖffnen(false);
        zarfin::ERechnungEinrichten();
        // Assigned after ERechnungEinrichten, so this version holds whatever that call sets.
        zarfin::ERechnungVersion = "2.1 EN 16931";
        // The environment variable replaces the default report folder whenever it is set, even to
        // an empty value.
        zarfin::DruckmodulEinsetzen(std::make_unique<zarfin::ReportDruckmodul>(
            qEnvironmentVariable("ZARFIN_STANDARDREPORTS", standardreports)));
        zarfin::DruckjobÖffnen();
        // Reports failure if the database did not open or the print job got no positive handle.
        return zarfin::HauptDatenbank.isOpen() && zarfin::LLJobHandle > 0;
    });
}
