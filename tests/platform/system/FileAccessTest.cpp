// The reason given for a file that could not be shared names what it should
// have been shared like: the file it replaces, or its folder where none stood.
// And a file made beside a shared one replaces it with the old one's access;
// where the rename fails, the new file stays and the message names the target.
// A file read whole is read up to its bound; beyond it, or where no regular file
// stands, it is refused at once and named.
#include "platform/system/FileAccess.h"
#include "platform/system/NewFile.h"
#include "support/GepflanztesRohr.h"
#include "support/Riesendatei.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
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

TEST(ReadWhole, ReadsUpToItsBoundAndRefusesBeyondItAtOnce) {
    test::TempDir dir;
    dir.write("genau.txt", "12345");
    dir.write("leer.txt", "");
    dir.write("zu groß.txt", "123456");
    test::RiesendateiAnlegen(dir.file("riesig.txt"));
    const test::GepflanztesRohr rohr(dir.file("rohr.txt"));
    const struct {
        const char* name;
        bool read;
        int error;
        QString refused;
    } cases[] = {
        {"genau.txt", true, 0, {}},
        {"leer.txt", true, 0, {}},
        {"fehlt.txt", false, ENOENT, {}},
        {"zu groß.txt", false, EFBIG,
         "Die Datei " + dir.file("zu groß.txt") +
             " kann nicht gelesen werden: Sie ist mit 6 Bytes größer, als eine solche Datei sein kann (höchstens 5 Bytes)."},
        {"riesig.txt", false, EFBIG,
         "Die Datei " + dir.file("riesig.txt") +
             " kann nicht gelesen werden: Sie ist mit 107.374.182.400 Bytes größer, als eine solche Datei sein kann "
             "(höchstens 5 Bytes)."},
        {"rohr.txt", false, EINVAL, dir.file("rohr.txt") + " ist " + describeName(dir.file("rohr.txt"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = "alt";
        QString refused = "alt";
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(readWhole(dir.file(c.name), 5, &bytes, &refused), c.read);
        EXPECT_LT(took.elapsed(), 1000);
        if (c.read) {
            EXPECT_EQ(bytes, dir.read(c.name));
        } else {
            EXPECT_EQ(errno, c.error);
            EXPECT_TRUE(bytes.isEmpty());
        }
        EXPECT_EQ(refused, c.refused);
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
