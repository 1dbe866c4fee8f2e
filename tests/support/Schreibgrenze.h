// A full disk, as far as this process can tell: while the object lives, writes
// that take a file beyond the given size fail (the signal they raise is ignored).
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace zarfin::test {

class Schreibgrenze {
public:
    explicit Schreibgrenze(rlim_t bytes);
    ~Schreibgrenze();
    Schreibgrenze(const Schreibgrenze&) = delete;
    Schreibgrenze& operator=(const Schreibgrenze&) = delete;

private:
    rlimit vorher_{};
    void (*signal_)(int) = nullptr;
};

} // namespace zarfin::test
