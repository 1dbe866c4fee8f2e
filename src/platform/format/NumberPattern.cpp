// Number sections: "0" and "#" digit places, "." and "," for the locale's
// decimal and thousands separators ("," behind the last integer place divides
// by a thousand), "%", "E+"/"E-" and literal text between them.
#include "platform/format/Pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zarfin::format {
namespace {

// A non-negative value as decimal digits, taken from its 15 significant digits
// so that 2.675 rounds to 2.68 as written, not as stored in binary.
struct Decimal {
    // Always 15 digits, as toDecimal fills it, so trailing zeros are normal.
    QString digits; // significant digits, no leading zero unless the value is 0
    int pointPos;   // digits before the decimal point (may be <= 0 or beyond digits)
};

// The exponent form puts one digit before the point, so the decimal point stands exponent + 1
// digits into the string. 2.675 prints as 2.67500000000000e+00 and gives the digits
// 267500000000000 with pointPos 1; 0.05 gives pointPos -1.
Decimal toDecimal(double absValue) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", absValue);
    // Takes the digit before the point and the 14 behind it, skipping the point itself at buf[1].
    QString digits = QString(QChar(buf[0])) + QString::fromLatin1(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    return {digits, exponent + 1};
}

// Adds one to a digit string; "999" becomes "1000".
QString increment(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    // Reached when every digit was 9, and also for an empty string, which becomes "1". roundFixed
    // needs that when 0.9 is rounded to no decimals.
    return u'1' + digits;
}

// Splits the value into integer digits (leading zeros removed, "" for 0) and
// exactly `decimals` fraction digits, rounded half up.
std::pair<QString, QString> roundFixed(double absValue, int decimals) {
    const Decimal d = toDecimal(absValue);
    QString whole, fraction;
    if (d.pointPos <= 0) {
        // A value below 0.1 has zeros between the point and its first digit: 0.05 becomes the
        // fraction "05000...".
        fraction = QString(-d.pointPos, u'0') + d.digits;
    } else if (d.pointPos >= d.digits.size()) {
        // The value has no fraction within its 15 digits; zeros fill the integer part up to the
        // point.
        whole = d.digits + QString(d.pointPos - d.digits.size(), u'0');
    } else {
        whole = d.digits.left(d.pointPos);
        fraction = d.digits.mid(d.pointPos);
    }
    if (fraction.size() > decimals) {
        // The first dropped digit alone decides, because the string is already decimal.
        const bool up = fraction[decimals] >= u'5';
        fraction.truncate(decimals);
        if (up) {
            // Whole and fraction are incremented as one string so that a carry crosses the point.
            // 9.996 to two decimals gives "9" and "99", then "1000", which is cut again from the
            // right into "10" and "00".
            QString all = increment(whole + fraction);
            whole = all.left(all.size() - decimals);
            fraction = all.right(decimals);
        }
    }
    fraction = fraction.leftJustified(decimals, u'0');
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == u'0')
        ++lead;
    return {whole.mid(lead), fraction};
}

enum class NumTok { Zero, Hash, Point, Comma, Percent, Exp, Literal };

struct NumToken {
    NumTok kind;
    QString text; // Literal: the text; Exp: "+" or "-"
};

// Gives each format character its role in a number. A character whose role is already taken, or
// that has none, becomes literal text: a second point, or a point or comma behind the exponent
// mark.
std::vector<NumToken> numberTokens(const Section& section) {
    std::vector<NumToken> tokens;
    bool seenPoint = false, seenExp = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const Piece& p = section[i];
        const QChar c = p.text[0];
        if (p.literal) {
            tokens.push_back({NumTok::Literal, p.text});
        } else if (c == u'0') {
            tokens.push_back({NumTok::Zero, {}});
        } else if (c == u'#') {
            tokens.push_back({NumTok::Hash, {}});
        } else if (c == u'.' && !seenPoint && !seenExp) {
            seenPoint = true;
            tokens.push_back({NumTok::Point, {}});
        } else if (c == u',' && !seenExp) {
            tokens.push_back({NumTok::Comma, {}});
        } else if (c == u'%') {
            tokens.push_back({NumTok::Percent, {}});
        } else if ((c == u'E' || c == u'e') && !seenExp && i + 1 < section.size() &&
                   !section[i + 1].literal && (section[i + 1].text == u"+" || section[i + 1].text == u"-")) {
            seenExp = true;
            tokens.push_back({NumTok::Exp, section[++i].text});
        } else {
            tokens.push_back({NumTok::Literal, p.text});
        }
    }
    return tokens;
}

