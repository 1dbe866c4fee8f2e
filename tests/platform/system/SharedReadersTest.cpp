// Whether a file named in shared data may go to others: each who may change the shared
// file must be able to read it and search every folder on its way; where the user
// database cannot name them all, everybody counts (real Unix users; the suite runs as
// root in CI).
#include "platform/system/OwnFolder.h"
#include "platform/system/SharedReaders.h"
#include "support/Namenstausch.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarfin::system {
namespace {

struct Geteilt : ::testing::Test {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    QString firma, team, privat, imPrivaten;

    void SetUp() override {
        test::UnixbenutzerOderÜberspringen(benutzer, ordner);
        if (IsSkipped()) return;
        firma = ordner->datei("FIRMA.MDB");
        team = ordner->datei("team.txt");
        privat = ordner->datei("a-privat");
        imPrivaten = privat + "/notizen.txt";
        ASSERT_TRUE(QDir().mkdir(privat));
        for (const QString& datei : {firma, team, imPrivaten}) {
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
        test::Zuweisen(team, benutzer->a.uid, benutzer->team, 0640);
        test::Zuweisen(privat, benutzer->a.uid, benutzer->a.gruppe, 0700);
        test::Zuweisen(imPrivaten, benutzer->a.uid, benutzer->a.gruppe, 0644);
    }

    QString warumNicht(SharedReaders& leser, const QString& datei) {
        const int fd = ::open(QFile::encodeName(datei).constData(), O_RDONLY);
        EXPECT_GE(fd, 0) << datei.toStdString();
        const QString warum = leser.whyNot(fd, datei);
        ::close(fd);
        return warum;
    }
};

TEST_F(Geteilt, EachWriterMustReadTheFileAndSearchItsFolders) {
    SharedReaders leser(firma);
    EXPECT_EQ(warumNicht(leser, team), "");
    EXPECT_EQ(warumNicht(leser, imPrivaten),
              "Der Benutzer „zarfin_b“ darf die Firmendatei ändern, den Ordner " + privat + " auf dem Weg zur Datei " +
                  imPrivaten + " aber nicht durchsuchen (er gehört dem Benutzer „zarfin_a“ und der Gruppe „zarfin_a“ mit "
                               "den Rechten rwx------).");
    // An entry of the ACL opens the folder to b: then the file goes.
    test::AclSetzen(privat, "u::rwx,u:zarfin_b:--x,g::---,m::--x,o::---");
    EXPECT_EQ(warumNicht(leser, imPrivaten), "");
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0666);
    SharedReaders alle(firma);
    EXPECT_TRUE(warumNicht(alle, team).startsWith("Jeder Benutzer darf die Firmendatei ändern, die Datei " + team +
                                                  " aber nicht jeder lesen"));
}

// A file named by a path is judged on the way it leads: a link of root's on it (a share
// linked into place) changes nothing, one of another user's is refused and named.
TEST_F(Geteilt, AWayThroughALinkIsJudgedWhereItLeads) {
    QTemporaryDir verweise(QStringLiteral("/tmp/zarfin-verweis-XXXXXX"));
    test::Zuweisen(verweise.path(), 0, 0, 0755);
    const QString vonRoot = verweise.filePath("firma");
    ASSERT_TRUE(QFile::link(ordner->pfad(), vonRoot));
    const QString vonB = ordner->datei("b-firma");
    test::Verknüpfen(benutzer->b, vonB, ordner->pfad());
    SharedReaders leser(firma);
    const struct {
        QString datei;
        QString warum;
    } fälle[] = {
        {vonRoot + "/team.txt", ""},
        {vonRoot + "/a-privat/notizen.txt", "Der Benutzer „zarfin_b“ darf die Firmendatei ändern, den Ordner " + privat +
                                                " auf dem Weg zur Datei " + vonRoot + "/a-privat/notizen.txt aber nicht durchsuchen"},
        {vonB + "/team.txt", vonB + " ist eine symbolische Verknüpfung auf „" + ordner->pfad() + "“ (Eigentümer „zarfin_b“"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.datei.toStdString());
        const QString warum = leser.whyNot(fall.datei, ACL_READ);
        if (fall.warum.isEmpty()) EXPECT_EQ(warum, "");
        else EXPECT_TRUE(warum.startsWith(fall.warum)) << warum.toStdString();
    }
}

// A directory service seldom lists its users: who has the team as primary group is then
// unknown, and the checks answer as if everybody were in it.
TEST_F(Geteilt, WhereTheUserDatabaseListsNotAllUsersEverybodyCounts) {
    EXPECT_TRUE(allUsersListed());
    const QString beschreibbar = ordner->datei("beschreibbar");
    ASSERT_TRUE(QDir().mkdir(beschreibbar));
    test::Zuweisen(beschreibbar, 0, benutzer->team, 0775);
    const QString programm = beschreibbar + "/programm";
    ASSERT_TRUE(QFile(programm).open(QIODevice::WriteOnly));
    const QString conf = ordner->datei("nsswitch.conf");
    {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("passwd: files ldap\ngroup: files ldap\n") > 0);
    }
    // A mount namespace of its own sees the other configuration; nothing outside it does.
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(QFile::encodeName(conf).constData(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(100);
        int fehler = 0;
        if (allUsersListed()) fehler |= 1;
        SharedReaders leser(firma);
        const int fd = ::open(QFile::encodeName(team).constData(), O_RDONLY);
        if (!leser.whyNot(fd, team).startsWith("Die Benutzerdatenbank nennt nicht alle Benutzer der Gruppe „zarfin_team“, "
                                               "die die Firmendatei ändern darf; so zählt jeder Benutzer, die Datei " +
                                               team + " aber nicht jeder lesen"))
            fehler |= 2;
        if (!changeableByOthers(programm).contains("das darf womöglich jeder Benutzer der Gruppe „zarfin_team“")) fehler |= 4;
        ::_exit(fehler);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "no mount namespace of its own here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: listed, 2: the file went, 4: the folder counted as nobody's";
    EXPECT_TRUE(allUsersListed());
}

} // namespace
} // namespace zarfin::system
