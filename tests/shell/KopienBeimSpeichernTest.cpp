// Backups and copies of a company file taken while a colleague saves in it (user b
// in a process of his own; the suite runs as root in CI): each invoice he saves
// goes into the company file and the attached bookkeeping file in one commit, and
// writes a stretch of rows anew at other lengths, which reshapes pages all over it. Every copy must pass SQLite's integrity
// check and hold each save he confirmed before it began; a backup's copy of the
// bookkeeping file must be of the same moment as the company file's.
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/Workspace.h"
#include "platform/zip/Zip.h"
#include "shell/Dateioperationen.h"
#include "shell/SicherungsArchiv.h"
#include "support/Helferprozess.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

using namespace zarfin;

namespace {

constexpr auto kFirma = "ZARFIN_KOLLEGE_FIRMA";
constexpr auto kProtokoll = "ZARFIN_KOLLEGE_PROTOKOLL";
constexpr auto kEnde = "ZARFIN_KOLLEGE_ENDE";
constexpr int kFüllzeilen = 3000;

// The colleague: saves invoices until the end file appears, and writes the number
// of each into his log once its commit has returned.
void kollegeSpeichert() {
    const QString ende = qEnvironmentVariable(kEnde);
    const int protokoll = ::open(QFile::encodeName(qEnvironmentVariable(kProtokoll)).constData(),
                                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(protokoll, 0);
    jet::Workspace& ws = jet::DBEngine::Workspaces(0);
    jet::Database db = ws.OpenDatabase(qEnvironmentVariable(kFirma));
    auto* zufall = QRandomGenerator::global();
    for (int nr = 1; !QFile::exists(ende);) {
        try {
            ws.BeginTrans(true);
            db.Execute("INSERT INTO Posten (Nr, Betrag) VALUES (?, ?)", jet::dbFailOnError, {nr, nr * 10});
            db.Execute("INSERT INTO Konten (OPKontoNr) VALUES (?)", jet::dbFailOnError, {nr});
            // Rows of other lengths in place of a stretch of them: pages split and merge all over the file.
            const int von = int(zufall->bounded(kFüllzeilen));
            db.Execute("DELETE FROM Füller WHERE Nr BETWEEN ? AND ?", jet::dbFailOnError, {von, von + 60});
            for (int zeile = von; zeile <= von + 60; ++zeile)
                db.Execute("INSERT INTO Füller (Nr, Text) VALUES (?, ?)", jet::dbFailOnError,
                           {zeile, QString(100 + int(zufall->bounded(1700)), QChar('a' + nr % 26))});
            ws.CommitTrans();
            const QByteArray zeile = QByteArray::number(nr++) + '\n';
            ASSERT_EQ(::write(protokoll, zeile.constData(), size_t(zeile.size())), zeile.size());
        } catch (const jet::JetError&) {  // refused while the copy reads: not saved, not logged
            if (ws.TransactionLevel() > 0) ws.Rollback();
            QThread::usleep(200);
        }
    }
    db.Close();
    ::close(protokoll);
}

TEST(KopienBeimSpeichernHelfer, DISABLED_Kollege) { kollegeSpeichert(); }

// One answer of SQLite on the file (with `buch` attached as "buch" where given),
// through the engine's own connection, which knows its collation.
QString abfrage(const QString& datei, const QString& sql, const QString& buch = {}) {
    try {
        const jet::detail::Connection c(datei, SQLITE_OPEN_READONLY);
        if (!buch.isEmpty()) jet::detail::exec(c.db(), "ATTACH DATABASE " + jet::detail::quoteText(buch) + " AS buch");
        jet::detail::Statement s(c.db(), sql);
        return s.step() ? s.text(0) : QStringLiteral("keine Antwort");
    } catch (const jet::JetError& fehler) {
        return fehler.description();
    }
}

struct KopienBeimSpeichern : ::testing::Test {
    test::TempDir dir;
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    QString firma, buch, protokoll, ende;
    std::unique_ptr<QProcess> kollege;

    QString datei(const QString& name) const { return ordner ? ordner->datei(name) : dir.file(name); }

    void SetUp() override {
        QString grund;
        if (::geteuid() == 0) benutzer = test::UnixbenutzerEinrichten(&grund);
        if (benutzer) {
            ordner.emplace(*benutzer);
            test::Zuweisen(ordner->pfad(), 0, benutzer->team, 03770);
        } else {
            std::cout << "der Kollege ist derselbe Benutzer: " << grund.toStdString() << std::endl;
        }
        // The bookkeeping file in a folder of its own, which no mask of the backup names.
        ASSERT_TRUE(QDir().mkpath(datei("buchhaltung")));
        if (benutzer) test::Zuweisen(datei("buchhaltung"), 0, benutzer->team, 02770);
        firma = datei("FIRMA.MDB");
        buch = datei("buchhaltung/BUCH.MDB");
        protokoll = datei("protokoll");
        ende = datei("ende");
        jet::Workspace& ws = jet::DBEngine::Workspaces(0);
        jet::Database b = ws.CreateDatabase(buch);
        jet::TableDef konten = b.CreateTableDef("Personenkonten");
        konten.Fields().Append(konten.CreateField("OPKontoNr", jet::dbLong));
        b.TableDefs().Append(konten);
        b.Close();
        jet::Database f = ws.CreateDatabase(firma);
        jet::TableDef posten = f.CreateTableDef("Posten");
        posten.Fields().Append(posten.CreateField("Nr", jet::dbLong));
        posten.Fields().Append(posten.CreateField("Betrag", jet::dbLong));
        f.TableDefs().Append(posten);
        jet::TableDef füller = f.CreateTableDef("Füller");
        füller.Fields().Append(füller.CreateField("Nr", jet::dbLong));
        füller.Fields().Append(füller.CreateField("Text", jet::dbMemo));
        f.TableDefs().Append(füller);
        f.TableDefs().Append(f.CreateTableDef("Konten", jet::dbAttachedTable, "Personenkonten", ";DATABASE=" + buch));
        ws.BeginTrans(true);
        for (int nr = 0; nr < kFüllzeilen; ++nr)
            f.Execute("INSERT INTO Füller (Nr, Text) VALUES (?, ?)", jet::dbFailOnError, {nr, QString(900, 'x')});
        ws.CommitTrans();
        f.Close();
        if (benutzer)
            for (const QString& d : {firma, buch}) test::Zuweisen(d, benutzer->a.uid, benutzer->team, 0660);
        kollege = std::make_unique<QProcess>();
        QProcessEnvironment umgebung = test::HelferUmgebung();
        umgebung.insert(kFirma, firma);
        umgebung.insert(kProtokoll, protokoll);
        umgebung.insert(kEnde, ende);
        kollege->setProcessEnvironment(umgebung);
        kollege->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (benutzer) {
            const test::Unixbenutzer b = benutzer->b;
            kollege->setChildProcessModifier([b] { test::BenutzerWerden(b, 022); });
        }
        kollege->start(benutzer ? QStringLiteral("/proc/self/exe") : QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=KopienBeimSpeichernHelfer.DISABLED_Kollege", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(kollege->waitForStarted());
        // He has saved before the first copy.
        for (int i = 0; i < 500 && bestätigt() < 3; ++i) QThread::msleep(10);
        ASSERT_GE(bestätigt(), 3) << "the colleague does not save";
    }

    void TearDown() override {
        if (!kollege) return;
        QFile(ende).open(QIODevice::WriteOnly);
        EXPECT_TRUE(kollege->waitForFinished(60000));
        EXPECT_EQ(kollege->exitCode(), 0);
    }

    // The number of his last save whose commit has returned.
    int bestätigt() const {
        QFile log(protokoll);
        if (!log.open(QIODevice::ReadOnly)) return 0;
        const QList<QByteArray> zeilen = log.readAll().trimmed().split('\n');
        return zeilen.last().toInt();
    }

    // What is wrong with the copy `kopie` (with `buchKopie`, the bookkeeping file's
    // copy of the same moment, where given): empty where nothing is.
    QString mängel(const QString& kopie, int vorher, const QString& buchKopie = {}) const {
        if (const QString prüfung = abfrage(kopie, "PRAGMA integrity_check"); prüfung != "ok") return "Prüfung: " + prüfung;
        const QString fehlend = abfrage(kopie, QString("SELECT %1 - count(*) FROM Posten WHERE Nr <= %1").arg(vorher));
        if (fehlend != "0") return fehlend + " bestätigte Speicherungen fehlen";
        if (buchKopie.isEmpty()) return {};
        if (const QString prüfung = abfrage(buchKopie, "PRAGMA integrity_check"); prüfung != "ok")
            return "Prüfung der Buchhaltung: " + prüfung;
        const QString ungleich = abfrage(kopie,
                                         "SELECT (SELECT count(*) FROM Posten WHERE Nr NOT IN (SELECT OPKontoNr FROM "
                                         "buch.Personenkonten)) + (SELECT count(*) FROM buch.Personenkonten WHERE "
                                         "OPKontoNr NOT IN (SELECT Nr FROM Posten))",
                                         buchKopie);
        return ungleich == "0" ? QString() : ungleich + " Posten nur in einer der beiden Dateien";
    }
};

TEST_F(KopienBeimSpeichern, HundertSicherungenSindGanzUndHaltenDieBuchhaltungDesselbenAugenblicks) {
    const QList<DateiMaske> masken = DateiMaskenZerlegen((ordner ? ordner->pfad() : dir.path()) + "/*.MDB");
    int beschädigt = 0;
    for (int i = 0; i < 100; ++i) {
        const int vorher = bestätigt();
        const QString archiv = dir.file(QString("S%1.zip").arg(i));
        const zip::ZipStatus gesichert = SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), firma);
        ASSERT_TRUE(gesichert.ok()) << gesichert.message.toStdString();
        const QTemporaryDir entpackt;
        ASSERT_TRUE(zip::extractAll(archiv, entpackt.path()).ok());
        const QString mangel =
            mängel(entpackt.filePath("01/FIRMA.MDB"), vorher, entpackt.filePath("Verknüpft/BUCH.MDB"));
        EXPECT_TRUE(mangel.isEmpty()) << "backup " << i << ": " << mangel.toStdString();
        beschädigt += !mangel.isEmpty();
        QFile::remove(archiv);
    }
    std::cout << "100 Sicherungen, " << beschädigt << " mangelhaft, " << bestätigt() << " Speicherungen des Kollegen"
              << std::endl;
}

TEST_F(KopienBeimSpeichern, HundertKopienUnterAnderemNamenSindGanz) {
    int beschädigt = 0;
    for (int i = 0; i < 100; ++i) {
        const int vorher = bestätigt();
        const QString kopie = dir.file(QString("KOPIE%1.MDB").arg(i));
        const std::optional<Dateifehler> fehler = DatenbankUmkopieren(firma, kopie);
        ASSERT_FALSE(fehler) << fehler->text.toStdString();
        const QString mangel = mängel(kopie, vorher);
        EXPECT_TRUE(mangel.isEmpty()) << "copy " << i << ": " << mangel.toStdString();
        beschädigt += !mangel.isEmpty();
        QFile::remove(kopie);
    }
    std::cout << "100 Kopien, " << beschädigt << " mangelhaft, " << bestätigt() << " Speicherungen des Kollegen"
              << std::endl;
}

} // namespace
