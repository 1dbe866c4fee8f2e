// A lock beside a shared file is held, not found: a lock file standing there keeps
// nobody out, a held one keeps the next out for its wait and no longer, a holder
// that dies frees it at once, and a link, pipe or folder under the lock's name is
// refused at once and named.
#include "platform/system/FileAccess.h"
#include "platform/system/FileLock.h"
#include "support/GepflanztesRohr.h"
#include "support/Halteprozess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <optional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zarfin::system {
namespace {

TEST(FileLock, OnlyAHeldLockKeepsTheNextOutAndOnlyForItsWait) {
    test::TempDir dir;
    const QString guarded = dir.write("Liste.GRD", "{}");
    const QString lock = guarded + ".lock";
    // What an old workstation, or a colleague, left standing there is no lock.
    dir.write("Liste.GRD.lock", "4711\nzarfin\nANDERER\n");
    QElapsedTimer took;
    took.start();
    std::optional<FileLock> first(std::in_place, lock, guarded, 2000);
    ASSERT_TRUE(first->held()) << first->refused().toStdString();
    EXPECT_LT(took.elapsed(), 500);

    took.restart();
    const FileLock second(lock, guarded, 300);
    EXPECT_FALSE(second.held());
    EXPECT_GE(took.elapsed(), 300);
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_EQ(second.refused(),
              "Die Sperrdatei " + lock + " hält ein anderer Arbeitsplatz; nach 0,3 Sekunden wurde nicht länger gewartet.");

    first.reset();
    EXPECT_TRUE(FileLock(lock, guarded, 0).held());
    EXPECT_TRUE(QFile::exists(lock));
}

// A workstation that dies while it holds the lock holds it no more.
TEST(FileLock, AHolderThatDiesFreesItAtOnce) {
    test::TempDir dir;
    const QString lock = dir.file("DPD.txt.lock");
    std::optional<FileLock> mine;
    const pid_t holder = test::Halteprozess([&] {
        mine.emplace(lock, QString(), 0);
        return mine->held();
    });
    ASSERT_GT(holder, 0);
    EXPECT_FALSE(FileLock(lock, QString(), 100).held());
    test::ProzessBeenden(holder);
    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(FileLock(lock, QString(), 2000).held());
    EXPECT_LT(took.elapsed(), 500);
}

TEST(FileLock, ALinkPipeOrFolderUnderItsNameIsRefusedAtOnce) {
    test::TempDir dir;
    const QString target = dir.write("privat.txt", "geheim");
    ASSERT_TRUE(QFile::link(target, dir.file("link.lock")));
    ASSERT_TRUE(QFile::link(dir.file("nirgends"), dir.file("leer.lock")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner.lock"));
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir.file("hart.lock")).constData()), 0);
    const test::GepflanztesRohr pipe(dir.file("rohr.lock"));
    for (const char* name : {"link.lock", "leer.lock", "ordner.lock", "hart.lock", "rohr.lock"}) {
        SCOPED_TRACE(name);
        QElapsedTimer took;
        took.start();
        const FileLock lock(dir.file(name), QString(), 2000);
        EXPECT_FALSE(lock.held());
        EXPECT_LT(took.elapsed(), 500);
        EXPECT_EQ(lock.refused(), dir.file(name) + " ist " + describeName(dir.file(name)));
    }
    EXPECT_EQ(dir.read("privat.txt"), "geheim");
}

} // namespace
} // namespace zarfin::system
