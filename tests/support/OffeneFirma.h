// Fixture of the database file commands: a template and a company database
// "ZARFIN.MDB" made from it in a temporary folder (also program and local folder),
// opened without the login; the recent list empty and ten entries long.
#pragma once

#include "core/ArbeitsplatzOptionen.h"
#include "core/Benutzer.h"
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/Vorlage.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin::test {

struct OffeneFirma : ::testing::Test {
    TempDir dir;
    ScriptedDialogsScope d;
    QString firma;

    void SetUp() override {
        database::VorlageSchreiben(dir.file("ZARF.MDB"));
        firma = neu("ZARFIN.MDB");
        KernDiensteEinrichten();
        LokalerOrdner = ProgrammOrdner = dir.path() + "/";
        HistorieMaximum = 10;
        DatenbankPfad = firma;
        DatenbankÖffnen(false);
        ASSERT_TRUE(HauptDatenbank.isOpen());
    }
    void TearDown() override {
        if (HauptDatenbank.isOpen()) DatenbankSchließen();
    }
    QString neu(const QString& name) {
        bool fehlgeschlagen = true;
        DatenbankNeuAnlegen(dir.file("ZARF.MDB"), dir.file(name), fehlgeschlagen);
        EXPECT_FALSE(fehlgeschlagen);
        return dir.file(name);
    }
};

} // namespace zarfin::test
