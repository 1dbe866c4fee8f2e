/*
 * Starts a child that opens the file, reports whether that worked and then writes the two values
 * in an endless loop, which ends only when the destructor kills the child.
 */
#include "support/Bytewechsel.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarfin::test {

Bytewechsel::Bytewechsel(const Unixbenutzer& wer, const QString& datei, off_t stelle, char eins, char zwei) {
    const QByteArray name = QFile::encodeName(datei);
    const auto [prozess, zeichen] = KindAls(wer, false, [&](int bereit) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW);
        [[maybe_unused]] const ssize_t gemeldet = ::write(bereit, fd >= 0 ? "1" : "0", 1);
        ::close(bereit);
        const char werte[2] = {eins, zwei};
        // Even `i` writes `eins`, odd `i` writes `zwei`. pwrite takes the position with each call,
        // so the byte written stays the same one.
        for (unsigned i = 0;; ++i) [[maybe_unused]] const ssize_t geschrieben = ::pwrite(fd, &werte[i & 1], 1, stelle);
    });
    prozess_ = prozess;
    if (zeichen != '1') ADD_FAILURE() << name.constData() << " wird nicht zum Schreiben geöffnet";
}

Bytewechsel::~Bytewechsel() {
    // Without a child there is nothing to end, and kill with -1 would reach far beyond it.
    if (prozess_ <= 0) return;
    ::kill(prozess_, SIGKILL);
    ::waitpid(prozess_, nullptr, 0);
}

} // namespace zarfin::test
