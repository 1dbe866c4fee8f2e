/*
 * Each row pairs an expression with its number, or with std::nullopt when it cannot be evaluated;
 * comma and point both mark decimals, min separates its arguments by ";", and an unknown name such
 * as "Länge" fails.
 */
#include "core/Ausdruck.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(AusdruckBerechnen, EvaluatesOrReportsFailure) {
    struct Fall { QString ausdruck; std::optional<double> wert; };
    const Fall fälle[] = {
        {"2*3", 6.0},         {"2,5*(3+1)", 10.0}, {"1.5+1", 2.5},
        {" 7 ", 7.0},         {"min(2;3)", 2.0},   {"sqrt(16)", 4.0},
        {"", std::nullopt},   {"2*", std::nullopt}, {"Länge*2", std::nullopt},
        {"1/0", std::nullopt}, {"(1", std::nullopt},
    };
    for (const Fall& f : fälle) EXPECT_EQ(AusdruckBerechnen(f.ausdruck), f.wert) << f.ausdruck.toStdString();
}
