// Mails from the composer over a company of the design size (100,000 accounts
// with addresses, 10,000 invoices of 200 lines, 2,000,000 lines in all):
// expanding a mail text with the line-layout placeholder over one 200-line
// invoice (target: under 20 ms), and one mail per person to 1,000 persons
// through the local SMTP test server (the rate is printed as items per second).
// An invoice mail with ten article attachments of 1 MiB while a group of 4,000
// users may change the company file, with and without the rule that each of them
// must be able to read each attachment (target: within 1.05), and the mail's peak
// memory beside the attachments' size. The 4,000 users live in copies of the user
// database mounted over /etc/passwd and /etc/group (support/Benutzergruppe.h).
#include "core/Ini.h"
#include "correspondence/EMailKonto.h"
#include "correspondence/MailSenden.h"
#include "correspondence/Mailtext.h"
#include "correspondence/Textvariablen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/Benchfirma.h"
#include "support/Benutzergruppe.h"
#include "support/Messen.h"
#include "support/SmtpEmpfang.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>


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

// The workstation's account at the local SMTP test server; false, the benchmark
// skipped, where none runs.
bool AnSmtpServer(benchmark::State& state, const test::SmtpEmpfang& server) {
    if (server.port() == 0) {
        state.SkipWithError("no local SMTP server (python3-aiosmtpd)");
        return false;
    }
    IniSchreiben("EMail", "SMTPServer", "127.0.0.1");
    IniSchreiben("EMail", "SMTPPort", server.port());
    IniSchreiben("EMail", "Absender", "buero@example.com");
    return true;
}

void TausendEinzelmails(benchmark::State& state) {
    öffnen();
    QTemporaryDir ablage;
    test::SmtpEmpfang server(ablage.filePath("smtp"));
    if (!AnSmtpServer(state, server)) return;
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

constexpr int kAnhänge = 10;
constexpr qint64 kAnhangsgröße = qint64(1) << 20;

// The ten files, the articles A0 ... A9 of invoice 1 naming them in Variofeld2, and the
// company file the group's to change; the files' paths, made once.
QStringList AnhängeEinrichten(const QTemporaryDir& ablage) {
    if (!ablage.isValid()) return {};
    QStringList pfade;
    for (int i = 0; i < kAnhänge; ++i) {
        const QString pfad = ablage.filePath("Datenblatt" + QString::number(i) + ".pdf");
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly)) return {};
        const QByteArray block(1 << 16, char('a' + i));
        for (qint64 n = 0; n < kAnhangsgröße; n += block.size()) f.write(block);
        f.close();
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Variofeld2) VALUES (?, ?)", jet::dbFailOnError,
                               {"A" + QString::number(i), pfad});
        pfade << pfad;
    }
    const QByteArray firmendatei = QFile::encodeName(firma().pfad);
    if (::chown(firmendatei.constData(), 0, bench::kGruppenId) != 0 || ::chmod(firmendatei.constData(), 0660) != 0) return {};
    ::chmod(QFile::encodeName(ablage.path()).constData(), 0755);
    return pfade;
}

const QStringList& Anhänge() {
    static const QTemporaryDir ablage;
    static const QStringList pfade = AnhängeEinrichten(ablage);
    return pfade;
}

// `mitRegel`: the attachments come from the articles, each checked; else the same
// files are named by the mail itself.
void ZehnAnhänge(benchmark::State& state, bool mitRegel) {
    öffnen();
    if (!bench::OhneGruppe().isEmpty()) {
        state.SkipWithError(bench::OhneGruppe().toStdString().c_str());
        return;
    }
    const QStringList& pfade = Anhänge();
    if (pfade.size() != kAnhänge) {
        state.SkipWithError("the attachments could not be set up");
        return;
    }
    const QTemporaryDir ablage;
    test::SmtpEmpfang server(ablage.filePath("smtp"));
    if (!AnSmtpServer(state, server)) return;
    mail::SmtpMailmodul modul(EMailKonto);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = 1", jet::dbOpenDynaset);
    EMailEingaben eingaben{"kunde@example.com", "Rechnung {Vorgang.IdentNr}", "Anbei die Datenblätter."};
    eingaben.Art = 3;
    eingaben.AnhangFeld = mitRegel ? 2 : 0;
    double spitze = 0;
    for (auto _ : state) {
        bench::SpitzenspeicherNeuBeginnen();
        const double vorher = bench::SpitzenspeicherMb();
        bench::Messen(state, [&] {
            EMailNachricht mail = MailBauen(eingaben, vorgang);
            if (!mitRegel) mail.Dateianhänge = pfade.join('\t');
            if (mail.Dateianhänge.count('\t') != kAnhänge - 1) state.SkipWithError("attachments missing");
            if (!MailmodulSenden(modul, mail, {}, {}).istErledigt()) state.SkipWithError("mail refused");
        });
        spitze = std::max(spitze, bench::SpitzenspeicherMb() - vorher);
    }
    state.counters["peak_mb"] = spitze;
    state.counters["attachments_mb"] = double(kAnhänge * kAnhangsgröße) / (1 << 20);
}

// The rule alone: the ten files of the invoice's articles, each judged for the 4,000.
void AnhängePrüfen(benchmark::State& state) {
    öffnen();
    if (!bench::OhneGruppe().isEmpty()) {
        state.SkipWithError(bench::OhneGruppe().toStdString().c_str());
        return;
    }
    if (Anhänge().size() != kAnhänge) {
        state.SkipWithError("the attachments could not be set up");
        return;
    }
    for (auto _ : state)
        bench::Messen(state, [&] {
            if (ArtikelDateianhaengeErmitteln(1, "Variofeld2").count('\t') != kAnhänge - 1)
                state.SkipWithError("attachments missing");
        });
}

void ZehnAnhängeOhneRegel(benchmark::State& state) { ZehnAnhänge(state, false); }
void ZehnAnhängeMitRegel(benchmark::State& state) { ZehnAnhänge(state, true); }

BENCHMARK(Mailtext200Zeilen)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(TausendEinzelmails)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK(AnhängePrüfen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(3);
BENCHMARK(ZehnAnhängeOhneRegel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(5);
BENCHMARK(ZehnAnhängeMitRegel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir benutzer;
    bench::GruppeEinrichten(benutzer.path());
    const int ergebnis = bench::Benchmarks(argc, argv);
    if (HauptDatenbank.isOpen()) DatenbankSchließen();
    return ergebnis;
}
