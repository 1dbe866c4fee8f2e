/*
 * Turns what a user types as a range into an SQL condition on one field, by splitting it at a
 * hyphen.
 */
#include "core/Bereichsbedingung.h"

#include "platform/jet/sql/Quoting.h"

namespace zarfin {

QString BereichsBedingung(const QString& feld, const QString& eingabe) {
    const QString bereich = eingabe.trimmed();
    if (bereich.isEmpty() || feld.isEmpty()) return {};
    // Only the first hyphen splits: "10-20-30" runs from "10" to "20-30", and "-5" is an upper
    // bound, not a negative number.
    const qsizetype strich = bereich.indexOf('-');
    if (strich < 0) return feld + " = " + jet::sql::quoted(bereich);
    const QString von = bereich.left(strich).trimmed();
    const QString bis = bereich.mid(strich + 1).trimmed();
    if (!von.isEmpty() && !bis.isEmpty())
        return feld + " BETWEEN " + jet::sql::quoted(von) + " AND " + jet::sql::quoted(bis);
    if (!von.isEmpty()) return feld + " >= " + jet::sql::quoted(von);
    if (!bis.isEmpty()) return feld + " <= " + jet::sql::quoted(bis);
    return {};
}

} // namespace zarfin
