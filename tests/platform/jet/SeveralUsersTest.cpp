// Several real Unix users on one company file, as a small office shares it on
// one machine or on a share with Unix permissions: each workstation is a helper
// process that takes on its user's ids, groups and umask before it opens the file.
#include "Helper.h"
#include "JetFixture.h"
#include "platform/jet/FileClaim.h"
#include "platform/jet/Turn.h"
#include "platform/jet/WaitNotice.h"
#include "platform/log/ErrorLog.h"
#include "support/Bytesperre.h"
#include "support/Namenstausch.h"
#include "support/Systemaufrufhalt.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QSet>
#include <fcntl.h>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace zarfin::jet::test {
namespace {

using zarfin::test::Unixbenutzer;
using zarfin::test::Zuweisen;

// The lock file's bytes a session holds: the gate, whose read lock every session
// of the file holds, and the guard of the turns' tickets.
constexpr off_t kGate = 0;
constexpr off_t kTicketGuard = 4097;

// Owner, group, mode and bytes of a file, no link followed.
struct FileState {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    QByteArray bytes;
    bool operator==(const FileState&) const = default;
};
FileState stateOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    QFile file(path);
    return {info.st_uid, info.st_gid, info.st_mode, info.st_ino,
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("nicht lesbar")};
}
void PrintTo(const FileState& s, std::ostream* out) {
    *out << "owner " << s.owner << ", group " << s.group << ", mode 0" << std::oct << s.mode << std::dec << ", inode "
         << s.inode << ", " << s.bytes.size() << " bytes";
}

class SeveralUsersTest : public JetTest {
protected:
    void SetUp() override {
        zarfin::test::UnixbenutzerOderÜberspringen(users, folder);
        if (IsSkipped()) return;
        path = folder->datei("FIRMA.MDB");
        Database db = ws().CreateDatabase(path);
        addKundenSchema(db);
        db.Execute("INSERT INTO Kunden (KdNr, Name, Umsatz) VALUES ('1', 'Meier', 0)");
        db.Close();
    }
    // The folder belongs to `owner` and the team.
    void shareFolder(uid_t owner, mode_t mode) { Zuweisen(folder->pfad(), owner, users->team, mode); }
    // The company file of `owner` in the shared folder, cut by one byte.
    void damageSharedFile(uid_t owner) {
        shareFolder(0, 0770);
        Zuweisen(path, owner, users->team, 0660);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 1));
    }
    // A lock file as an older version left it, with nobody at work.
    QString oldLockFile(uid_t owner, gid_t group, mode_t mode) {
        const QString lockFile = folder->datei("FIRMA.ldb");
        EXPECT_TRUE(QFile(lockFile).open(QIODevice::WriteOnly));
        Zuweisen(lockFile, owner, group, mode);
        return lockFile;
    }
    // Back to the first customer alone, with no sales and no orders.
    void reset() {
        Database db = ws().OpenDatabase(path);
        db.Execute("DELETE FROM Auftrag");
        db.Execute("DELETE FROM Kunden WHERE KdNr <> '1'");
        db.Execute("UPDATE Kunden SET Umsatz = 0");
        db.Close();
    }
    int count(const QString& sql) {
        Database db = ws().OpenDatabase(path);
        const int n = db.OpenRecordset(sql).value(0).toInt();
        db.Close();
        return n;
    }
    // The users open the file in this order; each writes and every one reads
    // what was written, twice round, while all of them have it open.
    void workSideBySide(const std::vector<const Unixbenutzer*>& order, mode_t mask) {
        std::vector<std::unique_ptr<Helper>> sessions;
        for (const Unixbenutzer* user : order) {
            sessions.push_back(std::make_unique<Helper>(path, *user, mask));
            ASSERT_EQ(sessions.back()->ask("open shared"), "ok") << user->name.toStdString();
            ASSERT_EQ(sessions.back()->ask("updatable"), "yes") << user->name.toStdString();
        }
        int rows = 1;
        for (int round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < order.size(); ++i) {
                const QString key = QStringLiteral("%1%2").arg(order[i]->name.right(1)).arg(round);
                EXPECT_EQ(sessions[i]->ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('" + key + "', 'Neu')"), "ok")
                    << order[i]->name.toStdString() << " writes in round " << round;
                ++rows;
                for (std::size_t reader = 0; reader < order.size(); ++reader)
                    EXPECT_EQ(sessions[reader]->ask("count Kunden"), QString::number(rows))
                        << order[reader]->name.toStdString() << " reads after " << key.toStdString();
            }
    }

    // The company file as a small office shares it, in a folder of the team with
    // `folderMode` that c, outside the team, may use too: a's, the team may read it, c write it.
    void teamReadsCWrites(mode_t folderMode) {
        shareFolder(0, folderMode);
        zarfin::test::AclSetzen(folder->pfad(), "u::rwx,u:zarfin_c:rwx,g::rwx,m::rwx,o::---");
        Zuweisen(path, users->a.uid, users->team, 0640);
        zarfin::test::AclSetzen(path, "u::rw-,u:zarfin_c:rw-,g::r--,m::rw-,o::---");
    }
    // `step` as `user`, with the error it meets (0 and empty where none).
    std::pair<int, QString> as(const Unixbenutzer& user, const std::function<void()>& step) {
        zarfin::test::AlsBenutzer als(user, 022);
        try {
            step();
        } catch (const JetError& error) {
            return {error.number(), error.description()};
        }
        return {0, {}};
    }

    std::optional<zarfin::test::Benutzerkreis> users;
    std::optional<zarfin::test::GeteilterOrdner> folder;
    QString path;
};

