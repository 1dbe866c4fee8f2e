// Mails from the composer over a company of the design size (100,000 accounts
// with addresses, 10,000 invoices of 200 lines, 2,000,000 lines in all):
// expanding a mail text with the line-layout placeholder over one 200-line
// invoice (target: under 20 ms), and one mail per person to 1,000 persons
// through the local SMTP test server (the rate is printed as items per second).
#include "core/Ini.h"
#include "correspondence/EMailKonto.h"
#include "correspondence/MailSenden.h"
#include "correspondence/Textvariablen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/Benchfirma.h"
#include "support/SmtpEmpfang.h"


using namespace zarfin;

namespace {

constexpr int kKonten = 100000;
constexpr int kVorgänge = 10000;
constexpr int kZeilen = 200;

void FirmaFüllen(sqlite3* roh) {
    bench::Ausführen(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES (?, ?, ?)", kKonten,
                     [](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, "K" + QString::number(i).rightJustified(6, '0'));
                         bench::TextBinden(s, 2, "Kunde " + QString::number(i));
                         bench::TextBinden(s, 3, "kunde" + QString::number(i) + "@example.com");
                     });
    bench::Ausführen(roh, "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum) "
                          "VALUES (?, 'R', ?, 'K000001', '2026-12-14 00:00:00')",
                     kVorgänge, [](sqlite3_stmt* s, int i) {
                         sqlite3_bind_int(s, 1, i + 1);
                         bench::TextBinden(s, 2, "R-" + QString::number(i + 1));
                     });
    bench::Ausführen(roh, "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
                          "EinzelPreisNetto) VALUES (?, ?, 'A', ?, ?, ?, ?)",
                     kVorgänge * kZeilen, [](sqlite3_stmt* s, int i) {
                         sqlite3_bind_int(s, 1, i / kZeilen + 1);
                         sqlite3_bind_int(s, 2, i % kZeilen + 1);
                         bench::TextBinden(s, 3, "A" + QString::number(i % 5000));
                         bench::TextBinden(s, 4, "Schraube verzinkt " + QString::number(i % 97));
                         sqlite3_bind_double(s, 5, 1 + i % 7);
                         sqlite3_bind_double(s, 6, (i % 1000) / 10.0);
                     });
    sqlite3_exec(roh,
                 "UPDATE Formulartexte SET ZeilenaufbauEinzelzeile = '{ArtikelNr|1|10|links|} {Bezeichnung|12|30|links|} "
                 "{Liefermenge|43|8|rechts|###,##0.00} {EinzelPreisNetto|52|12|rechts|###,##0.00}' WHERE LfdNr = 1",
                 nullptr, nullptr, nullptr);
}

auto& firma = bench::Firma<FirmaFüllen>::instanz;

void öffnen() {
    firma();
    if (!HauptDatenbank.isOpen()) DatenbankÖffnen(false);
}

void Mailtext200Zeilen(benchmark::State& state) {
    öffnen();
    jet::Recordset vorgang =
        HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = 5000", jet::dbOpenDynaset);
    const QString text = QStringLiteral("Sehr geehrte Damen und Herren,\r\n\r\nzu Rechnung {Vorgang.IdentNr} vom "
                                        "{Vorgang.VorgangsDatum}:\r\n{Formulartexte.ZeilenaufbauEinzelzeile}\r\n\r\nGruß");
    for (auto _ : state) {
        const QString mail = TextVariablenErsetzen(text, vorgang, nullptr, true, true);
        if (mail.count(QStringLiteral("\r\n")) < kZeilen) state.SkipWithError("lines missing");
        benchmark::DoNotOptimize(mail);
    }
}

void TausendEinzelmails(benchmark::State& state) {
    öffnen();
    QTemporaryDir ablage;
    test::SmtpEmpfang server(ablage.filePath("smtp"));
    if (server.port() == 0) {
        state.SkipWithError("no local SMTP server (python3-aiosmtpd)");
        return;
    }
    IniSchreiben("EMail", "SMTPServer", "127.0.0.1");
    IniSchreiben("EMail", "SMTPPort", server.port());
    IniSchreiben("EMail", "Absender", "buero@example.com");
    mail::SmtpMailmodul modul(EMailKonto);
    EMailEingaben eingaben{{}, "Rundschreiben für {Kunden.Suchname}", "Guten Tag {Kunden.Suchname},\r\nunser Angebot ..."};
    eingaben.Art = 600;
    eingaben.Serie = SerienArt::Einzeln;
    int fehler = 0;
    for (auto _ : state) {
        jet::Recordset personen = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Kunden WHERE OPKontoNr < 'K001000' ORDER BY OPKontoNr", jet::dbOpenDynaset);
        EinzelnSenden(
            personen, {}, OhneFortschritt(),
            [&](const QString& an) {
                eingaben.An = an;
                return MailmodulSenden(modul, MailBauen(eingaben, personen), {}, {});
            },
            [&](const Ergebnis& e) { fehler += e.istFehlgeschlagen() ? 1 : 0; });
    }
    if (fehler) state.SkipWithError("mails refused");
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(Mailtext200Zeilen)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(TausendEinzelmails)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

} // namespace

int main(int argc, char** argv) {
    const int ergebnis = bench::Benchmarks(argc, argv);
    if (HauptDatenbank.isOpen()) DatenbankSchließen();
    return ergebnis;
}
