// Files the team keeps in the shared folder beside the checkouts (official
// e-invoice examples and judges), found by CMake above the source folder and
// passed as ZARFIN_SHARED. A test that needs one skips on a machine without
// the folder, and scripts/test names it at the end of the run.
#pragma once

#include <QString>
#include <gtest/gtest.h>

namespace zarfin::test {

// The path of `relativ` in the shared folder; empty when no folder was found.
QString geteilteDatei(const QString& relativ);

// Why the shared file `pfad` (from geteilteDatei) cannot be used; empty when it is there.
QString geteiltFehlt(const QString& pfad);

} // namespace zarfin::test

// Ends the test with a skip when the shared file or folder `pfad` is missing.
#define ZARFIN_GETEILT_NOETIG(pfad)                                                                  \
    do {                                                                                             \
        const QString zarfinFehlt = zarfin::test::geteiltFehlt(pfad);                                \
        if (zarfinFehlt.isEmpty()) break;                                                            \
        GTEST_SKIP() << zarfinFehlt.toStdString();                                                   \
    } while (false)
