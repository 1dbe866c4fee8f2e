// A fresh database file per test, with a small customer/order schema when asked.
#pragma once

#include "platform/jet/Workspace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin::jet::test {

class JetTest : public ::testing::Test {
protected:
    Workspace& ws() { return DBEngine::Workspaces(0); }
    Database create(const QString& name = "FIRMA.MDB") { return ws().CreateDatabase(dir.file(name)); }
    // Kunden (KdNr Text(10) key, Name Text(30) required, Ort, Umsatz Currency, Aktiv Boolean, Seit Date)
    // and Auftrag (Nr AutoNumber key, KdNr, Betrag) related by relationAttributes.
    void addKundenSchema(Database& db, long relationAttributes = dbRelationUpdateCascade | dbRelationDeleteCascade);
    // A plain SQLite file at `path`, as another tool makes it, without the engine's metadata:
    // a table Kontakte (Nr, Name) with the row 1, 'Notiz'.
    static void writePlainNotes(const QString& path);
    // Throws unless f raises JetError number.
    template <class F>
    static int errorOf(F f) {
        try {
            f();
        } catch (const JetError& e) {
            return e.number();
        }
        return 0;
    }

    zarfin::test::TempDir dir;
};

} // namespace zarfin::jet::test
