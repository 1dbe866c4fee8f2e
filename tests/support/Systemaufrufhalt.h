// Holds another process of the test's at the entry of a system call, so that a
// colleague can act in the one moment between two steps of the program: the
// process (its main thread) is traced until it enters the call `nummer` (SYS_...),
// stays stopped there, and makes the call once the object lets it go. The test
// traces it as the process's own user `wer`, as that user's debugger would.
#pragma once

#include "support/Unixbenutzer.h"

#include <QString>
#include <sys/types.h>

namespace zarfin::test {

class Systemaufrufhalt {
public:
    Systemaufrufhalt(const Unixbenutzer& wer, pid_t prozess, long nummer);
    // Lets the process go on: the call it was held at is made.
    ~Systemaufrufhalt();
    Systemaufrufhalt(const Systemaufrufhalt&) = delete;
    Systemaufrufhalt& operator=(const Systemaufrufhalt&) = delete;

    // Waits until the process is held at the call; false when it did not enter it
    // within `millisekunden` (it runs on untraced then).
    bool erreicht(int millisekunden);
    // Lets the call it is held at be made and holds it at its next entry of the call,
    // as erreicht() does.
    bool weiter(int millisekunden);
    // Why the process cannot be traced here (the system forbids it), else empty.
    const QString& verwehrt() const { return verwehrt_; }

private:
    QString verwehrt_;
    pid_t prozess_;
    long nummer_;
    bool verfolgt_ = false;
};

} // namespace zarfin::test
