/*
 * Forks a child that runs the callback and reports the outcome as one byte over a pipe. The parent
 * blocks on that byte, so a positive id comes back only after the callback has succeeded.
 */
#include "support/Halteprozess.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace zarfin::test {

pid_t Halteprozess(const std::function<bool()>& nehmen) {
    int bereit[2];
    if (::pipe(bereit) != 0) return -1;
    const pid_t prozess = ::fork();
    if (prozess == 0) {
        const char zustand = nehmen() ? '1' : '0';
        (void)!::write(bereit[1], &zustand, 1);
        if (zustand == '1') ::pause();
        ::_exit(0);
    }
    char zustand = 0;
    const bool hält = prozess > 0 && ::read(bereit[0], &zustand, 1) == 1 && zustand == '1';
    ::close(bereit[0]);
    ::close(bereit[1]);
    // A child that reported '0' exits by itself and is reaped here.
    if (prozess > 0 && !hält) ::waitpid(prozess, nullptr, 0);
    return hält ? prozess : -1;
}

void ProzessBeenden(pid_t prozess) {
    if (prozess <= 0) return;
    ::kill(prozess, SIGKILL);
    ::waitpid(prozess, nullptr, 0);
}

} // namespace zarfin::test
