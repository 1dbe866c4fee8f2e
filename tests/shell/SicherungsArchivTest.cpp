/*
 * Checks how a backup packs the files that folder masks select into a zip, and how a restore puts
 * them back or refuses to. Masks are split into folder and pattern, the files collected, the
 * archive written, then read against the masks given at restore time; the list that comes out is
 * handed to the writing step. The early tests work on a temporary folder with short placeholder
 * texts as files. Later ones act as real Unix users, or start this test program again as a helper
 * and kill it, to see what access rights, exchanged files and interruptions do to both directions.
 */
#include "shell/SicherungsArchiv.h"

#include "Fremdsitzung.h"
#include "database/DatenbankKopie.h"
#include "database/DatenbankSicherheitskopie.h"
#include "platform/jet/Sqlite.h"
#include "platform/system/Permissions.h"
#include "database/Vorlage.h"
#include "support/Einstellungsdatei.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Helferprozess.h"
#include "support/ScriptedDialogs.h"
#include "support/Systemaufrufhalt.h"
#include "support/Namenstausch.h"
#include "support/TempDir.h"
#include "support/Umgebungswert.h"
#include "support/Unixbenutzer.h"
#include "support/VollerDatenträger.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zarfin;

namespace {

// Keeps only the names inside the archive, so that one comparison covers which files were taken,
// their mask numbers and their order.
QStringList einträge(const QList<SicherungsDatei>& dateien) {
    QStringList namen;
    for (const SicherungsDatei& d : dateien)
        namen << d.eintrag;
    return namen;
}

// The databases here are short texts, not SQLite files. A backup takes them as they are, but a
// restore checks what it puts in a database's place, so tests that restore successfully first
// replace them with files made by VorlageSchreiben.
struct Archiv : ::testing::Test {
    test::TempDir dir;
    QString daten, lokal;
    QList<DateiMaske> masken;
    void SetUp() override {
        // The slash at the end is needed: masks and paths below are made by appending directly to
        // these two strings.
        daten = dir.file("daten") + "/";
        lokal = dir.file("lokal") + "/";
        dir.write("daten/ZARFIN.MDB", "firma");
        dir.write("daten/zweite.mdb", "zweite");
        dir.write("daten/Firma.Extern.BAK", "archiv");
        dir.write("daten/notiz.txt", "nicht gesichert");
        dir.write("lokal/ZARFIN.INI", "[Window State]");
        dir.write("lokal/ZarfinMenu.CB2", "layout");
        // A mask's position becomes the number in front of its entries, so files from daten's
        // *.MDB are stored under 01/ and the *.cb2 of lokal under 04/. The fifth mask is the first
        // one again in small letters: both match the same files, and nothing may appear a second
        // time under 05/.
        masken = DateiMaskenZerlegen(daten + "*.MDB;" + daten + "*.Extern.Bak;" + lokal + "*.INI;" + lokal +
                                     "*.cb2;" + daten + "*.mdb");
    }
};

// Both kinds of slash count as separators, whatever system the test runs on, and the folder keeps
// its last one: "C:\Firma\*.MDB" gives "C:\Firma\" and "*.MDB". A network path keeps its two
// leading backslashes.
TEST_F(Archiv, MasksSplitAtTheirLastSeparator) {
    const QList<DateiMaske> m = DateiMaskenZerlegen("C:\\Firma\\*.MDB;/srv/rep/*.LST;\\\\srv\\g\\*.GRD");
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0].ordner, "C:\\Firma\\");
    EXPECT_EQ(m[0].muster, "*.MDB");
    EXPECT_EQ(m[1].ordner, "/srv/rep/");
    EXPECT_EQ(m[2].ordner, "\\\\srv\\g\\");
    EXPECT_EQ(m[2].muster, "*.GRD");
}

TEST_F(Archiv, EveryMatchingFileOnceWithoutRegardToCaseAndNotTheArchive) {
    // This name fits the first mask, so only the second argument of the collecting call keeps the
    // archive from being packed into itself.
    dir.write("daten/Sicherung.mdb", "das Archiv selbst");
    const QList<SicherungsDatei> dateien = SicherungsDateienSammeln(masken, daten + "Sicherung.mdb");
    EXPECT_EQ(einträge(dateien), (QStringList{"01/ZARFIN.MDB", "01/zweite.mdb", "02/Firma.Extern.BAK",
                                              "03/ZARFIN.INI", "04/ZarfinMenu.CB2"}));
    EXPECT_EQ(dateien[0].pfad, dir.file("daten/ZARFIN.MDB"));
    // The size is in bytes: "firma" has five.
    EXPECT_EQ(dateien[0].größe, 5);
}

TEST_F(Archiv, RestorePutsEachFileIntoTheFolderOfItsMaskAtRestoreTime) {
    // Both databases become real ones, since a restore refuses a company file that is no database
    // and leaves out another database that is not whole. With the placeholder texts the five files
    // could not all come back.
    ASSERT_TRUE(QFile::remove(daten + "ZARFIN.MDB"));
    database::VorlageSchreiben(daten + "ZARFIN.MDB");
    test::EinstellungInDatei(daten + "ZARFIN.MDB", "Firma", "gesichert");
    ASSERT_TRUE(QFile::remove(daten + "zweite.mdb"));
    database::VorlageSchreiben(daten + "zweite.mdb");
    const QString archiv = dir.file("S.zip");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok());
    const QString neu = dir.file("neu") + "/";
    // The number of an entry picks the mask of the same position in this list, not the folder the
    // file came from. 01 and 02 now lead to neu, while 03 and 04 still lead to lokal, so one
    // archive is spread over a new folder and an old one.
    const QList<DateiMaske> anderswo =
        DateiMaskenZerlegen(neu + "*.MDB;" + neu + "*.Extern.Bak;" + lokal + "*.INI;" + lokal + "*.cb2");
    dir.write("lokal/ZARFIN.INI", "geändert");

    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, anderswo, dateien).ok());
    ASSERT_EQ(dateien.size(), 5);
    EXPECT_EQ(dateien[0].pfad, neu + "ZARFIN.MDB");
    const zip::ZipStatus status = RücksicherungSchreiben(archiv, dateien, neu + "ZARFIN.MDB");
    ASSERT_TRUE(status.ok()) << status.message.toStdString();
    EXPECT_EQ(test::EinstellungImDatei(neu + "ZARFIN.MDB", "Firma"), "gesichert");
    EXPECT_EQ(dir.read("neu/Firma.Extern.BAK"), "archiv");
    EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "[Window State]");
    // ZARFIN.INI and ZarfinMenu.CB2 alone: settings and layouts are replaced without a kept former
    // copy beside them, unlike databases.
    EXPECT_EQ(QDir(lokal).entryList(QDir::Files).size(), 2);
}

// The archive holds the company's data: no wider open than the company file, whatever the umask.
TEST_F(Archiv, TheArchiveTakesTheCompanyFilesAccess) {
    const QString archiv = dir.file("S.zip");
    // This is 0640. Under the umask 022 set below, a file created in the usual way would come out
    // as 0644 and be readable by everybody, so the test fails unless the archive's rights are set
    // from the company file.
    const auto rechte = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(daten + "ZARFIN.MDB", rechte));
    const mode_t maske = ::umask(022);
    // The result is only stored here and asserted after the umask is back. The umask belongs to
    // the whole process, and a failed ASSERT returns at once, which would leave 022 in force for
    // the tests that follow.
    const bool geschrieben = SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok();
    ::umask(maske);
    ASSERT_TRUE(geschrieben);
    // QFile also reports what the current user may do, as ReadUser and WriteUser. These bits
    // depend on who runs the test and not on the file's mode, so they are taken out before
    // comparing.
    EXPECT_EQ(QFile::permissions(archiv) & ~(QFile::ReadUser | QFile::WriteUser), rechte);
}

