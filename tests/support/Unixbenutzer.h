// Real Unix users for tests of several users on one company file (the suite
// runs as root in CI): zarfin_a and zarfin_b in the group zarfin_team,
// zarfin_c outside it, each with a group of its own; made when missing.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace zarfin::test {

struct Unixbenutzer {
    QString name;
    uid_t uid = 0;
    gid_t gruppe = 0;             // its own group
    std::vector<gid_t> gruppen;   // all its groups, its own included
};

struct Benutzerkreis {
    Unixbenutzer a, b, c;
    gid_t team = 0;
};

// The users and the group; none, with the reason in *grund, where this process
// is not root or they cannot be made.
std::optional<Benutzerkreis> UnixbenutzerEinrichten(QString* grund);

// zarfin_d, made when missing: a user whose primary group is zarfin_c's own group,
// so that this group, which lists no member, holds another user than c. None, with
// the reason in *grund, where it cannot be made.
std::optional<Unixbenutzer> GruppengastEinrichten(const Benutzerkreis& kreis, QString* grund);

// The group zarfin_g, made when missing, with `mitglieder` (names) as its only members,
// as an administrator sets it while the program runs. Its id; none, with the reason in
// *grund, where it cannot be set.
std::optional<gid_t> GruppeMitGenau(const QStringList& mitglieder, QString* grund);

class GeteilterOrdner;
// For a fixture's SetUp: the users and a folder they share, or the test skipped
// with the reason (the caller then returns when IsSkipped()).
void UnixbenutzerOderÜberspringen(std::optional<Benutzerkreis>& benutzer, std::optional<GeteilterOrdner>& ordner);

// Takes on the user's ids, groups and umask; for a child process before it runs
// the test program anew. Ends the process when the user cannot be taken on.
void BenutzerWerden(const Unixbenutzer& benutzer, mode_t maske);

// A child process that takes on `wer` (umask 022) and runs `arbeit` with the write
// end of a pipe, on which it tells with one character that it is ready; only system
// calls after fork(). Its id (-1 where none starts) and that character ('\0' where
// none came). With `vorrang`, it runs at real-time priority where the system
// allows it (else the highest nice): a colleague who always comes first, who on a
// machine busy with other programs would otherwise wake too late for his race.
std::pair<pid_t, char> KindAls(const Unixbenutzer& wer, bool vorrang, const std::function<void(int bereit)>& arbeit);

// This process acts as `benutzer` with the umask `maske` while the object lives,
// root again afterwards. Real ids too, so that access() judges as the user.
class AlsBenutzer {
public:
    AlsBenutzer(const Unixbenutzer& benutzer, mode_t maske);
    ~AlsBenutzer();
    AlsBenutzer(const AlsBenutzer&) = delete;
    AlsBenutzer& operator=(const AlsBenutzer&) = delete;

private:
    std::vector<gid_t> gruppen_;
    mode_t maske_ = 0;
};

// While it lives, the file at `pfad` is the company file the program works on, as
// opening it makes it (system::setCompanyFile()): its owner's files lend their
// access. Nobody's afterwards.
class Firmendatei {
public:
    explicit Firmendatei(const QString& pfad);
    ~Firmendatei();
    Firmendatei(const Firmendatei&) = delete;
    Firmendatei& operator=(const Firmendatei&) = delete;
};

// Gives the file or folder its owner, group and permission bits; a failure fails the test.
void Zuweisen(const QString& pfad, uid_t eigner, gid_t gruppe, mode_t rechte);

// Gives the file or folder the access ACL of `text` ("u::rwx,u:zarfin_b:rwx,g::r-x,m::rwx,o::r-x");
// a failure fails the test.
void AclSetzen(const QString& pfad, const QString& text);
// The same for the default ACL of the folder `pfad`, which its new files inherit.
void StandardAclSetzen(const QString& pfad, const QString& text);

// What the user reads in the file, or "nicht lesbar".
std::string LesenAls(const Unixbenutzer& benutzer, const QString& pfad);
// The user writes the text over the file's content in place; false where it may not.
bool SchreibenAls(const Unixbenutzer& benutzer, const QString& pfad, const std::string& text);

// A temporary folder under /tmp that the users reach (the test's own folder may
// lie under one they cannot pass): root:zarfin_team with mode 0770 at first.
class GeteilterOrdner {
public:
    explicit GeteilterOrdner(const Benutzerkreis& kreis);
    QString pfad() const { return ordner_.path(); }
    QString datei(const QString& name) const { return ordner_.filePath(name); }

private:
    QTemporaryDir ordner_;
};

} // namespace zarfin::test
