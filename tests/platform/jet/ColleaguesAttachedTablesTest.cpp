// The connect text of an attached table is a colleague's word: a file it names is
// bound only where each who may change the company file may reach it as well.
// Real Unix users: b, of the company folder's group, writes the catalog; a opens.
#include "JetFixture.h"
#include "platform/log/ErrorLog.h"
#include "support/Namenstausch.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace zarfin::jet::test {
namespace {

using zarfin::test::AlsBenutzer;
using zarfin::test::Zuweisen;

QByteArray bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("nicht lesbar");
}

class ColleaguesAttachedTablesTest : public JetTest {
protected:
    void SetUp() override {
        zarfin::test::UnixbenutzerOderÜberspringen(users, folder);
        if (IsSkipped()) return;
        company = folder->datei("FIRMA.MDB");
        bookkeeping = folder->datei("BUCH.MDB");
        {
            Database buch = ws().CreateDatabase(bookkeeping);
            buch.Execute("CREATE TABLE Personenkonten (Nr LONG CONSTRAINT pk PRIMARY KEY, Name TEXT(20))");
            buch.Execute("INSERT INTO Personenkonten VALUES (10000, 'Meier')");
            Database db = ws().CreateDatabase(company);
            db.TableDefs().Append(db.CreateTableDef("Kunden", dbAttachedTable, "Personenkonten", ";DATABASE=" + bookkeeping + ";"));
        }
        Zuweisen(company, users->a.uid, users->team, 0660);
        Zuweisen(bookkeeping, users->a.uid, users->team, 0660);
    }
    // Each table left out is logged as well.
    void TearDown() override { errorlog::clear(); }
    // a's database in a folder of his, with the given modes, holding one row "Privat".
    QString privateDatabase(QTemporaryDir& home, mode_t folderMode, mode_t fileMode) {
        const QString file = home.filePath("PRIVAT.MDB");
        {
            Database db = ws().CreateDatabase(file);
            db.Execute("CREATE TABLE Kontakte (Nr LONG, Name TEXT(20))");
            db.Execute("INSERT INTO Kontakte VALUES (1, 'Privat')");
        }
        Zuweisen(file, users->a.uid, users->a.gruppe, fileMode);
        Zuweisen(home.path(), users->a.uid, users->a.gruppe, folderMode);
        return file;
    }
    // b, with a plain SQLite tool, makes `local` an attached table of `file`.
    void colleagueAttaches(const QString& local, const QString& file) {
        AlsBenutzer b(users->b, 002);
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(company).constData(), &raw), SQLITE_OK);
        const QByteArray row = QStringLiteral("INSERT INTO zarfin_jet_catalog VALUES ('table', (SELECT max(id) + 1 FROM "
                                              "zarfin_jet_catalog), '{\"name\":\"%1\",\"attributes\":1073741824,"
                                              "\"connect\":\";DATABASE=%2;\",\"sourceTable\":\"Kontakte\"}')")
                                   .arg(local, file)
                                   .toUtf8();
        EXPECT_EQ(sqlite3_exec(raw, row.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }

    // a's contacts in a private folder of his, KONTAKTE.MDB; b's file of that name, which
    // every user reaches, in `colleague`/ablage, and b's link `colleague`/weg to a's
    // folder; b's table "Kontakte" names his file.
    void colleaguesDecoy(QTemporaryDir& home, const QString& colleague) {
        const QString privat = privateDatabase(home, 0700, 0600), decoyFolder = colleague + "/ablage";
        QFile::rename(privat, home.filePath("KONTAKTE.MDB"));
        ASSERT_TRUE(QDir().mkpath(decoyFolder));
        {
            Database db = ws().CreateDatabase(decoyFolder + "/KONTAKTE.MDB");
            db.Execute("CREATE TABLE Kontakte (Nr LONG, Name TEXT(20))");
            db.Execute("INSERT INTO Kontakte VALUES (1, 'Köder')");
        }
        Zuweisen(decoyFolder + "/KONTAKTE.MDB", users->b.uid, users->b.gruppe, 0666);
        Zuweisen(decoyFolder, users->b.uid, users->b.gruppe, 0777);
        Zuweisen(colleague, users->b.uid, users->b.gruppe, 0755);
        zarfin::test::Verknüpfen(users->b, colleague + "/weg", home.path());
        colleagueAttaches("Kontakte", decoyFolder + "/KONTAKTE.MDB");
    }

    std::optional<zarfin::test::Benutzerkreis> users;
    std::optional<zarfin::test::GeteilterOrdner> folder;
    QString company, bookkeeping;
};

