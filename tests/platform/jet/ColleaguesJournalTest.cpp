// What a colleague writes into a journal beside a company file is data: the journal
// is rolled back only where he may write the file, and a file that its end names
// as a super-journal is neither opened nor deleted unless it is one SQLite makes.
// Real Unix users: a works, b of the same group writes the journals.
#include "Helper.h"
#include "JetFixture.h"
#include "platform/jet/Sqlite.h"
#include "platform/log/ErrorLog.h"
#include "support/Bytewechsel.h"
#include "support/Fremdjournal.h"
#include "support/GepflanztesRohr.h"
#include "support/Namenstausch.h"
#include "support/Riesendatei.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <optional>
#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>

namespace zarfin::jet::test {
namespace {

using zarfin::test::AlsBenutzer;
using zarfin::test::Unixbenutzer;
using zarfin::test::Zuweisen;

// The error of a step, or none.
struct Outcome {
    int number = 0;
    QString text;
};

class ColleaguesJournalTest : public JetTest {
protected:
    void SetUp() override {
        zarfin::test::UnixbenutzerOderÜberspringen(users, folder);
        if (IsSkipped()) return;
        path = folder->datei("FIRMA.MDB");
        journal = path + "-journal";
        Database db = ws().CreateDatabase(path);
        addKundenSchema(db);
        db.Execute("INSERT INTO Kunden (KdNr, Name, Umsatz) VALUES ('1', 'Zahlung', 100)");
        db.Close();
        Zuweisen(path, users->a.uid, users->team, 0660);
        errorlog::clear();
    }
    void TearDown() override { errorlog::clear(); }
    // The bookkeeping file BUCH.MDB, shared as the company file is (which an attached
    // file must be), its "Personenkonten" attached to the company file as "Konten".
    QString attachBookkeeping() {
        const QString buch = folder->datei("BUCH.MDB");
        Database other = ws().CreateDatabase(buch);
        TableDef konten = other.CreateTableDef("Personenkonten");
        konten.Fields().Append(konten.CreateField("OPKontoNr", dbLong));
        other.TableDefs().Append(konten);
        other.Close();
        Zuweisen(buch, users->a.uid, users->team, 0660);
        Database db = ws().OpenDatabase(path);
        db.TableDefs().Append(db.CreateTableDef("Konten", dbAttachedTable, "Personenkonten", ";DATABASE=" + buch));
        db.Close();
        return buch;
    }
    // A journal whose rollback gives the first customer the Umsatz `umsatz`.
    QByteArray journalOf(int umsatz) {
        const QString copy = dir.file("KOPIE.MDB");
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy));
        Database db = ws().OpenDatabase(copy);
        db.Execute("UPDATE Kunden SET Umsatz = ? WHERE KdNr = '1'", 0, {umsatz});
        db.Close();
        return zarfin::test::HeissesJournal(copy);
    }
    // b writes `bytes` under the journal's name: over a's kept journal in place, or as
    // a file of his with the company file's group and `mode`, as his crash would leave it.
    void plant(const QByteArray& bytes, mode_t mode = 0660) {
        const bool made = !QFileInfo::exists(journal);
        AlsBenutzer as(users->b, 002);
        ASSERT_TRUE(zarfin::test::Schreiben(journal, bytes));
        if (made) {
            const QByteArray name = QFile::encodeName(journal);
            ASSERT_EQ(::chown(name.constData(), uid_t(-1), users->team), 0);
            ASSERT_EQ(::chmod(name.constData(), mode), 0);
        }
    }
    // `step` as a, with the error it meets.
    Outcome as(const Unixbenutzer& user, const std::function<void()>& step) {
        AlsBenutzer as(user, 022);
        try {
            step();
        } catch (const JetError& error) {
            return {error.number(), error.description()};
        }
        return {};
    }
    // a opens the company file, counts the rows a commit of "write both" left in each
    // file (the second customer, the accounts), and deletes them.
    Outcome countAndRemoveBothWritten(int* kunden, int* konten) {
        return as(users->a, [&] {
            Database db = ws().OpenDatabase(path);
            *kunden = db.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toInt() - 1;
            *konten = db.OpenRecordset("SELECT Count(*) FROM Konten").value(0).toInt();
            db.Execute("DELETE FROM Kunden WHERE KdNr = '2'");
            db.Execute("DELETE FROM Konten");
            db.Close();
        });
    }
    // a opens the company file into `db` where it is not open yet, and saves.
    Outcome openAndSave(std::optional<Database>& db) {
        return as(users->a, [&] {
            if (!db) db = ws().OpenDatabase(path);
            db->Execute("UPDATE Kunden SET Name = 'Zahlung' WHERE KdNr = '1'");
        });
    }
    // a's large transaction on a connection of its own with a small cache (after `first`,
    // where given): its pages spill into the company file before it ends.
    Outcome spill(std::optional<detail::Connection>& raw, const QString& first = {}) {
        return as(users->a, [&] {
            raw.emplace(path, SQLITE_OPEN_READWRITE);
            detail::exec(raw->db(), "PRAGMA cache_size = 10");
            detail::exec(raw->db(), "BEGIN IMMEDIATE");
            if (!first.isEmpty()) detail::exec(raw->db(), first);
            detail::exec(raw->db(),
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                         "INSERT INTO Kunden (KdNr, Name) SELECT 'n' || i, hex(randomblob(15)) FROM n");
        });
    }
    int umsatz() {
        Database db = ws().OpenDatabase(path);
        const int value = db.OpenRecordset("SELECT Umsatz FROM Kunden WHERE KdNr = '1'").value(0).toInt();
        db.Close();
        return value;
    }
    QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("nicht lesbar");
    }
    bool logged(const QString& start) {
        for (const errorlog::Entry& e : errorlog::entries())
            if (e.text.startsWith(start)) return true;
        return false;
    }

    std::optional<zarfin::test::Benutzerkreis> users;
    std::optional<zarfin::test::GeteilterOrdner> folder;
    QString path, journal;
};

