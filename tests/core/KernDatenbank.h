// A company database per test with the tables the core helpers use, made from
// the program's schema, open as HauptDatenbank with the shared recordsets.
#pragma once

#include "support/TempDir.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zarfin::test {

class KernDatenbankTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the file again as HauptDatenbank with EinstellungenSatz and ArtikelSatz.
    void öffnen();
    void schließen();
    QString pfad() const { return dir.file("ZARFIN.MDB"); }

    TempDir dir;
};

// Creates the file with these tables of the company schema.
void KernDatenbankAnlegen(const QString& pfad, const QStringList& tabellen);

} // namespace zarfin::test