// A restore killed while it wrote left a full copy beside the company file: the next
// restore removes it.
TEST_F(Archiv, WhatAKilledRestoreLeftGoesAtTheNext) {
    ASSERT_TRUE(QFile::remove(daten + "ZARFIN.MDB"));
    database::VorlageSchreiben(daten + "ZARFIN.MDB");
    const QString archiv = dir.file("S.zip");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok());
    // A leftover carries the full name of the file it was meant for, then the marker kExtracting
    // and a random ending. Its content is a whole database, so it is the name and not any damage
    // that marks it for removal.
    dir.write("daten/ZARFIN.MDB." + zip::kExtracting + ".k1Ll3d", dir.read("daten/ZARFIN.MDB"));
    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    // Only the company file is restored, so the clean-up has to come with that file's own restore
    // and not with another file in the folder.
    dateien.removeIf([](const SicherungsDatei& d) { return d.eintrag != "01/ZARFIN.MDB"; });
    const zip::ZipStatus status = RücksicherungSchreiben(archiv, dateien, daten + "ZARFIN.MDB");
    ASSERT_TRUE(status.ok()) << status.message.toStdString();
    EXPECT_TRUE(QDir(daten).entryList({"*." + zip::kExtracting + ".*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The tax-audit export puts a database of its own beside the company file: a backup
// holds it and every restore brings it back with the company file. Another database
// that is not whole in the archive is left out and named; the rest comes back.
TEST_F(Archiv, TheTaxAuditDatabaseBesideTheCompanyFileNeverStopsARestore) {
    const QString firma = daten + "ZARFIN.MDB", prüfung = daten + "ZARFIN_GDPdU_20260101_Bis_20261231.MDB";
    // zweite.mdb has to go because its placeholder text is no database: the restore would leave it
    // out and name it, and the checks on bericht.ausgelassen below count exactly which files are
    // named.
    ASSERT_TRUE(QFile::remove(firma) && QFile::remove(daten + "zweite.mdb"));
    database::VorlageSchreiben(firma);
    test::EinstellungInDatei(firma, "Firma", "gesichert");
    // Runs the statements on the tax-audit database, creating it if missing, and returns how many
    // rows Rechnungen then has. An empty string changes nothing and just counts, which is how the
    // state after each restore is read.
    const auto zeilen = [&](const char* sql) {
        const jet::detail::Connection c(prüfung, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        jet::detail::exec(c.db(), sql);
        sqlite3_stmt* anzahl = nullptr;
        sqlite3_prepare_v2(c.db(), "SELECT count(*) FROM Rechnungen", -1, &anzahl, nullptr);
        sqlite3_step(anzahl);
        const int n = sqlite3_column_int(anzahl, 0);
        // A statement that is still open can keep SQLite from closing the connection, and a
        // database that stays open would stand in the way of the restore that follows.
        sqlite3_finalize(anzahl);
        return n;
    };
    ASSERT_EQ(zeilen("CREATE TABLE Rechnungen (Nr INTEGER); INSERT INTO Rechnungen VALUES (1)"), 1);
    const QString archiv = dir.file("S.zip");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), firma).ok());
    test::EinstellungInDatei(firma, "Firma", "heute");
    // The row is added after the backup, so the count tells the two states apart: 2 means today's
    // database is still there, 1 means the one from the archive came back.
    ASSERT_EQ(zeilen("INSERT INTO Rechnungen VALUES (2)"), 2);
    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    RücksicherungsBericht bericht;
    zip::ZipStatus status = RücksicherungSchreiben(archiv, dateien, firma, &bericht);
    ASSERT_TRUE(status.ok()) << status.message.toStdString();
    EXPECT_EQ(test::EinstellungImDatei(firma, "Firma"), "gesichert");
    EXPECT_EQ(zeilen(""), 1);
    EXPECT_TRUE(bericht.ausgelassen.isEmpty()) << bericht.ausgelassen.join(" | ").toStdString();
    // The two databases that were replaced, each kept in its state of today. The other restored
    // files are not kept.
    EXPECT_EQ(bericht.aufbewahrt.size(), 2);

    // A torn tax-audit database in the archive stays out, named; the company file and the settings come back.
    test::EinstellungInDatei(firma, "Firma", "heute");
    dir.write("lokal/ZARFIN.INI", "geändert");
    const QString ganz = dir.file("ganz.MDB");
    database::VorlageSchreiben(ganz);
    test::EinstellungInDatei(ganz, "Firma", "gesichert");
    // The archive is put together by hand, because it must hold a torn database under a proper
    // entry name. The entry numbers still have to fit masken: 01 for databases, 03 for the
    // settings file.
    ASSERT_TRUE(zip::createZip(archiv, {{ganz, "01/ZARFIN.MDB"},
                                        {dir.write("zerrissen", QByteArray(8192, 'x')), "01/" + QFileInfo(prüfung).fileName()},
                                        {dir.write("ini", "[Window State]"), "03/ZARFIN.INI"}})
                    .ok());
    // Counted after the first restore, whose kept files already lie in the folder. The check for
    // exactly one more file at the end thus also shows that the second restore on the same day
    // chose a new name for its kept file and did not write over the earlier one.
    const QStringList vorher = QDir(daten).entryList(QDir::Files);
    ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    status = RücksicherungSchreiben(archiv, dateien, firma, &bericht);
    ASSERT_TRUE(status.ok()) << status.message.toStdString();
    EXPECT_EQ(test::EinstellungImDatei(firma, "Firma"), "gesichert");
    EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "[Window State]");
    EXPECT_EQ(zeilen(""), 1) << "left as it was";
    EXPECT_EQ(bericht.ausgelassen, QStringList{"Die Datenbank " + prüfung +
                                               " ist beschädigt: Sie ist keine vollständige Datenbankdatei. Die Datei " +
                                               prüfung + " bleibt, wie sie war."});
    // The company file and ZARFIN.INI; the torn database is counted in ausgelassen instead.
    EXPECT_EQ(bericht.zurückgesichert, 2);
    EXPECT_EQ(bericht.aufbewahrt.size(), 1) << "only the company file's former state is kept";
    EXPECT_EQ(QDir(daten).entryList(QDir::Files).size(), vorher.size() + 1);
}

TEST_F(Archiv, ADatabaseThatAnotherWorkstationHasOpenIsNotReplacedNorAnyOtherFile) {
    const QString archiv = dir.file("S.zip");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok());
    // The archive has just been made from the placeholder text, and only now does a real database
    // take its place, which another session can hold open. As the archived entry is no database,
    // the message expected below also shows that the open session is noticed before the entry's
    // content is judged.
    QFile::remove(daten + "ZARFIN.MDB");
    database::VorlageSchreiben(daten + "ZARFIN.MDB");
    dir.write("lokal/ZARFIN.INI", "geändert");
    const QByteArray datenbank = dir.read("daten/ZARFIN.MDB");
    // Has to live until the restore has returned, for the refusal rests on this session still
    // being open.
    test::Fremdsitzung andere(daten + "ZARFIN.MDB");
    ASSERT_TRUE(andere.hältOffen());

    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    const zip::ZipStatus status = RücksicherungSchreiben(archiv, dateien, daten + "ZARFIN.MDB");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message, "Die Datenbank '" + daten + "ZARFIN.MDB' ist von einem anderen Benutzer geöffnet und "
                              "kann nicht exklusiv oder nicht neben einer exklusiven Sitzung geöffnet werden.\n\n"
                              "Die Datenbank haben geöffnet: Benutzer „" + system::userNameOf(::geteuid()) +
                              "“ (Prozess " + QString::number(andere.prozess()) + ").\r\r"
                              "Es wurde keine Datei verändert.");
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), datenbank);
    EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "geändert");
}

