/*
 * Turns end signals into a call on the event loop: the signal handler writes a byte into a socket
 * pair, and a notifier at the other end reads it and runs the stored handler. The pending flag
 * stays set until endRequestHandled(), so a handler that lets the program go on must call that, or
 * the next signal ends the process.
 */
#include "platform/system/EndRequest.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zarfin::system {

namespace {

int wakeFds[2] = {-1, -1};
volatile std::sig_atomic_t pending = 0;
std::function<void()>& endHandler() {
    static std::function<void()> handler;
    return handler;
}

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Only async-signal-safe calls here: the event loop does the rest.
void onSignal(int signal) {
    if (pending) {
        // This signal is blocked while its handler runs, so the raised one takes its default
        // effect on return.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    pending = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[0], &byte, 1);
}

} // namespace

void onEndRequest(std::function<void()> handler) {
    endHandler() = std::move(handler);
    pending = 0;
    if (!endHandler()) {
        for (int signal : kSignals) std::signal(signal, SIG_DFL);
        return;
    }
    // The pair and its notifier are made once and serve later handlers too.
    if (wakeFds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFds) != 0) return;
        auto* notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char byte = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFds[1], &byte, 1);
            if (endHandler()) endHandler()();
        });
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

void endRequestHandled() { pending = 0; }

} // namespace zarfin::system
