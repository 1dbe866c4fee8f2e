// A colleague's process that holds a byte-range lock (of its open file
// description, or of the process) on a file both share: a read lock needs no more than the right to
// read the file. Stopped once it holds the lock, it stands for a program that was
// stopped in the middle of its work.
#pragma once

#include "support/Unixbenutzer.h"

#include <QString>
#include <sys/types.h>

namespace zarfin::test {

class Bytesperre {
public:
    // `art` F_RDLCK or F_WRLCK on the byte at `stelle`; a lock not taken fails the test.
    // `desProzesses`: a lock of the process (POSIX), which the kernel lists with its id.
    Bytesperre(const Unixbenutzer& wer, const QString& datei, short art, off_t stelle, bool anhalten,
               bool desProzesses = false);
    // Ends the process, which gives the lock back.
    ~Bytesperre();
    Bytesperre(const Bytesperre&) = delete;
    Bytesperre& operator=(const Bytesperre&) = delete;

private:
    pid_t prozess_ = -1;
};

// Whether another process finds a write lock on the byte at `stelle` of the file: a
// child asks the kernel, which reports only locks of processes other than the asker.
bool FremdGesperrt(const QString& datei, off_t stelle);

} // namespace zarfin::test