TEST_F(Archiv, EntriesOutsideTheMasksAreNotRestored) {
    const QString archiv = dir.file("F.zip");
    const QString quelle = dir.write("quelle", "x");
    // Only the first entry fits. The second lies in a subfolder, the third does not match *.MDB,
    // 99 is beyond the five masks and the last has no number at all. Such entries are passed over
    // without an error as long as at least one usable entry remains.
    ASSERT_TRUE(zip::createZip(archiv, {{quelle, "01/OK.MDB"},
                                        {quelle, "01/unter/Tief.MDB"},
                                        {quelle, "01/skript.sh"},
                                        {quelle, "99/Weit.MDB"},
                                        {quelle, "ZARFIN.MDB"}})
                    .ok());
    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    EXPECT_EQ(einträge(dateien), QStringList{"01/OK.MDB"});

    // With no usable entry left, the same passing over becomes a failure: an empty list reported
    // as success would look like a finished restore of nothing.
    ASSERT_TRUE(zip::createZip(archiv, {{quelle, "ZARFIN.MDB"}}).ok());
    const zip::ZipStatus fremd = RücksicherungLesen(archiv, masken, dateien);
    EXPECT_FALSE(fremd.ok());
    EXPECT_TRUE(fremd.message.contains("enthält keine Dateien einer Zarfin-Datensicherung"));
}

TEST_F(Archiv, ADamagedArchiveIsRefusedBeforeAnyFileChanges) {
    const QString archiv = dir.file("S.zip");
    // The first entry is made large so that it fills most of the archive. The byte a quarter of
    // the way in then lies in its packed data and not in a header or in the directory at the end.
    QByteArray groß;
    for (int i = 0; i < 20000; ++i)
        groß += "Zeile " + QByteArray::number(i) + "\r\n";
    dir.write("daten/ZARFIN.MDB", groß);
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok());
    QByteArray bytes = dir.read("S.zip");
    // XOR with a value other than zero changes the byte whatever it was, so the damage does not
    // depend on how the data were packed.
    bytes[bytes.size() / 4] = char(bytes[bytes.size() / 4] ^ 0x55);
    dir.write("S.zip", bytes);
    dir.write("daten/ZARFIN.MDB", "neuer");

    QList<SicherungsDatei> dateien;
    // Reading alone finds the damage, before the writing step is called, and hands out no list
    // that a caller could go on to restore from.
    const zip::ZipStatus status = RücksicherungLesen(archiv, masken, dateien);
    EXPECT_EQ(status.code, zip::ZipCode::Damaged);
    EXPECT_TRUE(dateien.isEmpty());
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), "neuer");
}

// A database the engine cannot copy (here cut off behind half its pages) fails the
// backup, named, and no archive is made; it is never packed as it lies there.
TEST_F(Archiv, ADatabaseThatCannotBeCopiedFailsTheBackupNamed) {
    // Announces the one entry that the failed copy leaves in the error log. The count has to match
    // what the backup below logs.
    test::ErwarteteFehlerprotokollEinträge(1);
    ASSERT_TRUE(QFile::remove(daten + "ZARFIN.MDB"));
    database::VorlageSchreiben(daten + "ZARFIN.MDB");
    const QByteArray bytes = dir.read("daten/ZARFIN.MDB");
    // The first half keeps SQLite's header, so the file still passes for a database while pages it
    // counts on are missing. That separates it from the placeholder texts of the other tests,
    // which do not start like a database and are packed without complaint.
    dir.write("daten/ZARFIN.MDB", bytes.left(bytes.size() / 2));
    const QString archiv = dir.file("S.zip");
    const zip::ZipStatus status = SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB");
    EXPECT_EQ(status.code, zip::ZipCode::SourceMissing);
    EXPECT_TRUE(status.message.startsWith("Die Datenbank " + daten + "ZARFIN.MDB kann nicht gesichert werden: "))
        << status.message.toStdString();
    EXPECT_FALSE(QFile::exists(archiv));
}

// The entries of an archive as links (Unix attributes in its central directory):
// their data are the link's text.
QByteArray alsVerknüpfungen(QByteArray zip) {
    // Looks for the signature that starts each record of the zip's central directory and moves on
    // four bytes after each hit, past the signature just found. Bytes are overwritten in place and
    // none are added, so the offsets stored in the archive stay right. Every entry becomes a link,
    // the settings file's too.
    for (qsizetype at = 0; (at = zip.indexOf(QByteArray("PK\x01\x02", 4), at)) >= 0; at += 4) {
        zip[at + 5] = 3; // made on Unix
        // The external attributes stand 38 bytes into the record, little-endian, with the Unix
        // mode in their upper half. 0120777 is the file type of a symbolic link with all
        // permissions. A reader takes the upper half as a mode because the byte above names Unix
        // as the maker.
        qToLittleEndian<quint32>(quint32(0120777) << 16, zip.data() + at + 38);
    }
    return zip;
}

// Only a whole database takes the company file's place: whatever else stands in the
// archive under its name (a torn copy, the first byte damaged, text, nothing, zeros,
// a link) is refused before any file changes; the whole one restores, and the file
// it replaces is kept, named.
TEST_F(Archiv, OnlyAWholeDatabaseTakesTheCompanyFilesPlaceAndTheFormerOneIsKept) {
    const QString ganz = dir.file("ganz.MDB");
    database::VorlageSchreiben(ganz);
    const QByteArray echt = dir.read("ganz.MDB");
    // SQLite stores its page size big-endian in bytes 16 and 17 of the file.
    const int seite = qFromBigEndian<quint16>(echt.constData() + 16);
    // Pages 1 to 5 are overwritten below, counted from 0, so the file needs more than six pages
    // for every write to fall inside it.
    ASSERT_GT(echt.size(), 6 * seite);
    // Page 0 with the file header stays whole. The copy therefore still opens as a database and is
    // caught only by the check of its pages, while the damaged first byte below already spoils the
    // signature. That is why the two cases expect different reasons.
    QByteArray zerrissen = echt;
    // Pages a commit had half-written when they were read: their headers are nonsense.
    for (int s = 1; s < 6; ++s)
        for (int i = 0; i < 40; ++i) zerrissen[s * seite + i] = char(0xA5);
    QByteArray erstesByte = echt;
    erstesByte[0] = 'X';
    QByteArray text;
    while (text.size() < 4096) text += "Kein Datenbankinhalt, nur eine Zeile Text.\r\n";
    // Valid databases of another program: empty, or with tables of its own.
    const auto fremd = [&](const char* name, const char* sql) {
        const QString pfad = dir.file(name);
        {
            // The inner block closes the connection before the file is read back, so that
            // everything SQLite has to write is in it.
            const jet::detail::Connection c(pfad, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            jet::detail::exec(c.db(), sql);
        }
        return dir.read(name);
    };
    // Setting user_version makes SQLite write its first page. Without any change the new file
    // would stay 0 bytes long and repeat the empty case below, which is refused for another
    // reason.
    const QByteArray leer = fremd("leer.db", "PRAGMA user_version = 1");
    const QByteArray rezepte = fremd("rezepte.db", "CREATE TABLE rezepte (Name TEXT); INSERT INTO rezepte VALUES ('Brot')");
    const QString keineFirma = " ist keine Firmendatenbank: Ihr fehlen die Tabellen Kunden, Artikel, Vorgang, "
                               "RechnungsBuch, Formulartexte.";
    const QString keine = " ist beschädigt: Sie ist keine vollständige Datenbankdatei.";
    const QString geprüft = " ist beschädigt: Sie besteht die Prüfung der Datenbank nicht.";
    // One thing that may stand under the company file's name. The text in grund follows directly
    // after the path in the expected message, so it begins with a blank.
    struct Fall {
        const char* name;
        QByteArray inhalt;
        bool verknüpfung;
        QString grund;
    };
    // Three reasons in rising order of what passes: not a database file at all, a database whose
    // pages fail the check, and a sound database without the company's tables. The link's text is
    // the path of the whole database, so following the link would find a good file; it must be
    // refused as the link it is.
    const QList<Fall> fälle = {{"Seiten zerrissen", zerrissen, false, geprüft},
                               {"erstes Byte beschädigt", erstesByte, false, keine},
                               {"4 KiB Text", text.left(4096), false, keine},
                               {"0 Bytes", {}, false, keine},
                               {"8.192 Nullbytes", QByteArray(8192, '\0'), false, keine},
                               {"Verknüpfung", ganz.toUtf8(), true, keine},
                               {"leere SQLite-Datenbank", leer, false, keineFirma},
                               {"Tabelle rezepte", rezepte, false, keineFirma}};
    const QString archiv = dir.file("S.zip");
    const QString ini = dir.write("ini", "[Window State]");
    dir.write("lokal/ZARFIN.INI", "geändert");
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The settings file in each archive is sound and could be restored. That it stays
        // "geändert" shows that a refused company file stops the entire restore and not just its
        // own entry.
        ASSERT_TRUE(zip::createZip(archiv, {{dir.write("inhalt", fall.inhalt), "01/ZARFIN.MDB"}, {ini, "03/ZARFIN.INI"}}).ok());
        if (fall.verknüpfung) dir.write("S.zip", alsVerknüpfungen(dir.read("S.zip")));
        QList<SicherungsDatei> dateien;
        ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
        RücksicherungsBericht bericht;
        const zip::ZipStatus status = RücksicherungSchreiben(archiv, dateien, daten + "ZARFIN.MDB", &bericht);
        EXPECT_EQ(status.code, zip::ZipCode::Damaged);
        EXPECT_EQ(status.message, "Die Datenbank " + daten + "ZARFIN.MDB" + fall.grund + "\r\rEs wurde keine Datei verändert.");
        EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), "firma");
        EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "geändert");
        EXPECT_TRUE(bericht.aufbewahrt.isEmpty());
        // The four files SetUp put there: ZARFIN.MDB, zweite.mdb, Firma.Extern.BAK and notiz.txt.
        // Hidden files are listed too, so a temporary copy left behind would be counted.
        EXPECT_EQ(QDir(daten).entryList(QDir::Files | QDir::Hidden).size(), 4) << "nothing kept, nothing left";
    }
    ASSERT_TRUE(zip::createZip(archiv, {{ganz, "01/ZARFIN.MDB"}, {ini, "03/ZARFIN.INI"}}).ok());
    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    RücksicherungsBericht bericht;
    const zip::ZipStatus status = RücksicherungSchreiben(archiv, dateien, daten + "ZARFIN.MDB", &bericht);
    ASSERT_TRUE(status.ok()) << status.message.toStdString();
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), echt);
    EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "[Window State]");
    // The kept file has the company file's base name, the day and the ending SIK. What was there
    // before is kept unjudged: here it is the text "firma", which is no database.
    const QString halte = daten + "ZARFIN_" + QDate::currentDate().toString("yyyyMMdd") + ".SIK";
    EXPECT_EQ(bericht.aufbewahrt, QStringList{halte});
    EXPECT_EQ(dir.read("daten/" + QFileInfo(halte).fileName()), "firma");
}

