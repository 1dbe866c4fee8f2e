// The data backup ("Datensicherung": the engine's copy of the company file into
// a folder of the copies, then packed) and "Speichern unter" (the engine's copy)
// of a company with 100,000 articles, about 60 MB. Timed by the wall clock with
// the process's CPU time ("cpu_ms") beside it; "peak_mb" is the process's peak
// resident memory over the step, started over before it. Targets: the backup
// within 1.1 of the wall time of the byte copy it replaced, its peak memory under
// 40 MB. The backup of the company with 1,000 further files while 4,000 users may
// read the company file (support/Benutzergruppe.h), each file judged for them, within
// 1.10 of the same copy, packing and reading back without that rule. The restore of
// that archive; and the first opening of a day beside 10,000 files, with 50 work files
// of killed backups of other days there, within 1.05 of the same without them.
#include "database/DatenbankKopie.h"
#include "database/DatenbankSicherheitskopie.h"
#include "database/DatenbankZustand.h"
#include "database/Vorlage.h"
#include "shell/SicherungsArchiv.h"
#include "platform/zip/Zip.h"
#include "support/Benchfirma.h"
#include "support/Benutzergruppe.h"
#include "support/Messen.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 100000;

void Füllen(sqlite3* roh) {
    bench::Ausführen(roh, "INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Bemerkung, Preis, Bestand) "
                          "VALUES (?, ?, ?, ?, ?, 3)",
                     kArtikel, [](sqlite3_stmt* s, int i) {
                         bench::TextBinden(s, 1, bench::ArtikelNr(i));
                         bench::TextBinden(s, 2, QStringLiteral("Artikel %1").arg(i % 9973));
                         bench::TextBinden(s, 3, QStringLiteral("Schraube verzinkt %1 mm, Packung zu 100 Stück").arg(i));
                         bench::TextBinden(s, 4, QStringLiteral("Lieferung nur in ganzen Kartons, Nr. %1; ").arg(i).repeated(6));
                         sqlite3_bind_double(s, 5, 1 + i % 1000 / 100.0);
                     });
}

auto& firma = bench::Firma<Füllen>::instanz;

template <class Schritt>
void schrittMessen(benchmark::State& state, Schritt schritt) {
    firma();
    state.counters["firma_mb"] = double(QFileInfo(firma().pfad).size()) / 1e6;
    bench::SpitzenspeicherNeuBeginnen();
    for (auto _ : state) bench::Messen(state, schritt);
    state.counters["peak_mb"] = bench::SpitzenspeicherMb();
}

void Datensicherung(benchmark::State& state) {
    const QString archiv = firma().dir.filePath("Sicherung.zip");
    schrittMessen(state, [&] {
        const QList<SicherungsDatei> dateien = {{"01/ZARFIN.MDB", firma().pfad, 0, {}}};
        const zip::ZipStatus status = SicherungSchreiben(archiv, dateien, firma().pfad);
        if (!status.ok()) state.SkipWithError(qPrintable(status.message));
    });
    QFile::remove(archiv);
}
BENCHMARK(Datensicherung)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void SpeichernUnter(benchmark::State& state) {
    const QString kopie = firma().dir.filePath("KOPIE.MDB");
    schrittMessen(state, [&] {
        QFile::remove(kopie);
        DatenbankKopieren(firma().pfad, kopie);
    });
    QFile::remove(kopie);
}
BENCHMARK(SpeichernUnter)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

constexpr int kWeitere = 1000;

// The company file the group's to read, and 1,000 notes of 2 KB beside it in a folder
// of their own; the files to back up, made once.
const QList<SicherungsDatei>& TausendDateien() {
    static const QList<SicherungsDatei> dateien = [] {
        const QString ordner = firma().dir.filePath("Notizen");
        QDir().mkpath(ordner);
        const QByteArray firmendatei = QFile::encodeName(firma().pfad);
        if (::chown(firmendatei.constData(), 0, bench::kGruppenId) != 0 || ::chmod(firmendatei.constData(), 0640) != 0)
            return QList<SicherungsDatei>{};
        ::chmod(QFile::encodeName(firma().dir.path()).constData(), 0755);
        for (int i = 0; i < kWeitere; ++i) {
            QFile f(ordner + QStringLiteral("/NOTIZ%1.TXT").arg(i));
            if (!f.open(QIODevice::WriteOnly)) return QList<SicherungsDatei>{};
            f.write(QByteArray("Notiz ") + QByteArray::number(i) + QByteArray(2048, 'n'));
            f.close();
            ::chown(QFile::encodeName(f.fileName()).constData(), 0, bench::kGruppenId);
            ::chmod(QFile::encodeName(f.fileName()).constData(), i % 2 ? 0640 : 0644);
        }
        return SicherungsDateienSammeln(DateiMaskenZerlegen(firma().pfad + ';' + ordner + "/*.TXT"));
    }();
    return dateien;
}

