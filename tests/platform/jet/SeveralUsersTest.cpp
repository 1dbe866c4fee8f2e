// Several real Unix users on one company file, as a small office shares it on
// one machine or on a share with Unix permissions: each workstation is a helper
// process that takes on its user's ids, groups and umask before it opens the file.
#include "Helper.h"
#include "JetFixture.h"
#include "support/Unixbenutzer.h"

#include <QFile>
#include <QSet>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zarfin::jet::test {
namespace {

using zarfin::test::Unixbenutzer;
using zarfin::test::Zuweisen;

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
    shareFolder(0, 0770);
    Zuweisen(path, users->b.uid, users->team, 0660);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 1));
    }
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

// A lock file that an older version left with the umask's bits keeps a user who
// may write the file to reading it, never to writing without record locks; the
// lock file's owner mends it by opening the file.
TEST_F(SeveralUsersTest, ALockFileAnOlderVersionLeftIsMendedByItsOwner) {
    shareFolder(0, 0770);
    Zuweisen(path, users->a.uid, users->team, 0660);
    const QString lockFile = folder->datei("FIRMA.ldb");
    ASSERT_TRUE(QFile(lockFile).open(QIODevice::WriteOnly));
    Zuweisen(lockFile, users->a.uid, users->a.gruppe, 0644);
    {
        Helper b(path, users->b, 022);
        ASSERT_EQ(b.ask("open shared"), "ok");
        EXPECT_EQ(b.ask("updatable"), "no");
        EXPECT_EQ(b.ask("sql UPDATE Kunden SET Name = 'B'"), "error 3027");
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

} // namespace
} // namespace zarfin::jet::test