// With the folder of the copies on a full disk the backup says so, naming that
// folder, and blames no database; no archive is made, no copy stays.
TEST_F(Archiv, AFullFolderOfTheCopiesIsToldAsSuch) {
    // The copies go into a temp folder of this test's own, so that the listing at the end is not
    // disturbed by what other runs have in the usual one.
    const test::Temporärordner eigenerTemp(dir.path());
    test::ErwarteteFehlerprotokollEinträge(1);
    ASSERT_TRUE(QFile::remove(daten + "ZARFIN.MDB"));
    database::VorlageSchreiben(daten + "ZARFIN.MDB");
    const QString archiv = dir.file("S.zip");
    zip::ZipStatus status;
    {
        // The disk counts as full only within this block. The checks after it, and writing a
        // failure message, need to work normally again.
        const test::VollerDatenträger voll;
        status = SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB");
    }
    EXPECT_EQ(status.code, zip::ZipCode::WriteFailed);
    EXPECT_TRUE(status.message.startsWith("Nicht genügend Speicherplatz auf dem Datenträger. Der Ordner " +
                                          QDir::tempPath() + "/Zarfin-Sicherungskopien-"))
        << status.message.toStdString();
    EXPECT_FALSE(QFile::exists(archiv));
    // The pattern holds the user's number, as the folders of the copies are named per user. None
    // may be left, though the copy failed half-way.
    EXPECT_EQ(QDir::temp().entryList({QString("Zarfin-Sicherungskopien-%1-*").arg(::geteuid())}, QDir::Dirs),
              QStringList{});
}

// The test that starts a helper passes the source and the target through these environment
// variables, because the helper is this same program, started with a filter for a single test.
constexpr auto kHelferFirma = "ZARFIN_KOPIEN_FIRMA";
constexpr auto kHelferZiel = "ZARFIN_KOPIEN_ZIEL";

// Helpers that copy the company file without end, until they are killed.
TEST(KopienHelfer, DISABLED_Sichert) {
    // DISABLED_ keeps this endless loop out of a normal run; it runs only when the parent asks for
    // disabled tests by flag. Results are ignored, since the parent's kill is the only way out.
    const QString firma = qEnvironmentVariable(kHelferFirma);
    for (;;) SicherungSchreiben(qEnvironmentVariable(kHelferZiel), {{"01/FIRMA.MDB", firma, 0, {}}}, firma);
}

TEST(KopienHelfer, DISABLED_SpeichertUnter) {
    for (;;) DatenbankKopieren(qEnvironmentVariable(kHelferFirma), qEnvironmentVariable(kHelferZiel));
}

// A backup or "Speichern unter" killed mid-way leaves its copies; the next backup or
// copy of this user's removes them, and leaves a copy that is still being made.
TEST(Kopien, WhatAKilledCopyLeftGoesAtTheNextOne) {
    test::TempDir dir;
    const test::Temporärordner eigenerTemp(dir.path());
    const QString firma = dir.file("FIRMA.MDB");
    database::VorlageSchreiben(firma);
    {
        // The recursive query counts i from 1 to 40 and adds a blob of 1,000,000 random bytes for
        // each, about 40 MB in all. That makes a copy take long enough to be caught in the middle,
        // and random data hardly shrink when packed. The block closes the connection before any
        // helper copies the file.
        const jet::detail::Connection c(firma, SQLITE_OPEN_READWRITE);
        jet::detail::exec(c.db(), "CREATE TABLE Ballast (Daten BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                  "SELECT i + 1 FROM n WHERE i < 40) INSERT INTO Ballast SELECT randomblob(1000000) FROM n");
    }
    const QDir temp = QDir::temp();
    const QString kopienOrdner = QString("Zarfin-Sicherungskopien-%1-*").arg(::geteuid());
    // One kind of copying: the helper that is killed, the target it writes, how to list what it
    // left, and the ordinary call that should clear this away.
    struct Fall {
        const char* helfer;
        QString ziel;
        std::function<QStringList()> reste;
        std::function<void()> nächste;
    };
    const QList<Fall> fälle = {
        {"KopienHelfer.DISABLED_Sichert", dir.file("S.zip"),
         [&] {
             // A backup can leave two things: its folder of copies in the temp folder and an
             // unfinished archive beside the target. "S.zip?*" asks for at least one more
             // character, so a finished S.zip from an earlier turn of the loop is not taken for a
             // leftover.
             return temp.entryList({kopienOrdner}, QDir::Dirs) +
                    QDir(dir.path()).entryList({"S.zip?*"}, QDir::Files | QDir::Hidden);
         },
         [&] { EXPECT_TRUE(SicherungSchreiben(dir.file("S.zip"), {{"01/FIRMA.MDB", firma, 0, {}}}, firma).ok()); }},
        {"KopienHelfer.DISABLED_SpeichertUnter", dir.file("ZIEL.MDB"),
         [&] { return QDir(dir.path()).entryList({"ZIEL.MDB?*"}, QDir::Files | QDir::Hidden); },
         [&] { DatenbankKopieren(firma, dir.file("ZIEL.MDB")); }},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.helfer);
        QStringList reste;
        // The kill can fall just after a copy was finished and cleared away, leaving nothing to
        // test. Up to twenty tries are made until one of them leaves something.
        for (int versuch = 0; versuch < 20 && reste.isEmpty(); ++versuch) {
            QProcess helfer;
            QProcessEnvironment umgebung = test::HelferUmgebung();
            umgebung.insert(kHelferFirma, firma);
            umgebung.insert(kHelferZiel, fall.ziel);
            helfer.setProcessEnvironment(umgebung);
            helfer.start(QCoreApplication::applicationFilePath(),
                         {"--gtest_filter=" + QString(fall.helfer), "--gtest_also_run_disabled_tests"});
            ASSERT_TRUE(helfer.waitForStarted());
            // Polls every half millisecond, for at least a second in all, and goes on to the kill
            // as soon as anything unfinished shows.
            for (int i = 0; i < 2000 && fall.reste().isEmpty(); ++i) QThread::usleep(500);
            helfer.kill();
            helfer.waitForFinished();
            // Listed again once the helper has ended. What the polling saw may have been removed
            // or finished between that look and the kill.
            reste = fall.reste();
        }
        ASSERT_FALSE(reste.isEmpty()) << "the helper was never killed mid-way";
        // A copy still being made (this process's own) is no leftover.
        const Kopienordner lebt;
        fall.nächste();
        // The folder of lebt may match the same pattern, so the list need not be empty. What
        // counts is that none of the names noted after the kill is still in it.
        const QStringList danach = fall.reste();
        for (const QString& rest : reste) EXPECT_FALSE(danach.contains(rest)) << rest.toStdString();
        EXPECT_TRUE(QDir(lebt.path()).exists());
    }
}

} // namespace

