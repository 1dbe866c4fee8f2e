#include "Firmendatenbank.h"
#include "Fremdsitzung.h"

#include "database/DatenbankDienste.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/FirmenEinstellungen.h"
#include "database/Fortschritt.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "support/Bytesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Fremdjournal.h"
#include "support/Halteprozess.h"
#include "support/Kleindatenträger.h"
#include "support/Namenstausch.h"
#include "support/Unixbenutzer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

using namespace zarfin;
using dialogs::Answer;

namespace {

class Öffnen : public test::Firmendatenbank {};

// A user's opening of DatenbankPfad, which must give the file for reading only.
void nurZumLesenÖffnen() {
    DatenbankÖffnen(true);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_FALSE(HauptDatenbank.Updatable());
    HauptDatenbank.Close();
}

bool hatFeld(const QString& tabelle, const QString& feld) {
    return HauptDatenbank.TableDefs()[tabelle].Fields().Contains(feld);
}

// A company file at `pfad` whose opening adds the field Lieferanschrift.
void upgradeFällig(const QString& pfad) {
    QFile::remove(pfad);
    database::VorlageSchreiben(pfad);
    {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        db.TableDefs()["Vorgang"].Fields().Delete("Lieferanschrift");
        db.Close();
    }
    test::EinstellungInDatei(pfad, "VersionsInfo", "1700");
}

// A colleague's process in the middle of a save of `pfad`: it holds the write lock.
pid_t schreibsperreNehmen(const QString& pfad) {
    const QByteArray datei = QFile::encodeName(pfad);
    return test::Halteprozess([&datei] {
        sqlite3* db = nullptr;
        return sqlite3_open_v2(datei.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
               sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

// Ends the process after `ms` milliseconds.
std::thread späterBeenden(pid_t prozess, int ms) {
    return std::thread([prozess, ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        test::ProzessBeenden(prozess);
    });
}

} // namespace

TEST_F(Öffnen, OpensTheSharedRecordsetsAndLoadsTheSettings) {
    UStSätze.fill(-1);
    DatenbankÖffnen(true);

    ASSERT_TRUE(HauptDatenbank.isOpen());
    for (const jet::Recordset* satz : {&EinstellungenSatz, &ArtikelSatz, &KundenSatz, &SonderpreiseSatz, &TextbausteineSatz})
        EXPECT_TRUE(satz->isOpen());
    EXPECT_EQ(KundenSatz.Type(), jet::dbOpenTable);
    EXPECT_FALSE(KundenVerknüpft);
    EXPECT_TRUE(hatFeld("Einstellungen", "Grafik")) << "added even when the upgrade is skipped";
    EXPECT_EQ(HauptDatenbank.TableDefs()["Vorgang"].Fields()["VorgabeUSt"].DefaultValue(), "1");
    EXPECT_EQ(UStSätze[1], 19);
    EXPECT_EQ(menüs, QStringList{"an"});
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status[0].datenbankText, "FIRMA.MDB");
    EXPECT_EQ(status[0].währungText, " EUR ");
    EXPECT_EQ(zuletztGeöffnet, 1);
    EXPECT_TRUE(hilfen.contains("Datenbank wird geöffnet: " + pfad));
    EXPECT_EQ(hilfen.last(), "");
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(Öffnen, MissingFileAsksForAnotherAndCancelLeavesNoneOpen) {
    DatenbankPfad = dir.file("WEG.MDB");
    dialoge->answerText(std::nullopt);
    DatenbankÖffnen(false);

    ASSERT_EQ(dialoge->shown().size(), 2u);
    EXPECT_EQ(dialoge->shown()[0].text, "Die zuletzt benutzte Datenbank\n\n" + dir.file("WEG.MDB") +
                                            "\n\nist nicht vorhanden bzw. verfügbar! Bitte anschließend eine "
                                            "vorhandene Datenbank auswählen.");
    EXPECT_EQ(dialoge->shown()[1].kind, "openFile");
    EXPECT_EQ(dialoge->shown()[1].title, "Zarfin-Datenbank öffnen");
    EXPECT_FALSE(HauptDatenbank.isOpen());
    EXPECT_TRUE(DatenbankPfad.isEmpty());
    EXPECT_EQ(menüs, QStringList{"aus"});
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status[0].datenbankTipp, "Aktive Zarfin-Datenbank (Wechsel per Mausklick): <nicht zugewiesen>");
}

// A restore stopped before the restored file took the company file's name: the start
// names the newest keep file by its time that is a whole database, whatever the day in
// its name, and names those newer ones it passes over.
TEST_F(Öffnen, AMissingFileBesideKeepFilesNamesTheNewestWholeDatabase) {
    DatenbankPfad = dir.file("WEG.MDB");
    const QDateTime jetzt = QDateTime::currentDateTime();
    const struct {
        const char* name;
        int stundenAlt;
        bool ganz;
    } halte[] = {{"WEG_20261217_10.SIK", 3, true}, {"WEG_20261217.SIK", 2, true}, {"WEG_20261216_9.SIK", 1, true},
                 {"WEG_99991231.SIK", 0, false}};
    for (const auto& h : halte) {
        if (h.ganz) ASSERT_TRUE(QFile::copy(pfad, dir.file(h.name)));
        else dir.write(h.name, "x");
        QFile datei(dir.file(h.name));
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite) &&
                    datei.setFileTime(jetzt.addSecs(-3600 * h.stundenAlt), QFileDevice::FileModificationTime));
    }
    dialoge->answerText(std::nullopt);
    DatenbankÖffnen(false);
    ASSERT_GE(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.endsWith(
        "auswählen.\n\nIhr zuletzt aufbewahrter Datenstand liegt unter:\n\n" + dir.file("WEG_20261216_9.SIK") +
        "\n\nKeine vollständige Datenbank eines Benutzers, der sie ändern darf, und daher nicht genannt:\n\n" +
        dir.file("WEG_99991231.SIK") + ": " + system::describeName(dir.file("WEG_99991231.SIK"))))
        << dialoge->shown()[0].text.toStdString();
}

TEST_F(Öffnen, MissingFileThenChosenFileOpens) {
    DatenbankPfad = dir.file("WEG.MDB");
    dialoge->answerText(pfad);
    DatenbankÖffnen(true);
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(DatenbankPfad, pfad);
}

TEST_F(Öffnen, AttachedCustomersGiveADynasetAndDropTheRelation) {
    const QString buchhaltung = dir.file("BELVAN.MDB");
    {
        jet::Database b = jet::DBEngine::Workspaces(0).CreateDatabase(buchhaltung);
        jet::TableDef t = b.CreateTableDef("Personenkonten");
        t.Fields().Append(t.CreateField("OPKontoNr", jet::dbLong));
        t.Fields().Append(t.CreateField("Name", jet::dbText, 50));
        b.TableDefs().Append(t);
        b.Close();
        jet::Database f = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        f.Relations().Delete("KundenSonderpreise");
        f.TableDefs()["Kunden"].setName("Kunden_Alt");
        f.TableDefs().Append(f.CreateTableDef("Kunden", jet::dbAttachedTable, "Personenkonten", ";DATABASE=" + buchhaltung));
        f.Close();
    }
    // Attached customers are checked on every opening: this small file lacks
    // currency fields, so the currency of the old transactions is asked for.
    dialoge->answerText("EUR");
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(KundenVerknüpft);
    EXPECT_EQ(KundenSatz.Type(), jet::dbOpenDynaset);
    EXPECT_FALSE(HauptDatenbank.Relations().Contains("KundenSonderpreise"));
    ASSERT_GE(dialoge->shown().size(), 2u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Die eingebundene Kunden-Tabelle aus Belvan\n"));
    EXPECT_EQ(dialoge->shown()[1].kind, "input");
    EXPECT_EQ(Dienste().einstellungLesen("Hauptwährung", ""), "EUR");
    // The small file lacks much of what the upgrade completes; each refused step is in the log.
    EXPECT_FALSE(errorlog::entries().isEmpty());
    errorlog::clear();
}

TEST_F(Öffnen, HalfOpenDatabaseIsClosedAndRepairOffered) {
    {
        jet::Database f = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        f.TableDefs().Delete("Textbausteine");
        f.Close();
    }
    dialoge->answer(Answer::No);
    DatenbankÖffnen(true);

    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].kind, "question");
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Fehler beim Öffnen der Haupt-Datenbank\n" + pfad + "\nFehler:3078\n"));
    EXPECT_TRUE(dialoge->shown()[0].text.endsWith("\n\nMöchten Sie jetzt eine Reparatur versuchen?"));
    EXPECT_FALSE(HauptDatenbank.isOpen());
    EXPECT_EQ(menüs, QStringList{"aus"});
    EXPECT_EQ(passwortFragen, 0);
}