// b's journal names a file as its super-journal: a's private file, b's pipe, a pipe
// under a name SQLite gives super-journals. Written before a opens the file, or
// into a's kept journal while a works in it, in a plain folder and in one with the
// sticky bit: nothing is deleted or rolled back, no wait is longer than a moment,
// and a is told which journal it is and whose.
TEST_F(ColleaguesJournalTest, ASuperJournalNamedByAColleagueIsNeitherOpenedNorDeleted) {
    const zarfin::test::Opferdatei victim(users->a);
    const QString pipe = folder->datei("rohr"), superLike = path + "-mj1A2B3C94D";
    std::optional<zarfin::test::GepflanztesRohr> pipes[2];
    {
        AlsBenutzer as(users->b, 002);
        pipes[0].emplace(pipe);
        pipes[1].emplace(superLike);
    }
    const QByteArray hot = journalOf(100);
    for (const mode_t folderMode : {mode_t(0770), mode_t(01770)})
        for (const bool session : {false, true})
            for (const QString& named : {victim.pfad(), pipe, superLike}) {
                SCOPED_TRACE(QStringLiteral("folder %1, %2, naming %3")
                                 .arg(QString::number(folderMode, 8), session ? "kept journal" : "new journal", named)
                                 .toStdString());
                Zuweisen(folder->pfad(), 0, users->team, folderMode);
                QByteArray before = bytes(path);
                std::optional<Database> db;
                Outcome outcome;
                QElapsedTimer waited;
                if (session) {
                    ASSERT_EQ(as(users->a, [&] {
                                  db = ws().OpenDatabase(path);
                                  db->Execute("UPDATE Kunden SET Name = 'Zahlung' WHERE KdNr = '1'");
                              }).number,
                              0);
                    ASSERT_TRUE(QFileInfo(journal).isFile()) << "a keeps the journal between transactions";
                    before = bytes(path);
                    plant(zarfin::test::MitSammeljournal(hot, QFile::encodeName(named)));
                    waited.start();
                    outcome = as(users->a, [&] { db->OpenRecordset("SELECT Count(*) FROM Kunden").value(0); });
                } else {
                    plant(zarfin::test::MitSammeljournal(hot, QFile::encodeName(named)));
                    waited.start();
                    outcome = as(users->a, [&] {
                        db = ws().OpenDatabase(path);
                        db->OpenRecordset("SELECT Count(*) FROM Kunden").value(0);
                    });
                }
                EXPECT_LT(waited.elapsed(), 2000);
                const QString owner = session ? "zarfin_a" : "zarfin_b";
                EXPECT_EQ(outcome.number, kCannotOpenFile);
                EXPECT_TRUE(outcome.text.startsWith(journal + " ist eine Datei (Eigentümer „" + owner + "“"))
                    << outcome.text.toStdString();
                EXPECT_TRUE(outcome.text.contains("„" + named + "“ als Sammeljournal")) << outcome.text.toStdString();
                EXPECT_TRUE(logged(journal + " ist eine Datei")) << "the log names the journal";
                if (db) {
                    AlsBenutzer a(users->a, 022);
                    db->Close();
                }
                EXPECT_TRUE(victim.unverändert());
                EXPECT_TRUE(QFileInfo(pipe).exists() && QFileInfo(superLike).exists()) << "the pipes stay b's";
                EXPECT_EQ(bytes(path), before) << "the company file is as it was";
                QFile::remove(journal);
                errorlog::clear();
            }
    EXPECT_EQ(umsatz(), 100);
}

// A hot journal is rolled back only where its owner may write the company file and
// nobody else may write the journal who may not: a reader's (bits 0640) is no journal
// of it, in a plain and a sticky folder, opened by a or by root, and the file reads as
// it was; a colleague's who may write (0660, or 0640 with an ACL entry of his) is his
// crash, rolled back as before, but not where anybody may write his journal (0666):
// that one is refused and named with who may write it. Where a may not remove a
// rolled-back journal (sticky folder), it stays b's, emptied.
TEST_F(ColleaguesJournalTest, AJournalIsRolledBackOnlyWhereItsOwnerMayWriteTheFile) {
    const QByteArray changed = journalOf(999);
    const struct {
        const char* name;
        mode_t file, folder;
        bool aclForB, rolledBack;
        int error;
        bool byRoot = false;
        mode_t journalMode = 0660;
    } cases[] = {
        {"reader, plain folder", 0640, 0770, false, false, 0},
        {"reader, sticky folder", 0640, 01770, false, false, 0},
        {"writer, plain folder", 0660, 0770, false, true, 0},
        {"writer by the ACL", 0640, 0770, true, true, 0},
        {"writer, sticky folder", 0660, 01770, false, true, 0},
        {"reader, opened by root", 0640, 0770, false, false, 0, true},
        {"writer whose journal anybody may write", 0640, 0770, true, false, kCannotOpenFile, false, 0666},
    };
    const Unixbenutzer root{"root", 0, 0, {0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zuweisen(folder->pfad(), 0, users->team, c.folder);
        Zuweisen(path, users->a.uid, users->team, c.file);
        if (c.aclForB) {
            acl_t acl = acl_from_text("u::rw-,u:zarfin_b:rw-,g::r--,m::rw-,o::---");
            ASSERT_EQ(acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS, acl), 0);
            acl_free(acl);
        }
        const QByteArray before = bytes(path);
        plant(changed, c.journalMode);
        const Outcome outcome = as(c.byRoot ? root : users->a, [&] {
            Database db = ws().OpenDatabase(path);
            db.OpenRecordset("SELECT Umsatz FROM Kunden").value(0);
            db.Close();
        });
        EXPECT_EQ(outcome.number, c.error) << outcome.text.toStdString();
        if (c.error == kCannotOpenFile) {
            EXPECT_EQ(QFileInfo(journal).ownerId(), users->b.uid) << "b's journal stays his";
            EXPECT_TRUE(outcome.text.startsWith(journal + " ist eine Datei (Eigentümer „zarfin_b“"))
                << outcome.text.toStdString();
            EXPECT_TRUE(
                outcome.text.contains("jeder Benutzer darf es schreiben, aber die Datenbank nicht ändern"))
                << outcome.text.toStdString();
        } else if (c.rolledBack && (c.folder & S_ISVTX)) {
            EXPECT_EQ(QFileInfo(journal).ownerId(), users->b.uid) << "a may not remove b's journal";
            EXPECT_EQ(QFileInfo(journal).size(), 0) << "nobody rolls it back again";
        }
        if (!c.rolledBack) {
            EXPECT_EQ(bytes(path), before) << "the company file is as it was";
        }
        QFile::remove(journal);
        errorlog::clear();
        EXPECT_EQ(umsatz(), c.rolledBack ? 999 : 100);
        Database db = ws().OpenDatabase(path);
        db.Execute("UPDATE Kunden SET Umsatz = 100");
        db.Close();
        if (c.aclForB) {
            acl_t plain = acl_from_mode(0660);
            ASSERT_EQ(acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS, plain), 0);
            acl_free(plain);
        }
        Zuweisen(path, users->a.uid, users->team, 0660);
    }
}

