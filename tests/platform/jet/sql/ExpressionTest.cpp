// Operators, functions and LIKE patterns of Jet expressions, each evaluated
// by SQLite through the translation.
#include "SqlFixture.h"

#include "platform/jet/sql/JetText.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin::jet::sql::test {

namespace {

// Evaluates Jet expressions by putting each behind a SELECT, translating it and comparing the text
// of the row SQLite returns. Operators, functions and Format patterns run as tables of cases
// through value, while long concatenations, date parts and LIKE also run against columns. The date
// part test compares translated queries with direct calls of jet_format. The collation test uses
// no SQL and calls jetCompare itself.
class ExpressionTest : public SqlFixture {
protected:
    // Without a row, value(0) gives an empty string instead of failing, so a case that expects ""
    // cannot tell an empty text from a missing row.
    QString value(const char* jetExpression) {
        const QStringList result = rows(u"SELECT "_qs + QString::fromUtf8(jetExpression));
        return result.value(0);
    }
};

struct Case {
    const char* expression;
    // The text as rows writes it: <null> for Null, -1 for True, and dates as year-month-day with a
    // time.
    const char* expected;
};

// & treats Null as empty text and gives Null only if both sides are Null, whereas + passes Null
// on. + joins two texts ('1' + '2' is 12) but adds once one side is a number ('2' + 3 is 5). Mod
// rounds its operands to whole numbers first: 7.5 becomes 8, and 8 Mod 2 is 0. ^ binds tighter
// than the sign, so -2 ^ 2 is -4, and 2 + 3 * 4 ^ 2 is 2 + 3 * 16 = 50.
TEST_F(ExpressionTest, Operators) {
    const Case cases[] = {
        {"'a' & Null & 'b'", "ab"}, {"Null & Null", "<null>"}, {"1.5 & 'x'", "1,5x"},
        {"'a' + Null", "<null>"}, {"'1' + '2'", "12"}, {"'' + ''", ""}, {"'Mü' + 'ß'", "Müß"}, {"1 + 2", "3"}, {"'2' + 3", "5"},
        {"#02-28-2024# + 1", "2024-02-29 00:00:00"}, {"#03-01-2024# - #02-28-2024#", "2"},
        {"#03-01-2024# - 1", "2024-02-29 00:00:00"}, {"7 Mod 3", "1"}, {"-7 Mod 3", "-1"},
        {"7.5 Mod 2", "0"}, {"7 \\ 2", "3"}, {"2 ^ 10", "1024"}, {"-2 ^ 2", "-4"}, {"7 / 2", "3.5"},
        {"2 + 3 * 4 ^ 2", "50"}, {"'abc' Between 'ABC' And 'abd'", "-1"}, {"Not 1 = 2", "-1"},
        {"3 In (1, 2, 3)", "-1"}, {"True", "-1"}, {"False Or True", "-1"}, {"1 Xor 1", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.expression), QString::fromUtf8(c.expected)) << c.expression;
}

// A chain of & goes to SQLite flat: nested calls overflowed its parser at about 30 operands.
TEST_F(ExpressionTest, LongConcatenations) {
    QStringList operands, nulls;
    QString expected;
    for (int i = 0; i < 200; ++i) {
        // Every third operand is Null, starting with the first, and adds nothing to the result:
        // the expected text begins 12457.
        operands << (i % 3 == 0 ? u"Null"_qs : QString::number(i));
        if (i % 3 != 0)
            expected += QString::number(i);
        nulls << u"Null"_qs;
    }
    EXPECT_EQ(rows(u"SELECT "_qs + operands.join(u" & "_qs)), QStringList{expected});
    EXPECT_EQ(rows(u"SELECT "_qs + nulls.join(u" & "_qs)), QStringList{u"<null>"_qs}) << "Null only when all are Null";
    // Two hundred copies of Ort contain Berg wherever one copy does, and a Null Ort stays Null, so
    // both queries must list the same customers.
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE "_qs + QStringList(200, u"Ort"_qs).join(u" & "_qs)
                   + u" Like '*Berg*' ORDER BY OPKontoNr"_qs),
              rows(u"SELECT OPKontoNr FROM Kunden WHERE Ort Like '*Berg*' ORDER BY OPKontoNr"_qs));
}

