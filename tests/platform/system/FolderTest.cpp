// The handle of a folder that others may write in: a link on the way or under a
// name is followed only where root or the user at work owns it, whoever owns the
// folder (real Unix users; the suite runs as root in CI), and a read never waits
// on what stands under a name nor takes more than its bound.
#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"
#include "platform/system/Folder.h"
#include "platform/system/NewFile.h"
#include "support/Namenstausch.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::system {
namespace {

QByteArray lesen(int fd) {
    QByteArray text(256, '\0');
    const ssize_t gelesen = fd < 0 ? -1 : ::read(fd, text.data(), std::size_t(text.size()));
    if (fd >= 0) ::close(fd);
    return gelesen < 0 ? QByteArray("nicht gelesen") : text.left(gelesen);
}

// The shared folder belongs to an ordinary member, b, who links names in it to a's
// private file and folder: a reads and writes none of it. a's own link and root's
// are followed.
TEST(Folder, ALinkOfTheFoldersOwnerIsNotFollowed) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), benutzer->b.uid, benutzer->team, 02770);
    const test::Opferdatei opfer(benutzer->a);
    const QString privat = QFileInfo(opfer.pfad()).path();
    const QString eigenes = ordner->datei("eigenes.txt");
    {
        QFile datei(eigenes);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("geteilt") == 7);
    }
    test::Zuweisen(eigenes, benutzer->a.uid, benutzer->team, 0660);
    test::Verknüpfen(benutzer->b, ordner->datei("ZARFIN.INI"), opfer.pfad());
    test::Verknüpfen(benutzer->b, ordner->datei("daten"), privat);
    test::Verknüpfen(benutzer->a, ordner->datei("EIGEN.INI"), eigenes);
    ASSERT_TRUE(QFile::link(eigenes, ordner->datei("WURZEL.INI")));

    test::AlsBenutzer als(benutzer->a, 022);
    const struct {
        const char* name;
        const char* inhalt; // nullptr: refused
    } lesefälle[] = {{"ZARFIN.INI", nullptr}, {"daten/privat.txt", nullptr}, {"EIGEN.INI", "geteilt"},
                     {"WURZEL.INI", "geteilt"}};
    for (const auto& fall : lesefälle) {
        SCOPED_TRACE(fall.name);
        QString verweigert;
        const int fd = openToRead(ordner->datei(fall.name), &verweigert);
        if (fall.inhalt) {
            EXPECT_EQ(lesen(fd), fall.inhalt) << verweigert.toStdString();
            continue;
        }
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, EPERM);
        EXPECT_TRUE(verweigert.contains("ist eine symbolische Verknüpfung auf") && verweigert.contains("zarfin_b"))
            << verweigert.toStdString();
        EXPECT_TRUE(trustedTarget(ordner->datei(fall.name)).isEmpty());
    }
    EXPECT_TRUE(makeFolders(ordner->datei("daten/neu")).contains(ordner->datei("daten") + " ist eine symbolische"));
    const NewFile neu(ordner->datei("daten/privat.txt"));
    EXPECT_EQ(neu.handle(), -1);
    EXPECT_TRUE(neu.errorString().contains("symbolische Verknüpfung")) << neu.errorString().toStdString();
    EXPECT_TRUE(opfer.unverändert());
    EXPECT_EQ(QDir(privat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"privat.txt"});
}

// A pipe under a name is refused at once, and a file larger than the bound the
// caller gives (here a sparse one, nothing on the disk) is not read.
TEST(Folder, AReadNeverWaitsAndKeepsToItsBound) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("ROHR")).constData(), 0600), 0);
    dir.write("KLEIN", "klein");
    {
        QFile groß(dir.file("GROSS"));
        ASSERT_TRUE(groß.open(QIODevice::WriteOnly) && groß.resize(qint64(1) << 40));
    }
    const Folder ordner(dir.path());
    const struct {
        const char* name;
        int fehler;
        const char* grund;
    } fälle[] = {{"ROHR", EINVAL, "ROHR ist eine Gerätedatei, Pipe oder ein Socket"},
                 {"GROSS", EFBIG, "GROSS ist mit 1099511627776 Bytes größer, als eine solche Datei sein kann (höchstens 1000 Bytes)"},
                 {"KLEIN", 0, ""}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QString verweigert;
        const int fd = ordner.openToRead(fall.name, &verweigert, 1000);
        if (fall.fehler == 0) {
            EXPECT_EQ(lesen(fd), "klein");
            continue;
        }
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, fall.fehler);
        EXPECT_TRUE(verweigert.startsWith(dir.file(fall.grund))) << verweigert.toStdString();
    }
}

} // namespace
} // namespace zarfin::system
