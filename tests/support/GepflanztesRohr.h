// A pipe put under a name the program opens, as a colleague could put one into a
// shared folder. A reader that waits on it for a writer is let go after a few
// seconds, so that a test sees the wait as a failure and does not hang.
#pragma once

#include <QString>
#include <atomic>
#include <thread>

namespace zarfin::test {

class GepflanztesRohr {
public:
    // Makes the pipe at `pfad`; a failure fails the test.
    explicit GepflanztesRohr(const QString& pfad);
    ~GepflanztesRohr();
    GepflanztesRohr(const GepflanztesRohr&) = delete;
    GepflanztesRohr& operator=(const GepflanztesRohr&) = delete;

    // How long a reader waits at most before it is let go, in milliseconds.
    static constexpr int kFreigabe = 3000;

private:
    QString pfad_;
    std::atomic<bool> ende_{false};
    std::thread wächter_;
};

} // namespace zarfin::test