// A colleague of the restoring user exchanges a folder the restore writes into for
// his link to the user's private folder, the moment the restore makes its first file
// (real Unix users; the suite runs as root in CI): nothing goes into the private
// folder, no copy is left there, the restore fails and says so, and no file changes.
TEST(Rücksicherung, AFolderExchangedDuringTheRestoreTakesNoFileElsewhere) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    // A skip raised inside a called function returns only from that function, so the test has to
    // look and leave by itself. Both optionals are used without a check from here on.
    if (IsSkipped()) return;
    const test::Opferdatei opfer(benutzer->a);
    const QString privat = QFileInfo(opfer.pfad()).path();
    const QString groß = ordner->datei("gross"), lokal = ordner->datei("lokal");
    const auto schreiben = [](const QString& pfad, const QByteArray& inhalt) {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size());
    };
    ASSERT_TRUE(QDir().mkpath(groß) && QDir().mkpath(lokal));
    // The first file takes a while to write: the exchange comes before the next one.
    QByteArray viel;
    // 24 << 20 is 25,165,824 bytes. Of the three masks below this file's comes first, which gives
    // it entry 01 and puts it ahead of lokal's file.
    for (int i = 0; viel.size() < (24 << 20); ++i) viel += "Zeile " + QByteArray::number(i) + " der Sicherung\r\n";
    schreiben(groß + "/GROSS.DAT", viel);
    // Has the same name as the file in a's private folder. If the restore followed b's link, it
    // would write over exactly that file, and opfer would show it.
    schreiben(lokal + "/privat.txt", "aus dem Archiv");
    database::VorlageSchreiben(ordner->datei("FIRMA.MDB"));
    const QList<DateiMaske> masken =
        DateiMaskenZerlegen(groß + "/*.DAT;" + lokal + "/*.txt;" + ordner->pfad() + "/*.MDB");
    const QString archiv = ordner->datei("SICHERUNG.ZIP");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), ordner->datei("FIRMA.MDB")).ok());
    // The company file now differs from its archived state, so the check at the end can tell an
    // untouched file from a restored one.
    test::EinstellungInDatei(ordner->datei("FIRMA.MDB"), "Firma", "seither geändert");
    for (const QString& pfad : {groß, lokal}) test::Zuweisen(pfad, benutzer->a.uid, benutzer->team, 02770);
    for (const QString& pfad : {groß + "/GROSS.DAT", lokal + "/privat.txt", ordner->datei("FIRMA.MDB"), archiv})
        test::Zuweisen(pfad, benutzer->a.uid, benutzer->team, 0660);
    QList<SicherungsDatei> dateien;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    }
    // Set up after the archive has been read and before the restore begins, so that the exchange
    // falls into the writing. It waits for something to appear in groß, then moves lokal away to
    // "lokal.weg" and puts the link in its place.
    const test::Ordnertausch tausch(benutzer->b, groß, lokal, privat);
    zip::ZipStatus status;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        status = RücksicherungSchreiben(archiv, dateien, ordner->datei("FIRMA.MDB"));
    }
    // Without this the checks below would say nothing about an exchange, as it might not have
    // taken place.
    ASSERT_TRUE(tausch.getauscht());
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.message.contains(lokal + " wurde während des Entpackens von einem anderen Benutzer") &&
                status.message.endsWith("Es wurde keine Datei ersetzt."))
        << status.message.toStdString();
    EXPECT_TRUE(opfer.unverändert());
    EXPECT_EQ(QDir(privat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"privat.txt"});
    EXPECT_EQ(test::EinstellungImDatei(ordner->datei("FIRMA.MDB"), "Firma"), "seither geändert");
    // Each folder still holds just its own file. The former lokal is looked up under the name it
    // was moved to, and hidden files count, so a copy begun there would be seen.
    for (const QString& pfad : {groß, lokal + ".weg"})
        EXPECT_EQ(QDir(pfad).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no copy left in " << pfad.toStdString();
}

