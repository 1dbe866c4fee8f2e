// Money as the engine's Currency: a count of ten-thousandths in 64 bits.
// Conversions round half to even (banker's, as CCur and Round do); arithmetic never goes through double.
#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>

namespace zarfin::jet {

class Currency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 tenThousandths) { Currency c; c.units_ = tenThousandths; return c; }
    static Currency fromInteger(qint64 whole);
    // Nearest value with four decimals; ties go to the even last digit.
    static Currency fromDouble(double value);
    // "1234.56", "1.234,56" or "-0,5"; *ok false (and 0) on anything else.
    static Currency fromString(const QString& text, bool* ok = nullptr);
    // Null and empty give 0; numbers, numeric texts and Currency units pass.
    static Currency fromVariant(const QVariant& value);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kScale; }
    // C-locale digits without trailing zeros: "1234.56", "-0.0001", "5".
    QString toString() const;

    // Round to 0..4 decimals: half to even (Round) or half away from zero (commercial rounding).
    Currency round(int decimals) const;
    Currency roundHalfUp(int decimals) const;
    Currency abs() const { return fromUnits(units_ < 0 ? -units_ : units_); }

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(Currency other) const;
    Currency operator*(qint64 factor) const;
    Currency operator/(Currency divisor) const;
    Currency operator/(qint64 divisor) const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    qint64 units_ = 0;
};

} // namespace zarfin::jet