// Two users of the group save invoices at the same moment and then race for one
// record with pessimistic edits; the first to open makes the lock file. No save
// may be refused, no number drawn twice, no update lost, whatever the umask.
TEST_F(SeveralUsersTest, TwoUsersSaveAtOnceUnderAnyUmaskWithAndWithoutASetgidFolder) {
    constexpr int kSaves = 20, kRaces = 100;
    struct Case {
        mode_t mask;
        bool setgid;
    };
    for (const Case c : {Case{022, false}, Case{077, false}, Case{022, true}, Case{077, true}}) {
        const std::string name = "umask 0" + std::to_string(c.mask >> 3) + std::to_string(c.mask & 7) +
                                 (c.setgid ? ", setgid folder" : ", plain folder");
        SCOPED_TRACE(name);
        reset();
        shareFolder(0, c.setgid ? 02770 : 0770);
        Zuweisen(path, users->a.uid, users->team, 0660);
        Helper a(path, users->a, c.mask), b(path, users->b, c.mask);
        ASSERT_EQ(a.ask("open shared"), "ok");
        ASSERT_EQ(b.ask("open shared"), "ok");
        struct stat lockFile {};
        ASSERT_EQ(::stat(QFile::encodeName(folder->datei("FIRMA.ldb")).constData(), &lockFile), 0);
        EXPECT_EQ(lockFile.st_gid, users->team);
        EXPECT_EQ(lockFile.st_mode & 0777, 0660u);

        a.send(QStringLiteral("save %1").arg(kSaves));
        b.send(QStringLiteral("save %1").arg(kSaves));
        const QStringList savedA = a.result(), savedB = b.result();
        ASSERT_EQ(savedA.size(), 4);
        ASSERT_EQ(savedB.size(), 4);
        EXPECT_EQ(savedA[0].toInt() + savedB[0].toInt(), 2 * kSaves) << "saves refused";
        EXPECT_EQ(savedA[3] + savedB[3], "--") << "errors other than a record lock";

        a.send(QStringLiteral("race 2 plain %1").arg(kRaces));
        b.send(QStringLiteral("race 2 plain %1").arg(kRaces));
        const QStringList raceA = a.result(), raceB = b.result();
        ASSERT_EQ(raceA.size(), 3);
        ASSERT_EQ(raceB.size(), 3);
        EXPECT_GT(raceA[0].toInt(), 0);
        EXPECT_GT(raceB[0].toInt(), 0) << "the second user gets the record too";
        EXPECT_EQ(raceA[2] + raceB[2], "--") << "errors other than 3197, 3260 and 3218";
        ASSERT_EQ(a.ask("close"), "ok");
        ASSERT_EQ(b.ask("close"), "ok");

        const int invoices = count("SELECT Count(*) FROM Auftrag");
        const int numbers = count("SELECT Count(*) FROM (SELECT DISTINCT Betrag FROM Auftrag)");
        const int accepted = raceA[0].toInt() + raceB[0].toInt();
        const int lost = savedA[0].toInt() + savedB[0].toInt() + accepted - count("SELECT Umsatz FROM Kunden");
        EXPECT_EQ(invoices, 2 * kSaves);
        EXPECT_EQ(numbers, invoices) << "a number drawn twice";
        EXPECT_EQ(lost, 0) << "updates lost";
        std::cout << name << ": saves " << savedA[0].toStdString() << "+" << savedB[0].toStdString() << ", refused "
                  << savedA[1].toStdString() << "+" << savedB[1].toStdString() << " (locks met "
                  << savedA[2].toStdString() << "+" << savedB[2].toStdString() << "); edits " << accepted
                  << " kept of " << raceA[0].toStdString() << "+" << raceB[0].toStdString() << ", refused "
                  << raceA[1].toStdString() << "+" << raceB[1].toStdString() << ", lost " << lost << std::endl;
    }
}

// A colleague holds the lock file's ticket guard, with no more than a read lock
// (reading the lock file is enough), or from a program that was stopped while it
// held it: the wait for a turn ends within its time, the file stays usable, and
// the next turn is granted at once when the colleague lets go.
TEST_F(SeveralUsersTest, AHeldTicketGuardEndsTheWaitForATurnWithinItsTime) {
    constexpr int kBound = 2000, kSlack = 500;
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0660);
    const struct {
        const char* name;
        short type;
        bool stopped;
    } cases[] = {{"read lock", F_RDLCK, false}, {"stopped holder", F_WRLCK, true}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Database> db;
        {
            zarfin::test::AlsBenutzer as(users->a, 022);
            db.emplace(ws().OpenDatabase(path));
        }
        auto holder = std::make_unique<zarfin::test::Bytesperre>(users->b, folder->datei("FIRMA.ldb"), c.type,
                                                                 kTicketGuard, c.stopped);
        QElapsedTimer clock;
        std::future<bool> turn;
        bool inTime = false;
        {
            zarfin::test::AlsBenutzer as(users->a, 022);
            clock.start();
            turn = std::async(std::launch::async, [&] { return bool(Turn(*db, kBound)); });
            inTime = turn.wait_for(std::chrono::milliseconds(kBound + kSlack)) == std::future_status::ready;
        }
        EXPECT_TRUE(inTime) << "still waiting after " << clock.elapsed() << " ms";
        if (!inTime) holder.reset();
        EXPECT_FALSE(turn.get());
        if (inTime) {
            EXPECT_GE(clock.elapsed(), kBound) << "gave up early";
        }
        {
            zarfin::test::AlsBenutzer as(users->a, 022);
            EXPECT_NO_THROW(db->Execute(QStringLiteral("INSERT INTO Kunden (KdNr, Name) VALUES ('w%1', 'Neu')").arg(++row)))
                << "usable after the wait";
        }
        holder.reset();
        {
            zarfin::test::AlsBenutzer as(users->a, 022);
            clock.start();
            EXPECT_TRUE(Turn(*db, kBound)) << "granted once the colleague let go";
            EXPECT_LT(clock.elapsed(), kSlack);
            db->Close();
        }
    }
    const FileState company = stateOf(path);
    EXPECT_EQ(company.owner, users->a.uid);
    EXPECT_EQ(company.group, users->team);
    EXPECT_EQ(company.mode & 07777, 0660u);
    EXPECT_EQ(count("SELECT Count(*) FROM Kunden"), 1 + row);
}

// The lock one user takes with a pessimistic edit holds the other off until it is saved.
TEST_F(SeveralUsersTest, ARecordEditedByOneUserIsRefusedToTheOtherUntilSaved) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0660);
    Helper a(path, users->a, 077), b(path, users->b, 077);
    ASSERT_EQ(a.ask("open shared"), "ok");
    ASSERT_EQ(b.ask("open shared"), "ok");
    ASSERT_EQ(a.ask("edit 2"), "ok");
    EXPECT_EQ(b.ask("edit 2"), "error 3260");
    ASSERT_EQ(a.ask("update Von A"), "ok");
    ASSERT_EQ(b.ask("edit 2"), "ok") << "free again once saved";
    EXPECT_EQ(a.ask("edit 2"), "error 3260");
    ASSERT_EQ(b.ask("update Von B"), "ok");
}

