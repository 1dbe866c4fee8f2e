#include "platform/input/Bereichsmeldungen.h"

#include "platform/format/Format.h"

#include <QLocale>

namespace zarfin::input {

namespace {
QString feldzeile(const QString& caption) { return caption.isEmpty() ? QString() : "Feld: " + caption + "\r"; }
} // namespace

QString DatumsbereichMeldung(const QDate& min, const QDate& max, const QString& caption) {
    const auto kurz = [](const QDate& datum) { return format::formatDate(datum.startOfDay(), QStringLiteral("Short Date")); };
    return "Die Datumseingabe ist außerhalb des zugelassenen Bereichs!\r\r" + feldzeile(caption) + "Minimalwert: " +
           kurz(min) + "\rMaximalwert: " + kurz(max) + "\r\rBitte korrigieren Sie die Eingabe!";
}

QString WertebereichMeldung(double min, double max, const QString& caption) {
    // Limits such as years read without a thousands separator ("1900", not "1.900").
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\r" + feldzeile(caption) + "Minimalwert: " + l.toString(min, 'g', 15) +
           "\rMaximalwert: " + l.toString(max, 'g', 15) + "\r\rBitte korrigieren Sie die Eingabe!";
}

} // namespace zarfin::input
