// One run of the program per user and program folder: a lock held on a file in a
// folder where only this user may make names (system::ownFolder()), dropped by the
// system when the run ends, however it ends. A lock file standing there is no run;
// nothing another user puts anywhere keeps this one from starting.
#pragma once

#include "platform/system/FileLock.h"

#include <QString>
#include <memory>

namespace zarfin {

class Instanzsperre {
public:
    explicit Instanzsperre(const QString& programmOrdner);
    // False when another run holds the lock.
    bool erhalten() const { return erhalten_; }

private:
    std::unique_ptr<system::FileLock> sperre_;
    bool erhalten_ = true;
};

} // namespace zarfin