// b names a's database in a private folder (a file of bits 0644 in a folder of 0700, as a
// umask of 022 makes it) and a plain SQLite file of a's that b may read but not write.
// a opens the company file: both are left out and he is told which and why, neither
// file changes by a byte, nor does the company file; a statement of his reaches neither
// through its local name, nor through IN; the bookkeeping file, shared as the company
// file is, stays bound and takes a's new customer.
TEST_F(ColleaguesAttachedTablesTest, AFileNotEveryUserOfTheCompanyFileReachesIsNotBound) {
    QTemporaryDir home(QStringLiteral("/tmp/zarfin-a-XXXXXX")), notesHome(QStringLiteral("/tmp/zarfin-a-XXXXXX"));
    const QString privat = privateDatabase(home, 0700, 0644);
    const QString notes = notesHome.filePath("notes.sqlite");
    writePlainNotes(notes);
    Zuweisen(notes, users->a.uid, users->a.gruppe, 0644);
    Zuweisen(notesHome.path(), users->a.uid, users->a.gruppe, 0755);
    colleagueAttaches("Kontakte", privat);
    colleagueAttaches("Notizen", notes);
    const QByteArray privatBefore = bytes(privat), notesBefore = bytes(notes), companyBefore = bytes(company);

    AlsBenutzer a(users->a, 022);
    Database db = ws().OpenDatabase(company);
    const QStringList told = db.LeftOutTables();
    ASSERT_EQ(told.size(), 2) << told.join("\n").toStdString();
    const struct {
        const char* local;
        QString file, why;
    } cases[] = {
        {"Kontakte", privat, "Der Benutzer „zarfin_b“ darf die Firmendatei ändern, den Ordner " + home.path() + " auf dem Weg zur Datei " +
                                  privat + " aber nicht durchsuchen"},
        {"Notizen", notes, "Der Benutzer „zarfin_b“ darf die Firmendatei ändern, die Datei " + notes + " aber nicht ändern"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local);
        const QString local = QString::fromLatin1(c.local);
        const QString* message = nullptr;
        for (const QString& m : told)
            if (m.startsWith("Die verknüpfte Tabelle „" + local + "“ fehlt: Die Datei " + c.file + " wird nicht eingebunden"))
                message = &m;
        ASSERT_TRUE(message) << told.join("\n").toStdString();
        EXPECT_TRUE(message->contains(c.why)) << message->toStdString();
        EXPECT_NE(errorOf([&] { db.OpenRecordset("SELECT Name FROM " + local).value(0); }), 0);
        EXPECT_EQ(errorOf([&] { db.OpenRecordset("SELECT Name FROM Kontakte IN '" + c.file + "'").value(0); }),
                  kCannotOpenFile);
    }
    EXPECT_EQ(db.OpenRecordset("SELECT Name FROM Kunden").value(0).toString(), "Meier");
    db.Execute("INSERT INTO Kunden (Nr, Name) VALUES (10001, 'Schulz')");
    db.Close();
    EXPECT_EQ(bytes(privat), privatBefore);
    EXPECT_EQ(bytes(notes), notesBefore);
    EXPECT_EQ(bytes(company), companyBefore);
    Database buch = ws().OpenDatabase(bookkeeping);
    EXPECT_EQ(buch.OpenRecordset("SELECT Count(*) FROM Personenkonten").value(0).toInt(), 2);
}