// a backs up in a folder of the team (real Unix users; the suite runs as root in CI).
// The archive is no wider open than the company file and only a may change it; a
// file of a's that b may not read makes the archive a's alone, told; a file a may
// not read (b's private database, b's link under a database's name) is left out,
// named with its owner, and the rest is backed up.
TEST(SicherungsArchiv, IsReadByThoseWhoMayReadEveryFileAndWrittenByItsMakerAlone) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    // 03770 is setgid and sticky: new files take the team's group, and of the team's members only
    // a file's owner may rename or remove it.
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 03770);
    const QString firma = ordner->datei("FIRMA.MDB"), privat = ordner->datei("PRIVAT.MDB"),
                  fremd = ordner->datei("FREMD.MDB"), link = ordner->datei("ZZ.MDB"), ini = ordner->datei("ZARFIN.INI");
    database::VorlageSchreiben(firma);
    QFile datei(ini);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("[Mail]") == 6);
    datei.close();
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
    test::Zuweisen(ini, benutzer->a.uid, benutzer->team, 0640);
    const QList<DateiMaske> masken = DateiMaskenZerlegen(ordner->pfad() + "/*.MDB;" + ordner->pfad() + "/*.INI");
    const QString archiv = ordner->datei("SICHERUNG.zip");
    // Runs as a, with the umask 022, and replaces the same archive each time. The caller's report
    // is used again for all three backups, so its counts must be set anew by each call: 2, 3 and
    // 3, not a growing sum.
    const auto sichern = [&](SicherungsBericht& bericht) {
        test::AlsBenutzer als(benutzer->a, 022);
        const zip::ZipStatus status = SicherungSchreiben(archiv, SicherungsDateienSammeln(masken, archiv), firma, &bericht);
        EXPECT_TRUE(status.ok()) << status.message.toStdString();
    };
    const auto rechte = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(archiv).constData(), &info), 0);
        return info.st_mode & 07777;
    };

    // Every file as wide as the company file: b reads the archive, only a writes it.
    SicherungsBericht bericht;
    sichern(bericht);
    // The company file is 0660 here, yet the archive is only 0640: the group's right to read is
    // taken over, its right to write is not.
    EXPECT_EQ(rechte(), 0640u);
    EXPECT_EQ(bericht.gesichert, 2);
    EXPECT_TRUE(bericht.ausgelassen.isEmpty() && bericht.nurFürSie.isEmpty());
    EXPECT_NE(test::LesenAls(benutzer->b, archiv), "nicht lesbar");
    EXPECT_FALSE(test::SchreibenAls(benutzer->b, archiv, "von b"));

    // a's private database: the archive is a's alone, and says why.
    ASSERT_TRUE(QFile::copy(firma, privat));
    test::Zuweisen(privat, benutzer->a.uid, benutzer->a.gruppe, 0600);
    // The team keeps its right to read the company file. That leaves one difference for b, who may
    // read this file but not privat, and the archive goes down to 0600 because of it.
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0640);
    sichern(bericht);
    EXPECT_EQ(rechte(), 0600u);
    EXPECT_EQ(bericht.gesichert, 3);
    ASSERT_EQ(bericht.nurFürSie.size(), 1);
    EXPECT_TRUE(bericht.nurFürSie[0].startsWith("Der Benutzer „" + benutzer->b.name + "“ darf die Firmendatei lesen, "
                                                "die Datei " + privat + " aber nicht lesen"))
        << bericht.nurFürSie[0].toStdString();
    EXPECT_EQ(test::LesenAls(benutzer->b, archiv), "nicht lesbar");

    // b's private database and b's link under a database's name: left out, named, the rest backed up.
    ASSERT_TRUE(QFile::copy(firma, fremd));
    test::Zuweisen(fremd, benutzer->b.uid, benutzer->b.gruppe, 0600);
    ASSERT_EQ(::symlink(QFile::encodeName(firma).constData(), QFile::encodeName(link).constData()), 0);
    // lchown changes the link itself. chown would follow it and make the company file b's.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), benutzer->b.uid, benutzer->b.gruppe), 0);
    sichern(bericht);
    // FIRMA.MDB, PRIVAT.MDB and ZARFIN.INI. The link leads to the company file, which a may read,
    // and is still left out: what counts is that b's link stands under the name, not where it
    // leads.
    EXPECT_EQ(bericht.gesichert, 3);
    ASSERT_EQ(bericht.ausgelassen.size(), 2);
    for (const QString& text : bericht.ausgelassen)
        EXPECT_TRUE(text.contains("„" + benutzer->b.name + "“")) << text.toStdString();
    EXPECT_TRUE(bericht.ausgelassen[0].startsWith(fremd)) << bericht.ausgelassen[0].toStdString();
    EXPECT_TRUE(bericht.ausgelassen[1].contains(link)) << bericht.ausgelassen[1].toStdString();
    QList<zip::ZipEntry> einträge;
    ASSERT_TRUE(zip::listEntries(archiv, einträge).ok());
    QStringList namen;
    for (const zip::ZipEntry& e : einträge) namen << e.name;
    EXPECT_EQ(namen, (QStringList{"01/FIRMA.MDB", "01/PRIVAT.MDB", "02/ZARFIN.INI"}));
}

// b keeps a note and a database of his own beside the company file and a dangling
// link under today's keep file name (real Unix users); a backs up, saves today's
// data, and restores: the company file comes back, b's files are left as they are and
// named, today's data lie in the next keep file, named. The same where the folder
// lets a replace b's files: they are b's, never written over.
TEST(Rücksicherung, AColleaguesFilesAreLeftOutNamedAndTheCompanyFileComesBack) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const QString firma = ordner->datei("FIRMA.MDB"), notiz = ordner->datei("NOTIZ.TXT"),
                  notizen = ordner->datei("NOTIZEN.MDB"), archiv = ordner->datei("SICHERUNG.zip");
    const QList<DateiMaske> masken = DateiMaskenZerlegen(ordner->pfad() + "/*.MDB;" + ordner->pfad() + "/*.TXT");
    const QString tag = QDate::currentDate().toString("yyyyMMdd");
    const QString link = ordner->datei("FIRMA_" + tag + ".SIK"), halte = ordner->datei("FIRMA_" + tag + "_2.SIK");
    // With the sticky bit a cannot remove b's files; without it the folder would allow it. The
    // results must be the same, so sparing b's files cannot rest on the system refusing.
    for (const mode_t rechte : {03770, 02770}) {
        SCOPED_TRACE(rechte);
        // Clears the folder for the second round. Qt lists a link that leads nowhere only with
        // QDir::System, so without it b's link would stay behind.
        for (const QString& pfad : QDir(ordner->pfad()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(ordner->datei(pfad));
        test::Zuweisen(ordner->pfad(), 0, benutzer->team, rechte);
        database::VorlageSchreiben(firma);
        test::EinstellungInDatei(firma, "Firma", "gestern");
        database::VorlageSchreiben(notizen);
        test::EinstellungInDatei(notizen, "Firma", "b's Notizen");
        QFile datei(notiz);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("b's Notiz") > 0);
        datei.close();
        test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
        test::Zuweisen(notiz, benutzer->b.uid, benutzer->team, 0644);
        test::Zuweisen(notizen, benutzer->b.uid, benutzer->team, 0644);
        test::Verknüpfen(benutzer->b, link, "/nirgends");
        QList<SicherungsDatei> dateien;
        RücksicherungsBericht bericht;
        zip::ZipStatus status;
        {
            test::AlsBenutzer als(benutzer->a, 022);
            ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken, archiv), firma).ok());
            // After the backup holds "gestern", the file moves on to "heute". The restored file
            // and the kept one can then be told apart by their content.
            test::EinstellungInDatei(firma, "Firma", "heute");
            ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
            // FIRMA.MDB, NOTIZEN.MDB and NOTIZ.TXT. Reading the archive does not yet sort out b's
            // files; that happens when writing, and leaves one restored and two named.
            ASSERT_EQ(dateien.size(), 3);
            status = RücksicherungSchreiben(archiv, dateien, firma, &bericht);
        }
        ASSERT_TRUE(status.ok()) << status.message.toStdString();
        EXPECT_EQ(test::EinstellungImDatei(firma, "Firma"), "gestern");
        EXPECT_EQ(test::EinstellungImDatei(halte, "Firma"), "heute");
        EXPECT_EQ(bericht.aufbewahrt, QStringList{halte});
        EXPECT_EQ(bericht.zurückgesichert, 1);
        ASSERT_EQ(bericht.ausgelassen.size(), 2);
        EXPECT_TRUE(bericht.ausgelassen[0].startsWith(notizen + ": die Datei eines anderen Benutzers wird nicht "
                                                                "überschrieben; es ist eine Datei (Eigentümer „" +
                                                      benutzer->b.name + "“"))
            << bericht.ausgelassen[0].toStdString();
        EXPECT_TRUE(bericht.ausgelassen[1].startsWith(notiz + ": ")) << bericht.ausgelassen[1].toStdString();
        EXPECT_EQ(test::LesenAls(benutzer->b, notiz), "b's Notiz");
        EXPECT_EQ(test::EinstellungImDatei(notizen, "Firma"), "b's Notizen");
        // The company file, b's database, b's note, the archive, b's link and the new kept file.
        EXPECT_EQ(QDir(ordner->pfad()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 6) << "no copy left";
    }
}

