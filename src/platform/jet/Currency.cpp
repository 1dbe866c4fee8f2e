/*
 * Computes money in whole ten-thousandths. Arithmetic and rounding are done in 128-bit integers:
 * divideRounded settles the remainder and narrow brings the result back to 64 bits or raises
 * kOverflow. Text takes another way through parseDecimal, which answers false instead of raising;
 * fromVariant turns that answer into kTypeConversion.
 */
#include "platform/jet/Currency.h"

#include "platform/jet/Errors.h"
#include "platform/jet/StoredValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zarfin::jet {

namespace {

using Wide = __int128;

// The comparison is made in 128 bits, before the cast, so a value out of range raises instead of
// wrapping.
qint64 narrow(Wide v) {
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) raise(kOverflow);
    return static_cast<qint64>(v);
}

// Quotient of n / d rounded half to even (evenTies) or half away from zero.
Wide divideRounded(Wide n, Wide d, bool evenTies) {
    if (d == 0) raise(kDivisionByZero);
    // With the sign moved to n, the tie test and the direction of rounding need to look at n
    // alone.
    if (d < 0) { n = -n; d = -d; }
    // Division cuts towards zero: -25 / 10 gives q = -2 and r = 5, a tie. It stays at -2 with
    // evenTies and goes to -3 without.
    Wide q = n / d, r = n % d;
    if (r < 0) { r = -r; }
    Wide twice = 2 * r;
    bool up = twice > d || (twice == d && (!evenTies || (q % 2) != 0));
    // The direction comes from n because q may be 0 and has no sign then: -7 / 10 must give -1.
    if (up) q += (n < 0 ? -1 : 1);
    return q;
}

Wide pow10(int n) {
    Wide p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Parses [-]digits[.digits] exactly, rounding to four decimals half to even.
bool parseDecimal(const QString& text, qint64& units) {
    QString s = text.trimmed();
    bool negative = s.startsWith('-');
    if (negative || s.startsWith('+')) s.remove(0, 1);
    if (s.isEmpty()) return false;
    int point = s.indexOf('.');
    QString whole = point < 0 ? s : s.left(point);
    QString fraction = point < 0 ? QString() : s.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty()) return false;
    Wide n = 0;
    for (QChar c : whole + fraction) {
        if (!c.isDigit()) return false;
        n = n * 10 + c.digitValue();
        // Checked after each digit, so the next step of n * 10 cannot overflow 128 bits, however
        // long the text is.
        if (n > (Wide(1) << 100)) return false;
    }
    // Brings n to ten-thousandths: "1.5" is 15 * 1000 = 15000, while "1.23455" is 123455 / 10, a
    // tie that goes to the even 12346.
    Wide value = fraction.size() <= 4 ? n * pow10(4 - int(fraction.size())) : divideRounded(n, pow10(int(fraction.size()) - 4), true);
    if (negative) value = -value;
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min()) return false;
    units = static_cast<qint64>(value);
    return true;
}

} // namespace

Currency Currency::fromInteger(qint64 whole) { return fromUnits(narrow(Wide(whole) * kScale)); }

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) > kWidestAmount) raise(kOverflow);
    // Six decimals keep what the double was meant to be and drop binary noise.
    // Below 2^45 millionths the product is off by at most 1/256 of one: away
    // from a half it rounds to the same millionth as the exact value does.
    const double scaled = value * 1e6;
    if (std::fabs(scaled) < 0x1p45) {
        const double below = std::floor(scaled);
        const double fraction = scaled - below;
        // A margin of 1/64 is wider than the error of 1/256, so the nearest millionth is certain
        // here. 0.00015 gives 150 millionths, and 150 / 100 ties to 2 units. Anything closer to a
        // half takes the exact way below.
        if (std::fabs(fraction - 0.5) > 1.0 / 64)
            return fromUnits(narrow(divideRounded(Wide(below) + (fraction > 0.5 ? 1 : 0), 100, true)));
    }
    // Written without a string allocation, as totals convert every line.
    char text[48];
    // to_chars writes no terminating zero, so the loop must stop at the returned end.
    const char* const end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    Wide millionths = 0;
    // Passing over sign and point leaves the count of millionths: "-1.250000" gives 1250000,
    // negated below.
    for (const char* c = text; c != end; ++c)
        if (*c >= '0' && *c <= '9') millionths = millionths * 10 + (*c - '0');
    if (text[0] == '-') millionths = -millionths;
    return fromUnits(narrow(divideRounded(millionths, 100, true)));
}

Currency Currency::fromString(const QString& text, bool* ok) {
    QString s = text.trimmed();
    // Dots separate thousands only where a comma is present: "1.234,56" becomes 1234.56, but
    // "1.234" stays a little over one.
    if (s.contains(',')) s = s.remove('.').replace(',', '.');
    qint64 units = 0;
    bool good = parseDecimal(s, units);
    if (ok) *ok = good;
    return fromUnits(good ? units : 0);
}

Currency Currency::fromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool: return fromInteger(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return fromDouble(value.toDouble());
    // Types not listed above, ULongLong among them, are read by their text. Blank text counts as
    // 0, like Null.
    default: {
        QString text = value.toString();
        if (text.trimmed().isEmpty()) return {};
        bool ok = false;
        Currency c = fromString(text, &ok);
        if (!ok) raise(kTypeConversion);
        return c;
    }
    }
}

QString Currency::toString() const {
    qint64 a = units_ < 0 ? -units_ : units_;
    QString s = QString::number(a / kScale);
    if (qint64 f = a % kScale) {
        // Padding keeps the place of the digits: 10005 units leave f = 5, which must read "1.0005"
        // and not "1.5".
        QString frac = QString::number(f).rightJustified(4, '0');
        while (frac.endsWith('0')) frac.chop(1);
        s += '.' + frac;
    }
    // The sign comes from units_, as the whole part may be 0: -1 unit is "-0.0001".
    return units_ < 0 ? '-' + s : s;
}

Currency Currency::round(int decimals) const {
    // The step is the worth of the last digit kept, in units. Two decimals give 100, so 12450
    // units are 124.5 steps: 12400 here, 12500 in roundHalfUp.
    Wide step = pow10(4 - qBound(0, decimals, 4));
    return fromUnits(narrow(divideRounded(units_, step, true) * step));
}

Currency Currency::roundHalfUp(int decimals) const {
    Wide step = pow10(4 - qBound(0, decimals, 4));
    return fromUnits(narrow(divideRounded(units_, step, false) * step));
}

Currency Currency::operator-() const { return fromUnits(narrow(-Wide(units_))); }
Currency Currency::operator+(Currency o) const { return fromUnits(narrow(Wide(units_) + o.units_)); }
Currency Currency::operator-(Currency o) const { return fromUnits(narrow(Wide(units_) - o.units_)); }
// The product carries the scale twice, so one is divided out: 1.5 * 1.5 is 15000 * 15000 / 10000 =
// 22500 units.
Currency Currency::operator*(Currency o) const { return fromUnits(narrow(divideRounded(Wide(units_) * o.units_, kScale, true))); }
Currency Currency::operator*(qint64 factor) const { return fromUnits(narrow(Wide(units_) * factor)); }
// The scales of both amounts would cancel out, so the dividend is scaled up first: 1 / 3 is
// 100000000 / 30000, rounded to 3333 units.
Currency Currency::operator/(Currency d) const { return fromUnits(narrow(divideRounded(Wide(units_) * kScale, d.units_, true))); }
Currency Currency::operator/(qint64 d) const { return fromUnits(narrow(divideRounded(units_, d, true))); }

} // namespace zarfin::jet
