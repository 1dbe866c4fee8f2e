/*
 * Lets a test run by root act as several Unix users and share files between them.
 * UnixbenutzerEinrichten makes the users and the team, and its result feeds the other steps. There
 * are two ways to become a user: KindAls forks a child that gives up root for good, while
 * AlsBenutzer changes this process and takes root back when it ends. Trouble with setting up users
 * comes back as a text in `grund`, so that a test can be skipped, but a failed change of identity
 * ends the process concerned.
 */
#include "support/Unixbenutzer.h"

#include "platform/system/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <algorithm>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::test {

namespace {

const char* const kTeam = "zarfin_team";

// The command's output when it failed, else empty.
QString ausführen(const QString& befehl, const QStringList& argumente) {
    QProcess prozess;
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    prozess.start(befehl, argumente);
    if (!prozess.waitForFinished(60000)) return befehl + QStringLiteral(": ") + prozess.errorString();
    if (prozess.exitStatus() == QProcess::NormalExit && prozess.exitCode() == 0) return {};
    // The command's name comes first, so a command that fails without any output still gives a
    // text that is not empty.
    return befehl + QStringLiteral(": ") + QString::fromLocal8Bit(prozess.readAll()).trimmed();
}

std::optional<Unixbenutzer> lesen(const char* name) {
    const passwd* eintrag = ::getpwnam(name);
    if (!eintrag) return std::nullopt;
    Unixbenutzer benutzer{QString::fromLatin1(name), eintrag->pw_uid, eintrag->pw_gid, {}};
    int anzahl = 64;
    benutzer.gruppen.resize(std::size_t(anzahl));
    // When the buffer is too small, getgrouplist returns -1 and puts the needed count in `anzahl`:
    // with 70 groups the second round has room for 70. On success `anzahl` is the true count, say
    // 2, and the last resize cuts the list to it.
    while (::getgrouplist(name, eintrag->pw_gid, benutzer.gruppen.data(), &anzahl) < 0)
        benutzer.gruppen.resize(std::size_t(anzahl));
    benutzer.gruppen.resize(std::size_t(anzahl));
    return benutzer;
}

bool imTeam(const Unixbenutzer& benutzer, gid_t team) {
    return std::find(benutzer.gruppen.begin(), benutzer.gruppen.end(), team) != benutzer.gruppen.end();
}

// Made when missing; a and b join the team where they are not in it.
QString anlegen(const char* name, bool team) {
    QStringList argumente{"--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin"};
    if (team) argumente << "--groups" << QString::fromLatin1(kTeam);
    if (!::getpwnam(name)) return ausführen("useradd", argumente << QString::fromLatin1(name));
    const std::optional<Unixbenutzer> benutzer = lesen(name);
    const group* gruppe = ::getgrnam(kTeam);
    if (team && benutzer && gruppe && !imTeam(*benutzer, gruppe->gr_gid))
        return ausführen("usermod", {"--append", "--groups", QString::fromLatin1(kTeam), QString::fromLatin1(name)});
    return {};
}

QString sperrdatei() { return QDir::temp().filePath(QStringLiteral("zarfin-unixbenutzer.lock")); }

// Test programs running side by side make the users once; a holder that waits long for
// the user database (other programs adding users) is no stale lock, and nobody
// waits without end.
bool gesperrt(QLockFile& sperre, QString* grund) {
    sperre.setStaleLockTime(0);
    if (sperre.tryLock(120000)) return true;
    *grund = QStringLiteral("ein anderes Testprogramm legt die Benutzer seit zwei Minuten an");
    return false;
}

} // namespace

std::optional<Benutzerkreis> UnixbenutzerEinrichten(QString* grund) {
    if (::geteuid() != 0) {
        *grund = QStringLiteral("Unix-Benutzer anlegen und annehmen kann nur root");
        return std::nullopt;
    }
    QLockFile sperre(sperrdatei());
    if (!gesperrt(sperre, grund)) return std::nullopt;
    QString fehler = ::getgrnam(kTeam) ? QString() : ausführen("groupadd", {QString::fromLatin1(kTeam)});
    for (const auto& [name, team] : {std::pair{"zarfin_a", true}, std::pair{"zarfin_b", true}, std::pair{"zarfin_c", false}})
        if (fehler.isEmpty()) fehler = anlegen(name, team);
    // Looked up again because groupadd may have made the group just now. The pointer leads to
    // storage that the library reuses, so no other getgrnam call may come before its last use
    // below.
    const group* team = ::getgrnam(kTeam);
    const auto a = lesen("zarfin_a"), b = lesen("zarfin_b"), c = lesen("zarfin_c");
    if (fehler.isEmpty() && !(team && a && b && c))
        fehler = QStringLiteral("die Benutzer zarfin_a, zarfin_b, zarfin_c oder die Gruppe zarfin_team fehlen");
    // anlegen() leaves an existing zarfin_c as it is, even inside the team, so the memberships are
    // checked here.
    if (fehler.isEmpty() && (!imTeam(*a, team->gr_gid) || !imTeam(*b, team->gr_gid) || imTeam(*c, team->gr_gid)))
        fehler = QStringLiteral("zarfin_a und zarfin_b gehören nicht zu zarfin_team, oder zarfin_c gehört dazu");
    if (!fehler.isEmpty()) {
        *grund = fehler;
        return std::nullopt;
    }
    return Benutzerkreis{*a, *b, *c, team->gr_gid};
}