TEST_F(Öffnen, RepairYesRepairsAndTriesAgain) {
    {
        jet::Database f = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        f.TableDefs().Delete("Textbausteine");
        f.Close();
    }
    KundenVerknüpft = true;
    dialoge->answer(Answer::Yes);
    dialoge->answer(Answer::No);
    DatenbankÖffnen(true);

    // The repair compacted the file, the second attempt failed the same way.
    ASSERT_EQ(dialoge->shown().size(), 3u);
    EXPECT_TRUE(dialoge->shown()[1].text.startsWith("Komprimieren der aktuellen Datenbank durchgeführt!"));
    EXPECT_EQ(dialoge->shown()[2].kind, "question");
    EXPECT_TRUE(QFile::exists(dir.file("FIRMA.BAK")));
    EXPECT_FALSE(KundenVerknüpft);
    EXPECT_FALSE(HauptDatenbank.isOpen());
}

TEST_F(Öffnen, UnreadableFileFailsTheRepair) {
    QFile::remove(pfad);
    dir.write("FIRMA.MDB", QByteArray(4096, 'x'));
    dialoge->answer(Answer::Yes);
    DatenbankÖffnen(true);
    ASSERT_EQ(dialoge->shown().size(), 2u);
    EXPECT_EQ(dialoge->shown()[1].text, "Die Reparatur konnte nicht erfolgreich durchgeführt werden!");
    EXPECT_FALSE(HauptDatenbank.isOpen());
}

