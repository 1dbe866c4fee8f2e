/*
 * Builds the shared format strings and separators from the user's locale and the company's
 * decimals. ZahlenformateEinrichten stores finished strings, so it must run again whenever one of
 * these sources changes. The date functions read the locale anew on each call.
 */
#include "core/ZahlenFormate.h"

#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "platform/format/Format.h"

#include <QLocale>

namespace zarfin {
namespace {

QString nachkomma(int stellen) {
    return stellen > 0 ? u'.' + QString(stellen, u'0') : QString();
}

// The part behind the semicolon is for negative numbers: "0.00" becomes "0.00;-0.00".
QString mitNegativ(const QString& muster) { return muster + QStringLiteral(";-") + muster; }

} // namespace

void ZahlenformateEinrichten() {
    const QLocale locale;
    static const QString basis = QStringLiteral("##,###,###,##0");
    ZahlenFormate = {};
    // Decimals of the locale's standard format: "0,12" gives 2.
    const QString standard = format::formatNumber(0.123456, QStringLiteral("Standard"), locale);
    // Takes off the leading zero and the separator; a text of one character has no decimals and
    // gives 0.
    const int s = standard.size() >= 2 ? int(standard.size()) - 2 : 0;
    ZahlenFormate[0] = mitNegativ(basis + nachkomma(s));
    ZahlenFormate[1] = mitNegativ(basis);
    ZahlenFormate[2] = mitNegativ(basis + nachkomma(PreisDezimalstellen));
    ZahlenFormate[3] = mitNegativ(basis + nachkomma(MengenDezimalstellen));
    ZahlenFormate[4] = QStringLiteral("###,##0.000");

    const QString probe = format::formatNumber(9999.99, QStringLiteral("#,###.00"), locale); // "9.999,99"
    // In "9.999,99" the decimal sign is at index 5 and the thousands separator at index 1.
    DezimalTrennzeichen = probe.mid(5, 1);
    TausenderTrennzeichen = probe.mid(1, 1);
    DatumsFormatLang = KurzdatumFormat();
}

QString KurzdatumAusMuster(const QString& muster) {
    QString format = muster.toLower();
    if (format.contains(QStringLiteral("yyyy"))) return format;
    // The longest run must be tried first: replacing "y" in "yy" would widen each letter and give
    // eight.
    for (const QString& teil : {QStringLiteral("yyy"), QStringLiteral("yy"), QStringLiteral("y")}) {
        if (format.contains(teil)) {
            TextErsetzen(format, teil, QStringLiteral("yyyy"));
            break;
        }
    }
    return format;
}

QString KurzdatumFormat() { return KurzdatumAusMuster(GebietsschemaWert(LOCALE_SSHORTDATE)); }

QString GebietsschemaWert(long item) {
    const QLocale locale;
    switch (item) {
    // Follows from the decimal sign: where a comma marks decimals, it cannot separate list items
    // too.
    case LOCALE_SLIST: return locale.decimalPoint() == u"," ? QStringLiteral(";") : QStringLiteral(",");
    case LOCALE_SDECIMAL: return locale.decimalPoint();
    case LOCALE_STHOUSAND: return locale.groupSeparator();
    case LOCALE_SCURRENCY: return locale.currencySymbol();
    case LOCALE_SSHORTDATE: return locale.dateFormat(QLocale::ShortFormat);
    case LOCALE_SLONGDATE: return locale.dateFormat(QLocale::LongFormat);
    default: return {};
    }
}

} // namespace zarfin