// b is killed at each step of a commit in a folder with the setgid and sticky bits,
// whatever his umask, of a commit of the company file alone and of one across an
// attached file: a's next opening rolls back what b left although a may not remove
// b's journals, keeps what b saved before, and finds the commit whole or not at all;
// root and b find a whole file after a.
TEST_F(ColleaguesJournalTest, AColleaguesCrashInAStickyFolderIsRolledBackByTheNextUser) {
    constexpr int kRows = 200;
    Zuweisen(folder->pfad(), 0, users->team, 03770);
    const QString buch = folder->datei("BUCH.MDB");
    const auto whole = [&] {
        detail::Connection raw(path, SQLITE_OPEN_READONLY);
        detail::Statement check(raw.db(), "PRAGMA integrity_check");
        return check.step() && check.text(0) == "ok";
    };
    const auto hotJournal = [&](const QString& file) {
        const QByteArray left = bytes(file + "-journal");
        return !left.isEmpty() && left[0] != 0;
    };
    const struct {
        mode_t mask;
        bool attached;
    } cases[] = {{002, false}, {022, false}, {077, false}, {002, true}, {022, true}, {077, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        SCOPED_TRACE(c.attached ? "across an attached file" : "the company file alone");
        if (c.attached && !QFileInfo::exists(buch)) attachBookkeeping();
        // How much of b's commit a file holds: none, or all of it.
        const QString committed = c.attached ? QStringLiteral("(SELECT Count(*) FROM Kunden WHERE KdNr = '2') + "
                                                              "(SELECT Count(*) FROM Konten)")
                                             : QStringLiteral("(SELECT Count(*) FROM Kunden WHERE Name = 'Neu')");
        const int all = c.attached ? 2 : kRows;
        int hot = 0, before = 0, after = 0;
        QString answer;
        for (int event = 1; answer != "ok" && event < 100 && !HasFailure(); ++event) {
            SCOPED_TRACE(event);
            const QString saved = QStringLiteral("b%1").arg(event);
            {
                Helper b(path, users->b, c.mask);
                ASSERT_EQ(b.ask("open shared"), "ok");
                ASSERT_EQ(b.ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('" + saved + "', 'Gespeichert')"), "ok");
                if (c.attached) {
                    ASSERT_EQ(b.ask(QStringLiteral("crash %1").arg(event)), "ok");
                    answer = b.ask("write both");
                } else {
                    ASSERT_EQ(b.ask("begin"), "ok");
                    ASSERT_EQ(b.ask(QStringLiteral("insert %1").arg(kRows)), "ok");
                    ASSERT_EQ(b.ask(QStringLiteral("crash %1 plain").arg(event)), "ok");
                    answer = b.ask("commit");
                }
            }
            ASSERT_TRUE(answer == "ok" || answer.isEmpty()) << answer.toStdString();
            hot += hotJournal(path) || hotJournal(buch);
            int rows = -1, kept = -1;
            const Outcome opened = as(users->a, [&] {
                Database db = ws().OpenDatabase(path);
                rows = db.OpenRecordset("SELECT " + committed).value(0).toInt();
                kept = db.OpenRecordset("SELECT Count(*) FROM Kunden WHERE KdNr = '" + saved + "'").value(0).toInt();
                db.Close();
            });
            ASSERT_EQ(opened.number, 0) << opened.text.toStdString();
            EXPECT_TRUE(rows == 0 || rows == all) << rows << " of " << all;
            EXPECT_EQ(kept, 1) << "what b saved before his crash";
            ++(rows == all ? after : before);
            EXPECT_TRUE(whole());
            Database db = ws().OpenDatabase(path);
            db.Execute(c.attached ? "DELETE FROM Kunden WHERE KdNr = '2'" : "DELETE FROM Kunden WHERE Name = 'Neu'");
            if (c.attached) db.Execute("DELETE FROM Konten");
            db.Close();
        }
        EXPECT_EQ(answer, "ok") << "the commit ends at last";
        EXPECT_GT(hot, 0) << "no crash left b's journal to roll back";
        EXPECT_GT(before, 0);
        EXPECT_GT(after, 0);
        Helper b(path, users->b, c.mask);
        EXPECT_EQ(b.ask("open shared"), "ok");
        EXPECT_EQ(b.ask("count Kunden WHERE Name = 'Gespeichert'"), QString::number(before + after));
        EXPECT_EQ(b.ask("sql DELETE FROM Kunden WHERE Name = 'Gespeichert'"), "ok");
    }
}

// A name b put under a new company file's name is neither followed nor removed:
// the file is made through its folder's handle and a is told it exists.
TEST_F(ColleaguesJournalTest, ANewCompanyFileIsNeverMadeThroughAColleaguesName) {
    const zarfin::test::Opferdatei victim(users->a);
    const QString planted = folder->datei("NEU.MDB"), target = QFileInfo(victim.pfad()).path() + "/NEU.MDB";
    zarfin::test::Verknüpfen(users->b, planted, target);
    const Outcome outcome = as(users->a, [&] { ws().CreateDatabase(planted).Close(); });
    EXPECT_EQ(outcome.number, kDatabaseExists) << outcome.text.toStdString();
    EXPECT_TRUE(QFileInfo(planted).isSymLink()) << "b's link stays for whoever looks after the folder";
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(victim.unverändert());
}

// b, who may only read the company file, flips his journal's first byte between the
// journal's magic and 0 while a opens the file again and again: what SQLite reads
// before the check and after it differ, yet his page never reaches the company file,
// and a reads on: a file of a reader's is no journal of it.
TEST_F(ColleaguesJournalTest, AReadersJournalIsNeverPlayedWhateverItsFirstByteReads) {
    Zuweisen(folder->pfad(), 0, users->team, 03770);
    Zuweisen(path, users->a.uid, users->team, 0640);
    const QByteArray changed = journalOf(999);
    plant(changed);
    const QByteArray before = bytes(path);
    {
        const zarfin::test::Bytewechsel flipping(users->b, journal, 0, changed[0], '\0');
        for (int opening = 0; opening < 40; ++opening) {
            SCOPED_TRACE(opening);
            const Outcome outcome = as(users->a, [&] {
                Database db = ws().OpenDatabase(path);
                db.OpenRecordset("SELECT Umsatz FROM Kunden").value(0);
                db.Close();
            });
            EXPECT_EQ(outcome.number, 0) << outcome.text.toStdString();
            ASSERT_EQ(bytes(path), before) << "b's page reached the company file";
        }
    }
    QFile::remove(journal);
    errorlog::clear();
    EXPECT_EQ(umsatz(), 100);
}

// A super-journal that b, who may write the file, leaves under a name SQLite gives
// super-journals, named by his journal: a sparse file of 100 GB, which SQLite would read
// whole, or one only he may read (made under umask 077 before super-journals took the
// file's access). The opening is refused at once, naming both, and nothing changes.
TEST_F(ColleaguesJournalTest, ASuperJournalThatCannotBeReadIsNamedAtOnce) {
    Zuweisen(folder->pfad(), 0, users->team, 03770);
    const QString super = path + "-mj1A2B3C94D";
    const QByteArray hot = zarfin::test::MitSammeljournal(journalOf(999), QFile::encodeName(super));
    const struct {
        const char* name;
        mode_t mask;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"100 GB", 002, [&] { zarfin::test::RiesendateiAnlegen(super); }, "größer"},
        {"b's alone", 077, [&] { ASSERT_TRUE(zarfin::test::Schreiben(super, QFile::encodeName(journal) + '\0')); },
         "das dieser Benutzer nicht lesen kann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            AlsBenutzer as(users->b, c.mask);
            c.make();
        }
        plant(hot);
        const QByteArray before = bytes(path);
        QElapsedTimer took;
        took.start();
        const Outcome outcome =
            as(users->a, [&] { ws().OpenDatabase(path).OpenRecordset("SELECT Count(*) FROM Kunden"); });
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_EQ(outcome.number, kCannotOpenFile);
        EXPECT_TRUE(outcome.text.startsWith(journal + " ist eine Datei (Eigentümer „zarfin_b“"))
            << outcome.text.toStdString();
        EXPECT_TRUE(outcome.text.contains("„" + super + "“ als Sammeljournal") && outcome.text.contains(c.why))
            << outcome.text.toStdString();
        EXPECT_EQ(bytes(path), before);
        EXPECT_TRUE(QFileInfo(super).isFile() && QFileInfo(journal).isFile()) << "both stay b's";
        QFile::remove(super);
        QFile::remove(journal);
        errorlog::clear();
    }
}

// b's commit across the company file and an attached one, under umask 077, is killed
// at each of its writes, syncs and deletions in turn: where it leaves a super-journal,
// that one has the company file's group and bits, a's first opening rolls both files
// back alike, and afterwards no super-journal is left that a may remove (emptied where
// the sticky bit keeps one that a hot journal named b's): neither one that b's journals
// named nor one b's crash left before they named it. So too where a's recovering
// opening is itself killed once it reads the super-journal (at its n-th write, sync or
// deletion after that: amid the rollback of the other file, or before the deletion).
TEST_F(ColleaguesJournalTest, AColleaguesSuperJournalIsReadByTheNextUser) {
    Zuweisen(folder->pfad(), 0, users->team, 02770);
    const QString buch = attachBookkeeping();
    Zuweisen(path, users->a.uid, users->team, 0660);
    const auto supers = [&] { return QDir(folder->pfad()).entryList({"FIRMA.MDB-mj*"}, QDir::Files); };
    int left = 0, recoveriesKilled = 0;
    // With and without the sticky bit, by which only b may remove his files.
    for (const mode_t modus : {02770, 03770})
        for (const int recoveryKill : {0, 1, 2, 3}) {
            SCOPED_TRACE(modus);
            SCOPED_TRACE(recoveryKill);
            Zuweisen(folder->pfad(), 0, users->team, modus);
            for (int event = 1;; ++event) {
                SCOPED_TRACE(event);
                ASSERT_LT(event, 200);
                QString answer;
                {
                    Helper b(path, users->b, 077);
                    ASSERT_EQ(b.ask("open shared"), "ok");
                    ASSERT_EQ(b.ask(QStringLiteral("crash %1").arg(event)), "ok");
                    answer = b.ask("write both");
                }
                // A super-journal that b's hot journal names.
                QString named;
                for (const QString& name : supers()) {
                    const QFileInfo super(folder->datei(name));
                    EXPECT_EQ(super.groupId(), users->team);
                    EXPECT_EQ(super.permissions() & (QFile::ReadGroup | QFile::WriteGroup), QFile::ReadGroup | QFile::WriteGroup);
                    const QByteArray hot = bytes(journal);
                    if (!hot.isEmpty() && hot[0] != 0 && hot.contains(QFile::encodeName(super.filePath())))
                        named = super.filePath();
                }
                if (recoveryKill > 0 && !named.isEmpty()) {
                    Helper a(path, users->a, 022);
                    ASSERT_EQ(a.ask(QStringLiteral("crash %1").arg(recoveryKill)), "ok");
                    const QString opened = a.ask("open shared");
                    if (opened != "ok" || a.ask("count Konten").isEmpty()) ++recoveriesKilled;
                }
                int kunden = -1, konten = -1;
                const Outcome outcome = countAndRemoveBothWritten(&kunden, &konten);
                EXPECT_EQ(outcome.number, 0) << outcome.text.toStdString();
                EXPECT_EQ(kunden, konten) << "one file committed without the other";
                if (!named.isEmpty()) {
                    ++left;
                    // In a folder with the sticky bit only its maker removes it: it stays, emptied.
                    EXPECT_TRUE(!QFileInfo::exists(named) || ((modus & S_ISVTX) && bytes(named).isEmpty()))
                        << "the super-journal stays";
                }
                if (!(modus & S_ISVTX)) {
                    EXPECT_EQ(supers(), QStringList()) << "a super-journal no journal names stays";
                }
                for (const QString& name : supers()) QFile::remove(folder->datei(name));
                errorlog::clear();
                if (answer == "ok") break;
                ASSERT_EQ(answer, "") << "the helper died in the commit";
            }
        }
    EXPECT_GT(left, 0) << "no crash left a super-journal";
    EXPECT_GT(recoveriesKilled, 0) << "no recovering opening was killed";
}

// b puts a name of his under the journal's while nobody has the company file open:
// an empty file anyone may write, an empty file only he may write, a link to a's
// private file, a pipe, a folder. a reads on, then writes a large transaction (its
// journal synced, pages in the file) and rolls it back, or is killed inside its
// commit; where the name is still b's file meanwhile, b writes his own valid journal
// into it. A name that may not be a's journal is removed where the folder lets a
// (no sticky bit), else the save is refused before anything is written, naming the
// name, its owner and who may remove it. None of them is a's journal: anybody may
// write the 0666 one, though not the company file. Nothing of b's reaches the
// company file; repair and compaction are not held up by it.
TEST_F(ColleaguesJournalTest, AColleaguesNameUnderTheJournalNeverGetsIntoTheCompanyFile) {
    const zarfin::test::Opferdatei victim(users->a);
    const QByteArray hot = journalOf(999);
    const QByteArray name = QFile::encodeName(journal);
    const struct {
        const char* name;
        std::function<int()> plant; // as b; 0 when done
    } kinds[] = {
        {"empty file 0666",
         [&] {
             const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
             return fd < 0 ? -1 : ::fchmod(fd, 0666) + ::close(fd);
         }},
        {"empty file 0644",
         [&] {
             const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
             return fd < 0 ? -1 : ::close(fd);
         }},
        {"link", [&] { return ::symlink(QFile::encodeName(victim.pfad()).constData(), name.constData()); }},
        {"pipe", [&] { return ::mkfifo(name.constData(), 0666); }},
        {"folder", [&] { return ::mkdir(name.constData(), 0777); }},
    };
    const auto removeName = [&] {
        if (::unlink(name.constData()) != 0) ::rmdir(name.constData());
    };
    const auto whole = [&] {
        detail::Connection raw(path, SQLITE_OPEN_READONLY);
        detail::Statement check(raw.db(), "PRAGMA integrity_check");
        return check.step() && check.text(0) == "ok";
    };
    for (const mode_t folderMode : {mode_t(02770), mode_t(03770)})
        for (const mode_t fileMode : {mode_t(0640), mode_t(0660)})
            for (const auto& kind : kinds)
                for (const bool crash : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("folder %1, company file %2, %3, %4")
                                     .arg(QString::number(folderMode, 8), QString::number(fileMode, 8), kind.name,
                                          crash ? "killed in the commit" : "rolled back")
                                     .toStdString());
                    Zuweisen(folder->pfad(), 0, users->team, folderMode);
                    Zuweisen(path, users->a.uid, users->team, fileMode);
                    {
                        AlsBenutzer as(users->b, 0);
                        ASSERT_EQ(kind.plant(), 0) << std::strerror(errno);
                    }
                    const bool refused = folderMode & S_ISVTX;
                    const QByteArray before = bytes(path);
                    Outcome outcome;
                    QString read, answer;
                    uint owner = 0;
                    if (crash) {
                        Helper a(path, users->a, 022);
                        EXPECT_EQ(a.ask("open shared"), "ok");
                        read = a.ask("count Kunden");
                        EXPECT_EQ(a.ask("begin"), "ok");
                        answer = a.ask("sql UPDATE Kunden SET Umsatz = 555 WHERE KdNr = '1'");
                        if (answer == "ok") {
                            EXPECT_EQ(a.ask("insert 300"), "ok");
                            EXPECT_EQ(a.ask("crash 7 plain"), "ok");
                            answer = a.ask("commit");
                            EXPECT_EQ(answer, "") << "a's commit ends before its pages reach the file";
                        }
                    } else {
                        // b acts between a's steps, while a's connection stays open.
                        std::optional<detail::Connection> raw;
                        outcome = as(users->a, [&] {
                            raw.emplace(path, SQLITE_OPEN_READWRITE);
                            detail::exec(raw->db(), "PRAGMA cache_size = 10");
                            detail::Statement value(raw->db(), "SELECT Count(*) FROM Kunden");
                            read = value.step() ? value.text(0) : QString();
                            value.reset();
                            detail::exec(raw->db(), "BEGIN IMMEDIATE");
                            try {
                                detail::exec(raw->db(), "UPDATE Kunden SET Umsatz = 555 WHERE KdNr = '1'");
                                detail::exec(raw->db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                        "WHERE i < 3000) INSERT INTO Kunden (KdNr, Name) SELECT 'n' || i, "
                                                        "hex(randomblob(15)) FROM n");
                            } catch (...) {
                                detail::exec(raw->db(), "ROLLBACK");
                                throw;
                            }
                        });
                        if (outcome.number == 0) {
                            EXPECT_NE(bytes(path), before) << "no page of a's reached the file before the rollback";
                            owner = QFileInfo(journal).ownerId();
                            if (owner == users->b.uid) {
                                AlsBenutzer b(users->b, 0);
                                zarfin::test::Schreiben(journal, hot);
                            }
                            EXPECT_EQ(as(users->a, [&] { detail::exec(raw->db(), "ROLLBACK"); }).number, 0);
                        }
                        AlsBenutzer a(users->a, 022);
                        raw.reset();
                    }
                    EXPECT_EQ(read, "1") << "a reads the company file";
                    if (crash) {
                        const QByteArray left = QFileInfo(journal).isFile() ? bytes(journal) : QByteArray();
                        if (!refused) {
                            EXPECT_TRUE(!left.isEmpty() && left[0] != 0) << "a left a hot journal";
                        }
                        owner = QFileInfo(journal).ownerId();
                        if (owner == users->b.uid && !refused) {
                            AlsBenutzer b(users->b, 0);
                            zarfin::test::Schreiben(journal, hot);
                        }
                    }
                    if (refused) {
                        QString text = outcome.text;
                        if (crash) as(users->a, [&] { text = DBEngine::RefusedJournal(path); });
                        if (crash) EXPECT_EQ(answer, QStringLiteral("error %1").arg(kCannotOpenFile));
                        else EXPECT_EQ(outcome.number, kCannotOpenFile);
                        EXPECT_TRUE(text.startsWith(journal + " ist ") && text.contains("(Eigentümer „zarfin_b“") &&
                                    text.contains("root oder der Benutzer „zarfin_b“, dem er gehört,"))
                            << text.toStdString();
                        EXPECT_EQ(bytes(path), before) << "nothing was written";
                    } else {
                        EXPECT_EQ(outcome.number, 0) << outcome.text.toStdString();
                        EXPECT_EQ(owner, users->a.uid) << "whose file a's journal was";
                    }
                    // a's next opening finds the file as it was before the transaction.
                    const Outcome after = as(users->a, [&] {
                        Database db = ws().OpenDatabase(path);
                        EXPECT_EQ(db.OpenRecordset("SELECT Umsatz FROM Kunden WHERE KdNr = '1'").value(0).toInt(), 100);
                        EXPECT_EQ(db.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toInt(), 1);
                        db.Close();
                    });
                    EXPECT_EQ(after.number, 0) << after.text.toStdString();
                    EXPECT_TRUE(whole());
                    EXPECT_TRUE(victim.unverändert());
                    // Nothing left to roll back: a repair is not held up by what stands there.
                    if (refused) {
                        EXPECT_EQ(DBEngine::UnfinishedJournal(path), QString());
                        EXPECT_EQ(as(users->a, [&] { DBEngine::RepairDatabase(path); }).number, 0);
                    }
                    removeName();
                    errorlog::clear();
                }
}