TEST_F(Öffnen, ExclusiveOpenRefusedWhileInUse) {
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
    ExklusivÖffnen = true;
    DatenbankÖffnen(true);
    andere.Close();
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith(
        "Die aktuelle Datenbank konnte nicht im Exclusiv-Modus geöffnet werden!\n" + pfad + "\n\nNr: 3356\nBeschreibung: "));
    EXPECT_FALSE(HauptDatenbank.isOpen());
}

// A user who may write the company file but not the lock file that an older
// version left beside it, and that a session of that version still holds, opens
// the file for writing without a word: the sessions meet in the company file
// itself, and the lock file only lists who works.
TEST_F(Öffnen, AUserWhoCannotWriteTheLockFileWritesTheFileAllTheSame) {
    QString grund;
    const auto benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    const test::GeteilterOrdner ordner(*benutzer);
    const QString firma = ordner.datei("FIRMA.MDB"), sperrdatei = ordner.datei("FIRMA.ldb");
    ASSERT_TRUE(QFile::copy(pfad, firma));
    ASSERT_TRUE(QFile(sperrdatei).open(QIODevice::WriteOnly));
    for (const auto& [datei, gruppe, rechte] : {std::tuple{firma, benutzer->team, 0660}, std::tuple{sperrdatei, benutzer->a.gruppe, 0644}}) {
        ASSERT_EQ(::chown(QFile::encodeName(datei).constData(), benutzer->a.uid, gruppe), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), mode_t(rechte)), 0);
    }
    const test::Bytesperre ältereVersion(benutzer->a, sperrdatei, F_RDLCK, 0, false);
    DatenbankPfad = firma;
    {
        const test::AlsBenutzer b(benutzer->b, 022);
        DatenbankÖffnen(true);
        ASSERT_TRUE(HauptDatenbank.isOpen());
        EXPECT_TRUE(HauptDatenbank.Updatable());
        HauptDatenbank.Close();
    }
    EXPECT_EQ(dialoge->shown().size(), 0u) << dialoge->texts().join(" | ").toStdString();
    EXPECT_EQ(menüs, QStringList{"an"});
}

