// The messages of a date or number input whose entry lies outside its limits.
#pragma once

#include <QDate>
#include <QString>

namespace zarfin {

// The six-line message of a date input outside its range.
QString DatumsbereichMeldung(const QDate& min, const QDate& max);
// The message of a number input outside its limits.
QString WertebereichMeldung(double min, double max);

} // namespace zarfin
