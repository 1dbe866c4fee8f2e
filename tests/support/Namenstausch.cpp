/*
 * Starts child processes of another user that move files or folders aside and put symbolic links
 * in their place while the test works there. Each constructor encodes its paths, starts the child
 * through KindAls and expects the '1' the child writes when it is ready; the destructors kill and
 * reap it. Two of the children wait for inotify events, the third swaps two names without pause.
 * What the first two move aside gets a suffix, and by that suffix the parent later sees what
 * happened. The victim file is checked against the state its constructor gave it.
 */
#include "support/Namenstausch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <acl/libacl.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace zarfin::test {

namespace {

const QByteArray kInhalt = "geheim: nur für den Eigentümer\n";
const char kGeraubt[] = ".geraubt";

bool endetAuf(const char* name, const char* ende) {
    const std::size_t n = std::strlen(name), e = std::strlen(ende);
    return n >= e && std::strcmp(name + n - e, ende) == 0;
}

// The racer's loop in the child; only system calls after fork().
[[noreturn]] void rauben(int bereit, const char* ordner, const char* ziel, Raubzeit wann) {
    const std::uint32_t ereignisse = wann == Raubzeit::Angelegt     ? IN_CREATE
                                     : wann == Raubzeit::Eingesetzt ? IN_MOVED_TO
                                                                    : IN_CREATE | IN_MOVED_TO;
    const timespec augenblick{0, 2'000'000};
    const int wache = ::inotify_init1(0);
    if (wache < 0 || ::inotify_add_watch(wache, ordner, ereignisse) < 0) ::_exit(1);
    // Reported only after the watch is in place, so that a file made once the constructor has
    // returned raises an event.
    [[maybe_unused]] const ssize_t gemeldet = ::write(bereit, "1", 1);
    ::close(bereit);
    // One read may deliver several records of different length; the buffer is aligned because
    // their headers are read in place.
    alignas(inotify_event) char puffer[65536];
    char pfad[PATH_MAX], beiseite[PATH_MAX + sizeof kGeraubt];
    for (;;) {
        const ssize_t gelesen = ::read(wache, puffer, sizeof puffer);
        if (gelesen < 0 && errno == EINTR) continue;
        // Never spins at its priority.
        if (gelesen <= 0) ::_exit(1);
        for (char* p = puffer; p < puffer + gelesen;) {
            const auto* ereignis = reinterpret_cast<const inotify_event*>(p);
            // Moves on before the checks, so that each `continue` below reaches the next record.
            // `len` is the length of the name field behind the header, padding included.
            p += sizeof(inotify_event) + ereignis->len;
            // The racer's own rename to ".geraubt" raises IN_MOVED_TO where that is watched;
            // without the suffix check it would rob its own loot.
            if (ereignis->len == 0 || (ereignis->mask & IN_ISDIR) || endetAuf(ereignis->name, kGeraubt)) continue;
            std::snprintf(pfad, sizeof pfad, "%s/%s", ordner, ereignis->name);
            std::snprintf(beiseite, sizeof beiseite, "%s%s", pfad, kGeraubt);
            struct stat info {};
            if (wann == Raubzeit::Eingesetzt) ::nanosleep(&augenblick, nullptr);
            // lstat() does not follow links, so the link planted below, which raises IN_CREATE
            // itself, is passed over and not swapped again. A name that has vanished meanwhile is
            // passed over too.
            if (::lstat(pfad, &info) != 0 || !S_ISREG(info.st_mode)) continue;
            // symlink() fails on a name that exists, so the file has to be moved away first; if
            // that fails, no link is planted.
            if (::rename(pfad, beiseite) == 0) [[maybe_unused]] const int verknüpft = ::symlink(ziel, pfad);
        }
    }
}

// The folder exchanger's one move in the child; only system calls after fork().
[[noreturn]] void tauschen(int bereit, const char* beobachtet, const char* ordner, const char* ziel) {
    const int wache = ::inotify_init1(0);
    if (wache < 0 || ::inotify_add_watch(wache, beobachtet, IN_CREATE) < 0) ::_exit(1);
    [[maybe_unused]] const ssize_t gemeldet = ::write(bereit, "1", 1);
    ::close(bereit);
    alignas(inotify_event) char puffer[65536];
    // Never spins at its priority.
    for (ssize_t gelesen = 0; gelesen <= 0;) {
        gelesen = ::read(wache, puffer, sizeof puffer);
        // Only an interrupted read is repeated; the first event of whatever name ends the loop.
        if (gelesen == 0 || (gelesen < 0 && errno != EINTR)) ::_exit(1);
    }
    char beiseite[PATH_MAX + 8];
    std::snprintf(beiseite, sizeof beiseite, "%s.weg", ordner);
    // For "/t/daten" the folder becomes "/t/daten.weg" and "/t/daten" becomes the link.
    if (::rename(ordner, beiseite) == 0) [[maybe_unused]] const int verknüpft = ::symlink(ziel, ordner);
    // The exchange happens once; the child then sleeps until the destructor kills it, since this
    // function must not return.
    for (;;) ::pause();
}

// The exchanger's loop in the child; only system calls after fork(). At the
// priority of the others, so that it never keeps them from their work.
[[noreturn]] void wechseln(int bereit, const char* eins, const char* zwei) {
    [[maybe_unused]] const ssize_t gemeldet = ::write(bereit, "1", 1);
    ::close(bereit);
    // RENAME_EXCHANGE swaps both names in one atomic step, so neither is missing in between; both
    // must exist.
    for (;;) ::renameat2(AT_FDCWD, eins, AT_FDCWD, zwei, RENAME_EXCHANGE);
}

} // namespace

