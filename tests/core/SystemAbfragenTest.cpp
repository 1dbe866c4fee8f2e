/*
 * Checks that a triple of platform, major and minor number ends up as one float in the global
 * WindowsVersion, and that user name, computer name and folder paths come back without trailing
 * null characters or slashes.
 */
#include "core/SystemAbfragen.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(WindowsVersionErmitteln, MapsTheReportedVersion) {
    struct Fall { WindowsVersionsInfo info; float version; };
    const Fall fälle[] = {
        {{0, 1, 1}, 3.0f}, {{1, 4, 0}, 95},  {{1, 4, 10}, 98},  {{1, 4, 90}, 98.5f}, {{2, 3, 51}, 3.5f},
        {{2, 4, 0}, 4.0f}, {{2, 5, 0}, 2000}, {{2, 5, 1}, 5.1f}, {{2, 6, 3}, 6.0f},
    };
    for (const Fall& f : fälle) {
        // The result lands in a global, so it is cleared to keep one row's version out of the
        // next.
        WindowsVersion = 0;
        WindowsVersionErmitteln(f.info);
        EXPECT_FLOAT_EQ(WindowsVersion, f.version) << f.info.plattform << f.info.major << f.info.minor;
    }
    WindowsVersion = 0;
    // The triple 2, 5, 2 is in no row above and must read as 0.
    WindowsVersionErmitteln(WindowsVersionsInfo{2, 5, 2});
    EXPECT_EQ(WindowsVersion, 0);
    WindowsVersionErmitteln();
    EXPECT_EQ(WindowsVersion, 0);
}

TEST(SystemAbfragen, NamesAndFolders) {
    EXPECT_FALSE(WindowsBenutzername().endsWith(QChar(0)));
    EXPECT_LE(ComputerName().size(), 15);
    EXPECT_EQ(SonderordnerPfad(7), "");
    EXPECT_FALSE(SonderordnerPfad(5).endsWith('/'));
}
