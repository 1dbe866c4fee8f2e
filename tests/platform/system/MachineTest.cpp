/*
 * Checks that user and computer have names, the computer's in upper case, undotted and within 15
 * characters.
 */
#include "platform/system/Machine.h"

#include <gtest/gtest.h>

using namespace zarfin::system;

TEST(Machine, NamesTheUserAndTheWorkstation) {
    EXPECT_FALSE(userName().isEmpty());
    QString computer = computerName();
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_LE(computer.size(), 15);
    EXPECT_EQ(computer, computer.toUpper());
    EXPECT_FALSE(computer.contains('.'));
}