Opferdatei::Opferdatei(const Unixbenutzer& eigner)
    : ordner_(QDir::temp().filePath(QStringLiteral("zarfin-privat-XXXXXX"))), eigner_(eigner.uid), gruppe_(eigner.gruppe) {
    datei_ = ordner_.filePath(QStringLiteral("privat.txt"));
    QFile datei(datei_);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(kInhalt) != kInhalt.size()) ADD_FAILURE() << "Opferdatei";
    // Closing writes out the buffered bytes before the file changes hands.
    datei.close();
    // The file comes first, while its folder has not yet been handed over and closed to others.
    Zuweisen(datei_, eigner.uid, eigner.gruppe, 0600);
    Zuweisen(ordner_.path(), eigner.uid, eigner.gruppe, 0700);
}

::testing::AssertionResult Opferdatei::unverändert() const {
    const QByteArray name = QFile::encodeName(datei_);
    struct stat info {};
    // lstat() looks at the name itself, so a link put in the file's place is reported and not its
    // target.
    if (::lstat(name.constData(), &info) != 0) return ::testing::AssertionFailure() << datei_.toStdString() << " fehlt";
    if (info.st_uid != eigner_ || info.st_gid != gruppe_ || (info.st_mode & 07777) != 0600 || !S_ISREG(info.st_mode))
        return ::testing::AssertionFailure() << "Eigentümer " << info.st_uid << ", Gruppe " << info.st_gid << ", Modus 0"
                                             << std::oct << (info.st_mode & 07777);
    // 1 means entries beyond owner, group and others, which the comparison of the mode does not
    // name as such.
    if (acl_extended_file(name.constData()) == 1) return ::testing::AssertionFailure() << "erweiterte ACL";
    QFile datei(datei_);
    if (!datei.open(QIODevice::ReadOnly)) return ::testing::AssertionFailure() << "nicht lesbar";
    const QByteArray jetzt = datei.readAll();
    if (jetzt != kInhalt) return ::testing::AssertionFailure() << "Inhalt: " << jetzt.toStdString();
    return ::testing::AssertionSuccess();
}

void Verknüpfen(const Unixbenutzer& wer, const QString& name, const QString& ziel) {
    AlsBenutzer als(wer, 022);
    // QFile::link takes the target as its object and the link's name second.
    if (!QFile::link(ziel, name)) ADD_FAILURE() << name.toStdString() << " kann nicht verknüpft werden";
}

void VerknüpfungenEntfernen(const QString& ordner) {
    // QDir::System is needed for links whose target does not exist, QDir::Hidden for names with a
    // leading dot. Removing a link leaves its target alone.
    for (const QFileInfo& name : QDir(ordner).entryInfoList(QDir::System | QDir::Files | QDir::Hidden))
        if (name.isSymLink()) QFile::remove(name.filePath());
}

Namensräuber::Namensräuber(const Unixbenutzer& wer, const QString& ordner, const QString& ziel, Raubzeit wann)
    : ordner_(ordner) {
    // Encoded before the child starts, because its loop keeps to system calls and plain buffers.
    const QByteArray o = QFile::encodeName(ordner), z = QFile::encodeName(ziel);
    const auto [prozess, zeichen] =
        KindAls(wer, true, [&](int bereit) { rauben(bereit, o.constData(), z.constData(), wann); });
    prozess_ = prozess;
    if (zeichen != '1') ADD_FAILURE() << "Der Namensräuber startet nicht";
}

Namensräuber::~Namensräuber() {
    // kill() with 0 or -1 would reach a whole group of processes, so an id that names no child
    // ends here.
    if (prozess_ <= 0) return;
    ::kill(prozess_, SIGKILL);
    ::waitpid(prozess_, nullptr, 0);
}

int Namensräuber::getauscht() const {
    // Counts the files set aside in the folder, so the child need not report its swaps.
    return int(QDir(ordner_).entryList({QStringLiteral("*") + kGeraubt}, QDir::Files | QDir::Hidden).size());
}

Ordnertausch::Ordnertausch(const Unixbenutzer& wer, const QString& beobachtet, const QString& ordner,
                           const QString& ziel)
    : ordner_(ordner) {
    const QByteArray b = QFile::encodeName(beobachtet), o = QFile::encodeName(ordner), z = QFile::encodeName(ziel);
    const auto [prozess, zeichen] =
        KindAls(wer, true, [&](int bereit) { tauschen(bereit, b.constData(), o.constData(), z.constData()); });
    prozess_ = prozess;
    if (zeichen != '1') ADD_FAILURE() << "Der Ordnertausch startet nicht";
}

Ordnertausch::~Ordnertausch() {
    if (prozess_ <= 0) return;
    ::kill(prozess_, SIGKILL);
    ::waitpid(prozess_, nullptr, 0);
}

// The folder under its new name is the evidence; it appears just before the link is made.
bool Ordnertausch::getauscht() const { return QFileInfo(ordner_ + QStringLiteral(".weg")).isDir(); }

Wegtausch::Wegtausch(const Unixbenutzer& wer, const QString& eins, const QString& zwei) {
    const QByteArray e = QFile::encodeName(eins), z = QFile::encodeName(zwei);
    const auto [prozess, zeichen] = KindAls(wer, false, [&](int bereit) { wechseln(bereit, e.constData(), z.constData()); });
    prozess_ = prozess;
    if (zeichen != '1') ADD_FAILURE() << "Der Wegtausch startet nicht";
}

Wegtausch::~Wegtausch() {
    if (prozess_ <= 0) return;
    ::kill(prozess_, SIGKILL);
    ::waitpid(prozess_, nullptr, 0);
}

} // namespace zarfin::test
