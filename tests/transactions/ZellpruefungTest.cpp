// The cell check of the line grid: conversion per field type, the VAT key's
// range, and the stock check with its two warnings and its conditions.
#include "transactions/Zellpruefung.h"
#include "Vorgangsdatenbank.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/Constants.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Tests the two checks behind a grid cell: ZelleUmwandeln, which turns typed text into a field's
// value or refuses it, and BestandPrüfen, which compares a quantity with the stored stock. The
// conversion runs a table of inputs through one loop and needs no fixture. The stock tests share a
// fixture that writes five articles and switches BestandsVerbuchungAktiv on before each test. One
// of them takes the cases that warn and lower the quantity, the other the cases that must stay
// silent, ending with the switch turned off.
TEST(Zellpruefung, WandeltNachFeldtypUm) {
    // The locale is passed in, so the outcome does not hang on the machine's settings. The dot
    // groups thousands and the comma starts the decimals: "1.234,5" gives 1234.5, while "0.125"
    // and "1.2345" are refused instead of being taken as decimals.
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Fall {
        const char* feld;
        // The type decides the rounding. Whole-number fields round halves to the even neighbour:
        // "2,5" gives 2, "3,5" gives 4, and "2,6" gives 3. For the VAT key "4,6" would become 5,
        // which has no rate, so it is refused.
        int typ;
        const char* eingabe;
        bool cancel;
        // A refused input comes back exactly as typed. Accepted text and dates also stay text, so
        // "1.3." is checked but not completed here. A blank quantity gives an empty QVariant and
        // not 0, whereas a blank VAT key is refused.
        QVariant wert;
    } fälle[] = {
        {"Liefermenge", jet::dbDouble, "12 Stk", false, 12.0},
        {"Liefermenge", jet::dbDouble, "1.234,5", false, 1234.5},
        {"Liefermenge", jet::dbDouble, "1,2,3", true, "1,2,3"},
        {"Liefermenge", jet::dbDouble, "1.000", false, 1000.0},
        {"Liefermenge", jet::dbDouble, "0.125", true, "0.125"},
        // One number with a unit or currency before or after it; anything else
        // beside or between the digits, or no digit at all, is refused as typed.
        {"Liefermenge", jet::dbDouble, "2 Stück", false, 2.0},
        {"EinzelPreisNetto", jet::dbCurrency, "12,50 EUR", false, 12.5},
        {"EinzelPreisNetto", jet::dbCurrency, "€ 12,50", false, 12.5},
        {"Liefermenge", jet::dbDouble, "Stk", true, "Stk"},
        {"Liefermenge", jet::dbDouble, "abc", true, "abc"},
        {"Liefermenge", jet::dbDouble, "2 x 5", true, "2 x 5"},
        {"Liefermenge", jet::dbDouble, "1/2", true, "1/2"},
        {"Liefermenge", jet::dbDouble, "1e3", true, "1e3"},
        {"Liefermenge", jet::dbDouble, "12abc", true, "12abc"},
        {"EinzelPreisNetto", jet::dbCurrency, "2 x 5", true, "2 x 5"},
        {"EinzelPreisNetto", jet::dbCurrency, "1.2345", true, "1.2345"},
        {"Liefermenge", jet::dbDouble, "\u22125", false, -5.0},
        {"Liefermenge", jet::dbDouble, "(5)", false, -5.0},
        // Whole euros as Germans write them are no credit; a minus behind stays one.
        {"EinzelPreisNetto", jet::dbCurrency, "5,-", false, 5.0},
        {"EinzelPreisNetto", jet::dbCurrency, "5,- EUR", false, 5.0},
        {"EinzelPreisNetto", jet::dbCurrency, "5,--", false, 5.0},
        {"EinzelPreisNetto", jet::dbCurrency, "5-", false, -5.0},
        // Powers of a unit and non-breaking blanks; "12 m2" is two numbers.
        {"Liefermenge", jet::dbDouble, "12 m\u00B2", false, 12.0},
        {"Liefermenge", jet::dbDouble, "3,5 m\u00B3", false, 3.5},
        {"Liefermenge", jet::dbDouble, "12\u00A0kg", false, 12.0},
        {"Liefermenge", jet::dbDouble, "12\u202Fkg", false, 12.0},
        {"Liefermenge", jet::dbDouble, "12 m2", true, "12 m2"},
        {"Liefermenge", jet::dbDouble, "  ", false, QVariant()},
        {"Liefermenge", jet::dbDouble, "", false, QVariant()},
        {"Rabatt", jet::dbSingle, "5%", false, 5.0},
        {"Rabatt", jet::dbSingle, "5 x 2", true, "5 x 2"},
        // What the field holds and no more, a held key's digits included, never through single precision.
        {"Rabatt", jet::dbSingle, "-100", false, -100.0},
        {"Rabatt", jet::dbSingle, "100", false, 100.0},
        {"Rabatt", jet::dbSingle, "100,01", true, "100,01"},
        {"Rabatt", jet::dbSingle, "5555555555555", true, "5555555555555"},
        {"Rabatt", jet::dbSingle, "12,3456789", false, 12.3456789},
        {"Liefermenge", jet::dbDouble, "920000000000000", false, 920000000000000.0},
        {"Liefermenge", jet::dbDouble, "999999999999999", true, "999999999999999"},
        {"Liefermenge", jet::dbDouble, "5555555555555555555555555", true, "5555555555555555555555555"},
        {"EinzelPreisNetto", jet::dbCurrency, "-920000000000000", false, -920000000000000.0},
        {"EinzelPreisNetto", jet::dbCurrency, "920000000000001", true, "920000000000001"},
        {"UStSchlüssel", jet::dbInteger, "abc", true, "abc"},
        {"EbeneNr", jet::dbInteger, "70000", true, "70000"},
        {"EbeneNr", jet::dbInteger, "2,5", false, 2},
        {"EbeneNr", jet::dbInteger, "3,5", false, 4},
        {"UStSchlüssel", jet::dbInteger, "2,6", false, 3},
        {"UStSchlüssel", jet::dbInteger, "2,5", false, 2},
        {"UStSchlüssel", jet::dbInteger, "0", false, 0},
        {"UStSchlüssel", jet::dbInteger, "4", false, 4},
        // A key without one of the five rates, or none, is refused as typed.
        {"UStSchlüssel", jet::dbInteger, "5", true, "5"},
        {"UStSchlüssel", jet::dbInteger, "7", true, "7"},
        {"UStSchlüssel", jet::dbInteger, "9", true, "9"},
        {"ustschlüssel", jet::dbInteger, "-1", true, "-1"},
        {"UStSchlüssel", jet::dbInteger, "4,6", true, "4,6"},
        {"UStSchlüssel", jet::dbInteger, "", true, ""},
        {"UStSchlüssel", jet::dbInteger, " ", true, " "},
        {"Bezeichnung", jet::dbText, "12 Stk", false, "12 Stk"},
        {"Zeilenart", jet::dbText, "a", false, "a"},
        // Dates by the one rule of typed dates, as the date inputs and the grid read them.
        {"Datum", jet::dbDate, "31.12.2026", false, "31.12.2026"},
        {"Datum", jet::dbDate, "1.3.", false, "1.3."},
        {"Datum", jet::dbDate, "010324", false, "010324"},
        {"Datum", jet::dbDate, "", false, ""},
        {"Datum", jet::dbDate, "31.13.2026", true, "31.13.2026"},
        {"Datum", jet::dbDate, "31.02.2026", true, "31.02.2026"},
        {"Datum", jet::dbDate, "abc", true, "abc"},
    };
    // The checks in this loop are EXPECTs, so one failing row does not hide the rows after it.
    for (const Fall& f : fälle) {
        // The rows share the same two checks, so without this trace a failure would not tell which
        // input caused it.
        SCOPED_TRACE(std::string(f.feld) + " " + f.eingabe);
        // The table keeps plain char strings with umlauts, the euro sign and non-breaking blanks;
        // they have to be decoded as UTF-8 to reach the check as the intended characters.
        const Zellprüfung p = ZelleUmwandeln(QString::fromUtf8(f.feld), f.typ, QString::fromUtf8(f.eingabe), de);
        EXPECT_EQ(p.Cancel, f.cancel);
        EXPECT_EQ(p.Wert, f.wert);
    }
}

