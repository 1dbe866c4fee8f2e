/*
 * Builds the German texts shown when a date or number lies outside its limits. Both message
 * functions put the same frame around an optional field line and the two formatted limits, with a
 * bare carriage return parting the lines. They only word the message and do not compare any value
 * with the limits.
 */
#include "platform/input/Bereichsmeldungen.h"

#include "platform/format/Format.h"

#include <QLocale>
#include <cmath>

namespace zarfin::input {

namespace {
// Without a caption there is no line at all, so the limits follow the blank line directly.
QString feldzeile(const QString& caption) { return caption.isEmpty() ? QString() : "Feld: " + caption + "\r"; }
} // namespace

QString DatumsbereichMeldung(const QDate& min, const QDate& max, const QString& caption) {
    const auto kurz = [](const QDate& datum) { return format::formatDate(datum.startOfDay(), QStringLiteral("Short Date")); };
    return "Die Datumseingabe ist außerhalb des zugelassenen Bereichs!\r\r" + feldzeile(caption) + "Minimalwert: " +
           kurz(min) + "\rMaximalwert: " + kurz(max) + "\r\rBitte korrigieren Sie die Eingabe!";
}

QString Bereichsgrenze(double grenze) {
    // Limits such as years read without a thousands separator ("1900", not "1.900").
    QLocale l;
    // The absolute value counts: -9999 stays ungrouped just as 9999 does.
    if (std::abs(grenze) < 10000) l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(grenze, 'f', QLocale::FloatingPointShortest);
}

QString WertebereichMeldung(double min, double max, const QString& caption) {
    return "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\r" + feldzeile(caption) + "Minimalwert: " +
           Bereichsgrenze(min) + "\rMaximalwert: " + Bereichsgrenze(max) + "\r\rBitte korrigieren Sie die Eingabe!";
}

} // namespace zarfin::input
