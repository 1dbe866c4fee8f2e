// A test folder as GlobalerOrdner, a company database with the settings table,
// the scripted dialogs and "," as the decimal separator.
#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin::test {

class MaskenUmgebung : public ::testing::Test {
protected:
    void SetUp() override;

    TempDir dir;
    ScriptedDialogsScope dialoge;
};

} // namespace zarfin::test
