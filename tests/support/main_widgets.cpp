// Test main for window tests: a Qt Widgets application (offscreen under CTest)
// and the German locale, and the error-log check.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "support/Fehlerprotokollprüfung.h"

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zarfin::test::FehlerprotokollPrüfungEinrichten();
    return RUN_ALL_TESTS();
}
