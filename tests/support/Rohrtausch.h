// A colleague who swaps a pipe in at a name the program opens, again and again,
// while it is busy there: the file under the name is moved aside, a pipe takes
// its place for a moment, then the file comes back. A reader that waits on such
// a pipe is let go after two seconds, so that a test sees the wait and does not hang.
#pragma once

#include "support/Unixbenutzer.h"

#include <QString>
#include <sys/types.h>

namespace zarfin::test {

class Rohrtausch {
public:
    // Starts a process of `wer` that swaps at `pfad` until the object ends.
    Rohrtausch(const Unixbenutzer& wer, const QString& pfad);
    ~Rohrtausch();
    Rohrtausch(const Rohrtausch&) = delete;
    Rohrtausch& operator=(const Rohrtausch&) = delete;

private:
    QString pfad_;
    pid_t prozess_ = -1;
};

} // namespace zarfin::test
