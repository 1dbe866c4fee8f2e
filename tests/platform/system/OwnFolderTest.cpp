// What another user may change of a program's path: the bits, every entry of the ACL
// (narrowed by its mask) and the users a group holds, also those whose primary group
// it is, on the file and every folder up to the root (real Unix users; the suite
// runs as root in CI).
#include "platform/system/OwnFolder.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace zarfin::system {
namespace {

TEST(ChangeableByOthers, AclEntriesAndGroupsOfOtherUsersCount) {
    QString grund;
    const std::optional<test::Benutzerkreis> benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    // d's primary group is c's own group, which lists no member.
    const std::optional<test::Unixbenutzer> d = test::GruppengastEinrichten(*benutzer, &grund);
    ASSERT_TRUE(d) << grund.toStdString();
    const test::Unixbenutzer& c = benutzer->c;
    QTemporaryDir oben(QDir::temp().filePath(QStringLiteral("zarfin-programm-XXXXXX")));
    const QString programm = oben.filePath("programm"), updater = programm + "/RAZuviriz.exe";
    ASSERT_TRUE(QDir().mkdir(programm));
    ASSERT_TRUE(QFile(updater).open(QIODevice::WriteOnly));

    const QString ordnerFremd = "Im Ordner " + programm + " dürfen andere Benutzer Namen anlegen und ersetzen (";
    const struct {
        const char* fall;
        gid_t gruppe;
        mode_t rechte;
        QString aclOben, aclOrdner, aclDatei;
        QString erwartet, wer;   // the start of the answer and who may change it; empty where nobody
    } fälle[] = {
        {"c's folder, c's group alone may read", c.gruppe, 0755, {}, {}, {}, {}, {}},
        {"the group's write bit, d's primary group", c.gruppe, 0775, {}, {}, {}, ordnerFremd, "zarfin_d"},
        {"an entry lets b write", c.gruppe, 0755, {}, "u::rwx,u:zarfin_b:rwx,g::r-x,m::rwx,o::r-x", {}, ordnerFremd,
         "zarfin_b"},
        {"an entry lets b read only", c.gruppe, 0755, {}, "u::rwx,u:zarfin_b:r-x,g::r-x,m::r-x,o::r-x", {}, {}, {}},
        {"the mask takes b's write", c.gruppe, 0755, {}, "u::rwx,u:zarfin_b:rwx,g::r-x,m::r-x,o::r-x", {}, {}, {}},
        {"an entry lets the team write", c.gruppe, 0755, {}, "u::rwx,g::r-x,g:zarfin_team:rwx,m::rwx,o::r-x", {},
         ordnerFremd, "zarfin_"},
        {"an entry lets b write the updater", c.gruppe, 0755, {}, {}, "u::rwx,u:zarfin_b:rw-,g::r-x,m::rwx,o::r-x",
         updater + " dürfen andere Benutzer ändern (", "zarfin_b"},
        {"an entry lets b write the folder above", c.gruppe, 0755, "u::rwx,u:zarfin_b:rwx,g::r-x,m::rwx,o::r-x", {}, {},
         "Im Ordner " + oben.path() + " dürfen andere Benutzer Namen anlegen und ersetzen (", "zarfin_b"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.fall);
        test::Zuweisen(oben.path(), 0, 0, 0755);
        test::Zuweisen(programm, c.uid, f.gruppe, f.rechte);
        test::Zuweisen(updater, c.uid, c.gruppe, 0755);
        if (!f.aclOben.isEmpty()) test::AclSetzen(oben.path(), f.aclOben);
        if (!f.aclOrdner.isEmpty()) test::AclSetzen(programm, f.aclOrdner);
        if (!f.aclDatei.isEmpty()) test::AclSetzen(updater, f.aclDatei);
        QString antwort;
        {
            test::AlsBenutzer als(c, 022);
            antwort = changeableByOthers(updater);
        }
        if (f.erwartet.isEmpty()) {
            EXPECT_EQ(antwort, "") << antwort.toStdString();
        } else {
            EXPECT_TRUE(antwort.startsWith(f.erwartet)) << antwort.toStdString();
            EXPECT_TRUE(antwort.contains("; das darf der Benutzer „" + f.wer)) << antwort.toStdString();
        }
        // Bits set anew leave the entries of the ACL; each case starts from none.
        for (const QString& pfad : {oben.path(), programm, updater})
            test::AclSetzen(pfad, QStringLiteral("u::rwx,g::r-x,o::r-x"));
    }
}

} // namespace
} // namespace zarfin::system
