// Fixture of the opening tests: a small company database with the tables the
// opening touches, the shared state reset, the scripted dialogs and the
// services of the areas above recorded.
#pragma once

#include "database/DatenbankDienste.h"
#include "platform/jet/Database.h"
#include "support/Einstellungsdatei.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin::test {

// A company database at `pfad` with the given structure version; the format
// version "2.0" makes an old-format file.
void FirmendatenbankAnlegen(const QString& pfad, const QString& versionsInfo = "1902",
                            int format = 0);

class Firmendatenbank : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The services record what they were asked.
    QStringList menüs;          // "an" / "aus"
    QList<DatenbankStatus> status;
    QStringList hilfen;
    QString hauptPasswort;
    bool passwortRichtig = true;
    int passwortFragen = 0;
    int anmeldungen = 0;
    int zuletztGeöffnet = 0;

    TempDir dir;
    ScriptedDialogsScope dialoge;
    QString pfad;
};

} // namespace zarfin::test