std::optional<Unixbenutzer> GruppengastEinrichten(const Benutzerkreis& kreis, QString* grund) {
    QLockFile sperre(sperrdatei());
    if (!gesperrt(sperre, grund)) return std::nullopt;
    const QString fehler = ::getpwnam("zarfin_d") ? QString()
                                                  : ausführen("useradd", {"--no-create-home", "--no-user-group", "--gid",
                                                                          kreis.c.name, "--shell", "/usr/sbin/nologin",
                                                                          "zarfin_d"});
    std::optional<Unixbenutzer> d = lesen("zarfin_d");
    if (fehler.isEmpty() && d && d->gruppe == kreis.c.gruppe) return d;
    *grund = fehler.isEmpty() ? QStringLiteral("zarfin_d hat nicht die Gruppe von zarfin_c als erste Gruppe") : fehler;
    return std::nullopt;
}

std::optional<gid_t> GruppeMitGenau(const QStringList& mitglieder, QString* grund) {
    QLockFile sperre(sperrdatei());
    if (!gesperrt(sperre, grund)) return std::nullopt;
    QString fehler = ::getgrnam("zarfin_g") ? QString() : ausführen("groupadd", {"zarfin_g"});
    // --members replaces the whole list, so members from an earlier call with other names are
    // gone.
    if (fehler.isEmpty()) fehler = ausführen("gpasswd", {"--members", mitglieder.join(','), "zarfin_g"});
    const group* gruppe = ::getgrnam("zarfin_g");
    if (fehler.isEmpty() && gruppe) return gruppe->gr_gid;
    *grund = fehler.isEmpty() ? QStringLiteral("die Gruppe zarfin_g fehlt") : fehler;
    return std::nullopt;
}

void UnixbenutzerOderÜberspringen(std::optional<Benutzerkreis>& benutzer, std::optional<GeteilterOrdner>& ordner) {
    QString grund;
    benutzer = UnixbenutzerEinrichten(&grund);
    // GTEST_SKIP returns from this function, so the folder is not made and `ordner` stays as it
    // was; it does not return from the caller.
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    ordner.emplace(*benutzer);
}

void BenutzerWerden(const Unixbenutzer& benutzer, mode_t maske) {
    // The user id goes last: without root, setgroups and setgid would be refused. setuid called as
    // root sets the saved id too, so there is no way back.
    if (::setgroups(benutzer.gruppen.size(), benutzer.gruppen.data()) != 0 || ::setgid(benutzer.gruppe) != 0 ||
        ::setuid(benutzer.uid) != 0) {
        static const char meldung[] = "Der Benutzer kann nicht angenommen werden\n";
        [[maybe_unused]] const ssize_t geschrieben = ::write(STDERR_FILENO, meldung, sizeof meldung - 1);
        ::_exit(127);
    }
    ::umask(maske);
}

// The child becomes `wer`, and `arbeit` must write one byte to `bereit` once it is ready, as the
// parent blocks until then. The result is the child's pid and that byte. If the child ends first,
// say with 127 from BenutzerWerden, its end of the pipe closes, read returns 0 and the byte is
// zero. Waiting for the child is left to the caller.
std::pair<pid_t, char> KindAls(const Unixbenutzer& wer, bool vorrang, const std::function<void(int bereit)>& arbeit) {
    int bereit[2];
    if (::pipe(bereit) != 0) return {-1, '\0'};
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(bereit[0]);
        // Raised before the change of user, as it needs root's rights; where real-time scheduling
        // is refused, the strongest nice value is the fallback.
        if (vorrang) {
            sched_param zuerst{};
            zuerst.sched_priority = 1;
            if (::sched_setscheduler(0, SCHED_FIFO, &zuerst) != 0) ::setpriority(PRIO_PROCESS, 0, -20);
        }
        BenutzerWerden(wer, 022);
        arbeit(bereit[1]);
        ::_exit(0);
    }
    ::close(bereit[1]);
    char zeichen = '\0';
    if (kind < 0 || ::read(bereit[0], &zeichen, 1) != 1) zeichen = '\0';
    ::close(bereit[0]);
    return {kind, zeichen};
}

