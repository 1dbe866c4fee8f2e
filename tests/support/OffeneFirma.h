// Fixtures over company files made from the template in a temporary folder.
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

// The template "ZARF.MDB" in a temporary folder, company files made from it
// by `neu`, and the main database closed after each test.
struct Firmenordner : ::testing::Test {
    TempDir dir;
    ScriptedDialogsScope d;

    void SetUp() override { database::VorlageSchreiben(dir.file("ZARF.MDB")); }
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

// Opens the company file `firma` without the login, `ordner` the program and
// local folder; the recent list empty and ten entries long.
inline void FirmaÖffnen(const QString& ordner, const QString& firma) {
    KernDiensteEinrichten();
    LokalerOrdner = ProgrammOrdner = ordner + "/";
    HistorieMaximum = 10;
    DatenbankPfad = firma;
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
}

// The company database "ZARFIN.MDB" in the test's folder, opened by FirmaÖffnen.
struct OffeneFirma : Firmenordner {
    QString firma;

    void SetUp() override {
        Firmenordner::SetUp();
        firma = neu("ZARFIN.MDB");
        FirmaÖffnen(dir.path(), firma);
    }
};

} // namespace zarfin::test
