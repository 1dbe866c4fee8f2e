/*
 * Three stateless steps of a calculator entry, filtering a key, bracketing at Enter and
 * evaluating; the caller holds the text between them.
 */
#include "shell/Rechner.h"

#include "core/Ausdruck.h"
#include "core/ZahlenFormate.h"
#include "platform/format/Format.h"
#include "platform/jet/Currency.h"

#include <exception>

namespace zarfin {

QChar RechnerZeichen(QChar zeichen) {
    const char16_t c = zeichen.unicode();
    if (c == u',') return u'.';
    // Codes 40 to 57 run without a gap through brackets, the four operators, point and digits; the
    // comma among them has already become a point.
    if ((c >= 40 && c <= 57) || c == u'=' || c == 13 || c == 8) return zeichen;
    return {};
}

std::optional<QString> RechnerZeilenende(const QString& text) {
    if (text.endsWith(u'\n') || text.endsWith(u'\r')) return std::nullopt;
    const QString getrimmt = text.trimmed();
    // Only the last character decides: "2*(3+4)" stays as typed, " 1+2 " becomes "(1+2)".
    if (getrimmt.endsWith(u')')) return text;
    return u'(' + getrimmt + u')';
}

std::optional<QString> RechnerErgebnis(const QString& text) {
    const std::optional<double> wert = AusdruckBerechnen(text);
    if (!wert) return std::nullopt;
    try {
        // The detour through Currency cuts the double to four decimals before formatting.
        return format::formatNumber(jet::Currency::fromDouble(*wert).toDouble(), ZahlenFormate[0]);
    } catch (const std::exception&) {
        return std::nullopt; // beyond the currency range, like any other rejected expression
    }
}

} // namespace zarfin
