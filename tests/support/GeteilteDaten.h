// Files the team keeps in the shared folder beside the checkouts (official
// e-invoice examples and judges), found by CMake above the source folder and
// passed as ZARFIN_SHARED. A test that needs one skips on a machine without
// the folder, which the summary of the suite shows.
#pragma once

#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace zarfin::test {

// The path of `relativ` in the shared folder; empty when no folder was found.
QString geteilteDatei(const QString& relativ);

} // namespace zarfin::test

// Ends the test with a skip when the shared file or folder `pfad` is missing.
#define ZARFIN_GETEILT_NOETIG(pfad)                                                                  \
    do {                                                                                             \
        const QString zarfinGeteilt = (pfad);                                                        \
        if (!zarfinGeteilt.isEmpty() && QFileInfo::exists(zarfinGeteilt)) break;                     \
        GTEST_SKIP() << "geteilte Datei fehlt: " << zarfinGeteilt.toStdString();                     \
    } while (false)
