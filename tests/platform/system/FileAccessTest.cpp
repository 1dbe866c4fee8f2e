// The reason given for a file that could not be shared names what it should
// have been shared like: the file it replaces, or its folder where none stood.
// And a file made beside a shared one replaces it with the old one's access;
// where the rename fails, the new file stays and the message names the target.
#include "platform/system/FileAccess.h"
#include "platform/system/NewFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

namespace zarfin::system {
namespace {

TEST(FileAccess, TheUnsharedReasonNamesTheOldFileOrElseTheFolder) {
    test::TempDir dir;
    const QString neu = dir.path() + "/neu.txt";
    const QString alt = dir.write("alt.txt", "alt");
    const QString fehlt = dir.path() + "/fehlt.txt";
    const struct {
        QString reference, like;
    } cases[] = {
        {alt, "die Rechte von " + alt + " nicht"},
        {fehlt, "die Rechte des Ordners " + dir.path() + " nicht"},
    };
    for (const auto& c : cases) {
        const QString reason = unsharedReason(neu, c.reference, EPERM);
        EXPECT_TRUE(reason.startsWith("Die Datei " + neu + " kann die Gruppe und " + c.like)) << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(qt_error_string(EPERM))) << reason.toStdString();
    }
}

TEST(ReplaceWith, TheNewFileTakesTheOldOnesPlaceAndAccess) {
    test::TempDir dir;
    const QString alt = dir.write("a.txt", "alt");
    const QString neu = dir.write("a.txt.neu", "neu");
    const auto gruppe = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(alt, gruppe));
    ASSERT_TRUE(QFile::setPermissions(neu, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(replaceWith(neu, alt), QString());
    EXPECT_EQ(dir.read("a.txt"), "neu");
    EXPECT_EQ(QFile::permissions(alt) & ~(QFile::ReadUser | QFile::WriteUser), gruppe);
    EXPECT_FALSE(QFile::exists(neu));
}

TEST(ReplaceWith, AFailedRenameKeepsBothAndNamesTheTarget) {
    test::TempDir dir;
    const QString neu = dir.write("b.neu", "neu");
    ASSERT_TRUE(QDir(dir.path()).mkpath("b/voll"));
    const QString ziel = dir.file("b");
    const QString fehler = replaceWith(neu, ziel);
    EXPECT_TRUE(fehler.startsWith(ziel + ": ")) << fehler.toStdString();
    EXPECT_EQ(dir.read("b.neu"), "neu");
    EXPECT_TRUE(QFileInfo(ziel).isDir());
}

} // namespace
} // namespace zarfin::system