// The folders count as the kernel counts them: a's database is bound once b may search
// each folder to it and read and write it, by the bits or by an entry of the ACL.
TEST_F(ColleaguesAttachedTablesTest, AFileEveryUserReachesIsBound) {
    const struct {
        const char* name;
        mode_t folderMode, fileMode;
        const char *folderAcl, *fileAcl;
    } cases[] = {
        {"by the bits", 0711, 0666, nullptr, nullptr},
        {"by the ACL", 0700, 0600, "u::rwx,u:zarfin_b:--x,g::---,m::--x,o::---", "u::rw-,u:zarfin_b:rw-,g::---,m::rw-,o::---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home(QStringLiteral("/tmp/zarfin-a-XXXXXX"));
        const QString privat = privateDatabase(home, c.folderMode, c.fileMode);
        if (c.folderAcl) zarfin::test::AclSetzen(home.path(), c.folderAcl);
        if (c.fileAcl) zarfin::test::AclSetzen(privat, c.fileAcl);
        colleagueAttaches(c.name[3] == 't' ? "Kontakte" : "Adressen", privat);
        AlsBenutzer a(users->a, 022);
        Database db = ws().OpenDatabase(company);
        EXPECT_TRUE(db.LeftOutTables().isEmpty()) << db.LeftOutTables().join("\n").toStdString();
        EXPECT_EQ(db.OpenRecordset(c.name[3] == 't' ? "SELECT Name FROM Kontakte" : "SELECT Name FROM Adressen").value(0).toString(),
                  "Privat");
    }
}

// b's table names a file in a folder of his that every user reaches, and he exchanges
// that folder, again and again, with a link to a's private folder, where a file of the
// same name holds a's contacts. a opens the company file 400 times and saves a new
// contact each time: the file that was checked is the one bound, never a's, which
// stays as it was, and no journal is made beside it; b's own file takes each contact
// whose saving was confirmed.
TEST_F(ColleaguesAttachedTablesTest, AFolderSwappedOnTheWayNeverBindsAPrivateFile) {
    QTemporaryDir home(QStringLiteral("/tmp/zarfin-a-XXXXXX"));
    const QString colleague = folder->datei("b"), decoyFolder = colleague + "/ablage";
    const QString decoy = decoyFolder + "/KONTAKTE.MDB";
    colleaguesDecoy(home, colleague);
    const QByteArray privatBefore = bytes(home.filePath("KONTAKTE.MDB"));

    int privatShown = 0, decoyBound = 0, saved = 0;
    {
        const zarfin::test::Wegtausch swap(users->b, decoyFolder, colleague + "/weg");
        AlsBenutzer a(users->a, 022);
        for (int i = 0; i < 400; ++i) {
            Database db = ws().OpenDatabase(company);
            if (!db.LeftOutTables().isEmpty()) continue;
            try {
                const QString name = db.OpenRecordset("SELECT Name FROM Kontakte WHERE Nr = 1").value(0).toString();
                privatShown += name == "Privat";
                decoyBound += name == "Köder";
                db.Execute(QStringLiteral("INSERT INTO Kontakte VALUES (%1, 'Neu')").arg(i + 2));
                ++saved;
            } catch (const JetError& e) {
                // A way changed since the opening: SQLite writes no file whose name leads elsewhere now.
                EXPECT_EQ(e.number(), kReadOnly) << e.description().toStdString();
            }
        }
    }
    errorlog::clear();
    std::printf("400 openings: a's private file shown %d, b's file bound %d, contacts saved %d\n", privatShown, decoyBound, saved);
    EXPECT_EQ(privatShown, 0);
    EXPECT_GT(decoyBound, 0);
    EXPECT_EQ(bytes(home.filePath("KONTAKTE.MDB")), privatBefore);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KONTAKTE.MDB"});
    // The exchange stopped at either name.
    Database db = ws().OpenDatabase(QFileInfo(decoyFolder).isSymLink() ? colleague + "/weg/KONTAKTE.MDB" : decoy);
    EXPECT_EQ(db.OpenRecordset("SELECT Count(*) FROM Kontakte WHERE Name = 'Neu'").value(0).toInt(), saved);
}

// b exchanges his folder with the link to a's once a has bound his file: a goes on
// reading the file he bound; his save is refused while its name leads elsewhere, and
// nothing, no journal either, comes into a's folder; once the way is back, it saves
// into b's file, its journal made and removed beside it.
TEST_F(ColleaguesAttachedTablesTest, AFolderSwappedAfterTheBindingLeadsNoWriteElsewhere) {
    QTemporaryDir home(QStringLiteral("/tmp/zarfin-a-XXXXXX"));
    const QString colleague = folder->datei("b");
    colleaguesDecoy(home, colleague);
    const QByteArray privatBefore = bytes(home.filePath("KONTAKTE.MDB"));
    const QByteArray decoyFolder = QFile::encodeName(colleague + "/ablage"), link = QFile::encodeName(colleague + "/weg");
    std::optional<AlsBenutzer> a(std::in_place, users->a, 022);
    // b's exchange of his two names, done between a's steps.
    const auto exchange = [&] {
        a.reset();
        EXPECT_EQ(::renameat2(AT_FDCWD, decoyFolder.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE), 0);
        a.emplace(users->a, 022);
    };
    Database db = ws().OpenDatabase(company);
    ASSERT_TRUE(db.LeftOutTables().isEmpty()) << db.LeftOutTables().join("\n").toStdString();
    exchange();
    EXPECT_EQ(db.OpenRecordset("SELECT Name FROM Kontakte WHERE Nr = 1").value(0).toString(), "Köder");
    EXPECT_EQ(errorOf([&] { db.Execute("INSERT INTO Kontakte VALUES (2, 'Neu')"); }), kReadOnly);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KONTAKTE.MDB"});
    EXPECT_EQ(bytes(home.filePath("KONTAKTE.MDB")), privatBefore);
    exchange();
    db.Execute("INSERT INTO Kontakte VALUES (3, 'Neu')");
    EXPECT_EQ(db.OpenRecordset("SELECT Count(*) FROM Kontakte").value(0).toInt(), 2);
    EXPECT_EQ(QDir(colleague + "/ablage").entryList(QDir::Files | QDir::Hidden), QStringList{"KONTAKTE.MDB"});
    db.Close();
    errorlog::clear();
}

} // namespace
} // namespace zarfin::jet::test