// The file's owner is not in the file's group: neither the owner nor the group may
// be kept out of the lock file or a journal that the other made.
TEST_F(SeveralUsersTest, TheOwnerOutsideTheGroupAndTheGroupWorkSideBySide) {
    shareFolder(users->c.uid, 0770);
    Zuweisen(path, users->c.uid, users->team, 0660);
    using Order = std::vector<const Unixbenutzer*>;
    for (const Order& order : {Order{&users->b, &users->c, &users->a}, Order{&users->c, &users->a, &users->b}}) {
        SCOPED_TRACE(order.front()->name.toStdString() + " first");
        reset();
        workSideBySide(order, 077);
    }
}

// A second user reaches the file through an entry of its access ACL only.
TEST_F(SeveralUsersTest, UsersOfAFileSharedByAnAclAloneWorkSideBySide) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->a.gruppe, 0600);
    const QByteArray text = QStringLiteral("u::rw-,u:%1:rw-,g::---,m::rw-,o::---").arg(users->b.name).toLatin1();
    acl_t acl = acl_from_text(text.constData());
    ASSERT_NE(acl, nullptr);
    ASSERT_EQ(acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);
    using Order = std::vector<const Unixbenutzer*>;
    for (const Order& order : {Order{&users->b, &users->a}, Order{&users->a, &users->b}}) {
        SCOPED_TRACE(order.front()->name.toStdString() + " first");
        reset();
        workSideBySide(order, 077);
    }
}

// A damaged file that one user repairs is rebuilt into a new file of that user's,
// which keeps the file's group and bits for the others.
TEST_F(SeveralUsersTest, AFileRepairedByOneUserStaysTheOthers) {
    damageSharedFile(users->b.uid);
    {
        zarfin::test::AlsBenutzer as(users->a, 077);
        EXPECT_TRUE(DBEngine::RepairDatabase(path).rebuilt);
    }
    Helper b(path, users->b, 077);
    ASSERT_EQ(b.ask("open shared"), "ok");
    EXPECT_EQ(b.ask("updatable"), "yes");
    EXPECT_EQ(b.ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('2', 'Neu')"), "ok");
    EXPECT_EQ(b.ask("count Kunden"), "2");
}

// A colleague's folder under the name the damaged file moves to: the repair fails
// naming that name and what stands there, and the damaged file keeps its own.
TEST_F(SeveralUsersTest, ARepairThatCannotMoveTheDamagedFileNamesTheName) {
    damageSharedFile(users->a.uid);
    const QString damaged = path + ".defekt";
    {
        zarfin::test::AlsBenutzer as(users->b, 022);
        ASSERT_TRUE(QDir().mkdir(damaged));
    }
    QString why;
    {
        zarfin::test::AlsBenutzer as(users->a, 077);
        try {
            DBEngine::RepairDatabase(path);
        } catch (const JetError& error) {
            why = error.description();
        }
    }
    EXPECT_TRUE(why.startsWith(path + " kann nicht in " + damaged + " umbenannt werden") && why.contains("Ordner"))
        << why.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// A colleague puts a name of its own under the journal's, a link to another user's
// file or a file only it may write. The link holds no transaction: the file opens
// and nothing is repaired. His file may: opening and repairing fail with the
// journal named and described, the log says so, and the repair leaves no journal
// of its own behind.
TEST_F(SeveralUsersTest, AColleaguesJournalIsNamedAsTheCauseAndNotRepaired) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0660);
    const QString journal = path + "-journal";
    const zarfin::test::Opferdatei victim(users->a);
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* described;
        bool refused = true;
    } cases[] = {
        {"link", [&] { zarfin::test::Verknüpfen(users->b, journal, victim.pfad()); }, "eine symbolische Verknüpfung",
         false},
        {"file of b's",
         [&] {
             zarfin::test::AlsBenutzer as(users->b, 022);
             QFile file(journal);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(512, 'b')) == 512);
         },
         "eine Datei (Eigentümer „zarfin_b“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errorlog::clear();
        c.plant();
        std::vector<QString> errors;
        {
            zarfin::test::AlsBenutzer as(users->a, 022);
            try {
                Database db = ws().OpenDatabase(path);
                db.OpenRecordset("SELECT Count(*) FROM Kunden");
            } catch (const JetError& error) {
                EXPECT_EQ(error.number(), kCannotOpenFile);
                errors.push_back(error.description());
            }
            try {
                DBEngine::RepairDatabase(path);
            } catch (const JetError& error) {
                errors.push_back(error.description());
            }
            EXPECT_EQ(DBEngine::RefusedJournal(path).isEmpty(), !c.refused);
        }
        if (!c.refused) {
            EXPECT_EQ(errors, std::vector<QString>{});
            // Gone where the session's end removed it with its journal.
            QFile::remove(journal);
            continue;
        }
        ASSERT_EQ(errors.size(), 2u);
        for (const QString& error : errors)
            EXPECT_TRUE(error.startsWith(journal + " ist " + c.described)) << error.toStdString();
        QList<errorlog::Entry> logged = errorlog::entries();
        logged.removeIf([](const errorlog::Entry& e) { return e.level == errorlog::Level::Note; });
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_TRUE(logged.front().text.startsWith(journal + " ist " + c.described)) << logged.front().text.toStdString();
        EXPECT_EQ(QDir(folder->pfad()).entryList({"FIRMA.MDB.*"}, QDir::AllEntries | QDir::System | QDir::Hidden),
                  QStringList{}) << "no copy of the repair's left";
        ASSERT_TRUE(QFile::remove(journal));
    }
    EXPECT_TRUE(victim.unverändert());
    errorlog::clear();
    EXPECT_EQ(count("SELECT Count(*) FROM Kunden"), 1);
}