// A company file on a file system mounted read-only before the start opens for
// reading and says why at the opening, not at the first refused write.
TEST_F(Öffnen, AFileOnAReadOnlyFileSystemIsToldAtTheOpening) {
    const QString ort = dir.file("nurlesen");
    const test::Kleindatenträger platte(ort, "4m");
    if (!platte.verwehrt().isEmpty()) GTEST_SKIP() << platte.verwehrt().toStdString();
    const QString firma = ort + "/FIRMA.MDB";
    ASSERT_TRUE(QFile::copy(pfad, firma));
    ASSERT_EQ(::mount(nullptr, platte.einhängepunkt().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    DatenbankPfad = firma;
    // A reader cannot add what the small file lacks: the field Grafik, the default of VorgabeUSt and
    // the late field AnzahlungAus.
    test::ErwarteteFehlerprotokollEinträge(3);
    nurZumLesenÖffnen();
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text,
              "Die Datenbank\n" + firma + "\nwird nur zum Lesen geöffnet: Das Dateisystem, auf dem sie liegt, ist "
                                          "schreibgeschützt eingehängt. Änderungen lassen sich erst speichern, wenn "
                                          "es wieder mit Schreibzugriff eingehängt ist.");
    EXPECT_EQ(menüs, QStringList{"an"}) << "the file is open for reading";
}

// A colleague's name under the journal's: his link, or a journal of his beside the
// workstation's company file that names the user's private file as its super-journal.
// The link holds no transaction: the file opens as ever. For his journal the message
// names it and offers no repair, which would meet the same name; the private file
// and the company file stay as they were.
TEST_F(Öffnen, AColleaguesJournalIsToldWithoutARepairOffer) {
    QString grund;
    const auto benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    const test::GeteilterOrdner ordner(*benutzer);
    const test::Opferdatei opfer(benutzer->a);
    const struct {
        const char* datei;
        std::function<void(const QString& firma, const QString& journal)> legen;
        const char* beschrieben;
    } fälle[] = {
        {"FIRMA.MDB",
         [&](const QString&, const QString& journal) {
             {
                 QFile anderswo(ordner.datei("anderswo"));
                 ASSERT_TRUE(anderswo.open(QIODevice::WriteOnly) && anderswo.write("x") == 1);
             }
             test::Verknüpfen(benutzer->b, journal, ordner.datei("anderswo"));
         },
         nullptr},
        {"ZARFIN.MDB",
         [&](const QString& firma, const QString& journal) {
             const QByteArray bytes = test::MitSammeljournal(test::HeissesJournal(firma), QFile::encodeName(opfer.pfad()));
             const test::AlsBenutzer b(benutzer->b, 002);
             ASSERT_TRUE(test::Schreiben(journal, bytes));
             // The group's, as a journal of the company file is.
             ASSERT_EQ(::chown(QFile::encodeName(journal).constData(), uid_t(-1), benutzer->team), 0);
         },
         " ist eine Datei (Eigentümer „zarfin_b“, Gruppe „zarfin_team“, Rechte rw-rw-r--) und nennt"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.datei);
        const QString firma = ordner.datei(fall.datei), journal = firma + "-journal";
        ASSERT_TRUE(QFile::copy(pfad, firma));
        test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
        fall.legen(firma, journal);
        QFile vorher(firma);
        ASSERT_TRUE(vorher.open(QIODevice::ReadOnly));
        const QByteArray inhalt = vorher.readAll();
        DatenbankPfad = firma;
        dialoge->clear();
        {
            const test::AlsBenutzer a(benutzer->a, 022);
            DatenbankÖffnen(true);
        }
        errorlog::clear();
        if (!fall.beschrieben) {
            EXPECT_EQ(dialoge->shown().size(), 0u);
            EXPECT_TRUE(HauptDatenbank.isOpen());
            {
                const test::AlsBenutzer a(benutzer->a, 022);
                DatenbankSchließen();
            }
            QFile anderswo(ordner.datei("anderswo"));
            EXPECT_TRUE(anderswo.open(QIODevice::ReadOnly) && anderswo.readAll() == "x") << "the link's target is as it was";
            continue;
        }
        ASSERT_EQ(dialoge->shown().size(), 1u);
        EXPECT_EQ(dialoge->shown()[0].kind, "message");
        EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Fehler beim Öffnen der Haupt-Datenbank\n" + firma +
                                                        "\nFehler:3051\n" + journal + fall.beschrieben))
            << dialoge->shown()[0].text.toStdString();
        EXPECT_FALSE(HauptDatenbank.isOpen());
        EXPECT_TRUE(opfer.unverändert());
        QFile nachher(firma);
        ASSERT_TRUE(nachher.open(QIODevice::ReadOnly));
        EXPECT_EQ(nachher.readAll(), inhalt) << "the company file is as it was";
    }
}