// c may write the company file through an entry of its ACL, or through its group, but
// does not own it: the file he restores takes exactly its group and ACL, and a reader
// of the group never gets more. Where the file could not take its group, nothing is
// restored.
TEST(Rücksicherung, ACompanyFileRestoredByAWriterWhoIsNotItsOwnerKeepsExactlyItsAccess) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    QString grund;
    // d belongs to c's own group, which is what lets him write the company file in the second
    // case.
    const std::optional<test::Unixbenutzer> d = test::GruppengastEinrichten(*benutzer, &grund);
    ASSERT_TRUE(d) << grund.toStdString();
    const QString firma = ordner->datei("FIRMA.MDB"), archiv = ordner->datei("SICHERUNG.zip");
    const QList<DateiMaske> masken = DateiMaskenZerlegen(ordner->pfad() + "/*.MDB");
    // The group entry grants reading only while the mask allows writing. A mode shows the mask in
    // the group's place, so the file looks like 0660. Carrying over just the mode without the ACL
    // would hand the group the right to write.
    const QString mitC = QStringLiteral("u::rw-,u:%1:rw-,g::r--,m::rw-,o::---").arg(benutzer->c.name);
    const struct {
        const char* was;
        const test::Unixbenutzer& wer;
        // With 02770 a new file takes the team's group from the folder; with 0770 it gets the
        // group of whoever makes it. The third case differs from the first in this alone: c is not
        // in the team, so he cannot give the file its group afterwards, and the restore has to be
        // refused.
        mode_t ordnerRechte;
        uid_t eigner;
        gid_t gruppe;
        QString acl;
        bool erlaubt;
        std::string bLiest;
    } fälle[] = {
        {"ACL with a writer outside the group", benutzer->c, 02770, benutzer->a.uid, benutzer->team, mitC, true, "gesichert"},
        {"a group of writers beside the folder's", *d, 02770, benutzer->c.uid, benutzer->c.gruppe, {}, true, "nicht lesbar"},
        {"a group the writer cannot give", benutzer->c, 0770, benutzer->a.uid, benutzer->team, mitC, false, ""},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.was);
        for (const QString& pfad : QDir(ordner->pfad()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(ordner->datei(pfad));
        test::Zuweisen(ordner->pfad(), 0, benutzer->team, fall.ordnerRechte);
        // Lets c and d into the team's folder and allows them to create files there, so that the
        // outcome depends on the company file's access alone.
        test::AclSetzen(ordner->pfad(), QStringLiteral("u::rwx,u:%1:rwx,u:%2:rwx,g::rwx,m::rwx,o::---")
                                            .arg(benutzer->c.name, d->name));
        database::VorlageSchreiben(firma);
        test::EinstellungInDatei(firma, "Firma", "gesichert");
        ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken, archiv), firma).ok());
        test::Zuweisen(archiv, 0, benutzer->team, 0644);
        test::EinstellungInDatei(firma, "Firma", "heute");
        test::Zuweisen(firma, fall.eigner, fall.gruppe, 0660);
        // Set last, as a later change of the mode would rewrite the ACL's mask.
        if (!fall.acl.isEmpty()) test::AclSetzen(firma, fall.acl);
        QList<SicherungsDatei> dateien;
        zip::ZipStatus status;
        {
            test::AlsBenutzer als(fall.wer, 022);
            ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
            status = RücksicherungSchreiben(archiv, dateien, firma);
        }
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(firma).constData(), &info), 0);
        // Holds for the refused case as well, where the old file with its group is still in place.
        EXPECT_EQ(info.st_gid, fall.gruppe);
        if (!fall.erlaubt) {
            EXPECT_EQ(status.code, zip::ZipCode::ReadOnly);
            EXPECT_TRUE(status.message.contains("ihre Gruppe „" + system::groupNameOf(fall.gruppe) + "“") &&
                        status.message.endsWith("Es wurde keine Datei verändert."))
                << status.message.toStdString();
            EXPECT_EQ(test::EinstellungImDatei(firma, "Firma"), "heute");
            continue;
        }
        ASSERT_TRUE(status.ok()) << status.message.toStdString();
        // The restored file is a new one and belongs to whoever restored it. The former owner, a
        // in the first case and c in the second, must still be able to read and write it, which
        // the last two checks try.
        EXPECT_EQ(info.st_uid, fall.wer.uid);
        EXPECT_EQ(test::EinstellungImDatei(firma, "Firma"), "gesichert");
        // A SQLite file begins with "SQLite", so its first six characters are enough to show that
        // b read it. "nicht " is the start of the answer for a file he cannot read.
        EXPECT_EQ(test::LesenAls(benutzer->b, firma).substr(0, 6), fall.bLiest == "nicht lesbar" ? "nicht " : "SQLite");
        EXPECT_FALSE(test::SchreibenAls(benutzer->b, firma, "b")) << "a reader of the group writes no byte";
        EXPECT_NE(test::LesenAls(fall.eigner == benutzer->a.uid ? benutzer->a : benutzer->c, firma), "nicht lesbar");
        EXPECT_TRUE(test::SchreibenAls(fall.eigner == benutzer->a.uid ? benutzer->a : benutzer->c, firma, "S"))
            << "its owner writes it";
    }
}

constexpr auto kHelferOrdner = "ZARFIN_RUECKSICHERUNG_ORDNER";

// A helper that restores the folder's archive S.zip once.
TEST(RücksicherungHelfer, DISABLED_SichertZurück) {
    const QString ordner = qEnvironmentVariable(kHelferOrdner);
    QList<SicherungsDatei> dateien;
    // The masks and the company file's name must be the ones the parent test uses, for the journal
    // is looked up by the company file's path.
    ASSERT_TRUE(RücksicherungLesen(ordner + "/S.zip", DateiMaskenZerlegen(ordner + "/*.MDB;" + ordner + "/*.TXT"), dateien).ok());
    const zip::ZipStatus status = RücksicherungSchreiben(ordner + "/S.zip", dateien, ordner + "/FIRMA.MDB");
    EXPECT_TRUE(status.ok()) << status.message.toStdString();
}

