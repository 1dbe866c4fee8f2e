// A full disk under the company file, as the database engine meets it: while
// the object lives, every write the engine makes to a file (the database, its
// journal) fails as on a full disk (ENOSPC); reads go on.
#pragma once

namespace zarfin::test {

class VollerDatenträger {
public:
    VollerDatenträger();
    ~VollerDatenträger();
    VollerDatenträger(const VollerDatenträger&) = delete;
    VollerDatenträger& operator=(const VollerDatenträger&) = delete;
};

} // namespace zarfin::test