// A file one user compacts into a folder the group shares is the group's, under a
// umask that would shut the group out, whether the folder passes its group on or not.
TEST_F(SeveralUsersTest, AFileCompactedByOneUserIntoASharedFolderIsTheGroups) {
    Zuweisen(path, users->a.uid, users->team, 0660);
    for (const mode_t folderMode : {mode_t(0770), mode_t(02770)}) {
        SCOPED_TRACE(QString::number(folderMode, 8).toStdString());
        shareFolder(0, folderMode);
        const QString compacted = folder->datei(QStringLiteral("KOMPAKT%1.MDB").arg(folderMode));
        {
            zarfin::test::AlsBenutzer as(users->a, 077);
            DBEngine::CompactDatabase(path, compacted);
        }
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(compacted).constData(), &made), 0);
        EXPECT_EQ(made.st_gid, users->team);
        Helper b(compacted, users->b, 077);
        ASSERT_EQ(b.ask("open shared"), "ok");
        EXPECT_EQ(b.ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('2', 'Neu')"), "ok");
    }
}

// Folder and files made read-only while a user has the file open: the first
// refused write names the cause (3027, read-only), whether the user's kept
// journal stands beside the file, read-only too, or none does.
TEST_F(SeveralUsersTest, AFolderMadeReadOnlyDuringTheWorkIsNamedReadOnlyWithOrWithoutAKeptJournal) {
    const QString journal = path + "-journal";
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept journal" : "no journal");
        shareFolder(0, 0770);
        Zuweisen(path, users->a.uid, users->team, 0660);
        Helper a(path, users->a, 022);
        ASSERT_EQ(a.ask("open shared"), "ok");
        if (kept) {
            ASSERT_EQ(a.ask("sql UPDATE Kunden SET Name = 'A'"), "ok");
        }
        ASSERT_EQ(QFileInfo::exists(journal), kept);
        shareFolder(0, 0550);
        Zuweisen(path, users->a.uid, users->team, 0440);
        if (kept) Zuweisen(journal, users->a.uid, users->team, 0440);
        EXPECT_EQ(a.ask("sql UPDATE Kunden SET Name = 'B'"), "error 3027");
        ASSERT_EQ(a.ask("close"), "ok");
        QFile::remove(journal);
    }
    EXPECT_EQ(count("SELECT Count(*) FROM Kunden WHERE Name = 'B'"), 0);
}

// A lock file that an older version left with the umask's bits, while a session
// of that version still holds it, keeps nobody to reading: the sessions meet in the
// company file itself. The lock file's owner mends it by opening the file.
TEST_F(SeveralUsersTest, ALockFileAnOlderVersionLeftKeepsNobodyToReadingAndIsMendedByItsOwner) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0660);
    const QString lockFile = oldLockFile(users->a.uid, users->a.gruppe, 0644);
    {
        const zarfin::test::Bytesperre olderVersion(users->a, lockFile, F_RDLCK, kGate, false);
        Helper b(path, users->b, 022);
        ASSERT_EQ(b.ask("open shared"), "ok");
        EXPECT_EQ(b.ask("updatable"), "yes");
        EXPECT_EQ(b.ask("sql UPDATE Kunden SET Name = 'B'"), "ok");
    }
    Helper a(path, users->a, 022);
    ASSERT_EQ(a.ask("open shared"), "ok");
    struct stat mended {};
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &mended), 0);
    EXPECT_EQ(mended.st_gid, users->team);
    EXPECT_EQ(mended.st_mode & 0777, 0660u);
    Helper b(path, users->b, 022);
    ASSERT_EQ(b.ask("open shared"), "ok");
    EXPECT_EQ(b.ask("updatable"), "yes");
    EXPECT_EQ(b.ask("sql UPDATE Kunden SET Name = 'B'"), "ok");
}

// A colleague's lock file, left while nobody has the company file open, keeps no
// user to reading: one he may read, whose name the folder lets him take, is found
// held by nobody and replaced. Where the folder's sticky bit keeps the name its
// owner's, or he may not take it, the colleague's file stays as it was and the
// user works without the list of sessions.
TEST_F(SeveralUsersTest, AColleaguesStaleLockFileIsReplacedOrLeftAsideAndNobodyOnlyReads) {
    Zuweisen(path, users->a.uid, users->team, 0660);
    const FileState company = stateOf(path);
    const QString lockFile = folder->datei("FIRMA.ldb");
    const struct {
        const char* name;
        mode_t folder, lock;
        bool stays;
    } cases[] = {
        {"readable, plain folder", 0770, 0644, false},
        {"readable, sticky folder", 01770, 0644, true},
        {"private, sticky folder", 01770, 0600, true},
        {"private, plain folder", 0770, 0600, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shareFolder(0, c.folder);
        {
            QFile file(lockFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("von b") == 5);
        }
        Zuweisen(lockFile, users->b.uid, users->b.gruppe, c.lock);
        const FileState left = stateOf(lockFile);
        {
            Helper a(path, users->a, 022);
            ASSERT_EQ(a.ask("open shared"), "ok");
            EXPECT_EQ(a.ask("updatable"), "yes");
            EXPECT_EQ(a.ask("reason"), QString());
            EXPECT_EQ(a.ask(QStringLiteral("sql INSERT INTO Kunden (KdNr, Name) VALUES ('s%1', 'Neu')").arg(++row)), "ok");
            if (c.stays) {
                EXPECT_EQ(stateOf(lockFile), left) << "the colleague's file";
            } else {
                const FileState made = stateOf(lockFile);
                EXPECT_EQ(made.owner, users->a.uid);
                EXPECT_EQ(made.group, users->team);
                EXPECT_EQ(made.mode & 07777, 0660u);
            }
            ASSERT_EQ(a.ask("close"), "ok");
        }
        EXPECT_EQ(QDir(folder->pfad()).entryList({"FIRMA.ldb.*"}, QDir::AllEntries | QDir::System | QDir::Hidden),
                  QStringList{}) << "no new lock file left aside";
        QFile::remove(lockFile);
    }
    EXPECT_EQ(stateOf(path).owner, company.owner);
    EXPECT_EQ(stateOf(path).group, company.group);
    EXPECT_EQ(stateOf(path).mode, company.mode);
    EXPECT_EQ(count("SELECT Count(*) FROM Kunden"), 1 + row);
}

// A claim over a colleague's stale lock file puts its own in place; a moment
// before, the colleague tries to open the company file: the claim holds the file
// itself already, so he is refused, and opens once the claim is over.
TEST_F(SeveralUsersTest, NobodyOpensWhileAClaimPutsItsLockFileInPlace) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0660);
    const QString lockFile = oldLockFile(users->b.uid, users->b.gruppe, 0644);
    Helper a(path, users->a, 022), b(path, users->b, 022);
    {
        zarfin::test::Systemaufrufhalt halt(users->a, pid_t(a.pid()), SYS_renameat2);
        if (!halt.verwehrt().isEmpty()) GTEST_SKIP() << halt.verwehrt().toStdString();
        a.send("claim");
        // a has found the old file held by nobody and is about to put its own in place.
        ASSERT_TRUE(halt.erreicht(15000)) << "the claim puts no file in place";
        EXPECT_EQ(b.ask("open shared"), "error 3356");
    }
    EXPECT_EQ(a.answer(15000), "ok");
    EXPECT_EQ(stateOf(lockFile).owner, users->a.uid);
    EXPECT_EQ(b.ask("open shared"), "error 3356");
    ASSERT_EQ(a.ask("unclaim"), "ok");
    ASSERT_EQ(b.ask("open shared"), "ok");
    EXPECT_EQ(b.ask("sql UPDATE Kunden SET Name = 'Von B'"), "ok");
}