// Conversions follow the German locale but Val does not: CDbl('1,25') reads a comma and CStr(1.5)
// writes one, while Val wants a point, skips blanks ('1 2 3' is 123) and stops at the first
// character that does not fit. Int rounds down and Fix cuts off, so -2.5 gives -3 and -2. DateDiff
// counts boundaries crossed, not time elapsed: 23:59 to 00:01 is one hour, and Saturday to Sunday
// is one week. DateAdd stays within the target month, so January 31 plus a month is February 29,
// 2024.
TEST_F(ExpressionTest, Functions) {
    // Round, CInt, CLng and CCur take a half to the even neighbour, RoundHalfUp takes it away from
    // zero. 238.25 * 0.5 is 119.125, which gives 119.12 with Round and 119.13 with RoundHalfUp.
    // CCur keeps four decimals, so 1.23455 ends in 6 because 5 is odd. Date() has no time part and
    // Time() no day of its own, hence 00:00:00 for the one and the year 1899 of Jet's day zero for
    // the other.
    const Case cases[] = {
        {"IIf(1 > 2, 'ja', 'nein')", "nein"}, {"IIF(1 > 2, 'ja')", "<null>"}, {"Nz(Null, 5)", "5"}, {"Nz(3, 5)", "3"},
        {"IsNull(Null)", "-1"}, {"IsNumeric('1,5')", "-1"}, {"IsNumeric('x1')", "0"},
        {"IsDate('29.02.2024')", "-1"}, {"IsDate('30.02.2024')", "0"}, {"IsDate(Null)", "0"},
        {"Trim('  x  ') & '|'", "x|"}, {"LTrim('  x')", "x"}, {"RTrim('x  ') & '|'", "x|"},
        {"Left$('Wasserzeichen', 6)", "Wasser"}, {"Right('abc', 2)", "bc"}, {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid$('abcdef', 4)", "def"}, {"Left(Null, 2)", "<null>"}, {"Len('Müller')", "6"},
        {"UCase('müller')", "MÜLLER"}, {"LCase('ÄRGER')", "ärger"}, {"InStr('Bergmann', 'MANN')", "5"},
        {"InStr(5, 'abcabc', 'c')", "6"}, {"InStr('abc', 'x')", "0"}, {"Replace('a-b-c', '-', '/')", "a/b/c"},
        {"Val(' 12.5abc')", "12.5"}, {"Val('1 2 3')", "123"}, {"Val('x')", "0"}, {"Str(5)", " 5"}, {"Str(-5)", "-5"},
        {"CStr(1.5)", "1,5"}, {"CInt(2.5)", "2"}, {"CInt(3.5)", "4"}, {"CLng('1,5')", "2"}, {"CDbl('1,25')", "1.25"},
        {"CSng(2)", "2.0"}, {"CCur(1.23456)", "1.2346"}, {"CCur(1.23455)", "1.2346"}, {"CDate('29.02.2024')", "2024-02-29 00:00:00"},
        {"CBool(5)", "-1"}, {"Int(-2.5)", "-3"}, {"Fix(-2.5)", "-2"}, {"Abs(-3)", "3"}, {"Sgn(-4)", "-1"},
        {"Round(2.5)", "2"}, {"Round(3.5)", "4"}, {"Round(-2.5)", "-2"}, {"Round(2.345, 2)", "2.34"},
        {"Round(2.355, 2)", "2.36"}, {"Round(1.2, 0)", "1"}, {"Round(238.25 * 0.5, 2)", "119.12"},
        {"RoundHalfUp(238.25 * 0.5, 2)", "119.13"}, {"RoundHalfUp(-2.5)", "-3"}, {"RoundHalfUp(1.005, 2)", "1.01"},
        {"RoundHalfUp(2.345, 2)", "2.35"}, {"RoundHalfUp(Null, 2)", "<null>"},
        {"Year(#02-29-2024#)", "2024"}, {"Month(#02-29-2024#)", "2"}, {"Day(#02-29-2024#)", "29"},
        {"Weekday(#03-05-2024#)", "3"}, {"Weekday(#03-05-2024#, 2)", "2"}, {"Hour(#1/1/2024 14:30#)", "14"},
        {"Minute(#1/1/2024 14:30#)", "30"}, {"Year(Null)", "<null>"}, {"Year('29.02.2024')", "2024"},
        {"DateSerial(2024, 13, 1)", "2025-01-01 00:00:00"}, {"DateSerial(2024, 3, 0)", "2024-02-29 00:00:00"},
        {"DateValue('29.02.2024 10:00')", "2024-02-29 00:00:00"},
        {"DateAdd('m', 1, #01-31-2024#)", "2024-02-29 00:00:00"}, {"DateAdd('yyyy', 1, #02-29-2024#)", "2025-02-28 00:00:00"},
        {"DateAdd('d', -1, #03-01-2024#)", "2024-02-29 00:00:00"}, {"DateAdd('h', 5, #03-01-2024 22:00#)", "2024-03-02 03:00:00"},
        {"DateDiff('d', #02-28-2024#, #03-01-2024#)", "2"}, {"DateDiff('m', #01-31-2024#, #02-01-2024#)", "1"},
        {"DateDiff('yyyy', #12-31-2023#, #01-01-2024#)", "1"}, {"DateDiff('ww', #03-02-2024#, #03-03-2024#)", "1"},
        {"DateDiff('q', #03-31-2024#, #04-01-2024#)", "1"}, {"DateDiff('h', #03-01-2024 23:59#, #03-02-2024 00:01#)", "1"},
        {"DatePart('q', #08-01-2024#)", "3"}, {"DatePart('ww', #01-06-2024#)", "1"}, {"DatePart('ww', #01-07-2024#)", "2"},
        {"DatePart('y', #12-31-2024#)", "366"}, {"Format(Date(), 'hh:nn:ss')", "00:00:00"},
        {"Len(Format(Now(), 'yyyy-mm-dd hh:nn:ss'))", "19"}, {"Year(Time())", "1899"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.expression), QString::fromUtf8(c.expected)) << c.expression;
}

// mm means the month, except after hh, where it means minutes: 'hh:mm' gives 14:07. A bare /
// becomes the locale's separator, a point here, while a backslash keeps the next character as it
// is. Weeks start on Sunday and week 1 holds January 1, so Saturday, January 1, 2022 is in week 1
// and the next day in week 2.
TEST_F(ExpressionTest, FormatPatterns) {
    // In number patterns , and . stand for grouping and decimals and come out in German form,
    // 1.234,50. Format rounds a half away from zero, so 2.345 becomes 2,35 where Round gives 2.34.
    // Sections split by semicolons serve positive, negative and zero values. The negative section
    // writes its own sign, which is why -5 shows as (5,00).
    const Case cases[] = {
        {"Format(#03-05-2024#, 'yyyy')", "2024"}, {"Format(#03-05-2024#, 'yy')", "24"},
        {"Format(#03-05-2024#, 'mm')", "03"}, {"Format(#03-05-2024#, 'm')", "3"}, {"Format(#03-05-2024#, 'mmm')", "Mrz"},
        {"Format(#03-05-2024#, 'mmmm')", "März"}, {"Format(#03-05-2024#, 'dd')", "05"}, {"Format(#03-05-2024#, 'd')", "5"},
        {"Format(#03-05-2024#, 'q')", "1"}, {"Format(#03-05-2024#, 'ww')", "10"}, {"Format(#01-01-2022#, 'ww')", "1"},
        {"Format(#01-02-2022#, 'ww')", "2"}, {"Format(#03-05-2024#, 'dd/mm/yyyy')", "05.03.2024"},
        {"Format(#03-05-2024 14:07:09#, 'hh:nn:ss')", "14:07:09"}, {"Format(#03-05-2024 14:07:09#, 'hh:mm')", "14:07"},
        {"Format(#03-15-2024#, 'yyyy\\/\\Q\\u\\a\\r\\t\\a\\l\\:q')", "2024/Quartal:1"},
        {"Format(#03-15-2024#, 'yyyy\\/mm\\-mmm')", "2024/03-Mrz"},
        {"Format(#03-15-2024#, 'yyyy\\/K\\W\\:ww')", "2024/KW:11"},
        {"Format(#03-15-2024#, 'yyyy\\/\\M\\o\\n\\-\\T\\a\\g\\:mm\\-dd')", "2024/Mon-Tag:03-15"},
        {"Format('2024-03-15 00:00:00', 'yyyy')", "2024"},
        {"Format(1234.5, '#,##0.00')", "1.234,50"}, {"Format(0.5, '0.00')", "0,50"}, {"Format(0.5, '#.##')", ",5"},
        {"Format(-3, '0.00')", "-3,00"}, {"Format(2.345, '0.00')", "2,35"}, {"Format(1234567, '#,##0')", "1.234.567"},
        {"Format(1234.5, 'Standard')", "1.234,50"}, {"Format(1234.5, 'Fixed')", "1234,50"},
        {"Format(0.256, 'Percent')", "25,60%"}, {"Format(5, '0.00 \"EUR\"')", "5,00 EUR"},
        {"Format(-5, '0.00;(0.00)')", "(5,00)"}, {"Format(0, '0.00;-0.00;\"null\"')", "null"},
        {"Format(Null, '0.00')", "<null>"}, {"Format(12)", "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.expression), QString::fromUtf8(c.expected)) << c.expression;
}

// Date patterns of a column are read from the stored text without a function
// call per row, and Year, Month and Day read a stored date's digits; they must
// give what the functions give for what those read besides (typed dates, day
// numbers, a date without its leading zeros).
TEST_F(ExpressionTest, DatePartsOfAColumnGiveWhatTheFunctionsGive) {
    // Column d has no declared type, so SQLite stores each value as inserted: 45000 stays an
    // integer and the dates stay text.
    exec(u"CREATE TABLE Daten (Nr INTEGER, d)"_qs);
    exec(u"INSERT INTO Daten VALUES (1, '2024-03-15 10:00:00'), (2, '2024-12-31 00:00:00'), (3, '2022-01-01 00:00:00'), "
         "(4, '2023-01-07 00:00:00'), (5, '29.02.2024'), (6, 45000), (7, NULL), (8, '2024-1-5')"_qs);
    const char* const patterns[] = {"yyyy", "yy", "y", "m", "mm", "mmm", "mmmm", "q", "d", "dd", "w", "ww",
                                    "yyyy\\/K\\W\\:ww", "yyyy\\/mm\\-mmm", "dd.mm.yyyy", "\"Jahr\" yyyy"};
    for (const char* pattern : patterns) {
        const QString literal = quoted(QString::fromUtf8(pattern));
        const QString jet = u"SELECT Format(d, "_qs + literal + u") FROM Daten ORDER BY Nr"_qs;
        // Makes sure the pattern really takes the route that reads the stored text. Otherwise the
        // comparison below would only set the function against itself.
        EXPECT_TRUE(translate(jet, *this).sql.contains(u"jet_storeddate("_qs)) << pattern;
        QStringList expected;
        // This text goes to SQLite untranslated, so the expected values come from jet_format and
        // not from the route under test.
        for (const QVariant& v : firstColumn(u"SELECT jet_format(d, "_qs + literal + u") FROM Daten ORDER BY Nr"_qs))
            expected << (v.isNull() ? u"<null>"_qs : v.toString());
        EXPECT_EQ(rows(jet), expected) << pattern;
    }
    // One value per row in the order of Nr. The sixth is day number 45000, which is March 15, 2023
    // counted from December 30, 1899.
    const struct {
        const char* function;
        const char* expected;
    } parts[] = {{"Year", "2024 2024 2022 2023 2024 2023 <null> 2024"},
                 {"Month", "3 12 1 1 2 3 <null> 1"},
                 {"Day", "15 31 1 7 29 15 <null> 5"}};
    for (const auto& p : parts)
        EXPECT_EQ(rows(u"SELECT "_qs + QString::fromUtf8(p.function) + u"(d) FROM Daten ORDER BY Nr"_qs).join(u' '),
                  QString::fromUtf8(p.expected)) << p.function;
    // Times and the locale's separators stay with the function.
    EXPECT_FALSE(translate(u"SELECT Format(d, 'hh:nn') FROM Daten"_qs, *this).sql.contains(u"jet_storeddate("_qs));
    // A bare / depends on the locale, unlike the escaped \/ in the patterns above, which is a
    // fixed character.
    EXPECT_FALSE(translate(u"SELECT Format(d, 'dd/mm/yyyy') FROM Daten"_qs, *this).sql.contains(u"jet_storeddate("_qs));
}

// The pattern must cover the whole text. * takes any run, even an empty one, ? one character and #
// one digit, while % and _ are ordinary characters. Case is ignored for umlauts too, but ü is not
// u or ue: it lies outside a-z, so [!a-z]bung finds Übung. Each literal needs its own character:
// '*b*b' matches abab but not aab, which has a single b.
TEST_F(ExpressionTest, LikePatterns) {
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"MÜLLER", "mü*", true},  {"Mueller", "mü*", false}, {"abc", "a?c", true},   {"abc", "a#c", false},
        {"a1c", "a#c", true},     {"b", "[abc]", true},     {"d", "[!abc]", true},  {"b", "[!abc]", false},
        {"q", "[a-z]", true},     {"Q", "[a-z]", true},     {"5", "[a-z]", false},  {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},  {"", "*", true},          {"x", "", false},       {"abc", "*c", true},
        {"abcbc", "*bc", true},   {"ÄRGER", "*ä*", true},   {"[x]", "[[]x]", true}, {"a%c", "a%c", true},
        {"abc", "a%", false},     {"a_c", "a_c", true},     {"abc", "a_c", false},  {"GlobalesÄndern-1", "GlobalesÄndern-*", true},
        {"Größe am Ölberg", "*BERG", true}, {"ÜbÄng", "?b?ng", true},  {"Übung", "[!a-z]bung", true}, {"über", "[ü]BER", true},
        {"WasserzeichenGrafik:A.lst:Kopie1", "Wasser*", true},     {"Gießen", "gie?en", true},       {"abab", "*b*b", true},
        {"aab", "*b*b", false},           {"aÄbäc", "*ä*c", true},  {"ÄÖÜ", "*ü", true},
    };
    for (const auto& c : cases) {
        // Text and pattern are put between apostrophes as they are, so a new case must not contain
        // an apostrophe.
        const QString sql = u"SELECT '"_qs + QString::fromUtf8(c.text) + u"' Like '"_qs + QString::fromUtf8(c.pattern) + u"'"_qs;
        EXPECT_EQ(rows(sql), QStringList{c.matches ? u"-1"_qs : u"0"_qs}) << c.text << " Like " << c.pattern;
    }
    // Null on the left gives Null, neither -1 nor 0.
    EXPECT_EQ(rows(u"SELECT Null Like 'a*'"_qs), QStringList{u"<null>"_qs});
    // A pattern built per row is compiled per row.
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE Ort Like '*' & Right(Suchname, 1) & '*' ORDER BY OPKontoNr"_qs),
              (QStringList{u"K1"_qs, u"K3"_qs, u"K4"_qs}));
}

