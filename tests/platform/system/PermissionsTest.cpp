// Who may do more with one file than with another, as a message names them: every
// such user by name, whatever users the machine holds and in whatever order they
// were made (real Unix users; the suite runs as root in CI).
#include "platform/system/Permissions.h"
#include "support/Unixbenutzer.h"

#include <QFile>
#include <QStringList>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>

namespace zarfin::system {
namespace {

// The users of the group by name, as the user database holds them now: its members and those whose own group it is.
QStringList glieder(gid_t gruppe) {
    QStringList namen;
    if (const group* g = ::getgrgid(gruppe))
        for (char** m = g->gr_mem; *m; ++m) namen << QString::fromLocal8Bit(*m);
    ::setpwent();
    while (const passwd* p = ::getpwent())
        if (p->pw_gid == gruppe) namen << QString::fromLocal8Bit(p->pw_name);
    ::endpwent();
    namen.removeDuplicates();
    namen.sort();
    return namen;
}

QString genannt(QStringList namen) {
    for (QString& n : namen) n = "„" + n + "“";
    if (namen.size() == 1) return "der Benutzer " + namen.front();
    const QString letzter = namen.takeLast();
    return "jeder der Benutzer " + namen.join(", ") + " und " + letzter;
}

Permissions von(const QString& pfad) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(pfad).constData(), &info), 0);
    return Permissions(QFile::encodeName(pfad), info);
}

// A journal beside a company file: who may write the journal but not change the
// company file. Its owner, root and the one asking count as allowed.
TEST(Permissions, BeyondNamesEveryUserWhoMayDoMore) {
    std::optional<test::Benutzerkreis> k;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(k, ordner);
    if (::testing::Test::IsSkipped()) return;
    QStringList team = glieder(k->team);
    ASSERT_TRUE(team.contains("zarfin_a") && team.contains("zarfin_b")) << team.join(' ').toStdString();
    QStringList teamOhneA = team;
    teamOhneA.removeAll("zarfin_a");
    const QString journal = ordner->datei("FIRMA.MDB-journal"), firma = ordner->datei("FIRMA.MDB");
    const struct {
        const char* name;
        uid_t eigner;
        mode_t journal, firma;
        const char* acl; // the journal's, where it has one
        uid_t auch;
        QString erwartet;
    } fälle[] = {
        {"the team may write the journal only", 0, 0660, 0640, nullptr, 0, genannt(team)},
        {"the team but a, who owns the company file", k->a.uid, 0660, 0640, nullptr, k->a.uid, genannt(teamOhneA)},
        {"named entries, c before b by name order", 0, 0600, 0640, "u::rw-,u:zarfin_c:rw-,u:zarfin_b:rw-,g::---,m::rw-,o::---",
         0, "jeder der Benutzer „zarfin_b“ und „zarfin_c“"},
        {"one named entry", 0, 0600, 0600, "u::rw-,u:zarfin_c:rw-,g::---,m::rw-,o::---", 0, "der Benutzer „zarfin_c“"},
        {"everybody", 0, 0666, 0640, nullptr, 0, "jeder Benutzer"},
        {"the team may change both", 0, 0660, 0660, nullptr, 0, {}},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        // Made anew, so that no entry of the case before stays.
        for (const QString& pfad : {journal, firma}) {
            QFile::remove(pfad);
            QFile neu(pfad);
            ASSERT_TRUE(neu.open(QIODevice::WriteOnly));
        }
        test::Zuweisen(journal, f.eigner, k->team, f.journal);
        test::Zuweisen(firma, f.eigner, k->team, f.firma);
        if (f.acl) test::AclSetzen(journal, QString::fromLatin1(f.acl));
        UserDatabase benutzer;
        EXPECT_EQ(von(journal).beyond(von(firma), ACL_WRITE, benutzer, f.auch).toStdString(), f.erwartet.toStdString());
    }
}

} // namespace
} // namespace zarfin::system
