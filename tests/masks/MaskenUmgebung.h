// A test folder as GlobalerOrdner, a company database with the settings table,
// the scripted dialogs, "," as the decimal separator, German number and date
// formats; the master-data tables on demand.
#pragma once

#include "masks/Maskenaufbau.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin::test {

class MaskenUmgebung : public ::testing::Test {
protected:
    void SetUp() override;
    // The fields of a table of the company's schema, made in the test database.
    static Tabellenfelder Stammfelder(const QString& tabelle);

    TempDir dir;
    ScriptedDialogsScope dialoge;
};

} // namespace zarfin::test
