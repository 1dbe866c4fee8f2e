// A save file on a disk that fills up: a write that fails only in the last
// flush, and one cut short at once, keep the old file and say why; a whole
// file replaces it. saveWhole does all of that in one call.
#include "platform/system/SaveFile.h"
#include "support/Schreibgrenze.h"
#include "support/TempDir.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace zarfin::system {
namespace {

TEST(SaveFile, OnlyAWholeFileReplacesTheOldOne) {
    test::TempDir dir;
    const QString pfad = dir.write("a.txt", "alt");
    for (const qsizetype größe : {qsizetype(300), qsizetype(100000)}) {
        bool fertig = true;
        QString grund;
        {
            QSaveFile datei(pfad);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            test::Schreibgrenze vollePlatte(16);
            fertig = writeWhole(datei, QByteArray(größe, 'x'));
            fertig = commitComplete(datei) && fertig;
            grund = datei.errorString();
        }
        EXPECT_FALSE(fertig) << größe;
        EXPECT_EQ(grund, qt_error_string(EFBIG)) << größe;
        EXPECT_EQ(dir.read("a.txt"), "alt") << größe;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"}) << größe;
    }
    QSaveFile neu(pfad);
    ASSERT_TRUE(neu.open(QIODevice::WriteOnly));
    EXPECT_TRUE(writeWhole(neu, "neu"));
    EXPECT_TRUE(commitComplete(neu));
    EXPECT_EQ(dir.read("a.txt"), "neu");
}

TEST(SaveFile, SaveWholeKeepsTheOldFileAndSaysWhyWhenItCannotWriteAll) {
    test::TempDir dir;
    const QString pfad = dir.write("a.txt", "alt");
    QString grund;
    {
        test::Schreibgrenze vollePlatte(16);
        EXPECT_FALSE(saveWhole(pfad, QByteArray(300, 'x'), &grund));
    }
    EXPECT_EQ(grund, qt_error_string(EFBIG));
    EXPECT_EQ(dir.read("a.txt"), "alt");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});

    grund.clear();
    EXPECT_FALSE(saveWhole(dir.path() + "/fehlt/b.txt", "b", &grund));
    EXPECT_FALSE(grund.isEmpty());

    EXPECT_TRUE(saveWhole(pfad, "neu"));
    EXPECT_EQ(dir.read("a.txt"), "neu");
}

} // namespace
} // namespace zarfin::system
