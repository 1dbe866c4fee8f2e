#include "support/Bytesperre.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarfin::test {

Bytesperre::Bytesperre(const Unixbenutzer& wer, const QString& datei, short art, off_t stelle, bool anhalten) {
    const QByteArray name = QFile::encodeName(datei);
    const auto [prozess, zeichen] = KindAls(wer, false, [&](int bereit) {
        const int fd = ::open(name.constData(), (art == F_RDLCK ? O_RDONLY : O_RDWR) | O_NOFOLLOW);
        struct flock sperre {};
        sperre.l_type = art;
        sperre.l_whence = SEEK_SET;
        sperre.l_start = stelle;
        sperre.l_len = 1;
        const bool gehalten = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &sperre) == 0;
        [[maybe_unused]] const ssize_t gemeldet = ::write(bereit, gehalten ? "1" : "0", 1);
        ::close(bereit);
        if (anhalten) ::raise(SIGSTOP);
        for (;;) ::pause();
    });
    prozess_ = prozess;
    if (zeichen != '1') ADD_FAILURE() << "Die Sperre auf " << name.constData() << " wird nicht gehalten";
    int status = 0;
    if (anhalten && prozess_ > 0 && (::waitpid(prozess_, &status, WUNTRACED) != prozess_ || !WIFSTOPPED(status)))
        ADD_FAILURE() << "Der Prozess mit der Sperre hält nicht an";
}

Bytesperre::~Bytesperre() {
    if (prozess_ <= 0) return;
    ::kill(prozess_, SIGKILL);
    ::waitpid(prozess_, nullptr, 0);
}

} // namespace zarfin::test
