// A colleague's process that flips one byte of a file he may write between two
// values as fast as it can: what a check reads there may differ from what the
// reader after it reads.
#pragma once

#include "support/Unixbenutzer.h"

#include <QString>
#include <sys/types.h>

namespace zarfin::test {

class Bytewechsel {
public:
    // Writes `eins` and `zwei` in turn to the byte at `stelle`; a file not opened fails the test.
    Bytewechsel(const Unixbenutzer& wer, const QString& datei, off_t stelle, char eins, char zwei);
    // Ends the process; the byte holds either value.
    ~Bytewechsel();
    Bytewechsel(const Bytewechsel&) = delete;
    Bytewechsel& operator=(const Bytewechsel&) = delete;

private:
    pid_t prozess_ = -1;
};

} // namespace zarfin::test