// Holds the stock levels that matter for the check: enough for a part of the order, zero,
// negative, not entered at all, and an article that is not kept in stock. The base SetUp has to
// run first, as the articles are added to the database it belongs to.
class Bestandspruefung : public Vorgangsdatenbank {
protected:
    void SetUp() override {
        Vorgangsdatenbank::SetUp();
        // A global that one test below turns off. Setting it here makes the tests independent of
        // their order.
        BestandsVerbuchungAktiv = true;
        artikel("L4", "1", {"Lagerartikel", true, "Bestand", 4});
        artikel("L0", "1", {"Lagerartikel", true, "Bestand", 0});
        artikel("LM", "1", {"Lagerartikel", true, "Bestand", -3});
        // No Bestand is given, unlike the 0 of L0; the check must treat both alike.
        artikel("LL", "1", {"Lagerartikel", true});
        // Its stock of 0 would bring a warning if the article were kept in stock, so silence for N
        // can only come from the false flag.
        artikel("N", "1", {"Lagerartikel", false, "Bestand", 0});
    }
};

TEST_F(Bestandspruefung, WarntUndSenktDieMenge) {
    // The messages break their lines with a bare carriage return, and the comparison is exact, so
    // a change to a line feed fails here.
    const QString anfang = "Achtung! Die Bestandsverbuchung ist eingeschaltet und ein\r"
                           "vorhandener Artikel weist einen zu geringen Bestand auf!\r\r";
    const QString zuKlein = anfang + "Der Lagerbestand ist kleiner als die Liefermenge!\r"
                                     "Der Lagerbestand wird daher als Liefermenge eingesetzt.";
    const QString null = anfang + "Der Lagerbestand ist kleiner/gleich Null!\r"
                                  "Die Liefermenge wird daher mit Null eingesetzt.";
    // Zero, negative and missing stock end in the same warning. The quantity becomes 0 for LM too,
    // not its stock of -3.
    for (const char* nummer : {"L0", "LM", "LL"}) {
        const auto w = BestandPrüfen("A", "R", nummer, 10);
        // The result is dereferenced next, so an empty one has to end the test here.
        ASSERT_TRUE(w) << nummer;
        EXPECT_EQ(w->Meldung, null);
        EXPECT_EQ(w->Menge, 0);
    }
    const auto w = BestandPrüfen("A", "R", "L4", 10);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Meldung, zuKlein);
    // 10 wanted against a stock of 4: the quantity falls to what is there.
    EXPECT_EQ(w->Menge, 4);
}

// The rows start from the call that warns above, "A", "R", "L4" with 10, and move away from it. A
// quantity of 4 equals the stock and is no shortage. Lower-case "a" does not count as "A". "X'1"
// is no article of the fixture, and its quote must not break the lookup. The credit's -10 lies
// below any stock here that could matter.
TEST_F(Bestandspruefung, PrüftNurWoSieGilt) {
    struct Fall {
        const char *art, *vorgang, *nummer;
        double menge;
    } fälle[] = {{"A", "R", "L4", 4}, {"A", "N", "L4", 10}, {"A", "B", "L4", 10}, {"T", "R", "L4", 10},
                 {"a", "R", "L4", 10}, {"A", "R", "N", 10}, {"A", "R", "X'1", 10}, {"A", "G", "L4", -10}};
    for (const Fall& f : fälle)
        EXPECT_FALSE(BestandPrüfen(f.art, f.vorgang, f.nummer, f.menge)) << f.art << f.vorgang << f.nummer << f.menge;
    BestandsVerbuchungAktiv = false;
    // The same call yields a warning while the switch is on, so the switch alone makes the
    // difference.
    EXPECT_FALSE(BestandPrüfen("A", "R", "L4", 10));
}

} // namespace