// A colleague makes the customers an attached table of a's private bookkeeping file (bits
// 0644 in a folder of 0700): the opening tells a which table stays out, its file and why;
// neither the opening nor the structure upgrade, which adds missing customer fields to an
// attached file, changes the private file by a byte. The same file in the shared folder,
// shared as the company file is, is bound and upgraded.
// Bound, and given the missing customer fields by the structure upgrade, alike: the
// shared file, also where company file and bookkeeping file lie below root's link (a
// share linked into place). A file in a's private folder, or named through b's link,
// is left out and told.
TEST_F(Öffnen, AnAttachedFileOfAColleaguesChoosingIsBoundOnlyWhereEveryUserReachesIt) {
    QString grund;
    const auto benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    const test::GeteilterOrdner ordner(*benutzer);
    QTemporaryDir heim(QStringLiteral("/tmp/zarfin-a-XXXXXX")), verweise(QStringLiteral("/tmp/zarfin-verweis-XXXXXX"));
    test::Zuweisen(verweise.path(), 0, 0, 0755);
    const QString vonRoot = verweise.filePath("firma"), vonB = ordner.datei("b-firma");
    ASSERT_TRUE(QFile::link(ordner.pfad(), vonRoot));
    test::Verknüpfen(benutzer->b, vonB, ordner.pfad());
    const struct {
        const char* fall;
        QString buchhaltung, genannt, firmenordner, meldung;
    } fälle[] = {
        {"private", heim.filePath("PRIVAT.MDB"), heim.filePath("PRIVAT.MDB"), ordner.pfad(),
         "Der Benutzer „zarfin_b“ darf die Firmendatei ändern, den Ordner " + heim.path() + " auf dem Weg zur Datei " +
             heim.filePath("PRIVAT.MDB") + " aber nicht durchsuchen"},
        {"shared", ordner.datei("BELVAN.MDB"), ordner.datei("BELVAN.MDB"), ordner.pfad(), {}},
        {"below root's link", ordner.datei("BELVAN_R.MDB"), vonRoot + "/BELVAN_R.MDB", vonRoot, {}},
        {"through b's link", ordner.datei("BELVAN_B.MDB"), vonB + "/BELVAN_B.MDB", ordner.pfad(),
         vonB + " ist eine symbolische Verknüpfung auf „" + ordner.pfad() + "“"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.fall);
        {
            jet::Database b = jet::DBEngine::Workspaces(0).CreateDatabase(fall.buchhaltung);
            b.Execute("CREATE TABLE Personenkonten (OPKontoNr LONG, Name TEXT(50))");
            b.Execute("INSERT INTO Personenkonten VALUES (1, 'Privat')");
        }
        const bool privat = fall.buchhaltung.startsWith(heim.path());
        test::Zuweisen(fall.buchhaltung, benutzer->a.uid, privat ? benutzer->a.gruppe : benutzer->team, privat ? 0644 : 0660);
        test::Zuweisen(heim.path(), benutzer->a.uid, benutzer->a.gruppe, 0700);
        const QString firma = fall.firmenordner + QStringLiteral("/FIRMA_%1.MDB").arg(&fall - fälle);
        ASSERT_TRUE(QFile::copy(pfad, firma));
        test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
        {
            // b's plain SQLite tool: the customers' catalog row names the file.
            const test::AlsBenutzer b(benutzer->b, 002);
            sqlite3* roh = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(firma).constData(), &roh), SQLITE_OK);
            const QByteArray zeile =
                QStringLiteral("UPDATE zarfin_jet_catalog SET definition = json_set(definition, '$.attributes', 1073741824, "
                               "'$.connect', ';DATABASE=%1', '$.sourceTable', 'Personenkonten') WHERE kind = 'table' "
                               "AND json_extract(definition, '$.name') = 'Kunden'")
                    .arg(fall.genannt)
                    .toUtf8();
            EXPECT_EQ(sqlite3_exec(roh, zeile.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(roh);
            EXPECT_EQ(sqlite3_changes(roh), 1);
            sqlite3_close(roh);
        }
        QFile datei(fall.buchhaltung);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        const QByteArray vorher = datei.readAll();
        datei.close();
        DatenbankPfad = firma;
        dialoge->clear();
        dialoge->answerText("EUR");
        bool eingebunden = false;
        {
            const test::AlsBenutzer a(benutzer->a, 022);
            DatenbankÖffnen(true);
            ASSERT_TRUE(HauptDatenbank.isOpen());
            eingebunden = HauptDatenbank.LeftOutTables().isEmpty();
            DatenbankSchließen();
        }
        errorlog::clear();
        QStringList texte;
        for (const auto& gezeigt : dialoge->shown()) texte << gezeigt.text;
        const QString meldung = "Die verknüpfte Tabelle „Kunden“ fehlt: Die Datei " + fall.genannt +
                                " wird nicht eingebunden: " + fall.meldung;
        if (fall.meldung.isEmpty()) {
            EXPECT_TRUE(eingebunden);
            EXPECT_FALSE(texte.join('\n').contains("wird nicht eingebunden")) << texte.join("\n---\n").toStdString();
        } else {
            EXPECT_FALSE(eingebunden);
            EXPECT_TRUE(std::any_of(texte.begin(), texte.end(), [&](const QString& t) { return t.startsWith(meldung); }))
                << texte.join("\n---\n").toStdString();
        }
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        if (fall.meldung.isEmpty()) EXPECT_NE(datei.readAll(), vorher) << "the bookkeeping file gains the missing customer fields";
        else EXPECT_EQ(datei.readAll(), vorher) << "a file left out stays as it was";
    }
}

