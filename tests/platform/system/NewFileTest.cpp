// A file written beside its target and put in place: what stands under its name
// or the target's is never followed, and a file whose name another user took
// away is not put in place. And the access a shared file passes on never opens a
// new file wider than its ACL narrows it (real Unix users; the suite runs as root
// in CI).
#include "platform/system/FileAccess.h"
#include "platform/system/NewFile.h"
#include "platform/system/OpenDatabases.h"
#include "support/Bytesperre.h"
#include "support/Namenstausch.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::system {
namespace {

bool schreiben(const NewFile& datei, const QByteArray& text) {
    return ::write(datei.handle(), text.constData(), std::size_t(text.size())) == text.size();
}

mode_t modus(const QString& pfad) {
    struct stat info {};
    return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? info.st_mode : 0;
}

// Taken away after it was made (another user renames it and links its name to a
// third file): it is not put in place, the target and the third file stay as they were.
// Writers of a kind that were killed left their work under the names of other
// targets, and under the name a file of the kind is made under: the next writer of
// that kind in the folder sweeps them all, whatever their target, and leaves a living
// writer's work, a file of another kind and the targets themselves.
TEST(NewFile, AWriterSweepsWhatKilledWritersOfItsKindLeftWhateverTheirTarget) {
    test::TempDir dir;
    const QStringList reste{"ZarfinSicherung_20261217.zip.Archiv-in-Arbeit.k1Ll3d",
                            "ZarfinSicherung_20261218.zip.Archiv-in-Arbeit.a2B3c4",
                            "FIRMA_20261218.BAK.Archiv-in-Arbeit~.x9Y8z7"};
    for (const QString& rest : reste) dir.write(rest, "halbes Archiv");
    const QStringList bleiben{"NEU.MDB.Kopie-in-Arbeit.q1W2e3", "ZarfinSicherung_20261217.zip", "Notiz.Archiv-in-Arbeit"};
    for (const QString& datei : bleiben) dir.write(datei, "bleibt");
    NewFile lebt(dir.file("ANDERES.zip"), QStringLiteral("Archiv-in-Arbeit"));
    ASSERT_GE(lebt.handle(), 0) << lebt.errorString().toStdString();
    NewFile neu(dir.file("ZarfinSicherung_20261219.zip"), QStringLiteral("Archiv-in-Arbeit"));
    ASSERT_GE(neu.handle(), 0) << neu.errorString().toStdString();
    const QStringList danach = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& rest : reste) EXPECT_FALSE(danach.contains(rest)) << rest.toStdString();
    for (const QString& datei : bleiben) EXPECT_TRUE(danach.contains(datei)) << datei.toStdString();
    EXPECT_TRUE(QFileInfo::exists(lebt.fileName())) << "a living writer's work";
    EXPECT_TRUE(QFileInfo(neu.fileName()).fileName().startsWith("ZarfinSicherung_20261219.zip.Archiv-in-Arbeit."));
    EXPECT_EQ(danach.size(), bleiben.size() + 2);
}

TEST(NewFile, ANewFileWhoseNameWasTakenAwayIsNotPutInPlace) {
    test::TempDir dir;
    const QString ziel = dir.write("ZIEL.MDB", "alt");
    const QString fremd = dir.write("fremd.txt", "fremd");
    ASSERT_TRUE(QFile::setPermissions(fremd, QFile::ReadOwner | QFile::WriteOwner));
    NewFile neu(ziel);
    ASSERT_GE(neu.handle(), 0) << neu.errorString().toStdString();
    ASSERT_TRUE(schreiben(neu, "neu"));
    ASSERT_TRUE(QFile::rename(neu.fileName(), dir.file("beiseite")));
    ASSERT_TRUE(QFile::link(fremd, neu.fileName()));
    EXPECT_FALSE(neu.putInPlace());
    EXPECT_TRUE(neu.errorString().contains("eine symbolische Verknüpfung auf „" + fremd + "“")) << neu.errorString().toStdString();
    EXPECT_EQ(dir.read("ZIEL.MDB"), "alt");
    EXPECT_EQ(dir.read("fremd.txt"), "fremd");
    EXPECT_EQ(modus(fremd) & 07777, 0600u);
}

