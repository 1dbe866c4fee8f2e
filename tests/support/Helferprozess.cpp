/*
 * Copies the test's environment and drops three GoogleTest variables from the copy; the process's
 * own environment stays unchanged.
 */
#include "support/Helferprozess.h"

namespace zarfin::test {

QProcessEnvironment HelferUmgebung() {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        umgebung.remove(QString::fromLatin1(name));
    return umgebung;
}

} // namespace zarfin::test