bool isDigit(const NumToken& t) {
    return t.kind == NumTok::Zero || t.kind == NumTok::Hash;
}

// Puts a separator before each digit that has a multiple of three digits from itself to the end:
// 1234567 is split before the 2 and the 5.
QString grouped(const QString& digits, const QLocale& locale) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += locale.groupSeparator();
        out += digits[i];
    }
    return out;
}

} // namespace

// Works in three passes: it sorts the digit places into integer, fraction and exponent places,
// scales and rounds the value to the number of places, and then walks the tokens to write digits
// and literals in format order. The sign is not written here, as only the absolute value comes in.
QString numberSection(double absValue, const Section& section, const QLocale& locale, Percent percent,
                      bool* zero) {
    const std::vector<NumToken> tokens = numberTokens(section);
    const int n = int(tokens.size());
    int point = -1, exp = -1;
    for (int i = 0; i < n; ++i) {
        if (tokens[i].kind == NumTok::Point && point < 0) point = i;
        if (tokens[i].kind == NumTok::Exp) exp = i;
    }
    // The integer part ends at the point, or else at the exponent mark, or else at the end of the
    // section. For "0.00E+00" the integer place is token 0, the fraction places are 2 and 3, the
    // exponent places 5 and 6.
    const int intEnd = point >= 0 ? point : (exp >= 0 ? exp : n);
    const int fracEnd = exp >= 0 ? exp : n;

    std::vector<int> intPlaces, fracPlaces, expPlaces;
    for (int i = 0; i < n; ++i) {
        if (!isDigit(tokens[i])) continue;
        if (i < intEnd)
            intPlaces.push_back(i);
        else if (i < fracEnd)
            fracPlaces.push_back(i);
        else
            expPlaces.push_back(i);
    }

    // A comma between integer places groups; commas after the last integer
    // place (before the point or at the end) divide by a thousand each.
    bool grouping = false;
    int scaling = 0, percents = 0;
    for (int i = 0; i < n; ++i) {
        // Under Percent::Unit the value stays unscaled, but the sign is still written in the last
        // pass.
        if (tokens[i].kind == NumTok::Percent && percent == Percent::Scales) ++percents;
        if (tokens[i].kind != NumTok::Comma || i >= intEnd || intPlaces.empty() || i < intPlaces.front())
            continue;
        // In "#,##0," the first comma groups and the last one scales, so 1234567 becomes 1234.567
        // and shows as 1235 with a separator behind the 1.
        if (i < intPlaces.back())
            grouping = true;
        else
            ++scaling;
    }
    double value = absValue * std::pow(100.0, percents) / std::pow(1000.0, scaling);

    // Both helpers return a position within the list of places, not a token index, or -1 when the
    // list has no "0".
    auto firstZero = [&](const std::vector<int>& places) {
        for (std::size_t k = 0; k < places.size(); ++k)
            if (tokens[places[k]].kind == NumTok::Zero) return int(k);
        return -1;
    };
    auto lastZero = [&](const std::vector<int>& places) {
        for (int k = int(places.size()) - 1; k >= 0; --k)
            if (tokens[places[k]].kind == NumTok::Zero) return k;
        return -1;
    };

    const int decimals = int(fracPlaces.size());
    QString whole, fraction, exponentText;
    if (exp >= 0) {
        // Scientific: as many integer digits as there are integer places (at least one).
        const int intDigits = std::max<int>(1, int(intPlaces.size()));
        int e = 0;
        if (value != 0) {
            const Decimal d = toDecimal(value);
            // Moves the point so that intDigits digits stand before it: 12345 under "0.00E+00"
            // gives e = 4 and the value 1.2345, shown with the exponent E+04.
            e = d.pointPos - intDigits;
            value = value / std::pow(10.0, e);
        }
        auto r = roundFixed(value, decimals);
        if (r.first.size() > intDigits) { // 9.99 rounded up to 10.0
            ++e;
            r = roundFixed(value / 10.0, decimals);
        }
        whole = r.first;
        fraction = r.second;
        // The exponent is padded from its first "0" place on: "E+00" gives at least two digits,
        // "E+#" no padding.
        const int minExp = std::max(0, int(expPlaces.size()) - std::max(0, firstZero(expPlaces)));
        QString expDigits =
            QString::number(std::abs(e)).rightJustified(firstZero(expPlaces) < 0 ? 0 : minExp, u'0');
        // "E-" shows a sign only for negative exponents, "E+" shows one for both.
        QString sign =
            e < 0 ? QStringLiteral("-") : (tokens[exp].text == u"+" ? QStringLiteral("+") : QString());
        exponentText = QStringLiteral("E") + sign + expDigits;
    } else {
        std::tie(whole, fraction) = roundFixed(value, decimals);
    }
    *zero = whole.isEmpty() && fraction.count(u'0') == fraction.size();

    // Fraction digits up to the last "0" place stay; zeros beyond it are dropped. Under "0.0#" 1.5
    // keeps "5" and 2 keeps "0". The zero flag above is set before this, while the fraction has
    // its full length.
    const int minFrac = lastZero(fracPlaces) + 1;
    while (fraction.size() > minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);
    const int fz = firstZero(intPlaces);
    // Each integer place from the first "0" on must show a digit: "#,##0" needs one, "000" three.
    // With "#" places alone a zero shows no integer digit.
    const int minInt = fz < 0 ? 0 : int(intPlaces.size()) - fz;
    // Padding comes before grouping so that the filled zeros are grouped too: 5 under "0,000"
    // becomes "0005" first.
    if (whole.size() < minInt) whole = whole.rightJustified(minInt, u'0');
    if (grouping) whole = grouped(whole, locale);

    QString out;
    bool expWritten = false;
    for (int i = 0; i < n; ++i) {
        const NumToken& t = tokens[i];
        switch (t.kind) {
        case NumTok::Literal:
            out += t.text;
            break;
        case NumTok::Percent:
            out += u'%';
            break;
        case NumTok::Comma:
            break;
        case NumTok::Point:
            // With no integer place, as in ".00", the integer digits would have nowhere to go, so
            // they are written before the point.
            if (intPlaces.empty()) out += whole;
            out += locale.decimalPoint();
            break;
        case NumTok::Exp:
            // The exponent goes out whole here; the places behind it have already set its least
            // length.
            out += exponentText;
            expWritten = true;
            break;
        case NumTok::Zero:
        case NumTok::Hash:
            if (i < intEnd) {
                // Digits fill the places from the right; the leftmost place takes the rest.
                const int k = int(std::find(intPlaces.begin(), intPlaces.end(), i) - intPlaces.begin());
                // Separators shift the digits against the places, so a grouped number is written
                // in one go at the first place.
                if (grouping) {
                    if (k == 0) out += whole;
                } else {
                    // j is the digit that falls on place k, counted from the right end; it is
                    // negative where the number is too short. For 12345 under "00-00" place 0 has
                    // j = 1 and takes "12", and the result is "123-45".
                    const int j = int(whole.size()) - int(intPlaces.size()) + k;
                    if (k == 0)
                        out += whole.left(std::max(0, j + 1));
                    else if (j >= 0)
                        out += whole[j];
                }
            } else if (i < fracEnd) {
                const int k = int(std::find(fracPlaces.begin(), fracPlaces.end(), i) - fracPlaces.begin());
                // Trimmed zeros leave the fraction shorter than its places; the places left over
                // show nothing.
                if (k < fraction.size()) out += fraction[k];
            } else if (!expWritten) {
                out += exponentText;
                expWritten = true;
            }
            break;
        }
    }
    return out;
}

} // namespace zarfin::format