// The collation compares letters without case and accent first, then accents; texts that
// share their beginning compare from the character in which they differ, a multi-byte one whole.
TEST_F(ExpressionTest, CollationOrder) {
    // Accents count only when the letters are equal: Müller comes after Muller but before
    // Mullerin, whose extra letters decide first. ß ranks as ss with an accent, so Maße follows
    // Masse while Masse still precedes Maßen. Ü and ä share their first UTF-8 byte, so a
    // comparison starting at the differing byte would begin in the middle of a character.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"R-0000001", "R-0000002", -1}, {"Meier", "MEIER", 0},   {"Meier", "Meier", 0},    {"Maße", "Masse", 1},
        {"Masse", "Maßen", -1},        {"xÜ", "xä", 1},          {"xä", "xÄb", -1},        {"Müller", "Muller", 1},
        {"Müller", "Mullerin", -1},    {"abc", "ab", 1},         {"", "a", -1},            {"Straße", "Strasse", 1},
        {"abc", "abD", -1},
    };
    for (const auto& c : cases) {
        // The result must be exactly -1, 0 or 1, not just carry the right sign.
        EXPECT_EQ(jetCompare(c.a, c.b), c.order) << c.a << " : " << c.b;
        // Swapping the arguments must turn the sign around, or sorting with this comparison would
        // depend on the order of the input.
        EXPECT_EQ(jetCompare(c.b, c.a), -c.order) << c.b << " : " << c.a;
    }
}

} // namespace

} // namespace zarfin::jet::sql::test
