// The reason given for a file that could not be shared names what it should
// have been shared like: the file it replaces, or its folder where none stood.
// And a file made beside a shared one replaces it with the old one's access;
// where the rename fails, the new file stays and the message names the target.
// What the company file lends and what a folder's owner gets, with real users.
// A file read whole is read up to its bound; beyond it, or where no regular file
// stands, it is refused at once and named.
#include "platform/system/FileAccess.h"
#include "platform/system/NewFile.h"
#include "support/GepflanztesRohr.h"
#include "support/Riesendatei.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A file judged through its descriptor is read through it: another file renamed over
// its name meanwhile is never what is read.
TEST(ReadWhole, TheNameOfADescriptorReadsTheFileItHasOpen) {
    test::TempDir dir;
    const QString gesichert = dir.write("FIRMA_20261218.BAK", "a's Sicherung");
    const int fd = ::open(QFile::encodeName(gesichert).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::rename(QFile::encodeName(dir.write("seine", "b's Text")).constData(), QFile::encodeName(gesichert).constData()),
              0);
    QByteArray bytes;
    QString refused;
    EXPECT_TRUE(readWhole(QStringLiteral("/proc/self/fd/%1").arg(fd), 100, &bytes, &refused)) << refused.toStdString();
    EXPECT_EQ(bytes, "a's Sicherung");
    ::close(fd);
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

// The company file lets everybody but its owner only read (its ACL's mask): a file b,
// a reader, makes beside it gives no one more, though its owner's entry needs a mask
// that lets write. (Real Unix users; the suite runs as root in CI.)
TEST(FileAccess, AFileBesideTheCompanyFileGivesWriteOnlyToWhomItGrantsIt) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0771);
    const QString firma = ordner->datei("FIRMA.MDB"), sperre = ordner->datei("FIRMA.ldb");
    ASSERT_TRUE(QFile(firma).open(QIODevice::WriteOnly));
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
    const QByteArray text = QStringLiteral("u::rw-,u:%1:rw-,g::rw-,m::r--,o::---").arg(benutzer->c.name).toLatin1();
    acl_t acl = acl_from_text(text.constData());
    ASSERT_EQ(acl_set_file(QFile::encodeName(firma).constData(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);
    {
        test::AlsBenutzer als(benutzer->b, 022);
        struct stat referenz {};
        ASSERT_EQ(::stat(QFile::encodeName(firma).constData(), &referenz), 0);
        const int fd = ::open(QFile::encodeName(sperre).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(shareLike(fd, QFile::encodeName(firma), referenz, true));
        ::close(fd);
    }
    EXPECT_TRUE(test::SchreibenAls(benutzer->a, sperre, "a")) << "the company file's owner writes";
    EXPECT_EQ(test::LesenAls(benutzer->c, sperre), "a");
    EXPECT_FALSE(test::SchreibenAls(benutzer->c, sperre, "c")) << "c only reads the company file";
}

// A folder the group shares belongs to c, who is outside the group: a new file there
// gives c nothing of its own, unless c owns the company file.
TEST(FileAccess, TheFoldersOwnerOutsideTheGroupGetsNoAccessToNewFiles) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), benutzer->c.uid, benutzer->team, 02770);
    const QString firma = ordner->datei("FIRMA.MDB");
    ASSERT_TRUE(QFile(firma).open(QIODevice::WriteOnly));
    test::Zuweisen(firma, benutzer->c.uid, benutzer->team, 0660);
    for (const bool firmaVonC : {false, true}) {
        SCOPED_TRACE(firmaVonC ? "c owns the company file" : "a owns the company file");
        if (!firmaVonC) test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
        const test::Firmendatei firmendatei(firma);
        const QString neu = ordner->datei(firmaVonC ? "NEU2.TXT" : "NEU1.TXT");
        {
            test::AlsBenutzer als(benutzer->a, 077);
            bool gemacht = false;
            QString ungeteilt;
            QString name;
            const int fd = Folder::of(neu, &name).openToAppend(name, &gemacht, &ungeteilt);
            ASSERT_GE(fd, 0);
            EXPECT_TRUE(gemacht && ungeteilt.isEmpty()) << ungeteilt.toStdString();
            EXPECT_EQ(::write(fd, "neu", 3), 3);
            ::close(fd);
        }
        EXPECT_EQ(test::LesenAls(benutzer->b, neu), "neu");
        EXPECT_EQ(test::LesenAls(benutzer->c, neu), firmaVonC ? "neu" : "nicht lesbar");
        test::Zuweisen(firma, benutzer->c.uid, benutzer->team, 0660);
    }
}

} // namespace
} // namespace zarfin::system
