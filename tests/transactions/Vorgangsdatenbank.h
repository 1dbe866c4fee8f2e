// A fresh company database per test, made from the program's own template and
// open as HauptDatenbank with ArtikelSatz, plus helpers that add master data.
#pragma once

#include "support/TempDir.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace zarfin::test {

class Vorgangsdatenbank : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Executes Jet SQL with bound values.
    void ausführen(const QString& sql, const QVariantList& werte = {});
    void artikel(const QString& nummer, const char* preis, const QVariantList& weitere = {});
    void kunde(const QString& nummer, const QVariant& versandBisNetto = {}, const QVariant& versandKosten = {});

    TempDir dir;

private:
    static TempDir* vorlagenOrdner_;
};

} // namespace zarfin::test