// b, who may write the file, crashed inside a commit in a folder with the sticky bit,
// and his journal stands beside the file: a repair would leave it beside the new
// file, to be played into it. The repair is refused naming his journal, and nothing changes.
TEST_F(ColleaguesJournalTest, NoRepairBesideAColleaguesUnfinishedJournal) {
    Zuweisen(folder->pfad(), 0, users->team, 03770);
    plant(journalOf(999));
    const QByteArray before = bytes(path);
    const Outcome outcome = as(users->a, [&] { DBEngine::RepairDatabase(path); });
    EXPECT_EQ(outcome.number, kCannotOpenFile);
    EXPECT_TRUE(outcome.text.startsWith(journal + " ist eine Datei (Eigentümer „zarfin_b“")) << outcome.text.toStdString();
    EXPECT_TRUE(outcome.text.contains("nicht in die Datenbank zurückgespielt")) << outcome.text.toStdString();
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(QDir(folder->pfad()).entryList({"FIRMA.MDB.*"}, QDir::AllEntries | QDir::Hidden), QStringList{})
        << "no file of the repair's";
    QFile::remove(journal);
    errorlog::clear();
}

// a's journal lets b, who may only read the company file, write it: the administrator
// narrowed the company file while a's program kept its journal (0660 beside 0640), in
// a folder with and without the sticky bit, or after a's program crashed inside a
// commit; or a made his kept journal 0666 himself. b writes his page into it. a's next
// read plays nothing into the company file and names the journal and who may write it;
// a's crash is played back once the file has its access again. A kept journal that a
// made wider is made anew with the company file's access at his next save.
TEST_F(ColleaguesJournalTest, AJournalAReaderMayWriteIsNeverPlayedBack) {
    const QByteArray changed = journalOf(999);
    const QByteArray name = QFile::encodeName(journal);
    enum class Way { Narrowed, Careless, Crash };
    const struct {
        const char* name;
        Way way;
        mode_t folder;
        const char* writer;
    } cases[] = {
        {"narrowed while a works, sticky folder", Way::Narrowed, 03770, "der Benutzer „zarfin_b“"},
        {"narrowed while a works, plain folder", Way::Narrowed, 02770, "der Benutzer „zarfin_b“"},
        {"a's kept journal made 0666", Way::Careless, 03770, "jeder Benutzer"},
        {"narrowed after a's crash", Way::Crash, 03770, "der Benutzer „zarfin_b“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zuweisen(folder->pfad(), 0, users->team, c.folder);
        Zuweisen(path, users->a.uid, users->team, c.way == Way::Careless ? 0640 : 0660);
        std::optional<Database> db;
        if (c.way == Way::Crash) {
            Helper a(path, users->a, 022);
            EXPECT_EQ(a.ask("open shared"), "ok");
            EXPECT_EQ(a.ask("begin"), "ok");
            EXPECT_EQ(a.ask("sql UPDATE Kunden SET Umsatz = 555 WHERE KdNr = '1'"), "ok");
            EXPECT_EQ(a.ask("insert 300"), "ok");
            EXPECT_EQ(a.ask("crash 7 plain"), "ok");
            EXPECT_EQ(a.ask("commit"), "") << "a's commit ends before its pages reach the file";
        } else {
            ASSERT_EQ(openAndSave(db).number, 0);
            ASSERT_TRUE(QFileInfo(journal).isFile()) << "a keeps the journal between transactions";
        }
        if (c.way == Way::Careless) {
            {
                AlsBenutzer a(users->a, 022);
                ASSERT_EQ(::chmod(name.constData(), 0666), 0);
            }
            EXPECT_EQ(openAndSave(db).number, 0);
            struct stat info {};
            ASSERT_EQ(::stat(name.constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0640u)
                << "a's next save makes the journal anew, as the company file is";
            EXPECT_FALSE(zarfin::test::SchreibenAls(users->b, journal, "b"));
            AlsBenutzer a(users->a, 022);
            ASSERT_EQ(::chmod(name.constData(), 0666), 0);
        } else {
            Zuweisen(path, users->a.uid, users->team, 0640);
        }
        if (c.way != Way::Crash) plant(changed);
        const QByteArray before = bytes(path);
        const Outcome outcome = as(users->a, [&] {
            if (!db) db = ws().OpenDatabase(path);
            db->OpenRecordset("SELECT Umsatz FROM Kunden").value(0);
        });
        EXPECT_EQ(outcome.number, kCannotOpenFile) << outcome.text.toStdString();
        EXPECT_TRUE(outcome.text.startsWith(journal + " ist eine Datei (Eigentümer „zarfin_a“"))
            << outcome.text.toStdString();
        EXPECT_TRUE(outcome.text.contains(QString::fromUtf8(c.writer) +
                                          " darf es schreiben, aber die Datenbank nicht ändern"))
            << outcome.text.toStdString();
        EXPECT_EQ(bytes(path), before) << "nothing was played into the company file";
        if (db) {
            AlsBenutzer a(users->a, 022);
            db->Close();
        }
        // a's own crash is played back once the file has its access again; b's page never.
        if (c.way != Way::Crash) QFile::remove(journal);
        Zuweisen(path, users->a.uid, users->team, 0660);
        errorlog::clear();
        EXPECT_EQ(umsatz(), 100);
    }
}

// a's large transaction has written pages into the company file (0640) when his journal
// is made 0666 (a careless chmod) and b writes his page into it: a's rollback reads
// nothing of it, logged naming the journal and who may write it, a's next read is
// refused, and b's page never reaches the company file.
TEST_F(ColleaguesJournalTest, ARollbackReadsNoJournalAReaderMayWrite) {
    Zuweisen(folder->pfad(), 0, users->team, 03770);
    Zuweisen(path, users->a.uid, users->team, 0640);
    const QByteArray changed = journalOf(999);
    std::optional<detail::Connection> raw;
    ASSERT_EQ(spill(raw, "UPDATE Kunden SET Umsatz = 555 WHERE KdNr = '1'").number, 0);
    {
        AlsBenutzer a(users->a, 022);
        ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0666), 0);
    }
    {
        AlsBenutzer b(users->b, 022);
        ASSERT_TRUE(zarfin::test::Schreiben(journal, changed));
    }
    const QByteArray before = bytes(path);
    // SQLite's ROLLBACK reports no failure of its own; the next read meets it.
    as(users->a, [&] { detail::exec(raw->db(), "ROLLBACK"); });
    const Outcome next = as(users->a, [&] { detail::exec(raw->db(), "SELECT Count(*) FROM Kunden"); });
    EXPECT_EQ(next.number, kCannotOpenFile) << next.text.toStdString();
    EXPECT_EQ(bytes(path), before) << "b's page reached the company file";
    bool named = false;
    for (const errorlog::Entry& e : errorlog::entries())
        named =
            named || (e.text.startsWith(journal + " ist eine Datei (Eigentümer „zarfin_a“") &&
                      e.text.contains("jeder Benutzer darf es schreiben, aber die Datenbank nicht ändern"));
    EXPECT_TRUE(named) << "the log names the journal and who may write it";
    AlsBenutzer a(users->a, 022);
    raw.reset();
    QFile::remove(journal);
    errorlog::clear();
}