// A colleague puts a link to another company file of a user's, kept private, under
// a name in the shared folder: the program follows no link another user put there,
// says so naming and describing it, and the private company stays as it was.
TEST_F(SeveralUsersTest, ACompanyFileNameLinkedByAColleagueIsNotOpened) {
    shareFolder(0, 0770);
    QTemporaryDir privateFolder(QDir::temp().filePath(QStringLiteral("zarfin-privat-XXXXXX")));
    const QString privateCompany = privateFolder.filePath("PRIVAT.MDB");
    ws().CreateDatabase(privateCompany).Close();
    Zuweisen(privateCompany, users->a.uid, users->a.gruppe, 0600);
    Zuweisen(privateFolder.path(), users->a.uid, users->a.gruppe, 0700);
    const QString planted = folder->datei("ZWEITE.MDB");
    zarfin::test::Verknüpfen(users->b, planted, privateCompany);
    const QFileInfo before(privateCompany);
    zarfin::test::AlsBenutzer as(users->a, 022);
    try {
        ws().OpenDatabase(planted).Close();
        ADD_FAILURE() << "opened through the colleague's link";
    } catch (const JetError& refused) {
        EXPECT_EQ(refused.number(), kCannotOpenFile);
        EXPECT_TRUE(refused.description().contains(planted + " ist eine symbolische Verknüpfung auf „" + privateCompany))
            << refused.description().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(privateCompany + "-journal"));
    EXPECT_EQ(QFileInfo(privateCompany).lastModified(), before.lastModified());
}

// A colleague links the lock file's name to a private file of the user who opens
// the company file next: the name is never opened, the user works without the list
// of sessions, the log says why, and the private file keeps its owner, group, mode
// and bytes, also when root opens.
TEST_F(SeveralUsersTest, ALockFileNamePlantedByAColleagueIsNeitherFollowedNorChanged) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0660);
    const zarfin::test::Opferdatei victim(users->a);
    const QString lockFile = folder->datei("FIRMA.ldb");
    zarfin::test::Verknüpfen(users->b, lockFile, victim.pfad());
    {
        Helper a(path, users->a, 022);
        ASSERT_EQ(a.ask("open shared"), "ok");
        EXPECT_EQ(a.ask("updatable"), "yes");
        EXPECT_EQ(a.ask("sql UPDATE Kunden SET Name = 'A'"), "ok");
        ASSERT_EQ(a.ask("close"), "ok");
    }
    EXPECT_TRUE(victim.unverändert());
    errorlog::clear();
    Database db = ws().OpenDatabase(path);
    db.Close();
    EXPECT_TRUE(victim.unverändert()) << "opened by root";
    bool logged = false;
    for (const errorlog::Entry& e : errorlog::entries())
        logged = logged || e.text.contains("eine symbolische Verknüpfung auf „" + victim.pfad());
    EXPECT_TRUE(logged) << "the log tells what stands under the lock file's name";
    EXPECT_TRUE(QFileInfo(lockFile).isSymLink()) << "the colleague's name stays for whoever looks after the folder";
}

// The owner may write a file that its group may only read. A reader who opened it
// first made no lock file: the owner makes it and writes. A reader's lock file, as an
// older version left it and holds it, is none: the owner's takes its place.
TEST_F(SeveralUsersTest, TheOwnerWritesAFileThatAReaderOpenedFirst) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0640);
    {
        Helper b(path, users->b, 022), a(path, users->a, 022);
        ASSERT_EQ(b.ask("open shared"), "ok");
        EXPECT_EQ(b.ask("updatable"), "no");
        ASSERT_EQ(a.ask("open shared"), "ok");
        EXPECT_EQ(a.ask("updatable"), "yes");
        EXPECT_EQ(a.ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('2', 'Neu')"), "ok");
        EXPECT_EQ(b.ask("count Kunden"), "2");
    }
    const QString lockFile = oldLockFile(users->b.uid, users->team, 0640);
    const zarfin::test::Bytesperre olderVersion(users->b, lockFile, F_RDLCK, kGate, false);
    Helper a(path, users->a, 022);
    ASSERT_EQ(a.ask("open shared"), "ok");
    EXPECT_EQ(a.ask("updatable"), "yes");
    EXPECT_EQ(stateOf(lockFile).owner, users->a.uid);
    EXPECT_EQ(a.ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('3', 'Neu')"), "ok");
}

// A claim (compaction, repair, restore) that cannot write the lock file an older
// version left keeps everybody out all the same: it holds the company file itself.
// A colleague's link under the lock file's name neither refuses it nor is followed.
TEST_F(SeveralUsersTest, AClaimOverAStaleLockFileKeepsEveryOtherOpenerOut) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0660);
    const QString lockFile = oldLockFile(users->a.uid, users->a.gruppe, 0644);
    Helper a(path, users->a, 022);
    {
        zarfin::test::AlsBenutzer as(users->b, 022);
        const FileClaim claim(path);
        EXPECT_EQ(a.ask("open shared"), "error 3356");
    }
    ASSERT_EQ(a.ask("open shared"), "ok");
    EXPECT_EQ(a.ask("updatable"), "yes");
    ASSERT_EQ(a.ask("close"), "ok");

    const zarfin::test::Opferdatei victim(users->a);
    QFile::remove(lockFile);
    zarfin::test::Verknüpfen(users->b, lockFile, victim.pfad());
    {
        zarfin::test::AlsBenutzer as(users->a, 022);
        const FileClaim claim(path);
        EXPECT_EQ(a.ask("open shared"), "error 3356");
    }
    EXPECT_TRUE(victim.unverändert());
    EXPECT_EQ(a.ask("open shared"), "ok");
}

