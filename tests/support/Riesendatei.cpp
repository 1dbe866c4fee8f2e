/*
 * Removes what stands at the path, then gives a new file its length without writing a byte.
 */
#include "support/Riesendatei.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zarfin::test {

void RiesendateiAnlegen(const QString& pfad) {
    QFile::remove(pfad);
    QFile datei(pfad);
    EXPECT_TRUE(datei.open(QIODevice::WriteOnly) && datei.resize(kRiesengröße)) << pfad.toStdString();
}

} // namespace zarfin::test