// The company file (0640) lets b and c write it through ACL entries; a's program opens
// it and saves, then the administrator removes b's entry. The journal of a's next
// transaction lets b write it no more, and a's rollback finds the file as it was.
TEST_F(ColleaguesJournalTest, AJournalTakesTheCompanyFilesAclAsItIsNow) {
    Zuweisen(folder->pfad(), 0, users->team, 03770);
    Zuweisen(path, users->a.uid, users->team, 0640);
    zarfin::test::AclSetzen(path, "u::rw-,u:zarfin_b:rw-,u:zarfin_c:rw-,g::r--,m::rw-,o::---");
    std::optional<Database> db;
    ASSERT_EQ(as(users->a,
                 [&] {
                     db = ws().OpenDatabase(path);
                     db->Execute("UPDATE Kunden SET Umsatz = 200 WHERE KdNr = '1'");
                 })
                  .number,
              0);
    zarfin::test::AclSetzen(path, "u::rw-,u:zarfin_c:rw-,g::r--,m::rw-,o::---");
    ASSERT_EQ(as(users->a,
                 [&] {
                     ws().BeginTrans();
                     db->Execute("UPDATE Kunden SET Umsatz = 555 WHERE KdNr = '1'");
                 })
                  .number,
              0);
    ASSERT_TRUE(QFileInfo(journal).isFile()) << "a's transaction has its journal";
    EXPECT_FALSE(zarfin::test::SchreibenAls(users->b, journal, "b")) << "b may write a's journal";
    EXPECT_EQ(as(users->a,
                 [&] {
                     ws().Rollback();
                     db->Close();
                 })
                  .number,
              0);
    EXPECT_EQ(umsatz(), 200);
}

