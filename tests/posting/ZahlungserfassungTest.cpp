/*
 * Exercises the calculations on payment entries in memory, with no database involved. A test sets
 * the fields a user would edit, such as the payment or the complete mark, then calls the matching
 * function, which brings the dependent fields into step. From single rows it moves on to actions
 * over a whole list and to spreading a lump sum, where payment and rest are compared as text.
 */
#include "posting/Zahlungserfassung.h"

#include <gtest/gtest.h>

namespace zarfin::test {
namespace {

using jet::Currency;

Currency eur(const char* text) { return Currency::fromString(QString::fromLatin1(text)); }

// Rest is not worked out here: until ZahlungGeändert or KomplettGeändert runs, a row with 100 open
// still has a rest of 0.
Zahlungseintrag offen(const char* betrag, const QString& kunde = "K1")
{
    Zahlungseintrag z;
    z.Offen = eur(betrag);
    z.KundenNr = kunde;
    return z;
}

QStringList zahlungen(const Zahlungseinträge& zeilen)
{
    QStringList werte;
    for (const Zahlungseintrag& z : zeilen) werte << z.Zahlung.toString() + "/" + z.Rest.toString();
    return werte;
}

TEST(Zahlungserfassung, PaymentAndCompleteMarkKeepRestInStep)
{
    Zahlungseintrag z = offen("100");
    z.Zahlung = eur("60");
    ZahlungGeändert(z);
    EXPECT_EQ(z.Rest, eur("40"));

    // Clearing the payment takes the complete mark away again, and the rest becomes 0, not the
    // open 100.
    z.komplett = true;
    z.Zahlung = {};
    ZahlungGeändert(z);
    EXPECT_EQ(z.Rest, Currency());
    EXPECT_FALSE(z.komplett);

    // A credit note is settled by its own negative amount.
    Zahlungseintrag gutschrift = offen("-25");
    gutschrift.komplett = true;
    KomplettGeändert(gutschrift);
    EXPECT_EQ(gutschrift.Zahlung, eur("-25"));
    EXPECT_EQ(gutschrift.Rest, Currency());
    gutschrift.komplett = false;
    KomplettGeändert(gutschrift);
    EXPECT_EQ(gutschrift.Zahlung, Currency());
}

TEST(Zahlungserfassung, HeadingActionsMarkEveryRowOrOnlyThoseWithARest)
{
    Zahlungseinträge zeilen{offen("100"), offen("50"), offen("-10")};
    zeilen[0].Zahlung = eur("70");
    ZahlungGeändert(zeilen[0]);
    zeilen[2].RestAusbuchen = true;
    EXPECT_EQ(ZahlungszeilenZählen(zeilen, false), 1);
    EXPECT_EQ(ZahlungszeilenZählen(zeilen, true), 1);

    // Row 0 has 100 - 70 = 30 left and gets marked. Row 1 was never calculated, so its rest is 0
    // and it stays unmarked; row 2 keeps the mark it already had.
    AlleRestAusbuchen(zeilen);
    EXPECT_TRUE(zeilen[0].RestAusbuchen);
    EXPECT_FALSE(zeilen[1].RestAusbuchen);
    EXPECT_TRUE(zeilen[2].RestAusbuchen);

    AlleKomplettAusbuchen(zeilen);
    EXPECT_EQ(zahlungen(zeilen), (QStringList{"100/0", "50/0", "-10/0"}));
    for (const Zahlungseintrag& z : zeilen) EXPECT_TRUE(z.komplett && !z.RestAusbuchen);
    EXPECT_EQ(ZahlungszeilenZählen(zeilen, true), 0);
}

TEST(Zahlungserfassung, LumpSumSpreadsOverTheFirstCustomersOpenItems)
{
    struct Fall {
        const char* name;
        Zahlungseinträge zeilen;
        const char* betrag;
        QStringList erwartet;
        const char* verteilt;
    };
    Zahlungseintrag bezahlt = offen("40", "K9");
    bezahlt.Zahlung = eur("40");
    // First case: 100 leaves 50 of the 150, the credit note lifts that to 80, and the third row
    // takes 80 of its 200. In the second, 350 of the 500 stays unspread. The paid K9 row does not
    // decide the customer, so K2 is served.
    const Fall fälle[] = {
        {"credit note grows the rest", {offen("100"), offen("-30"), offen("200")}, "150",
         {"100/0", "-30/0", "80/120"}, "150"},
        {"second customer ends the walk", {offen("100"), offen("50"), offen("70", "K2")}, "500",
         {"100/0", "50/0", "0/0"}, "150"},
        {"paid rows are passed over", {bezahlt, offen("30", "K2"), offen("60", "K2")}, "50",
         {"40/0", "30/0", "20/40"}, "50"},
        {"exact amount stops there", {offen("100"), offen("20")}, "100", {"100/0", "0/0"}, "100"},
    };
    for (const Fall& f : fälle) {
        Zahlungseinträge zeilen = f.zeilen;
        EXPECT_EQ(PauschalbetragVerteilen(zeilen, eur(f.betrag)), eur(f.verteilt)) << f.name;
        EXPECT_EQ(zahlungen(zeilen), f.erwartet) << f.name;
    }
}

} // namespace
} // namespace zarfin::test
