// One run of the program per user and program folder: a lock file in the
// temporary folder, held while the object lives and freed by the system when
// the process dies.
#pragma once

#include <QLockFile>
#include <QString>

namespace zarfin {

class Instanzsperre {
public:
    explicit Instanzsperre(const QString& programmOrdner);
    // False when another run holds the lock.
    bool erhalten() const { return erhalten_; }

private:
    QLockFile datei_;
    bool erhalten_;
};

} // namespace zarfin