// The folder gives its new files to the team by a default ACL; the company file (a's
// own group, 0660) has none. a's journal and lock file get exactly its access: b, in
// the team only, may write neither, each save keeps the journal without a word in the
// log, and a's large transaction, spilled into the company file, rolls back.
TEST_F(ColleaguesJournalTest, AFoldersDefaultAclGivesTheTeamNeitherJournalNorLockFile) {
    Zuweisen(folder->pfad(), 0, users->team, 03770);
    zarfin::test::StandardAclSetzen(folder->pfad(), "u::rwx,g::rwx,g:zarfin_team:rw-,m::rwx,o::---");
    Zuweisen(path, users->a.uid, users->a.gruppe, 0660);
    const QString lockFile = folder->datei("FIRMA.ldb");
    const auto writableByB = [&](const QString& file) {
        AlsBenutzer b(users->b, 022);
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    };
    std::optional<Database> db;
    for (const int umsatz : {200, 300})
        ASSERT_EQ(as(users->a,
                     [&] {
                         if (!db) db = ws().OpenDatabase(path);
                         db->Execute("UPDATE Kunden SET Umsatz = ? WHERE KdNr = '1'", 0, {umsatz});
                     })
                      .number,
                  0);
    ASSERT_TRUE(QFileInfo(journal).isFile()) << "a keeps the journal between transactions";
    ASSERT_TRUE(QFileInfo(lockFile).isFile());
    EXPECT_FALSE(writableByB(journal));
    EXPECT_FALSE(writableByB(lockFile));
    EXPECT_FALSE(logged("Journal")) << "the journal is kept as it is, not made anew per save";
    ASSERT_EQ(as(users->a, [&] { db->Close(); }).number, 0);

    std::optional<detail::Connection> raw;
    ASSERT_EQ(spill(raw).number, 0);
    EXPECT_FALSE(writableByB(journal));
    EXPECT_EQ(as(users->a,
                 [&] {
                     detail::exec(raw->db(), "ROLLBACK");
                     detail::exec(raw->db(), "SELECT Count(*) FROM Kunden");
                 })
                  .number,
              0);
    {
        AlsBenutzer a(users->a, 022);
        raw.reset();
    }
    EXPECT_FALSE(QFileInfo::exists(journal)) << "no journal left for the next opening";
    EXPECT_EQ(umsatz(), 300);
    Database check = ws().OpenDatabase(path);
    EXPECT_EQ(check.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toInt(), 1);
    check.Close();
}

