// Fixture of the schema tests: the template written from the catalogue into a
// temporary folder, copies of it as company databases, and "old" databases made
// by taking objects out of such a copy.
#pragma once

#include "platform/jet/Database.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin::test {

class Vorlagendatenbank : public ::testing::Test {
protected:
    // The template is written once for all tests of a suite and copied per test.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // A copy of the template under `name`, opened.
    jet::Database kopie(const QString& name);
    jet::Database öffnen(const QString& pfad);

    // Removes the fields of a table from `abFeld` to its end (or up to, not
    // including, `bisFeld`), as an older version lacked them.
    static void felderAbEntfernen(jet::Database& db, const QString& tabelle, const QString& abFeld,
                                  const QString& bisFeld = {});
    // Removes a table with the relations it takes part in.
    static void tabelleEntfernen(jet::Database& db, const QString& tabelle);
    // Runs one statement with fail-on-error.
    static void ausführen(jet::Database& db, const QString& sql);
    static QVariant wert(jet::Database& db, const QString& sql);

    // Every table with its fields and indexes, and every relation, one line each.
    static QStringList schemaText(const jet::Database& db);
    // The fields of a table in their order.
    static QStringList feldnamen(const jet::Database& db, const QString& tabelle);

    // The upgrade as the opening runs it; returns the currency flag.
    static bool aktualisieren(jet::Database& db);

    TempDir dir;
    ScriptedDialogsScope dialoge;
    QString vorlage; // this test's copy of the template

private:
    static TempDir* vorlagenOrdner_;
};

} // namespace zarfin::test