// A colleague swaps every file made in the folder for a link to a private file of
// the user at work, the moment it appears: compaction, repair and the journal of
// each transaction write, share and rename nothing of that file, and the company
// file stays a regular file with every row saved.
TEST_F(SeveralUsersTest, ARacerSwappingEveryNewFileForALinkReachesNoFileOfTheUserAtWork) {
    shareFolder(0, 0770);
    {
        Database db = ws().OpenDatabase(path);
        for (int i = 0; i < 200; ++i)
            db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES (?, 'Vorher')", 0, {QStringLiteral("v%1").arg(i)});
        db.Close();
    }
    Zuweisen(path, users->a.uid, users->team, 0660);
    const int rows = count("SELECT Count(*) FROM Kunden");
    // On a busy machine the racer may come after the work is done: then the work
    // went on a's own files. Either way nothing of the victim changes, and a
    // refusal comes only from a swap. Returns whether the work was refused.
    const auto raced = [&](const char* work, const std::function<void()>& run) {
        const zarfin::test::Opferdatei victim(users->a);
        const zarfin::test::Namensräuber racer(users->b, folder->pfad(), victim.pfad());
        zarfin::test::AlsBenutzer as(users->a, 022);
        bool refused = false;
        try {
            run();
        } catch (const JetError& e) {
            refused = true;
            EXPECT_GT(racer.getauscht(), 0) << work << " refused without a swap: " << e.description().toStdString();
        }
        EXPECT_TRUE(victim.unverändert()) << work;
        return refused;
    };
    const bool compactionRefused =
        raced("compaction", [&] { DBEngine::CompactDatabase(path, folder->datei("KOMPAKT.MDB")); });
    zarfin::test::VerknüpfungenEntfernen(folder->pfad());
    struct stat made {};
    const bool compacted = ::lstat(QFile::encodeName(folder->datei("KOMPAKT.MDB")).constData(), &made) == 0;
    EXPECT_EQ(compacted, !compactionRefused);
    if (compacted) {
        EXPECT_TRUE(S_ISREG(made.st_mode) && made.st_uid == users->a.uid) << "a's own compacted file";
    }

    const QString damaged = folder->datei("DEFEKT.MDB");
    ASSERT_TRUE(QFile::copy(path, damaged));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 1));
    }
    Zuweisen(damaged, users->a.uid, users->team, 0660);
    const QByteArray bytes = [&] {
        QFile file(damaged);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const bool repairRefused = raced("repair", [&] { DBEngine::RepairDatabase(damaged); });
    zarfin::test::VerknüpfungenEntfernen(folder->pfad());
    QFile left(damaged);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    if (repairRefused) {
        EXPECT_EQ(left.readAll(), bytes) << "the damaged file stays as it was";
    }
    struct stat repaired {};
    ASSERT_EQ(::lstat(QFile::encodeName(damaged).constData(), &repaired), 0);
    EXPECT_TRUE(S_ISREG(repaired.st_mode)) << "the repaired file is a file, not a colleague's link";

    // A journal kept between transactions, and one per transaction where the owner
    // is outside the file's group.
    int saved = 0;
    for (const uid_t owner : {users->a.uid, users->c.uid}) {
        SCOPED_TRACE(owner == users->a.uid ? "kept journal" : "journal per transaction");
        Zuweisen(path, owner, users->team, 0660);
        // The lock file stands before the colleague starts: only the journals are new.
        Helper keeper(path), a(path, users->a, 022);
        ASSERT_EQ(keeper.ask("open shared"), "ok");
        ASSERT_EQ(a.ask("open shared"), "ok");
        const zarfin::test::Opferdatei victim(users->a);
        const zarfin::test::Namensräuber racer(users->b, folder->pfad(), victim.pfad());
        int transactions = 0;
        for (int i = 0; i < 300; ++i)
            if (a.ask(QStringLiteral("sql INSERT INTO Kunden (KdNr, Name) VALUES ('j%1%2', 'Neu')").arg(owner).arg(i)) == "ok")
                ++transactions;
        EXPECT_GT(racer.getauscht(), 0);
        EXPECT_TRUE(victim.unverändert());
        saved += transactions;
        std::cout << (owner == users->a.uid ? "kept journal: " : "journal per transaction: ") << transactions
                  << " of 300 transactions saved, " << racer.getauscht() << " files swapped" << std::endl;
        ASSERT_EQ(a.ask("close"), "ok");
        ASSERT_EQ(keeper.ask("close"), "ok");
        zarfin::test::VerknüpfungenEntfernen(folder->pfad());
    }
    zarfin::test::VerknüpfungenEntfernen(folder->pfad());
    struct stat company {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &company), 0);
    EXPECT_TRUE(S_ISREG(company.st_mode));
    EXPECT_EQ(count("SELECT Count(*) FROM Kunden"), rows + saved);
}

