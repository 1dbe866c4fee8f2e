// Test main for logic tests: a Qt Core event loop, every test started from the
// German locale and the start-up state, the error-log check and the skipped
// tests written down.
#include "support/Fehlerprotokollprüfung.h"
#include "support/Zustand.h"
#include "support/Übersprungen.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zarfin::test::ZustandVorJedemTestZurücksetzen();
    zarfin::test::FehlerprotokollPrüfungEinrichten();
    zarfin::test::ÜbersprungeneMelden();
    return zarfin::test::Laufergebnis(RUN_ALL_TESTS());
}
