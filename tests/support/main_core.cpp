// Test main for logic tests: a Qt Core event loop, the German locale and the
// error-log check.
#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "support/Fehlerprotokollprüfung.h"

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zarfin::test::FehlerprotokollPrüfungEinrichten();
    return RUN_ALL_TESTS();
}