TEST_F(Öffnen, OldFormatNoLeavesNoneOpenAndKeepsThePath) {
    QFile::remove(pfad);
    test::FirmendatenbankAnlegen(pfad, "1902", jet::dbVersion20);
    dialoge->answer(Answer::No);
    DatenbankÖffnen(true);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, "Die aktuelle Datenbank ist mit einer\nälteren Version von Zarfin für Windows "
                                        "erstellt worden!\n\nSoll diese jetzt umgestellt werden?");
    EXPECT_FALSE(HauptDatenbank.isOpen());
    EXPECT_EQ(DatenbankPfad, pfad);
}

TEST_F(Öffnen, WrongMainPasswordClosesAndClearsThePath) {
    hauptPasswort = "geheim";
    passwortRichtig = false;
    DatenbankÖffnen(true);
    EXPECT_EQ(passwortFragen, 1);
    EXPECT_FALSE(HauptDatenbank.isOpen());
    EXPECT_TRUE(DatenbankPfad.isEmpty());
    EXPECT_EQ(menüs, (QStringList{"an", "aus"}));
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].datenbankTipp.endsWith("<nicht zugewiesen>"));
}

TEST_F(Öffnen, NonInteractiveAsksNoPasswordNoLoginAndKeepsTheRecentList) {
    hauptPasswort = "geheim";
    passwortRichtig = false;
    test::EinstellungInDatei(pfad, "FormZustand", "1");
    DatenbankÖffnen(false);
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(BenutzerverwaltungAktiv);
    EXPECT_EQ(passwortFragen, 0);
    EXPECT_EQ(anmeldungen, 0);
    EXPECT_EQ(zuletztGeöffnet, 0);

    DatenbankÖffnen(true);
    EXPECT_EQ(passwortFragen, 1);
    EXPECT_EQ(anmeldungen, 0) << "the refused password ends before the login";
}

