/*
 * Builds the German texts that tell a user the permitted limits after an entry outside them.
 */
#include "core/Bereichsmeldungen.h"

#include "core/TextHilfen.h"

#include <QLocale>

namespace zarfin {

QString DatumsbereichMeldung(const QDate& min, const QDate& max) {
    return "Die Datumseingabe ist außerhalb des zugelassenen Bereichs!\r\rMinimalwert: " + KurzesDatum(min) +
           "\rMaximalwert: " + KurzesDatum(max) + "\r\rBitte korrigieren Sie die Eingabe!";
}

QString WertebereichMeldung(double min, double max) {
    // Limits such as years read without a thousands separator ("1900", not "1.900").
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide binary rounding and drop trailing zeros: 0.1 reads "0,1"
    // under a German default locale, and 1900.0 reads "1900".
    return "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rMinimalwert: " + l.toString(min, 'g', 15) +
           "\rMaximalwert: " + l.toString(max, 'g', 15) + "\r\rBitte korrigieren Sie die Eingabe!";
}

} // namespace zarfin
