// Several real Unix users on one shared file (the suite runs as root in CI): one
// user replaces the file, or makes it, under its own umask and group, and the
// others still read it and replace it in turn.
#include "platform/system/SharedSaveFile.h"
#include "support/Unixbenutzer.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using zarfin::test::AlsBenutzer;
using zarfin::test::Firmendatei;
using zarfin::test::LesenAls;
using zarfin::test::Unixbenutzer;
using zarfin::test::Zuweisen;

std::string maskName(mode_t mask) {
    return "umask 0" + std::to_string(mask >> 3) + std::to_string(mask & 7);
}

class SharedSaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        zarfin::test::UnixbenutzerOderÜberspringen(users, folder);
        if (IsSkipped()) return;
        path = folder->datei("ZarfinTabellenLayout.GRD");
    }
    void make(uid_t owner, gid_t group, mode_t mode) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        Zuweisen(path, owner, group, mode);
    }
    static std::string textOf(const Unixbenutzer& user) { return "von " + user.name.toStdString(); }
    // The user writes the file anew through the program's save file.
    bool replace(const Unixbenutzer& user, mode_t mask) {
        AlsBenutzer as(user, mask);
        zarfin::system::SharedSaveFile file(path);
        const std::string text = textOf(user);
        const bool written = file.open(QIODevice::WriteOnly) &&
                             file.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
                             file.commit();
        if (!written) ADD_FAILURE() << user.name.toStdString() << ": " << file.errorString().toStdString();
        return written;
    }
    // Each user in turn writes the file, and the next one reads what it wrote.
    void takeTurns(const std::vector<const Unixbenutzer*>& order, mode_t mask) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(order[i]->name.toStdString() + " writes");
            ASSERT_TRUE(replace(*order[i], mask));
            const Unixbenutzer& next = *order[(i + 1) % order.size()];
            EXPECT_EQ(LesenAls(next, path), textOf(*order[i])) << next.name.toStdString() << " reads";
        }
    }
    struct stat info() const {
        struct stat result {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &result), 0);
        return result;
    }

    std::optional<zarfin::test::Benutzerkreis> users;
    std::optional<zarfin::test::GeteilterOrdner> folder;
    QString path;
};

// A file shared through its group keeps the group and its bits whoever writes it,
// with or without a setgid folder.
TEST_F(SharedSaveFile, AFileSharedByItsGroupStaysTheGroupsWhoeverReplacesIt) {
    for (const mode_t mask : {mode_t(022), mode_t(077)})
        for (const bool setgid : {false, true}) {
            SCOPED_TRACE(maskName(mask) + (setgid ? ", setgid folder" : ", plain folder"));
            Zuweisen(folder->pfad(), 0, users->team, setgid ? 02770 : 0770);
            make(users->b.uid, users->team, 0660);
            takeTurns({&users->a, &users->b}, mask);
            EXPECT_EQ(info().st_gid, users->team);
            EXPECT_EQ(info().st_mode & 0777, 0660u);
        }
}

// Shared by an entry of its access ACL alone, or with its owner (the company file's)
// outside its group: whoever writes it, the others keep their way in.
TEST_F(SharedSaveFile, AFileSharedByAnAclOrWithItsOwnerOutsideTheGroupStaysShared) {
    Zuweisen(folder->pfad(), 0, users->team, 0770);
    make(users->b.uid, users->b.gruppe, 0600);
    const QByteArray text =
        QStringLiteral("u::rw-,u:%1:rw-,g::---,m::rw-,o::---").arg(users->a.name).toLatin1();
    acl_t acl = acl_from_text(text.constData());
    ASSERT_NE(acl, nullptr);
    ASSERT_EQ(acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);
    {
        SCOPED_TRACE("ACL only");
        takeTurns({&users->a, &users->b, &users->a}, 077);
    }

    SCOPED_TRACE("owner outside the group");
    Zuweisen(folder->pfad(), users->c.uid, users->team, 0770);
    QFile::remove(path);
    make(users->c.uid, users->team, 0660);
    const Firmendatei company(path);
    takeTurns({&users->a, &users->c, &users->b}, 077);
}

// A file made where none stood takes the folder's group, and the group what its
// maker may do, where the folder's group may write in it; elsewhere the umask decides.
TEST_F(SharedSaveFile, ANewFileIsTheGroupsWhereTheFolderIsTheGroups) {
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(maskName(mask));
        QFile::remove(path);
        Zuweisen(folder->pfad(), 0, users->team, 0770);
        ASSERT_TRUE(replace(users->a, mask));
        EXPECT_EQ(info().st_gid, users->team);
        EXPECT_EQ(info().st_mode & 0770, 0660u);
        takeTurns({&users->b, &users->a}, mask);

        QFile::remove(path);
        Zuweisen(folder->pfad(), users->a.uid, users->a.gruppe, 0755);
        ASSERT_TRUE(replace(users->a, mask));
        EXPECT_EQ(info().st_gid, users->a.gruppe);
        EXPECT_EQ(info().st_mode & 0777, 0666u & ~mask) << "a folder of its maker alone";
    }
}

} // namespace