TEST_F(Öffnen, ClosingStampsTheProgramVersionOnce) {
    test::EinstellungInDatei(pfad, "VersionsInfo", "1807");
    DatenbankÖffnen(false);
    DatenbankSchließen();
    EXPECT_FALSE(HauptDatenbank.isOpen());
    EXPECT_EQ(test::EinstellungImDatei(pfad, "VersionsInfo"), "1902");
    DatenbankSchließen();
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(Öffnen, TheVersionIsStampedOnlyAfterAnUpgradeWhoseEveryStepSucceeded) {
    for (const bool vollständig : {false, true}) {
        SCOPED_TRACE(vollständig);
        QFile::remove(pfad);
        database::VorlageSchreiben(pfad);
        if (!vollständig) {
            // Without this table the steps that add its fields fail.
            jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
            for (const jet::Relation& r : db.Relations())
                if (r.Table() == "Artikelzugang" || r.ForeignTable() == "Artikelzugang")
                    db.Relations().Delete(r.Name());
            db.TableDefs().Delete("Artikelzugang");
            db.Close();
        }
        test::EinstellungInDatei(pfad, "VersionsInfo", "1700");
        DatenbankÖffnen(false);
        ASSERT_TRUE(HauptDatenbank.isOpen());
        DatenbankSchließen();
        EXPECT_EQ(test::EinstellungImDatei(pfad, "VersionsInfo"), vollständig ? "1902" : "1700");
    }
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join(" | ").toStdString();
    test::ErwarteteFehlerprotokollEinträge(1); // the version-9 step finds no Artikelzugang
}

TEST_F(Öffnen, FirstMainCurrencyIsStoredIntactAfterCommit) {
    DatenbankÖffnen(false);
    HauptDatenbank.Execute("INSERT INTO Vorgang (Währung) VALUES ('DM')", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO RechnungsBuch (Währung) VALUES ('DM')", jet::dbFailOnError);
    EXPECT_TRUE(ErsteHauptwährungSetzen("O'Re"));
    jet::Recordset v = HauptDatenbank.OpenRecordset("SELECT Währung, Hauptwährung, FormulartexteLfdNr FROM Vorgang",
                                                    jet::dbOpenSnapshot);
    EXPECT_EQ(v.value("Währung").toString(), "O'Re");
    EXPECT_EQ(v.value("Hauptwährung").toString(), "O'Re");
    EXPECT_EQ(v.value("FormulartexteLfdNr").toInt(), 1);
    jet::Recordset r = HauptDatenbank.OpenRecordset("SELECT Währung FROM RechnungsBuch", jet::dbOpenSnapshot);
    EXPECT_EQ(r.value("Währung").toString(), "O'Re");
    EXPECT_EQ(Dienste().einstellungLesen("Hauptwährung", ""), "O'Re");
}

TEST_F(Öffnen, FirstMainCurrencyFailureRollsBackAndWritesNoSetting) {
    {
        jet::Database f = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        f.TableDefs().Delete("RechnungsBuch");
        f.Execute("INSERT INTO Vorgang (Währung) VALUES ('DM')", jet::dbFailOnError);
        f.Close();
    }
    DatenbankÖffnen(false);
    EXPECT_FALSE(ErsteHauptwährungSetzen("CHF"));
    jet::Recordset v = HauptDatenbank.OpenRecordset("SELECT Währung FROM Vorgang", jet::dbOpenSnapshot);
    EXPECT_EQ(v.value("Währung").toString(), "DM");
    EXPECT_EQ(Dienste().einstellungLesen("Hauptwährung", ""), "");
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.contains("Nr: 3078"));
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
}

TEST_F(Öffnen, AFileWithoutTheIndexesOfANewOneGainsThemAtEveryOpening) {
    QFile::remove(pfad);
    database::VorlageSchreiben(pfad);
    const auto indexe = [] {
        QStringList namen;
        for (const jet::Index& index : HauptDatenbank.TableDefs()["Vorgang"].Indexes()) namen << index.Name();
        namen.sort();
        return namen;
    };
    {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        db.TableDefs()["Vorgang"].Indexes().Delete("IdentNr");
        db.TableDefs()["Vorgangszeilen"].Indexes().Delete("Seriennummer");
        db.Close();
    }
    // A current structure version: the upgrade itself is skipped.
    test::EinstellungInDatei(pfad, "VersionsInfo", "1807");
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(indexe(), (QStringList{"IdentNr", "KundenNr", "PrimaryKey", "Umsatz", "UmsatzKunde", "Vorgangsart"}));
    EXPECT_EQ(HauptDatenbank.TableDefs()["Vorgangszeilen"].Indexes()["Seriennummer"].Condition(), "Len(SerienNr) > 0");
    DatenbankSchließen();
    DatenbankÖffnen(false);
    EXPECT_EQ(indexe().size(), 6) << "nothing added twice";
    EXPECT_TRUE(dialoge->shown().empty());
}

// A colleague's save that holds the write lock for a second and a half: the upgrade
// waits for it, and while it waits the status band says so, naming the file and the
// user whose process writes it; the opening's own text comes back once it is over.
TEST_F(Öffnen, TheUpgradeBesideAColleaguesLongSaveTellsForWhomItWaits) {
    upgradeFällig(pfad);
    QStringList texte;
    Dienste().hilfeSetzen = [&texte](const QString& text) { texte << text; };
    const pid_t kollege = schreibsperreNehmen(pfad);
    ASSERT_GT(kollege, 0);
    std::thread ende = späterBeenden(kollege, 1500);
    DatenbankÖffnen(false);
    ende.join();
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(hatFeld("Vorgang", "Lieferanschrift"));
    const QString warten = QStringLiteral("Die Datenbank %1 wird gerade vom Benutzer „root“ gespeichert (Prozess %2); "
                                          "Zarfin wartet, bis er fertig ist...")
                               .arg(pfad)
                               .arg(kollege);
    const qsizetype gewartet = texte.indexOf(warten);
    ASSERT_GE(gewartet, 0) << texte.join('|').toStdString();
    EXPECT_EQ(texte.value(gewartet + 1), "Datenbank wird geöffnet: " + pfad) << texte.join('|').toStdString();
}

// The main window's progress runs the queue at each report. While the upgrade waits
// for a colleague's long save, two reads of the company file wait in the queue (a
// list's refresh): they run once the opening is done, never inside the engine's wait,
// where one made the upgrade fail and two held the program up for good.
TEST_F(Öffnen, ReadsQueuedWhileTheUpgradeWaitsRunAfterTheOpening) {
    upgradeFällig(pfad);
    struct Fenster : Fortschritt {
        void melden(const QString&) override { QCoreApplication::processEvents(); }
    };
    static Fenster fenster;
    Dienste().fortschritt = &fenster;
    const std::unique_ptr<void, void (*)(void*)> zurück(&fenster, [](void*) { Dienste().fortschritt = nullptr; });
    const pid_t kollege = schreibsperreNehmen(pfad);
    ASSERT_GT(kollege, 0);
    bool öffnet = true;
    QStringList gelesen;
    const auto lesen = [&] {
        try {
            jet::Recordset r = HauptDatenbank.OpenRecordset("SELECT count(*) AS Anzahl FROM Vorgang", jet::dbOpenSnapshot);
            gelesen << (öffnet ? "während des Öffnens" : "danach");
        } catch (const jet::JetError& fehler) {
            gelesen << fehler.description();
        }
    };
    QTimer::singleShot(0, lesen);
    QTimer::singleShot(5, lesen);
    std::thread ende = späterBeenden(kollege, 1000);
    DatenbankÖffnen(false);
    öffnet = false;
    ende.join();
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(hatFeld("Vorgang", "Lieferanschrift"));
    EXPECT_TRUE(hilfen.contains(QStringLiteral("Die Datenbank %1 wird gerade vom Benutzer „root“ gespeichert (Prozess "
                                               "%2); Zarfin wartet, bis er fertig ist...")
                                    .arg(pfad)
                                    .arg(kollege)))
        << hilfen.join('|').toStdString();
    QElapsedTimer warten;
    warten.start();
    while (gelesen.size() < 2 && warten.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(gelesen, QStringList({"danach", "danach"}));
    EXPECT_TRUE(dialoge->shown().empty());
}

// A colleague's saves hold the write lock for moments: the upgrade waits for them
// rather than being refused (3218), which with an attached `Kunden` came at every
// opening, and a step that finds its field as it should be writes nothing.
TEST_F(Öffnen, TheUpgradeBesideAColleagueWhoSavesWaitsForHisSavesAndIsDone) {
    QFile::remove(pfad);
    database::VorlageSchreiben(pfad);
    {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        db.TableDefs()["Vorgang"].Fields().Delete("Lieferanschrift");
        db.TableDefs()["Vorgang"].Fields()["KundenNr"].setRequired(true);
        db.Close();
    }
    test::Fremdsitzung kollege(pfad, "INSERT INTO Kontakte (KundenNr, Kurzhinweis) VALUES ('K1', 'Kollege')");
    ASSERT_TRUE(kollege.hältOffen());
    for (int öffnung = 0; öffnung < 5; ++öffnung) {
        test::EinstellungInDatei(pfad, "VersionsInfo", "1700");
        DatenbankÖffnen(false);
        ASSERT_TRUE(HauptDatenbank.isOpen());
        EXPECT_TRUE(hatFeld("Vorgang", "Lieferanschrift"));
        EXPECT_FALSE(HauptDatenbank.TableDefs()["Vorgang"].Fields()["KundenNr"].Required());
        DatenbankSchließen();
        EXPECT_EQ(test::EinstellungImDatei(pfad, "VersionsInfo"), "1902");
    }
    const QList<errorlog::Entry> einträge = errorlog::entries();
    for (const errorlog::Entry& eintrag : einträge) ADD_FAILURE() << errorlog::line(eintrag).toStdString();
    errorlog::clear();
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
    EXPECT_GT(db.OpenRecordset("SELECT Count(*) FROM Kontakte").value(0).toInt(), 0) << "the colleague saved meanwhile";
    db.Close();
}