// Other code in this process acts as the user too while the object lives. Objects cannot be
// nested: setgroups needs root, so a second one would end the program through qFatal.
AlsBenutzer::AlsBenutzer(const Unixbenutzer& benutzer, mode_t maske) {
    gruppen_.resize(std::size_t(::getgroups(0, nullptr)));
    gruppen_.resize(std::size_t(::getgroups(int(gruppen_.size()), gruppen_.data())));
    // The saved ids stay root's, so that the destructor may take them back.
    if (::setgroups(benutzer.gruppen.size(), benutzer.gruppen.data()) != 0 ||
        ::setresgid(benutzer.gruppe, benutzer.gruppe, 0) != 0 || ::setresuid(benutzer.uid, benutzer.uid, 0) != 0)
        qFatal("Der Benutzer %s kann nicht angenommen werden", qPrintable(benutzer.name));
    maske_ = ::umask(maske);
}

AlsBenutzer::~AlsBenutzer() {
    ::umask(maske_);
    // The user id comes back first, since the two group calls need root's rights again.
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 || ::setgroups(gruppen_.size(), gruppen_.data()) != 0)
        qFatal("root kann nicht wieder angenommen werden");
}

Firmendatei::Firmendatei(const QString& pfad) { system::setCompanyFile(pfad); }

Firmendatei::~Firmendatei() { system::setCompanyFile({}); }

void Zuweisen(const QString& pfad, uid_t eigner, gid_t gruppe, mode_t rechte) {
    const QByteArray name = QFile::encodeName(pfad);
    // The owner is set before the rights because chown may clear the setuid and setgid bits of a
    // file: with 02750 the other order could leave 0750.
    if (::chown(name.constData(), eigner, gruppe) != 0 || ::chmod(name.constData(), rechte) != 0)
        ADD_FAILURE() << name.constData() << " kann nicht zugewiesen werden";
}

namespace {

void aclSetzen(const QString& pfad, const QString& text, acl_type_t art) {
    acl_t acl = acl_from_text(text.toLatin1().constData());
    if (!acl || acl_set_file(QFile::encodeName(pfad).constData(), art, acl) != 0)
        ADD_FAILURE() << pfad.toStdString() << " kann die ACL " << text.toStdString() << " nicht erhalten";
    if (acl) acl_free(acl);
}

} // namespace

void AclSetzen(const QString& pfad, const QString& text) { aclSetzen(pfad, text, ACL_TYPE_ACCESS); }

// A default ACL belongs to folders only: what is made in the folder later inherits it.
void StandardAclSetzen(const QString& pfad, const QString& text) { aclSetzen(pfad, text, ACL_TYPE_DEFAULT); }

std::string LesenAls(const Unixbenutzer& benutzer, const QString& pfad) {
    AlsBenutzer als(benutzer, 022);
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll().toStdString() : "nicht lesbar";
}

// A new file belongs to `benutzer` with the rights 0644 (0666 less the mask 022). flush() counts
// towards the result because write() may only have filled QFile's buffer.
bool SchreibenAls(const Unixbenutzer& benutzer, const QString& pfad, const std::string& text) {
    AlsBenutzer als(benutzer, 022);
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           datei.write(text.data(), qint64(text.size())) == qint64(text.size()) && datei.flush();
}

GeteilterOrdner::GeteilterOrdner(const Benutzerkreis& kreis)
    : ordner_(QDir::temp().filePath(QStringLiteral("zarfin-geteilt-XXXXXX"))) {
    // QTemporaryDir makes the folder for its owner alone; group `team` with 0770 lets zarfin_a and
    // zarfin_b in and keeps zarfin_c out. If the folder could not be made, chown fails and the
    // program ends here.
    const QByteArray pfad = QFile::encodeName(ordner_.path());
    if (::chown(pfad.constData(), 0, kreis.team) != 0 || ::chmod(pfad.constData(), 0770) != 0)
        qFatal("Der geteilte Ordner %s kann nicht eingerichtet werden", pfad.constData());
}

} // namespace zarfin::test