// Whatever way c takes to the company file (its name, his link beside it or in a
// folder of his, a second name of the file), he and a meet in the file itself: the
// record one edits is refused to the other, no update is lost, and neither a claim
// nor an exclusive opening goes ahead while the other works.
TEST_F(SeveralUsersTest, EveryWayToTheCompanyFileMeetsInTheFileItself) {
    teamReadsCWrites(03770);
    QTemporaryDir own(QDir::temp().filePath(QStringLiteral("zarfin-eigen-XXXXXX")));
    Zuweisen(own.path(), users->c.uid, users->c.gruppe, 0700);
    const struct {
        const char* name;
        QString way;
        std::function<void()> make;
    } ways[] = {
        {"its name", path, [] {}},
        {"his link beside it", folder->datei("Verweis.MDB"),
         [&] { zarfin::test::Verknüpfen(users->c, folder->datei("Verweis.MDB"), path); }},
        {"his link in a folder of his", own.filePath("Firma.MDB"),
         [&] { zarfin::test::Verknüpfen(users->c, own.filePath("Firma.MDB"), path); }},
        {"a second name", own.filePath("Zweitname.MDB"),
         [&] { ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(own.filePath("Zweitname.MDB")).constData()), 0); }},
    };
    int round = 0;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        w.make();
        const QString text = QStringLiteral("Runde %1").arg(++round);
        {
            Helper a(path, users->a, 022), c(w.way, users->c, 022);
            ASSERT_EQ(a.ask("open shared"), "ok");
            ASSERT_EQ(c.ask("open shared"), "ok");
            ASSERT_EQ(a.ask("edit 2"), "ok");
            EXPECT_EQ(c.ask("edit 2"), "error 3260") << "c's edit of the record a edits";
            EXPECT_EQ(c.ask("claim"), "error 3356");
            Helper cAlone(w.way, users->c, 022);
            EXPECT_EQ(cAlone.ask("open exclusive"), "error 3356");
            ASSERT_EQ(a.ask("update A " + text), "ok");
            ASSERT_EQ(c.ask("edit 2"), "ok");
            ASSERT_EQ(c.ask("update C " + text), "ok");
            ASSERT_EQ(a.ask("close"), "ok");
            // Only c works, through his way: a's claim and exclusive opening wait for him.
            EXPECT_EQ(as(users->a, [&] { const FileClaim claim(path); }).first, kExclusive);
            EXPECT_EQ(as(users->a, [&] { ws().OpenDatabase(path, true).Close(); }).first, kExclusive);
            ASSERT_EQ(c.ask("close"), "ok");
        }
        EXPECT_EQ(as(users->a, [&] { const FileClaim claim(path); }).first, 0) << "nobody works";
        Database db = ws().OpenDatabase(path);
        EXPECT_EQ(db.OpenRecordset("SELECT Name FROM Kunden").value(0).toString(), "C " + text);
        db.Close();
    }
}

// Whatever b, who may only read the company file, does to the lock file's name, in
// a plain or a sticky folder of the team: nothing is granted that another's work
// forbids, and nobody is kept out.
TEST_F(SeveralUsersTest, NothingAReaderDoesToTheLockFileGrantsOrRefusesAnything) {
    const QString lockFile = folder->datei("FIRMA.ldb"), fresh = folder->datei("frisch");
    const auto asB = [&](const std::function<void()>& step) {
        zarfin::test::AlsBenutzer b(users->b, 022);
        step();
    };
    std::optional<zarfin::test::Bytesperre> held;
    const struct {
        const char* name;
        bool beforeAnyoneWorks;
        std::function<void()> act;
    } acts[] = {
        {"removes it", false, [&] { asB([&] { ::unlink(QFile::encodeName(lockFile).constData()); }); }},
        {"renames his file over it", false,
         [&] {
             ASSERT_TRUE(zarfin::test::SchreibenAls(users->b, fresh, ""));
             asB([&] { ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(lockFile).constData()); });
         }},
        {"plants an empty one before anyone works", true,
         [&] { ASSERT_TRUE(zarfin::test::SchreibenAls(users->b, lockFile, "")); }},
        {"holds a lock on it", false, [&] { held.emplace(users->b, lockFile, F_RDLCK, kGate, false); }},
    };
    int row = 0;
    for (const mode_t folderMode : {mode_t(02770), mode_t(03770)})
        for (const auto& act : acts) {
            SCOPED_TRACE(QStringLiteral("%1, folder %2").arg(act.name).arg(folderMode, 0, 8).toStdString());
            teamReadsCWrites(folderMode);
            if (act.beforeAnyoneWorks) act.act();
            {
                Helper a(path, users->a, 022), c(path, users->c, 022);
                ASSERT_EQ(a.ask("open shared"), "ok");
                ASSERT_EQ(a.ask("edit 2"), "ok");
                if (!act.beforeAnyoneWorks) act.act();
                ASSERT_EQ(c.ask("open shared"), "ok") << "c kept out";
                EXPECT_EQ(c.ask("edit 2"), "error 3260") << "c's edit of the record a edits";
                EXPECT_EQ(c.ask("claim"), "error 3356");
                Helper cAlone(path, users->c, 022);
                EXPECT_EQ(cAlone.ask("open exclusive"), "error 3356");
                ASSERT_EQ(a.ask("update Von A"), "ok");
                EXPECT_EQ(a.ask(QStringLiteral("sql INSERT INTO Kunden (KdNr, Name) VALUES ('r%1', 'Neu')").arg(++row)), "ok");
                ASSERT_EQ(c.ask("edit 2"), "ok");
                ASSERT_EQ(c.ask("update Von C"), "ok");
            }
            EXPECT_EQ(as(users->a, [&] { const FileClaim claim(path); }).first, 0) << "a's claim with nobody at work";
            EXPECT_EQ(as(users->c, [&] { ws().OpenDatabase(path, true).Close(); }).first, 0) << "c's exclusive opening";
            held.reset();
            QFile::remove(lockFile);
            QFile::remove(fresh);
        }
    EXPECT_EQ(count("SELECT Count(*) FROM Kunden"), 1 + row);
}

