/*
 * Takes a lock on one byte in a child process, which reports "1" or "0" as a single character and
 * then sleeps until the destructor kills it. FremdGesperrt asks from a child of its own and brings
 * the answer back as an exit code.
 */
#include "support/Bytesperre.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarfin::test {

Bytesperre::Bytesperre(const Unixbenutzer& wer, const QString& datei, short art, off_t stelle, bool anhalten,
                       bool desProzesses) {
    const QByteArray name = QFile::encodeName(datei);
    const auto [prozess, zeichen] = KindAls(wer, false, [&](int bereit) {
        const int fd = ::open(name.constData(), (art == F_RDLCK ? O_RDONLY : O_RDWR) | O_NOFOLLOW);
        struct flock sperre {};
        sperre.l_type = art;
        sperre.l_whence = SEEK_SET;
        sperre.l_start = stelle;
        sperre.l_len = 1;
        // Neither command waits: a conflicting lock makes the call fail at once, and "0" is
        // reported. F_OFD_SETLK requires l_pid to be 0, which the empty braces above ensure.
        const bool gehalten = fd >= 0 && ::fcntl(fd, desProzesses ? F_SETLK : F_OFD_SETLK, &sperre) == 0;
        [[maybe_unused]] const ssize_t gemeldet = ::write(bereit, gehalten ? "1" : "0", 1);
        ::close(bereit);
        // Comes after the report, since a stopped process could no longer send it.
        if (anhalten) ::raise(SIGSTOP);
        for (;;) ::pause();
    });
    prozess_ = prozess;
    if (zeichen != '1') ADD_FAILURE() << "Die Sperre auf " << name.constData() << " wird nicht gehalten";
    int status = 0;
    // WUNTRACED lets waitpid return for a child that has stopped and not ended, so the test goes
    // on only once it stands still.
    if (anhalten && prozess_ > 0 && (::waitpid(prozess_, &status, WUNTRACED) != prozess_ || !WIFSTOPPED(status)))
        ADD_FAILURE() << "Der Prozess mit der Sperre hält nicht an";
}

Bytesperre::~Bytesperre() {
    // kill with -1 would signal every process this user may signal, and with 0 its own group.
    if (prozess_ <= 0) return;
    ::kill(prozess_, SIGKILL);
    ::waitpid(prozess_, nullptr, 0);
}

bool FremdGesperrt(const QString& datei, off_t stelle) {
    const QByteArray name = QFile::encodeName(datei);
    const pid_t kind = ::fork();
    if (kind == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        struct flock frage {};
        // Asking for a write lock also meets read locks of others.
        frage.l_type = F_WRLCK;
        frage.l_whence = SEEK_SET;
        frage.l_start = stelle;
        frage.l_len = 1;
        ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &frage) == 0 ? (frage.l_type == F_UNLCK ? 0 : 1) : 2);
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    // The child exits with 0 for a free byte, 1 for a locked one and 2 when opening or asking
    // failed; only 1 counts as locked.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace zarfin::test
