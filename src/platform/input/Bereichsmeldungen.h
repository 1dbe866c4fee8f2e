// The messages of a date or number input whose entry lies outside its limits.
#pragma once

#include <QDate>
#include <QString>

namespace zarfin::input {

// The message of a date input outside its range; an input with a caption is
// named above the limits.
QString DatumsbereichMeldung(const QDate& min, const QDate& max, const QString& caption = {});
// The message of a number input outside its limits; an input with a caption is
// named above the limits.
QString WertebereichMeldung(double min, double max, const QString& caption = {});
// A limit as the range messages print it: German notation, never an exponent,
// thousands separators from five digits on ("9999", "10.000", "920.000.000.000.000").
QString Bereichsgrenze(double grenze);

} // namespace zarfin::input
