/*
 * Holds the fixed table of tax categories and the rules tied to their codes. Typed text is matched
 * against the table and becomes the table's own code; the two functions after it compare codes
 * exactly, so they need that upper-case spelling.
 */
#include "core/UStKategorien.h"

#include <QLocale>

namespace zarfin {

const std::array<UStKategorie, 6>& UStKategorien() {
    static const std::array<UStKategorie, 6> kategorien{{
        {"S", "Standardsatz (S)"},
        {"E", "Steuerbefreit (E)"},
        {"Z", "Nullsteuer-Waren (Z)"},
        {"G", "Export außerhalb der EU (G)"},
        {"K", "Innergemeinschaftliche Lieferung (K)"},
        {"AE", "Reverse Charge (AE)"},
    }};
    return kategorien;
}

std::optional<QString> UStKategorieAusEingabe(const QString& getippt) {
    const QString text = getippt.trimmed();
    // Returning the table's code also settles the case: " ae " gives "AE".
    for (const UStKategorie& k : UStKategorien())
        if (text.compare(QLatin1String(k.code), Qt::CaseInsensitive) == 0 ||
            text.compare(QString::fromUtf8(k.text), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(k.code);
    return std::nullopt;
}

QString UStKategorieBefreiungsgrund(const QString& code) {
    if (code == u"AE") return QStringLiteral("HinweisReverseCharge");
    // "O" has no row in the table, so typed input never yields it; it is accepted here all the
    // same.
    if (code == u"E" || code == u"O") return QStringLiteral("HinweisSteuerbefreit");
    if (code == u"K") return QStringLiteral("HinweisEGLieferung");
    if (code == u"G") return QStringLiteral("HinweisSteuerbefreiterExport");
    return {};
}

std::optional<QString> UStKategorieWiderspruch(const QString& code, double satz) {
    // Both sides must agree: S with 19 and E with 0 fit, S with 0 and E with 7 do not. An empty
    // code is never a conflict.
    if (code.isEmpty() || (code == u"S") == (satz > 0)) return std::nullopt;
    // The message is German, so the rate is too, whatever the user's locale: 7.5 appears as "7,5".
    const QString prozent = QLocale(QLocale::German, QLocale::Germany).toString(satz);
    return code == u"S" ? QStringLiteral("\u201ES\u201C (Standardsatz) verlangt einen Steuersatz über 0 %, der "
                                         "USt-Schlüssel hat %1 %")
                              .arg(prozent)
                        : QStringLiteral("\u201E%1\u201C verlangt den Steuersatz 0 %, der USt-Schlüssel hat %2 %")
                              .arg(code, prozent);
}

} // namespace zarfin