// `mitRegel`: the backup as the program takes it; else the same copy of the company
// file, the same archive and its reading back, no file judged.
void TausendDateienSichern(benchmark::State& state, bool mitRegel) {
    firma();
    if (!bench::OhneGruppe().isEmpty()) {
        state.SkipWithError(bench::OhneGruppe().toStdString().c_str());
        return;
    }
    if (TausendDateien().size() != kWeitere + 1) {
        state.SkipWithError("the files could not be set up");
        return;
    }
    const QString archiv = firma().dir.filePath("Tausend.zip");
    schrittMessen(state, [&] {
        zip::ZipStatus status;
        if (mitRegel) {
            status = SicherungSchreiben(archiv, TausendDateien(), firma().pfad);
        } else {
            const Kopienordner kopien;
            const QString kopie = kopien.filePath("ZARFIN.MDB");
            DatenbankKopieren(firma().pfad, kopie, true);
            QList<zip::ZipSource> quellen;
            for (const SicherungsDatei& d : TausendDateien())
                quellen.append({d.pfad == firma().pfad ? kopie : d.pfad, d.eintrag});
            status = zip::createZip(archiv, quellen, firma().pfad, 0644);
            if (status.ok()) status = zip::testArchive(archiv);
        }
        if (!status.ok()) state.SkipWithError(qPrintable(status.message));
    });
    QFile::remove(archiv);
}

void TausendDateienOhneRegel(benchmark::State& state) { TausendDateienSichern(state, false); }
void TausendDateienMitRegel(benchmark::State& state) { TausendDateienSichern(state, true); }
BENCHMARK(TausendDateienOhneRegel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(TausendDateienMitRegel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The restore of that archive: the company file and the 1,000 notes, each written,
// synced and given its access before all take their places in one pass, the journal
// beside them.
void TausendDateienZurücksichern(benchmark::State& state) {
    firma();
    if (!bench::OhneGruppe().isEmpty()) {
        state.SkipWithError(bench::OhneGruppe().toStdString().c_str());
        return;
    }
    const QString archiv = firma().dir.filePath("Tausend.zip");
    if (TausendDateien().size() != kWeitere + 1 || !SicherungSchreiben(archiv, TausendDateien(), firma().pfad).ok()) {
        state.SkipWithError("the archive could not be set up");
        return;
    }
    const QList<DateiMaske> masken =
        DateiMaskenZerlegen(firma().pfad + ';' + firma().dir.filePath("Notizen") + "/*.TXT");
    schrittMessen(state, [&] {
        QList<SicherungsDatei> dateien;
        RücksicherungsBericht bericht;
        zip::ZipStatus status = RücksicherungLesen(archiv, masken, dateien);
        if (status.ok()) status = RücksicherungSchreiben(archiv, dateien, firma().pfad, &bericht);
        if (!status.ok()) state.SkipWithError(qPrintable(status.message));
        for (const QString& halte : bericht.aufbewahrt) QFile::remove(halte);
    });
    QFile::remove(archiv);
}
BENCHMARK(TausendDateienZurücksichern)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

constexpr int kNachbarn = 10000;
constexpr int kReste = 50;

// A small company file among 10,000 other files, made once.
const QString& FirmaUnterVielen() {
    static QTemporaryDir ordner;
    static const QString pfad = [] {
        const QString firmendatei = ordner.filePath("FIRMA.MDB");
        database::VorlageSchreiben(firmendatei);
        for (int i = 0; i < kNachbarn; ++i) QFile(ordner.filePath(QStringLiteral("NOTIZ%1.TXT").arg(i))).open(QIODevice::WriteOnly);
        return firmendatei;
    }();
    return pfad;
}

// The first opening of a day takes that day's backup; with `reste`, what 50 killed
// backups of other days left lies beside it, under the names of their archives.
void ErsteÖffnungDesTages(benchmark::State& state, bool reste) {
    DatenbankPfad = FirmaUnterVielen();
    SicherungsTage = 0;
    const QDir ordner = QFileInfo(DatenbankPfad).dir();
    QDate tag(2030, 1, 1);
    for (auto _ : state) {
        tag = tag.addDays(1);
        for (int i = 0; reste && i < kReste; ++i)
            QFile(ordner.filePath(QFileInfo(SicherungsPfad(DatenbankPfad, tag.addDays(-1 - i))).fileName() +
                                  ".Archiv-in-Arbeit.rest" + QString::number(i)))
                .open(QIODevice::WriteOnly);
        bench::Messen(state, [&] { DatenbankSicherheitskopie(tag); });
        QFile::remove(SicherungsPfad(DatenbankPfad, tag));
        if (reste && ordner.entryList({"*.Archiv-in-Arbeit.*"}, QDir::Files).size() != 0)
            state.SkipWithError("leftovers stayed");
    }
    DatenbankPfad.clear();
}

void ErsteÖffnungOhneReste(benchmark::State& state) { ErsteÖffnungDesTages(state, false); }
void ErsteÖffnungMitFünfzigResten(benchmark::State& state) { ErsteÖffnungDesTages(state, true); }
BENCHMARK(ErsteÖffnungOhneReste)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();
BENCHMARK(ErsteÖffnungMitFünfzigResten)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    // The namespace is the calling thread's: before anything starts another.
    QTemporaryDir benutzer;
    bench::GruppeEinrichten(benutzer.path());
    return bench::Benchmarks(argc, argv);
}