// A link under the target's name is replaced, never written through; a folder there stays.
TEST(NewFile, ALinkAtTheTargetIsReplacedAndAFolderRefuses) {
    test::TempDir dir;
    const QString fremd = dir.write("fremd.txt", "fremd");
    const QString ziel = dir.file("ZIEL.TXT");
    ASSERT_TRUE(QFile::link(fremd, ziel));
    NewFile neu(ziel);
    ASSERT_TRUE(schreiben(neu, "neu"));
    EXPECT_TRUE(neu.putInPlace()) << neu.errorString().toStdString();
    EXPECT_TRUE(S_ISREG(modus(ziel)));
    EXPECT_EQ(dir.read("ZIEL.TXT"), "neu");
    EXPECT_EQ(dir.read("fremd.txt"), "fremd");

    ASSERT_TRUE(QDir(dir.path()).mkpath("ORDNER/voll"));
    {
        NewFile inOrdner(dir.file("ORDNER"));
        EXPECT_FALSE(inOrdner.putInPlace());
    }
    EXPECT_TRUE(QFileInfo(dir.file("ORDNER/voll")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "the new file goes with its object";
}

// c, outside the group of a file shared with its group, makes a file beside it: the
// group reaches the new file through an entry of its ACL alone. Where the file
// system takes no ACL, the file stays its maker's, closed to the maker's own group.
TEST(FileAccess, AFileWhoseAclCannotBeSetStaysItsMakers) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const QString firma = ordner->datei("FIRMA.MDB");
    ASSERT_TRUE(QFile(firma).open(QIODevice::WriteOnly));
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
    struct stat referenz {};
    ASSERT_EQ(::stat(QFile::encodeName(firma).constData(), &referenz), 0);
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0777);
    const FileCalls ohneAcl{::fchown, ::fchmod, +[](int, acl_t) -> int {
                                errno = EOPNOTSUPP;
                                return -1;
                            }};
    for (const bool mitAcl : {true, false}) {
        SCOPED_TRACE(mitAcl ? "ACL" : "no ACL");
        const QString neu = ordner->datei(mitAcl ? "mit.ldb" : "ohne.ldb");
        struct stat gemacht {};
        {
            test::AlsBenutzer als(benutzer->c, 022);
            const int fd = ::open(QFile::encodeName(neu).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(shareLike(fd, QFile::encodeName(firma), referenz, true, mitAcl ? plainFileCalls() : ohneAcl), mitAcl);
            ASSERT_EQ(::fstat(fd, &gemacht), 0);
            ::close(fd);
        }
        EXPECT_EQ(gemacht.st_gid, benutzer->c.gruppe);
        // With the ACL the group bits show its mask; its entry for the maker's own group is empty.
        EXPECT_EQ(gemacht.st_mode & 0777, mitAcl ? 0660u : 0600u);
        EXPECT_EQ(test::LesenAls(benutzer->b, neu) != "nicht lesbar", mitAcl);
    }
}

// b puts a file of its own under the name a's new file is to take: open to
// everybody, or with an ACL entry for c, who is outside the group. a's file takes
// what the folder gives a new file; root keeps its file. a's own file there passes
// its ACL on, as the company shares it.
TEST(NewFile, AFileAnotherUserPutAtTheTargetLendsTheNewFileNoAccess) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const QString ziel = ordner->datei("ZARFIN.INI");
    const QByteArray mitC = QStringLiteral("u::rw-,u:%1:rw-,g::rw-,m::rw-,o::rw-").arg(benutzer->c.name).toLatin1();
    const auto hinstellen = [&](uid_t eigner, mode_t rechte, bool acl) {
        QFile::remove(ziel);
        ASSERT_TRUE(QFile(ziel).open(QIODevice::WriteOnly));
        test::Zuweisen(ziel, eigner, benutzer->team, rechte);
        if (!acl) return;
        acl_t eintrag = acl_from_text(mitC.constData());
        ASSERT_EQ(acl_set_file(QFile::encodeName(ziel).constData(), ACL_TYPE_ACCESS, eintrag), 0);
        acl_free(eintrag);
    };
    const auto schreibenAls = [&](const test::Unixbenutzer* wer) {
        std::optional<test::AlsBenutzer> als;
        if (wer) als.emplace(*wer, 022);
        NewFile neu(ziel);
        ASSERT_TRUE(schreiben(neu, "neu"));
        ASSERT_TRUE(neu.putInPlace()) << neu.errorString().toStdString();
    };
    struct stat info {};
    for (const bool acl : {false, true}) {
        SCOPED_TRACE(acl ? "b's file with an entry for c" : "b's file open to everybody");
        hinstellen(benutzer->b.uid, 0666, acl);
        schreibenAls(&benutzer->a);
        ASSERT_EQ(::lstat(QFile::encodeName(ziel).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, benutzer->a.uid);
        EXPECT_EQ(info.st_mode & 0777, 0664u) << "what umask 022 leaves, and the group what a may do";
        EXPECT_EQ(::acl_extended_file(QFile::encodeName(ziel).constData()), 0);
        EXPECT_EQ(test::LesenAls(benutzer->b, ziel), "neu");
    }
    {
        SCOPED_TRACE("root writes over b's file");
        hinstellen(benutzer->b.uid, 0660, false);
        schreibenAls(nullptr);
        ASSERT_EQ(::lstat(QFile::encodeName(ziel).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u);
    }
    SCOPED_TRACE("a writes over its own file");
    hinstellen(benutzer->a.uid, 0660, true);
    schreibenAls(&benutzer->a);
    acl_t acl = acl_get_file(QFile::encodeName(ziel).constData(), ACL_TYPE_ACCESS);
    ASSERT_NE(acl, nullptr);
    char* text = acl_to_any_text(acl, nullptr, ',', 0);
    EXPECT_EQ(std::string(text), "user::rw-,user:" + benutzer->c.name.toStdString() + ":rw-,group::rw-,mask::rw-,other::rw-");
    acl_free(text);
    acl_free(acl);
}

// A colleague's file, open to everybody and with an entry of its own, is the
// reference whose access a copy into the user's own folder is to take: the copy
// takes none of it. A reference opened before its name is taken over (the company
// file moved aside) passes on its own access, not what stands there now.
TEST(NewFile, AColleaguesReferenceFileLendsNoAccess) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const auto anlegen = [](const QString& pfad, uid_t eigner, gid_t gruppe, mode_t rechte) {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("daten") == 5);
        test::Zuweisen(pfad, eigner, gruppe, rechte);
    };
    const QString firma = ordner->datei("FIRMA.MDB"), fremd = ordner->datei("FREMD.MDB");
    anlegen(firma, benutzer->a.uid, benutzer->team, 0660);
    anlegen(fremd, benutzer->b.uid, benutzer->team, 0666);
    const QByteArray mitB = QStringLiteral("u::rw-,u:%1:rw-,g::rw-,m::rw-,o::rw-").arg(benutzer->b.name).toLatin1();
    acl_t acl = acl_from_text(mitB.constData());
    ASSERT_EQ(acl_set_file(QFile::encodeName(fremd).constData(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);
    const test::Opferdatei opfer(benutzer->a);
    const QString eigen = QFileInfo(opfer.pfad()).path();
    test::Zuweisen(eigen, benutzer->a.uid, benutzer->a.gruppe, 0755);
    const QString kopie = eigen + "/KOPIE.MDB", neu = ordner->datei("NEU.MDB");
    std::optional<AccessOf> vorher;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        QString grund;
        EXPECT_EQ(copyFile(firma, kopie, fremd, &grund), 0) << grund.toStdString();
        vorher.emplace(firma);
        ASSERT_TRUE(vorher->isFile());
    }
    {
        test::AlsBenutzer als(benutzer->b, 022);
        ASSERT_EQ(::rename(QFile::encodeName(fremd).constData(), QFile::encodeName(firma).constData()), 0);
    }
    {
        test::AlsBenutzer als(benutzer->a, 022);
        NewFile datei(neu);
        ASSERT_TRUE(datei.putInPlace(*vorher)) << datei.errorString().toStdString();
    }
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(kopie).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, benutzer->a.uid);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "what umask 022 leaves";
    EXPECT_EQ(::acl_extended_file(QFile::encodeName(kopie).constData()), 0);
    EXPECT_FALSE(test::SchreibenAls(benutzer->b, kopie, "von b"));
    ASSERT_EQ(::lstat(QFile::encodeName(neu).constData(), &info), 0);
    EXPECT_EQ(info.st_gid, benutzer->team);
    EXPECT_EQ(info.st_mode & 0777, 0660u) << "the company file's bits";
    EXPECT_EQ(::acl_extended_file(QFile::encodeName(neu).constData()), 0);
    EXPECT_TRUE(opfer.unverändert());
}

