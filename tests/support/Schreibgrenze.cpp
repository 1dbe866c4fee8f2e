/*
 * Caps file size through the soft limit alone, with SIGXFSZ ignored so that write() returns an
 * error, and restores both afterwards.
 */
#include "support/Schreibgrenze.h"

namespace zarfin::test {

Schreibgrenze::Schreibgrenze(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &vorher_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit klein = vorher_;
    klein.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &klein);
}

Schreibgrenze::~Schreibgrenze() {
    ::setrlimit(RLIMIT_FSIZE, &vorher_);
    std::signal(SIGXFSZ, signal_);
}

} // namespace zarfin::test