// A restore of the company file, a second database and twenty texts is killed while
// held between two of its renames: the next start puts the rest in place and says so;
// no file stays of the day before the restore.
TEST(Rücksicherung, ARestoreKilledBetweenTwoRenamesIsFinishedAtTheNextStart) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 02770);
    const QString firma = ordner->datei("FIRMA.MDB"), zweite = ordner->datei("ZWEITE.MDB"), archiv = ordner->datei("S.zip");
    QStringList texte;
    for (int i = 1; i <= 20; ++i) texte << ordner->datei(QString("NOTIZ%1.TXT").arg(i, 2, 10, QChar('0')));
    // Gives all 22 files the same state. Databases are created only if missing, so the second call
    // changes the existing ones, as a day's work would.
    const auto stand = [&](const char* was) {
        for (const QString& db : {firma, zweite}) {
            if (!QFile::exists(db)) database::VorlageSchreiben(db);
            test::EinstellungInDatei(db, "Firma", was);
        }
        for (const QString& text : texte) {
            QFile datei(text);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write(was) > 0);
        }
    };
    stand("gesichert");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(DateiMaskenZerlegen(ordner->pfad() + "/*.MDB;" +
                                                                                        ordner->pfad() + "/*.TXT")),
                                   firma)
                    .ok());
    stand("heute");
    // The files were written by the test's own user, so they are handed to a only after the last
    // change; otherwise the restore, which runs as a, would find another user's files and leave
    // them out.
    for (const QString& datei : texte + QStringList{firma, zweite})
        test::Zuweisen(datei, benutzer->a.uid, benutzer->team, 0660);
    test::Zuweisen(archiv, benutzer->a.uid, benutzer->team, 0644);
    // The texts, while the restore holds its claims on the databases.
    const auto texteZurück = [&] {
        // Each comparison adds 1 or 0, so the sum is the number of texts that already have the
        // archive's content.
        int n = 0;
        for (const QString& text : texte) n += test::LesenAls(benutzer->a, text) == "gesichert";
        return n;
    };
    const QString protokoll = RücksicherungsProtokoll(firma);
    QProcess helfer;
    QProcessEnvironment umgebung = test::HelferUmgebung();
    umgebung.insert(kHelferOrdner, ordner->pfad());
    helfer.setProcessEnvironment(umgebung);
    // a's own process from its start, which a may trace; started through the process's own link to the program.
    const test::Unixbenutzer a = benutzer->a;
    helfer.setChildProcessModifier([a] { test::BenutzerWerden(a, 022); });
    // The kernel follows this link straight to the running program, so a needs no access to the
    // folders on the way to it.
    helfer.start(QStringLiteral("/proc/self/exe"),
                 {"--gtest_filter=RücksicherungHelfer.DISABLED_SichertZurück", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(helfer.waitForStarted());
    int vorher = 0;
    {
        // Stops the helper at each of its renames. The kill comes inside this block, while the
        // helper is still held, so that no further file can take its place in between.
        test::Systemaufrufhalt halt(benutzer->a, pid_t(helfer.processId()), SYS_renameat2);
        // Where tracing is not permitted the test cannot be run. The helper is ended first, so
        // that it does not go on restoring while the folder is being cleared away.
        if (!halt.verwehrt().isEmpty()) {
            helfer.kill();
            helfer.waitForFinished();
            GTEST_SKIP() << halt.verwehrt().toStdString();
        }
        // Waits for the first rename, then lets the helper go on from one to the next, at most 400
        // times and up to 30 seconds each, until the journal exists and at least one text has come
        // back. The count at that moment stays in vorher.
        bool gehalten = halt.erreicht(30000);
        // On to a rename once the journal is in place and a file has taken its place.
        for (int i = 0; i < 400 && gehalten && !(QFileInfo::exists(protokoll) && (vorher = texteZurück()) > 0); ++i)
            gehalten = halt.weiter(30000);
        ASSERT_TRUE(gehalten) << "the restore was never held between two renames";
        ::kill(pid_t(helfer.processId()), SIGKILL);
    }
    helfer.waitForFinished();
    // Together with the loop's condition this means that between 1 and 19 texts were in place at
    // the kill, so there was really something left to finish.
    ASSERT_LT(vorher, 20) << "some files were still to take their places";
    test::ScriptedDialogsScope dialoge;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        UnterbrocheneRücksicherungAbschließen(firma);
    }
    EXPECT_EQ(texteZurück(), 20);
    for (const QString& db : {firma, zweite}) EXPECT_EQ(test::EinstellungImDatei(db, "Firma"), "gesichert");
    EXPECT_FALSE(QFileInfo::exists(protokoll));
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Eine Datenrücksicherung wurde unterbrochen, während sie ihre "
                                                    "Dateien einsetzte. Sie wurde jetzt abgeschlossen; aus der "
                                                    "Sicherung stammen:\n\n"))
        << dialoge->shown()[0].text.toStdString();
    // The message covers all 22 files of the restore, 20 texts and two databases: five are named
    // and 17 counted. Files that had taken their places before the kill are included.
    EXPECT_TRUE(dialoge->shown()[0].text.endsWith("… und 17 weitere")) << dialoge->shown()[0].text.toStdString();
    EXPECT_TRUE(QDir(ordner->pfad()).entryList({"*." + zip::kExtracting + ".*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// a keeps a company of her own in her private folder and backs it up into the team's
// folder (real Unix users): nobody who cannot reach the company file reads the archive.
TEST(SicherungsArchiv, ACompanyKeptPrivateByItsFolderGivesAnArchiveForItsMakerAlone) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 03770);
    const QString eigene = ordner->datei("eigene"), archiv = ordner->datei("SICHERUNG.zip");
    ASSERT_TRUE(QDir().mkdir(eigene));
    const QString firma = eigene + "/EIGENE.MDB";
    database::VorlageSchreiben(firma);
    test::Zuweisen(eigene, benutzer->a.uid, benutzer->a.gruppe, 0700);
    // By its own mode anybody could read this file; only the folder's 0700 keeps others out. The
    // archive lies outside that folder, so copying the file's mode would open the data to the
    // team. It has to become 0600.
    test::Zuweisen(firma, benutzer->a.uid, benutzer->a.gruppe, 0644);
    SicherungsBericht bericht;
    zip::ZipStatus status;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        status = SicherungSchreiben(archiv, SicherungsDateienSammeln(DateiMaskenZerlegen(eigene + "/*.MDB")), firma,
                                    &bericht);
    }
    ASSERT_TRUE(status.ok()) << status.message.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(archiv).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(bericht.nurFürSie.size(), 1);
    EXPECT_TRUE(bericht.nurFürSie[0].contains(" auf dem Weg zur Datei " + firma + " aber nicht"))
        << bericht.nurFürSie[0].toStdString();
    EXPECT_EQ(test::LesenAls(benutzer->b, archiv), "nicht lesbar");

    // "Speichern unter" into the team's folder: the copy too.
    const QString kopie = ordner->datei("KOPIE.MDB");
    {
        test::AlsBenutzer als(benutzer->a, 022);
        DatenbankKopieren(firma, kopie);
    }
    ASSERT_EQ(::stat(QFile::encodeName(kopie).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// b exchanges his note for his link to a's private file again and again while a backs
// up (real Unix users): every backup is made, with b's note or with the note left out
// and named, never with what the link leads to.
TEST(SicherungsArchiv, AFileExchangedForALinkWhileTheBackupRunsIsLeftOutNamed) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 03770);
    const test::Opferdatei opfer(benutzer->a);
    const QString firma = ordner->datei("FIRMA.MDB"), notiz = ordner->datei("NOTIZ.TXT"),
                  archiv = ordner->datei("SICHERUNG.zip");
    database::VorlageSchreiben(firma);
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
    const QByteArray text = "b's Notiz";
    QFile datei(notiz);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write(text) == text.size());
    datei.close();
    test::Zuweisen(notiz, benutzer->b.uid, benutzer->team, 0644);
    // The names are encoded before the child starts, so that its loop consists of system calls
    // alone and switches as fast as possible.
    const QByteArray name = QFile::encodeName(notiz), weg = name + ".weg", ziel = QFile::encodeName(opfer.pfad());
    // The child reports with one byte that it is running, then goes round: the note is moved
    // aside, the link takes its name, and the note is moved back over the link. A backup can thus
    // meet the note, the link, or for a moment no file at all.
    const auto [kind, bereit] = test::KindAls(benutzer->b, false, [&](int fd) {
        (void)!::write(fd, "x", 1);
        for (;;) {
            ::rename(name.constData(), weg.constData());
            ::symlink(ziel.constData(), name.constData());
            ::rename(weg.constData(), name.constData());
        }
    });
    // b stops whichever way the test ends.
    const struct Beenden {
        pid_t pid;
        ~Beenden() {
            // kill with 0 or a negative number reaches whole groups of processes, so a child that
            // never started must not get this far.
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } beenden{kind};
    ASSERT_EQ(bereit, 'x');
    // Which state a backup meets is chance, so one round would prove little. Both outcomes are
    // accepted, but each must be consistent with its report.
    for (int i = 0; i < 20; ++i) {
        SicherungsBericht bericht;
        zip::ZipStatus status;
        {
            test::AlsBenutzer als(benutzer->a, 022);
            // The list is written out and not collected through masks: a collection made while the
            // name is missing would not contain the note, and nothing would be named as left out.
            // The sizes are given as 0, yet the packed entry must show the real one, as the check
            // below requires.
            status = SicherungSchreiben(archiv, {{"01/FIRMA.MDB", firma, 0, {}}, {"02/NOTIZ.TXT", notiz, 0, {}}}, firma,
                                        &bericht);
        }
        ASSERT_TRUE(status.ok()) << status.message.toStdString();
        QList<zip::ZipEntry> einträge;
        ASSERT_TRUE(zip::listEntries(archiv, einträge).ok());
        if (bericht.ausgelassen.isEmpty()) {
            ASSERT_EQ(einträge.size(), 2);
            // The note is 9 bytes long, so a different size means that other content was packed
            // under its name.
            EXPECT_EQ(einträge[1].size, text.size()) << "what the link leads to was packed";
        } else {
            EXPECT_EQ(einträge.size(), 1);
            EXPECT_TRUE(bericht.ausgelassen[0].contains(notiz)) << bericht.ausgelassen[0].toStdString();
        }
    }
    EXPECT_TRUE(opfer.unverändert());
}
