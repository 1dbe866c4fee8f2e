/*
 * Checks a fixed-point amount held as a qint64 count of ten-thousandths, so 2.5 is 25000 units.
 * The first test covers the ways into and out of that form, with the text parser as the reference
 * for converting doubles. The second checks arithmetic and rounding on decimal results, and that
 * division by zero and overflow throw.
 */
#include "platform/jet/Currency.h"
#include "platform/jet/JetError.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace zarfin::jet {
namespace {

TEST(CurrencyTest, ConversionsRoundHalfToEven) {
    // The value passes through six decimals first: 1.00015 has no exact double, but it becomes
    // 1.000150, a tie between 10001 and 10002 units that goes to the even 10002.
    struct Case {
        double value;
        qint64 units;
    } cases[] = {{1.00005, 10000}, {1.00015, 10002}, {-1.00015, -10002}, {0.1 + 0.2, 3000}, {2.5, 25000}, {1234.56789, 12345679},
                 {3.0 / 128, 234}, {-0.0, 0}, {9e14, 9000000000000000000}};
    for (const auto& c : cases) EXPECT_EQ(Currency::fromDouble(c.value).units(), c.units) << c.value;
    // Any double converts as its exact value rounded to six decimals and then to
    // four: amounts of all sizes, binary fractions and values a hair from a half millionth.
    std::mt19937_64 zufall(68);
    for (int i = 0; i < 200000; ++i) {
        const double größe = std::pow(10.0, double(zufall() % 16) - 4);
        double value = double(qint64(zufall() % 2000001) - 1000000) / 1000000 * größe;
        if (i % 3 == 1) value = std::ldexp(double(qint64(zufall() % 4096) - 2048), -int(zufall() % 24));
        // One representable step to either side of a half millionth, where scaling in double
        // arithmetic could land on the tie itself and round the wrong way.
        if (i % 3 == 2) value = std::nextafter((double(qint64(zufall() % 20000001) - 10000000) + 0.5) / 1e6, zufall() % 2 ? 1e300 : -1e300);
        char text[64];
        // to_chars writes no terminating null, so the length has to go along with the text.
        const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
        ASSERT_EQ(Currency::fromDouble(value).units(), Currency::fromString(QString::fromLatin1(text, end - text)).units())
            << std::string_view(text, size_t(end - text));
    }
    struct Text {
        const char* text;
        qint64 units;
        bool ok;
    } texts[] = {{"1.234,56", 12345600, true}, {"1234.56", 12345600, true}, {"-0,5", -5000, true}, {"0,00005", 0, true},
                 {"0,00015", 2, true}, {"12a", 0, false}, {"", 0, false}};
    for (const auto& t : texts) {
        bool ok = false;
        EXPECT_EQ(Currency::fromString(t.text, &ok).units(), t.units) << t.text;
        EXPECT_EQ(ok, t.ok) << t.text;
    }
    EXPECT_EQ(Currency::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Currency::fromVariant(QVariant("19,99")).toString(), "19.99");
    // The whole part of -1 unit is 0, so the sign must come from the units.
    EXPECT_EQ(Currency::fromUnits(-1).toString(), "-0.0001");
}

TEST(CurrencyTest, ArithmeticStaysExact) {
    Currency price = Currency::fromString("19.99"), rate = Currency::fromString("0.19");
    // 199900 * 1900 / 10000 = 37981 units.
    EXPECT_EQ((price * rate).toString(), "3.7981");
    EXPECT_EQ((price * rate).round(2).toString(), "3.8");
    EXPECT_EQ(Currency::fromString("2.345").round(2).toString(), "2.34") << "half to even";
    EXPECT_EQ(Currency::fromString("2.345").roundHalfUp(2).toString(), "2.35");
    EXPECT_EQ(Currency::fromString("-2.345").roundHalfUp(2).toString(), "-2.35");
    EXPECT_EQ((Currency::fromInteger(10) / Currency::fromInteger(3)).toString(), "3.3333");
    EXPECT_EQ((Currency::fromInteger(1) / qint64(8)).toString(), "0.125");
    Currency sum;
    // Ten times 1000 units is exactly 10000, whereas ten additions of the double 0.1 miss 1.0.
    for (int i = 0; i < 10; ++i) sum += Currency::fromString("0.1");
    EXPECT_EQ(sum, Currency::fromInteger(1));
    EXPECT_THROW(Currency::fromInteger(1) / Currency(), JetError);
    EXPECT_THROW(Currency::fromUnits(std::numeric_limits<qint64>::max()) + Currency::fromUnits(1), JetError);
}

} // namespace
} // namespace zarfin::jet