// The group zarfin_g holds a alone; the company file (a:zarfin_g) is narrowed to 0640
// while a's kept journal stays 0660, which nobody else in the group may then write.
// The administrator adds b to the group to let him read; b writes his page into a's
// journal: neither a's next read nor his closing plays it in.
TEST_F(ColleaguesJournalTest, AReaderWhoJoinsTheGroupWhileTheFileIsOpenGetsNoPageIn) {
    QString why;
    const std::optional<gid_t> g = zarfin::test::GruppeMitGenau({"zarfin_a"}, &why);
    ASSERT_TRUE(g) << why.toStdString();
    Zuweisen(folder->pfad(), 0, users->team, 02770);
    Zuweisen(path, users->a.uid, *g, 0660);
    std::optional<Database> db;
    ASSERT_EQ(openAndSave(db).number, 0);
    ASSERT_TRUE(QFileInfo(journal).isFile()) << "a keeps the journal between transactions";
    Zuweisen(path, users->a.uid, *g, 0640);
    ASSERT_EQ(openAndSave(db).number, 0) << "nobody else in the group may write the journal";
    ASSERT_TRUE(zarfin::test::GruppeMitGenau({"zarfin_a", "zarfin_b"}, &why)) << why.toStdString();
    Unixbenutzer member = users->b;
    member.gruppen.push_back(*g);
    const QByteArray changed = journalOf(999), before = bytes(path);
    {
        AlsBenutzer b(member, 002);
        ASSERT_TRUE(zarfin::test::Schreiben(journal, changed));
    }
    const Outcome read = as(users->a, [&] { db->OpenRecordset("SELECT Umsatz FROM Kunden").value(0); });
    EXPECT_EQ(read.number, kCannotOpenFile) << read.text.toStdString();
    EXPECT_TRUE(read.text.contains("der Benutzer „zarfin_b“ darf es schreiben, aber die Datenbank nicht ändern"))
        << read.text.toStdString();
    EXPECT_EQ(bytes(path), before) << "b's page was played in by a's read";
    as(users->a, [&] { db->Close(); });
    EXPECT_EQ(bytes(path), before) << "b's page was played in by a's closing";
    ASSERT_TRUE(zarfin::test::GruppeMitGenau({"zarfin_a"}, &why)) << why.toStdString();
    QFile::remove(journal);
    errorlog::clear();
    EXPECT_EQ(umsatz(), 100);
}

// b, who may only read the company file, leaves a note under the journal's name (0644,
// 11 bytes): a reads on, opened to read and to write, in a plain and a sticky folder;
// a save removes the note where the folder lets a, else it is refused naming the note,
// its owner and who may remove it.
TEST_F(ColleaguesJournalTest, AReadersNoteUnderTheJournalStopsNoReading) {
    Zuweisen(path, users->a.uid, users->team, 0640);
    for (const mode_t folderMode : {mode_t(02770), mode_t(03770)}) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        Zuweisen(folder->pfad(), 0, users->team, folderMode);
        {
            AlsBenutzer b(users->b, 022);
            QFile note(journal);
            ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write("Notiz von b") == 11);
        }
        for (const bool readOnly : {true, false}) {
            SCOPED_TRACE(readOnly ? "read-only" : "read-write");
            int value = 0;
            const Outcome read = as(users->a, [&] {
                Database db = ws().OpenDatabase(path, false, readOnly);
                value = db.OpenRecordset("SELECT Umsatz FROM Kunden WHERE KdNr = '1'").value(0).toInt();
                db.Close();
            });
            EXPECT_EQ(read.number, 0) << read.text.toStdString();
            EXPECT_EQ(value, 100);
        }
        const Outcome saved = as(users->a, [&] {
            Database db = ws().OpenDatabase(path);
            db.Execute("UPDATE Kunden SET Umsatz = 200 WHERE KdNr = '1'");
            db.Close();
        });
        if (folderMode & S_ISVTX) {
            EXPECT_EQ(saved.number, kCannotOpenFile);
            EXPECT_TRUE(saved.text.startsWith(journal + " ist eine Datei (Eigentümer „zarfin_b“"))
                << saved.text.toStdString();
            EXPECT_TRUE(saved.text.contains("root oder der Benutzer „zarfin_b“, dem er gehört,"))
                << saved.text.toStdString();
            EXPECT_EQ(bytes(journal), "Notiz von b");
            EXPECT_EQ(umsatz(), 100);
        } else {
            EXPECT_EQ(saved.number, 0) << saved.text.toStdString();
            EXPECT_EQ(umsatz(), 200);
        }
        QFile::remove(journal);
        errorlog::clear();
        Database db = ws().OpenDatabase(path);
        db.Execute("UPDATE Kunden SET Umsatz = 100");
        db.Close();
    }
}

