// A file of 100 GB that costs its maker nothing on disk (sparse, all zeros), as a
// colleague could put one under a name the program reads whole.
#pragma once

#include <QString>
#include <QtGlobal>

namespace zarfin::test {

inline constexpr qint64 kRiesengröße = qint64(100) << 30;

// Makes the file at `pfad` (replacing what stands there); a failure fails the test.
void RiesendateiAnlegen(const QString& pfad);

} // namespace zarfin::test
