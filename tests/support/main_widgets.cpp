// Test main for window tests: a Qt Widgets application (offscreen under CTest)
// in German with the guard around its events, as the program sets it up, every test started from the German
// locale and the start-up state, the error-log check and the skipped tests
// written down.
#include "platform/dialogs/windows/GuardedApplication.h"
#include "platform/system/GermanLocale.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Zustand.h"
#include "support/Übersprungen.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zarfin::dialogs::GuardedApplication app(argc, argv);
    zarfin::system::installGermanLocale();
    ::testing::InitGoogleTest(&argc, argv);
    zarfin::test::ZustandVorJedemTestZurücksetzen();
    zarfin::test::FehlerprotokollPrüfungEinrichten();
    zarfin::test::ÜbersprungeneMelden();
    return zarfin::test::Laufergebnis(RUN_ALL_TESTS());
}