// An opening only to read beside b's unfinished journal, a copy (every copy opens so), and any
// opening beside a's hard link of the company file under the journal's name: refused
// naming the journal and what it is (the company file's second name), never "read-only".
TEST_F(ColleaguesJournalTest, AnOpeningNamesTheJournalItCannotReadPast) {
    Zuweisen(folder->pfad(), 0, users->team, 03770);
    plant(journalOf(999));
    const auto opening = [&](bool readOnly) {
        return as(users->a, [&] {
            Database db = ws().OpenDatabase(path, false, readOnly);
            db.OpenRecordset("SELECT Umsatz FROM Kunden").value(0);
            db.Close();
        });
    };
    const Outcome copied = as(users->a, [&] {
        Database db = ws().OpenDatabase(path, false, true);
        db.CopyTo(dir.file("KOPIE.MDB"));
        db.Close();
    });
    for (const Outcome& unfinished : {opening(true), copied}) {
        EXPECT_EQ(unfinished.number, kCannotOpenFile) << unfinished.text.toStdString();
        EXPECT_TRUE(unfinished.text.startsWith(journal + " ist eine Datei (Eigentümer „zarfin_b“"))
            << unfinished.text.toStdString();
        EXPECT_TRUE(unfinished.text.contains("nicht in die Datenbank zurückgespielt"))
            << unfinished.text.toStdString();
    }
    QFile::remove(journal);
    {
        AlsBenutzer a(users->a, 022);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(journal).constData()), 0);
    }
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "read-write");
        const Outcome linked = opening(readOnly);
        EXPECT_EQ(linked.number, kCannotOpenFile) << linked.text.toStdString();
        EXPECT_TRUE(linked.text.startsWith(journal + " ist eine Datei mit 2 Namen (harte Verknüpfung)"))
            << linked.text.toStdString();
        EXPECT_TRUE(linked.text.contains("Zarfin spielt das Journal nicht in die Datenbank zurück")) << linked.text.toStdString();
    }
    QFile::remove(journal);
    errorlog::clear();
    EXPECT_EQ(umsatz(), 100);
}

// SQLite's own system call `name` replaced by `call` while it lives; the one before
// (the layer's) comes back afterwards. `previous` is what `call` calls on.
template <class Call>
class SystemCallOver {
public:
    SystemCallOver(const char* name, Call call, Call* previous) : name_(name) {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        before_ = vfs->xGetSystemCall(vfs, name);
        *previous = reinterpret_cast<Call>(before_);
        vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(call));
    }
    ~SystemCallOver() {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        vfs->xSetSystemCall(vfs, name_, before_);
    }
    SystemCallOver(const SystemCallOver&) = delete;
    SystemCallOver& operator=(const SystemCallOver&) = delete;

private:
    const char* name_;
    sqlite3_syscall_ptr before_ = nullptr;
};

// The super-journal another workstation removes, once no journal names it any more,
// the moment before SQLite here reads or deletes it; how often it did.
QByteArray lateSuper;
QStringList lateJournals;
int removedFirst = 0;
int (*layerOpen)(const char*, int, int) = nullptr;
int (*layerUnlink)(const char*) = nullptr;
void removeFirst(const char* path) {
    if (lateSuper.isEmpty() || lateSuper != path) return;
    for (const QString& journal : lateJournals) {
        QFile f(journal);
        if (f.open(QIODevice::ReadOnly) && !f.peek(1).isEmpty() && f.peek(1)[0] != 0) return;
    }
    if (::unlink(path) == 0) ++removedFirst;
}
int openAfterColleague(const char* path, int flags, int mode) {
    if (!(flags & O_CREAT)) removeFirst(path);
    return layerOpen(path, flags, mode);
}
int unlinkAfterColleague(const char* path) {
    removeFirst(path);
    return layerUnlink(path);
}

// b's commit across the company file and an attached one is killed once its journal
// names their super-journal. a's workstation rolls it back; another workstation, done
// with its part of the rollback, removes the super-journal once no journal names it
// any more: just before a's reads it, or just before a's deletes it. For a the name
// that is gone is no fault: his reading, and the save after it, go on, both files
// rolled back alike.
TEST_F(ColleaguesJournalTest, ASuperJournalAnotherWorkstationRemovedFirstIsNoFault) {
    Zuweisen(folder->pfad(), 0, users->team, 02770);
    const QString buch = attachBookkeeping();
    Zuweisen(path, users->a.uid, users->team, 0660);
    const QStringList journals{journal, buch + "-journal"};
    const auto supers = [&] { return QDir(folder->pfad()).entryList({"FIRMA.MDB-mj*"}, QDir::Files); };
    for (const bool atDeletion : {false, true}) {
        SCOPED_TRACE(atDeletion ? "removed before its deletion" : "removed before its reading");
        // The first crash of b's that leaves his journal naming a super-journal.
        QByteArray super;
        for (int event = 1; super.isEmpty(); ++event) {
            ASSERT_LT(event, 200) << "no crash left a journal naming a super-journal";
            Helper b(path, users->b, 007);
            ASSERT_EQ(b.ask("open shared"), "ok");
            ASSERT_EQ(b.ask(QStringLiteral("crash %1").arg(event)), "ok");
            ASSERT_EQ(b.ask("write both"), "") << "b's commit ended before his journal named a super-journal";
            for (const QString& name : supers()) {
                const QByteArray candidate = QFile::encodeName(folder->datei(name));
                const QByteArray hot = bytes(journal);
                if (!hot.isEmpty() && hot[0] != 0 && hot.contains(candidate)) super = candidate;
            }
            if (!super.isEmpty()) break;
            int kunden = -1, konten = -1;
            countAndRemoveBothWritten(&kunden, &konten);
            for (const QString& name : supers()) QFile::remove(folder->datei(name));
        }
        lateSuper = super;
        lateJournals = journals;
        removedFirst = 0;
        int kunden = -1, konten = -1;
        Outcome outcome;
        {
            const auto reading = atDeletion ? nullptr : std::make_unique<SystemCallOver<decltype(layerOpen)>>(
                                                            "open", &openAfterColleague, &layerOpen);
            const auto deleting = atDeletion ? std::make_unique<SystemCallOver<decltype(layerUnlink)>>(
                                                   "unlink", &unlinkAfterColleague, &layerUnlink)
                                             : nullptr;
            outcome = countAndRemoveBothWritten(&kunden, &konten);
        }
        lateSuper.clear();
        EXPECT_EQ(removedFirst, 1) << "the colleague's removal never came";
        EXPECT_EQ(outcome.number, 0) << outcome.text.toStdString();
        EXPECT_EQ(kunden, konten) << "one file rolled back without the other";
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(super)));
        for (const errorlog::Entry& e : errorlog::entries()) ADD_FAILURE() << errorlog::line(e).toStdString();
        errorlog::clear();
    }
}

} // namespace
} // namespace zarfin::jet::test
