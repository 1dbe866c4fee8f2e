/*
 * Collects the leading characters that can form a number and lets Qt convert them, with 0 for
 * whatever fails to convert.
 */
#include "core/FührendeZahl.h"

#include <QString>

namespace zarfin {

int FührendeZahl(QStringView text) {
    const QStringView t = text.trimmed();
    // A lone "-" leaves no digits, so toInt fails and gives 0.
    qsizetype ende = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    while (ende < t.size() && t[ende].isDigit() && t[ende].unicode() < 128) ++ende;
    bool ok = false;
    const int zahl = t.left(ende).toInt(&ok);
    return ok ? zahl : 0;
}

double FührenderZahlwert(QStringView text) {
    QString zahl;
    bool punkt = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t') continue;
        // A sign counts only before the first digit or point: "5-3" gives 5.
        if ((c == u'-' || c == u'+') && zahl.isEmpty()) {
            zahl += c;
        } else if (c.unicode() >= '0' && c.unicode() <= '9') {
            zahl += c;
        } else if (c == u'.' && !punkt) {
            punkt = true;
            zahl += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double wert = zahl.toDouble(&ok);
    return ok ? wert : 0;
}

} // namespace zarfin