// A transaction of a's goes on while c tries a compaction and b removes the lock
// file: the compaction is refused, and a's commit lands in the company file.
TEST_F(SeveralUsersTest, ACommitAcrossACompactionAttemptAndARemovedLockFileIsInTheCompanyFile) {
    teamReadsCWrites(02770);
    Helper a(path, users->a, 022);
    ASSERT_EQ(a.ask("open shared"), "ok");
    ASSERT_EQ(a.ask("begin"), "ok");
    ASSERT_EQ(a.ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('T', 'In der Transaktion')"), "ok");
    const auto compact = [&] {
        const FileClaim claim(path);
        DBEngine::CompactDatabase(path, folder->datei("KOMPAKT.MDB"));
    };
    EXPECT_EQ(as(users->c, compact).first, kExclusive);
    {
        zarfin::test::AlsBenutzer b(users->b, 022);
        ASSERT_EQ(::unlink(QFile::encodeName(folder->datei("FIRMA.ldb")).constData()), 0);
    }
    EXPECT_EQ(as(users->c, compact).first, kExclusive) << "after the lock file went";
    EXPECT_FALSE(QFileInfo::exists(folder->datei("KOMPAKT.MDB")));
    ASSERT_EQ(a.ask("commit"), "ok");
    ASSERT_EQ(a.ask("close"), "ok");
    EXPECT_EQ(count("SELECT Count(*) FROM Kunden WHERE KdNr = 'T'"), 1);
}

// b takes the company file's name away from the file a writes, or puts a file of his
// under it: a's commit, in a transaction or alone, is refused and says so, and no
// file holds it.
TEST_F(SeveralUsersTest, ACommitIntoAFileWhoseNameLeadsElsewhereIsRefusedAndTold) {
    const QString kept = folder->datei("FIRMA.BAK");
    const struct {
        const char* name;
        const char* told;
        std::function<void()> act;
    } acts[] = {
        {"renamed away", "Unter ihrem Namen steht keine Datei mehr", [] {}},
        {"his file in its place", "An ihrer Stelle steht eine Datei (Eigentümer „zarfin_b“",
         [&] { ASSERT_TRUE(zarfin::test::SchreibenAls(users->b, path, "")); }},
    };
    for (const auto& act : acts) {
        SCOPED_TRACE(act.name);
        teamReadsCWrites(02770);
        Helper a(path, users->a, 022);
        ASSERT_EQ(a.ask("open shared"), "ok");
        ASSERT_EQ(a.ask("begin"), "ok");
        ASSERT_EQ(a.ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('T', 'In der Transaktion')"), "ok");
        {
            zarfin::test::AlsBenutzer b(users->b, 022);
            ASSERT_EQ(::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()), 0);
        }
        act.act();
        EXPECT_EQ(a.ask("commit"), "error 3051");
        const QString said = a.ask("said");
        EXPECT_TRUE(said.contains(path + " ist nicht mehr die Datei, in der diese Sitzung arbeitet")) << said.toStdString();
        EXPECT_TRUE(said.contains(act.told)) << said.toStdString();
        EXPECT_EQ(a.ask("sql INSERT INTO Kunden (KdNr, Name) VALUES ('U', 'Allein')"), "error 3051") << a.ask("said").toStdString();
        ASSERT_EQ(a.ask("close"), "ok");
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(kept, path));
        EXPECT_EQ(count("SELECT Count(*) FROM Kunden WHERE KdNr IN ('T', 'U')"), 0);
    }
}

// A refused exclusive opening, claim or record lock names who works: the sessions
// in the list with their users, the readers' sessions by their number, and a lock
// that no session of Zarfin takes by what the kernel tells of it.
TEST_F(SeveralUsersTest, ARefusalNamesWhoWorks) {
    teamReadsCWrites(03770);
    Helper c(path, users->c, 022), b(path, users->b, 022);
    ASSERT_EQ(c.ask("open shared"), "ok");
    auto [number, text] = as(users->a, [&] { ws().OpenDatabase(path, true).Close(); });
    EXPECT_EQ(number, kExclusive);
    EXPECT_TRUE(text.contains("Die Datenbank haben geöffnet: Benutzer „zarfin_c“ (Prozess " + QString::number(c.pid())))
        << text.toStdString();
    ASSERT_EQ(b.ask("open shared"), "ok");
    std::tie(number, text) = as(users->a, [&] { const FileClaim claim(path); });
    EXPECT_EQ(number, kExclusive);
    EXPECT_TRUE(text.contains("Benutzer „zarfin_c“")) << text.toStdString();
    EXPECT_TRUE(text.contains("Dazu 1 Sitzung(en) ohne Eintrag in der Sperrdatei")) << text.toStdString();
    EXPECT_TRUE(text.contains("(Gruppe „zarfin_team“)")) << text.toStdString();

    Helper a(path, users->a, 022);
    ASSERT_EQ(a.ask("open shared"), "ok");
    ASSERT_EQ(a.ask("edit 2"), "ok");
    EXPECT_EQ(c.ask("edit 2"), "error 3260");
    text = c.ask("said");
    EXPECT_TRUE(text.contains("Benutzer „zarfin_a“ (Prozess " + QString::number(a.pid()))) << text.toStdString();
    ASSERT_EQ(a.ask("update Von A"), "ok");
    // b's own read lock on the byte that stands for every record: told, never silent.
    constexpr off_t kCover = (off_t(1) << 52) + 1;
    for (const bool ofProcess : {false, true}) {
        SCOPED_TRACE(ofProcess ? "a lock of b's process" : "a lock of b's open file");
        const zarfin::test::Bytesperre held(users->b, path, F_RDLCK, kCover, false, ofProcess);
        EXPECT_EQ(c.ask("edit 2"), "error 3260");
        text = c.ask("said");
        EXPECT_TRUE(text.contains(ofProcess ? "des Benutzers „zarfin_b“" : "Lesesperre, die Zarfin nie setzt"))
            << text.toStdString();
    }
    EXPECT_EQ(c.ask("edit 2"), "ok") << "once b's lock is gone";
}

// b, who may only read the company file, holds a read lock on the engine's byte that
// a writer takes first: a's save waits, and the wait and the refusal it ends in name
// b's process where the kernel tells it, and say what it is where it does not.
TEST_F(SeveralUsersTest, AReadersLockOnTheEnginesBytesStopsNoSaveUntold) {
    teamReadsCWrites(02770);
    constexpr off_t kReserved = 1073741825;
    for (const bool ofProcess : {true, false}) {
        SCOPED_TRACE(ofProcess ? "a lock of b's process" : "a lock of b's open file");
        const zarfin::test::Bytesperre held(users->b, path, F_RDLCK, kReserved, false, ofProcess);
        QStringList told;
        const WaitNotice notice([&](const QString& text) { told << text; });
        const auto [number, text] = as(users->a, [&] {
            Database db = ws().OpenDatabase(path);
            ws().BeginTrans(true);
            db.Execute("UPDATE Kunden SET Name = 'A'");
            ws().CommitTrans();
        });
        EXPECT_EQ(number, kLocked) << text.toStdString();
        const QString holder = ofProcess ? QStringLiteral("vom Benutzer „zarfin_b“ gelesen (Prozess ")
                                         : QStringLiteral("eine Lesesperre eines Programms, dessen Prozess das System nicht nennt");
        EXPECT_TRUE(text.contains(holder)) << text.toStdString();
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.first().contains(holder)) << told.first().toStdString();
    }
    EXPECT_EQ(count("SELECT Count(*) FROM Kunden WHERE Name = 'A'"), 0);
}

} // namespace
} // namespace zarfin::jet::test
