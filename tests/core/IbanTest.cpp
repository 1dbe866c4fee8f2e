/*
 * Covers the IBAN helpers from the plain length check to the conversion dialog. The length check
 * reports its reason through a message argument, the check digits rest on a remainder modulo 97,
 * and the conversion hands its result back through reference arguments. The helpers are called
 * directly, with a lambda standing in for the dialog.
 */
#include "core/Iban.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {
const QString kKurz = "Die IBAN ist zu kurz. Es sind mindestens 15 Zeichen notwendig.";
const QString kFehlt = "Die IBAN fehlt noch komplett.";
const QString kLand = "Die IBAN fängt mit 2 unbekannten Zeichen an.";
const QString kLänge = "Die IBAN hat nicht die für das jeweilige Land definierte Länge.";
} // namespace

TEST(IbanLängePrüfen, GivesTheExactMessages) {
    struct Fall { QVariant iban; bool ok; QString meldung; };
    // The cases fix the order of the checks: 14 characters are too short whatever the country,
    // while 15 pass that limit and then fail the 22 that DE needs. Outer blanks are trimmed, inner
    // ones count, and the country code must be in capitals.
    const Fall fälle[] = {
        {QVariant(), false, kFehlt},
        {QString("     "), false, kFehlt},
        {QString("DE8937040044053"), false, kLänge},
        {QString("DE893704004405"), false, kKurz},
        {QString("NO9386011117947"), true, ""},
        {QString("DE89370400440532013000"), true, ""},
        {QString(" DE89370400440532013000 "), true, ""},
        {QString("DE8937040044053201300"), false, kLänge},
        {QString("DE893704004405320130000"), false, kLänge},
        {QString("de89370400440532013000"), false, kLand},
        {QString("XX89370400440532013000"), false, kLand},
        {QString("DE89 3704 0044 0532 0130 00"), false, kLänge},
        {QString("MT84MALT011000012345MTLCAST001S"), true, ""},
    };
    for (const Fall& f : fälle) {
        QString meldung;
        EXPECT_EQ(IbanLängePrüfen(f.iban, meldung), f.ok) << f.iban.toString().toStdString();
        EXPECT_EQ(meldung, f.meldung) << f.iban.toString().toStdString();
    }
}

TEST(Modulo97, ComputesDigitByDigit) {
    EXPECT_EQ(Modulo97("0"), 0);
    EXPECT_EQ(Modulo97("97"), 0);
    EXPECT_EQ(Modulo97("98"), 1);
    // 10^30 mod 97 = 3^15 mod 97 = 85, since 100 mod 97 = 3
    EXPECT_EQ(Modulo97("1" + QString(30, u'0')), 85);
    // The strict form gives no result for a foreign character; the lenient one takes 12a as 120,
    // and 120 - 97 = 23.
    EXPECT_EQ(Modulo97("12a"), std::nullopt);
    // The lenient form reads other characters as 0.
    EXPECT_EQ(Modulo97NichtZiffernNull(u"12a"), 23);
    EXPECT_EQ(Modulo97NichtZiffernNull(u"1 0"), Modulo97("100"));
}

// For DE the first four characters go to the end with D as 13 and E as 14, and the remainder must
// be 1. The failing cases have a changed last digit, two swapped neighbours and a letter in the
// account number. Other countries yield true unchecked, so true alone does not prove the digits.
TEST(IbanPrüfzifferPrüfen, ChecksGermanIbansOnly) {
    EXPECT_TRUE(IbanPrüfzifferPrüfen("DE89370400440532013000"));
    EXPECT_FALSE(IbanPrüfzifferPrüfen("DE89370400440532013001"));
    EXPECT_FALSE(IbanPrüfzifferPrüfen("DE89370400440523013000"));
    EXPECT_FALSE(IbanPrüfzifferPrüfen("DE8937040044053201300X"));
    EXPECT_TRUE(IbanPrüfzifferPrüfen("AT00 this is not checked"));
}

// True means there is no result, be it for want of a dialog or because the user cancelled; the
// three arguments then keep their old contents.
TEST(IbanUmrechnungAufrufen, CancelledKeepsTheCallersValues) {
    QString bic = "alt", iban = "alt", hinweis = "alt";
    EXPECT_TRUE(IbanUmrechnungAufrufen("37040044", "532013000", bic, iban, hinweis));
    IbanUmrechnungsDialogSetzen([](const QString&, const QString&) { return std::optional<IbanUmrechnung>(); });
    EXPECT_TRUE(IbanUmrechnungAufrufen("37040044", "532013000", bic, iban, hinweis));
    EXPECT_EQ(bic + iban + hinweis, "altaltalt");

    // The parts join to a full German IBAN of 4 + 8 + 1 + 9 = 22 characters, the 0 filling the
    // nine-digit account number up to ten.
    IbanUmrechnungsDialogSetzen([](const QString& blz, const QString& konto) {
        return std::optional<IbanUmrechnung>({"COBADEFFXXX", "DE89" + blz + "0" + konto, "0-ok"});
    });
    EXPECT_FALSE(IbanUmrechnungAufrufen("37040044", "532013000", bic, iban, hinweis));
    EXPECT_EQ(iban, "DE89370400440532013000");
    EXPECT_EQ(bic, "COBADEFFXXX");
    EXPECT_EQ(hinweis, "0-ok");
}
