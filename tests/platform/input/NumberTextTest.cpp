#include "platform/format/Format.h"
#include "platform/input/NumberText.h"

#include <gtest/gtest.h>

using zarfin::input::parseNumber;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);

TEST(NumberText, ParsesWhatAUserTypes) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    for (const Case& c : {Case{"1.234,50", 1234.5}, Case{"1234,5", 1234.5}, Case{"-12,5", -12.5},
                          Case{"12,5-", -12.5}, Case{"(3,00)", -3.0}, Case{"12,50 %", 12.5},
                          Case{"0", 0.0}, Case{"", std::nullopt}, Case{"  ", std::nullopt},
                          Case{"abc", std::nullopt}})
        EXPECT_EQ(parseNumber(QString::fromUtf8(c.text), de), c.value) << c.text;
}

TEST(NumberText, FormattedValuesReadBackUnchanged) {
    for (double v : {0.0, 1.0, -1234567.89, 0.05, 99999999.99})
        EXPECT_DOUBLE_EQ(*parseNumber(zarfin::format::formatNumber(v, "##,###,##0.00;-##,###,##0.00", de), de), v);
}

} // namespace