// A database the engine has open and holds a POSIX lock on, as SQLite holds one in
// a transaction of a session of ours: copying its bytes would close a descriptor
// of it, which drops every lock the process has on it (a colleague's saves went
// into the middle of the transaction). The copy is refused, the lock stays.
TEST(NewFile, AFileThisProcessHoldsLockedIsNotCopiedAndKeepsItsLock) {
    test::TempDir dir;
    const QString firma = dir.write("FIRMA.MDB", "SQLite format 3"), frei = dir.write("FREI.TXT", "frei");
    const int sitzung = ::open(QFile::encodeName(firma).constData(), O_RDWR);
    ASSERT_GE(sitzung, 0);
    struct flock sperre {};
    sperre.l_type = F_WRLCK;
    sperre.l_whence = SEEK_SET;
    sperre.l_start = 1073741825;  // SQLite's reserved byte
    sperre.l_len = 1;
    ASSERT_EQ(::fcntl(sitzung, F_SETLK, &sperre), 0);
    ASSERT_TRUE(test::FremdGesperrt(firma, 1073741825));
    struct stat datenbank {};
    ASSERT_EQ(::fstat(sitzung, &datenbank), 0);
    databaseOpened(datenbank.st_dev, datenbank.st_ino);

    QString grund;
    EXPECT_EQ(copyFile(firma, dir.file("KOPIE.MDB"), {}, &grund), EBUSY);
    EXPECT_TRUE(grund.contains("nur über die Datenbank kopiert")) << grund.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.file("KOPIE.MDB")));
    EXPECT_TRUE(test::FremdGesperrt(firma, 1073741825)) << "the copy dropped the process's lock";
    EXPECT_EQ(copyFile(frei, dir.file("KOPIE.TXT"), {}, &grund), 0) << grund.toStdString();
    databaseClosed(datenbank.st_dev, datenbank.st_ino);
    ::close(sitzung);
}

} // namespace
} // namespace zarfin::system
