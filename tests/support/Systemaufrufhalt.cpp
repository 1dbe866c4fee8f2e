/*
 * Traces a process with ptrace and walks it from one system call stop to the next until it enters
 * the wanted call. The constructor attaches and asks for a first stop, erreicht() collects stops
 * and resumes the process after each unwanted one, and weiter() resumes it once before doing the
 * same. ptrace ties a traced process to the thread that attached, so an object must be used from
 * one thread.
 */
#include "support/Systemaufrufhalt.h"

#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ptrace.h>
#include <sys/wait.h>

namespace zarfin::test {

namespace {

// The next stop of the traced process, or 0 when none came within the time.
int nächsterHalt(pid_t prozess, const QElapsedTimer& uhr, int millisekunden) {
    for (;;) {
        int status = 0;
        const pid_t gemeldet = ::waitpid(prozess, &status, WNOHANG | __WALL);
        if (gemeldet == prozess) return status;
        if (gemeldet < 0 || uhr.elapsed() >= millisekunden) return 0;
        QThread::usleep(50);
    }
}

} // namespace

Systemaufrufhalt::Systemaufrufhalt(const Unixbenutzer& wer, pid_t prozess, long nummer)
    : prozess_(prozess), nummer_(nummer) {
    AlsBenutzer als(wer, 022);
    verfolgt_ = ::ptrace(PTRACE_SEIZE, prozess_, nullptr, PTRACE_O_TRACESYSGOOD) == 0 &&
                ::ptrace(PTRACE_INTERRUPT, prozess_, nullptr, nullptr) == 0;
    if (!verfolgt_)
        verwehrt_ = QStringLiteral("Der Prozess %1 kann nicht verfolgt werden: %2")
                        .arg(prozess_)
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

bool Systemaufrufhalt::erreicht(int millisekunden) {
    QElapsedTimer uhr;
    uhr.start();
    while (verfolgt_) {
        const int status = nächsterHalt(prozess_, uhr, millisekunden);
        // A status of 0, from a timeout or a failed waitpid, is not a stop, and neither is the end
        // of the process.
        if (!WIFSTOPPED(status)) break;
        long signal = 0;
        // PTRACE_O_TRACESYSGOOD marks system call stops with bit 7: SIGTRAP is 5, so they show
        // 0x85 and cannot be mistaken for a real SIGTRAP. Entry and exit both stop this way; only
        // the entry counts.
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info {};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, prozess_, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY && long(info.entry.nr) == nummer_)
                return true;
        } else if (status >> 16 == 0) {
            // A signal for the process, not a stop of the tracing: it gets it.
            signal = WSTOPSIG(status);
        }
        if (::ptrace(PTRACE_SYSCALL, prozess_, nullptr, signal) != 0) break;
    }
    // Let go only from a stop.
    if (verfolgt_ && ::ptrace(PTRACE_INTERRUPT, prozess_, nullptr, nullptr) == 0 &&
        ::waitpid(prozess_, nullptr, __WALL) == prozess_)
        ::ptrace(PTRACE_DETACH, prozess_, nullptr, nullptr);
    verfolgt_ = false;
    return false;
}

bool Systemaufrufhalt::weiter(int millisekunden) {
    return verfolgt_ && ::ptrace(PTRACE_SYSCALL, prozess_, nullptr, 0) == 0 && erreicht(millisekunden);
}

Systemaufrufhalt::~Systemaufrufhalt() {
    if (verfolgt_) ::ptrace(PTRACE_DETACH, prozess_, nullptr, nullptr);
}

} // namespace zarfin::test
