// Test main for logic tests: a Qt Core event loop, every test started from the
// German locale and the start-up state, and the error-log check.
#include "support/Fehlerprotokollprüfung.h"
#include "support/Zustand.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zarfin::test::ZustandVorJedemTestZurücksetzen();
    zarfin::test::FehlerprotokollPrüfungEinrichten();
    return RUN_ALL_TESTS();
}
