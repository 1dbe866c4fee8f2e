// Files the team keeps in the shared folder beside the checkouts (official
// e-invoice examples and judges), found by CMake above the source folder and
// passed as ZARFIN_SHARED. A test that needs one skips on a machine without
// the folder, but fails under CI (environment CI set), where it must be there.
#pragma once

#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace zarfin::test {

// The path of `relativ` in the shared folder; empty when no folder was found.
QString geteilteDatei(const QString& relativ);

} // namespace zarfin::test

// Ends the test when the shared file or folder `pfad` is missing: a failure under CI, else a skip.
#define ZARFIN_GETEILT_NOETIG(pfad)                                                                  \
    do {                                                                                             \
        const QString zarfinGeteilt = (pfad);                                                        \
        if (!zarfinGeteilt.isEmpty() && QFileInfo::exists(zarfinGeteilt)) break;                     \
        if (!qEnvironmentVariableIsEmpty("CI"))                                                      \
            FAIL() << "geteilte Datei fehlt unter CI: " << zarfinGeteilt.toStdString();              \
        GTEST_SKIP() << "geteilte Datei fehlt: " << zarfinGeteilt.toStdString();                     \
    } while (false)
