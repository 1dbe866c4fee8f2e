/*
 * Checks the helpers that split and replace text and that convert field values to text, numbers
 * and switches. The tables pair an input with its expected result, and type checks accompany the
 * value checks where a null or an empty field has to turn into a number. Replacing exists in two
 * forms, one changing its argument in place and one returning the result, and both must agree.
 */
#include "core/TextHilfen.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace zarfin;

TEST(TextZerlegen, SplitsAtEverySeparatorAndTrimsBlanks) {
    struct Fall { QString text, trenner; QStringList teile; };
    // With n separators there are n + 1 parts: "a; b ;;c" has three and gives four, and the empty
    // text still gives one empty part.
    const Fall fälle[] = {
        {"a; b ;;c", ";", {"a", "b", "", "c"}},
        {"", ";", {""}},
        {";", ";", {"", ""}},
        {"ohne", ";", {"ohne"}},
        {"a;", ";", {"a", ""}},
        {"z1\r\nz2\r\n", "\r\n", {"z1", "z2", ""}},
        {"aXbxc", "x", {"aXb", "c"}},              // separator compared exactly
        {"\ta ", ";", {"\ta"}},                    // only blanks are trimmed
        {"1::2", "::", {"1", "2"}},
    };
    for (const Fall& f : fälle) EXPECT_EQ(TextZerlegen(f.text, f.trenner), f.teile) << f.text.toStdString();
}

TEST(TextErsetzen, ReplacesWithoutRegardToCaseAndNeverRescansTheReplacement) {
    // The last two fields are the expected results of the search that ignores case and of the
    // exact one.
    struct Fall { QString text, suche, ersatz, ohneFall, exakt; };
    // In "aaa" each a becomes "aa", giving six letters, because the search goes on behind the
    // inserted text. An empty search text leaves the input as it is instead of matching
    // everywhere.
    const Fall fälle[] = {
        {"Kunde KUNDE kunde", "kunde", "X", "X X X", "Kunde KUNDE X"},
        {"aaa", "a", "aa", "aaaaaa", "aaaaaa"},
        {"O'Neil's", "'", "''", "O''Neil''s", "O''Neil''s"},
        {"Ärger ärger", "ärger", "Ä", "Ä Ä", "Ärger Ä"},
        {"abc", "", "x", "abc", "abc"},
    };
    for (const Fall& f : fälle) {
        QVariant wert = f.text;
        TextErsetzen(wert, f.suche, f.ersatz);
        EXPECT_EQ(wert.toString(), f.ohneFall) << f.text.toStdString();
        // A fresh copy is needed, since the call above has already changed its own argument.
        QVariant exakt = f.text;
        TextErsetzenExakt(exakt, f.suche, f.ersatz);
        EXPECT_EQ(exakt.toString(), f.exakt) << f.text.toStdString();
        EXPECT_EQ(TextErsetztLiefern(f.text, f.suche, f.ersatz), f.ohneFall);
        EXPECT_EQ(TextExaktErsetztLiefern(f.text, f.suche, f.ersatz), f.exakt);
    }
}

TEST(TextErsetzen, NullStaysNullAndNumbersBecomeTheirText) {
    QVariant null;
    TextErsetzen(null, "a", "b");
    EXPECT_TRUE(null.isNull());
    // Null has three outcomes: replacing in place keeps it, TextErsetztLiefern turns it into empty
    // text, and WertErsetztLiefern returns null again.
    EXPECT_EQ(TextErsetztLiefern(QVariant(), "a", "b"), "");
    EXPECT_TRUE(WertErsetztLiefern(QVariant(), "a", "b").isNull());
    // The number is first written with a decimal comma, "12,5", so the search for "," finds
    // something and the result is "12;5".
    QVariant zahl = 12.5;
    TextErsetzen(zahl, ",", ";");
    EXPECT_EQ(zahl.toString(), "12;5");
}

