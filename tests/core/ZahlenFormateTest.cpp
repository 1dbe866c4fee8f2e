/*
 * Checks that ZahlenformateEinrichten fills the global formats and separators from the default
 * locale and the company's decimal places, and that a short date pattern is rewritten with a
 * four-digit year. The globals it reads must be set before the call.
 */
#include "core/ZahlenFormate.h"
#include "database/FirmenEinstellungen.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(ZahlenFormate, BuiltFromLocaleAndCompanyDecimals) {
    PreisDezimalstellen = 2;
    MengenDezimalstellen = 2;
    ZahlenformateEinrichten();
    const QString amount = "##,###,###,##0.00;-##,###,###,##0.00";
    EXPECT_EQ(ZahlenFormate[0], amount);
    EXPECT_EQ(ZahlenFormate[1], "##,###,###,##0;-##,###,###,##0");
    EXPECT_EQ(ZahlenFormate[2], amount);
    EXPECT_EQ(ZahlenFormate[3], amount);
    EXPECT_EQ(ZahlenFormate[4], "###,##0.000");
    EXPECT_EQ(ZahlenFormate[5], "");
    EXPECT_EQ(ZahlenFormate[6], "");
    EXPECT_EQ(DezimalTrennzeichen, ",");
    EXPECT_EQ(TausenderTrennzeichen, ".");
    EXPECT_EQ(DatumsFormatLang, "dd.mm.yyyy");

    // New decimal places show only after another call. With 0 price decimals entry 2 equals the
    // whole-number entry 1, and with 4 quantity decimals entry 3 ends in four zeros.
    PreisDezimalstellen = 0;
    MengenDezimalstellen = 4;
    ZahlenformateEinrichten();
    EXPECT_EQ(ZahlenFormate[2], ZahlenFormate[1]);
    EXPECT_EQ(ZahlenFormate[3], "##,###,###,##0.0000;-##,###,###,##0.0000");
}

TEST(ZahlenFormate, SeparatorsFollowTheLocale) {
    // The default locale applies to the whole process, and the call below carries it into the
    // globals.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ZahlenformateEinrichten();
    EXPECT_EQ(DezimalTrennzeichen, ".");
    EXPECT_EQ(TausenderTrennzeichen, ",");
    EXPECT_EQ(DatumsFormatLang, "m/d/yyyy");
}

TEST(ZahlenFormate, ShortDateWidensTheYear) {
    struct Case {
        const char* muster;
        const char* format;
    };
    // One, two or three y all become yyyy, while a pattern without a year gets none added.
    for (const Case& c : {Case{"dd.MM.yyyy", "dd.mm.yyyy"}, Case{"d.M.yy", "d.m.yyyy"},
                          Case{"yy/MM/dd", "yyyy/mm/dd"}, Case{"dd.MM.yyy", "dd.mm.yyyy"},
                          Case{"d.M.y", "d.m.yyyy"}, Case{"dd.MM.", "dd.mm."}, Case{"", ""}})
        EXPECT_EQ(KurzdatumAusMuster(c.muster), c.format) << c.muster;
}