TEST(Feldwerte, NzWertLeerZuNullAndNurZahlzeichen) {
    // The type is checked as well as the value, because a null must become a short integer zero
    // and not an empty text.
    EXPECT_EQ(NzWert(QVariant()).typeId(), QMetaType::Short);
    EXPECT_EQ(NzWert(QVariant()).toInt(), 0);
    EXPECT_EQ(NzWert(QString("x")).toString(), "x");
    // Empty text turns into the short zero, but 0.0, "0" and a date already hold a value and keep
    // their type.
    EXPECT_EQ(LeerZuNull(QString()).toInt(), 0);
    EXPECT_EQ(LeerZuNull(QString()).typeId(), QMetaType::Short);
    EXPECT_EQ(LeerZuNull(0.0).typeId(), QMetaType::Double);
    EXPECT_EQ(LeerZuNull(QString("0")).typeId(), QMetaType::QString);
    EXPECT_EQ(LeerZuNull(QDate(2024, 1, 2)).toDate(), QDate(2024, 1, 2));

    // A unit or currency before or after one number goes; anything else stays,
    // so that what is no number reads as none.
    for (const auto& [getippt, zahl] : std::initializer_list<std::pair<const char*, const char*>>{
             {"12,50 EUR", "12,50"}, {"-1.234,5 kg", "-1.234,5"}, {"2 Stück", "2"}, {"EUR 12,50", "12,50"},
             {"€5", "5"}, {"5 €", "5"}, {"5%", "5"}, {"Stk. 5", "5"}, {" 7 ", "7"}, {"(5) EUR", "(5)"},
             {"EUR", "EUR"}, {"abc", "abc"}, {"2 x 5", "2 x 5"}, {"1/2", "1/2"}, {"12abc", "12abc"},
             {"1e3", "1e3"}, {"EUR 5 kg", "EUR 5 kg"}, {"2 Stück netto", "2 Stück"},
             // Powers of a unit and non-breaking blanks are everyday units; "12 m2" is two numbers.
             {"12 m²", "12"}, {"3,5 m³", "3,5"}, {"12\u00A0kg", "12"}, {"12\u202Fkg", "12"},
             {"5,-\u00A0EUR", "5,-"}, {"12 m2", "12 m2"}, {"12 m²x", "12 m²x"}})
        EXPECT_EQ(NurZahlzeichen(QString::fromUtf8(getippt)).toString(), QString::fromUtf8(zahl)) << getippt;
    // Empty text and null stay distinct here: neither is turned into a number or into the other.
    EXPECT_EQ(NurZahlzeichen(QString("")).typeId(), QMetaType::QString);
    EXPECT_TRUE(NurZahlzeichen(QVariant()).isNull());
}

TEST(Feldwerte, WertAlsTextAndSchalter) {
    EXPECT_EQ(WertAlsText(9.75), "9,75");
    // Neither thousands separators nor an exponent may appear in the text of a large number.
    EXPECT_EQ(WertAlsText(1234567.0), "1234567");
    EXPECT_EQ(WertAlsText(12), "12");
    EXPECT_EQ(WertAlsText(true), "True");
    EXPECT_EQ(WertAlsText(QVariant()), "");
    // The empty optional means that the text is no switch value at all, as with "" and "ja", which
    // differs from false.
    struct Fall { QString text; std::optional<bool> schalter; };
    const Fall fälle[] = {{"1", true}, {"-1", true}, {"0", false}, {"True", true}, {"falsch", false},
                          {" 2 ", true}, {"", std::nullopt}, {"ja", std::nullopt}};
    for (const Fall& f : fälle) EXPECT_EQ(TextAlsSchalter(f.text), f.schalter) << f.text.toStdString();
}

TEST(Feldwerte, TextBisNullzeichenAndMonatsname) {
    // The text ends before the first null character, and without one it comes back whole.
    EXPECT_EQ(TextBisNullzeichen(QString("abc") + QChar(0) + "def"), "abc");
    EXPECT_EQ(TextBisNullzeichen("abc"), "abc");
    EXPECT_EQ(Monatsname(3), "März");
    EXPECT_EQ(Monatsname(12), "Dezember");
    // Months outside 1 to 12 give empty text.
    EXPECT_EQ(Monatsname(0), "");
    EXPECT_EQ(Monatsname(13), "");
}
