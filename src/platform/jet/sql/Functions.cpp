// The SQL functions, aggregates and the collation that translated statements
// call (see JetSql.cpp for which Jet construct maps to which jet_* function).
// Null in gives Null out unless Jet says otherwise (Nz, &, IsNull, IsDate).
#include "platform/format/Format.h"
#include "platform/jet/sql/JetDate.h"
#include "platform/jet/sql/JetSql.h"
#include "platform/jet/sql/JetText.h"
#include "platform/format/Rounding.h"

#include <QLocale>
#include <array>
#include <cfenv>
#include <cmath>
#include <new>
#include <sqlite3.h>
#include <stdexcept>

namespace zarfin::jet::sql {

namespace {

// Errors travel through SQLite as "jet:<number>:"; the engine raises the Jet error of that number.
constexpr int kInvalidArgument = 5;
constexpr int kOutOfMemory = 7;
constexpr int kDivisionByZero = 11;
constexpr int kOutOfStringSpace = 14;
constexpr int kInvalidUseOfNull = 94;
constexpr int kTypeMismatch = 3464;

// The longest text Space and String make: a Memo value as Jet shows and edits it.
constexpr int kLongestText = 65535;

// Only sets the error and comes back, so a body must return right after it. SQLite copies the
// message; number 11 travels as "jet:11:".
void fail(sqlite3_context* ctx, int number) {
    const QByteArray message = "jet:" + QByteArray::number(number) + ':';
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// The view points into memory that SQLite owns and holds only until the value is converted again
// or the SQL function returns. Null gives an empty view, so callers that must tell the two apart
// test for Null first.
std::string_view utf8(sqlite3_value* v) {
    // A stored text is taken as it is (the engine's files are UTF-8): asking for
    // it as text would copy a value read from a record to end it with a zero.
    const void* bytes = sqlite3_value_type(v) == SQLITE_TEXT ? sqlite3_value_blob(v) : sqlite3_value_text(v);
    // The length is asked for after the text, because for a number sqlite3_value_text does the
    // conversion whose bytes are counted here.
    return bytes ? std::string_view(static_cast<const char*>(bytes), size_t(sqlite3_value_bytes(v))) : std::string_view();
}

// Floats take the program's number format, integers SQLite's digits. The copy is UTF-16, so
// positions and lengths in the text functions count UTF-16 units, not bytes.
QString text(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return format::generalNumber(sqlite3_value_double(v));
    const std::string_view s = utf8(v);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A number in the program's locale ("1,5") or in SQL form ("1.5").
std::optional<double> number(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        const QString s = text(v).trimmed();
        if (s.isEmpty())
            return std::nullopt;
        bool ok = false;
        // The SQL form is tried only when the program's locale refuses the text: with a German
        // locale "1.500" is 1500, not 1.5.
        double x = QLocale().toDouble(s, &ok);
        if (!ok)
            x = QLocale::c().toDouble(s, &ok);
        if (!ok)
            return std::nullopt;
        return x;
    }
    default:
        return std::nullopt;
    }
}

// Numbers are read as serials, texts are parsed. Null and blobs give none, just like an unreadable
// text, so callers that answer Null with Null test for it first.
std::optional<QDateTime> date(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return dateFromSerial(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return parseDate(utf8(v));
    default:
        return std::nullopt;
    }
}

// Tests the shape alone, and the length before the fixed positions are read. A text that passes
// may still be no date, which the callers learn from date().
bool looksLikeStoredDate(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const std::string_view s = utf8(v);
    return s.size() >= 10 && s[4] == '-' && s[7] == '-' && s[0] >= '0' && s[0] <= '9';
}

void resultText(sqlite3_context* ctx, const QString& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the array is destroyed. A null QString
    // gives an empty text, not Null.
    const QByteArray bytes = value.toUtf8();
    sqlite3_result_text(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double value) {
    // Whole results go back as integers, so 1.5 + 1.5 is 3 and not 3.0. The bound lies just under
    // 2^53, up to which a double holds every whole number exactly. NaN fails the first test and
    // becomes Null in sqlite3_result_double.
    if (value == std::floor(value) && std::fabs(value) < 9e15)
        sqlite3_result_int64(ctx, sqlite3_int64(value));
    else
        sqlite3_result_double(ctx, value);
}

void resultDate(sqlite3_context* ctx, const QDateTime& value) { resultText(ctx, isoText(value)); }

// True is -1 here, as in Jet, while jetLike and jetStoredDate answer with SQLite's 1.
void resultBool(sqlite3_context* ctx, bool value) { sqlite3_result_int(ctx, value ? -1 : 0); }

void mismatch(sqlite3_context* ctx) { fail(ctx, kTypeMismatch); }

// Banker's rounding to a number of decimals, as the engine rounds.
double roundHalfEven(double value, int decimals) {
    // A negative count rounds left of the point: -2 scales by 0.01 and turns 1234 into 1200. On a
    // tie the even neighbour wins, so without decimals 2.5 becomes 2 and 3.5 becomes 4.
    const double scale = decimals >= 0 && decimals <= 4 ? format::decimalFactor(decimals) : std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double floor = std::floor(scaled);
    const double diff = scaled - floor;
    double rounded;
    if (std::fabs(diff - 0.5) < 1e-9 * std::max(1.0, std::fabs(scaled)))
        rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

// Runs f with the numbers of all arguments; Null in any gives Null.
template <int N, typename F>
void numeric(sqlite3_context* ctx, sqlite3_value** argv, F f) {
    // N must not exceed the argument count registered in kScalars, as nothing here checks it. f
    // runs only once every argument is converted, and has to set the result itself.
    double x[N];
    for (int i = 0; i < N; ++i) {
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
        const auto n = number(argv[i]);
        if (!n)
            return mismatch(ctx);
        x[i] = *n;
    }
    f(x);
}

// The counterpart of numeric for one date: Null gives Null, an unreadable value the mismatch
// error, and only otherwise does f run and set the result.
template <typename F>
void withDate(sqlite3_context* ctx, sqlite3_value* v, F f) {
    if (isNull(v))
        return sqlite3_result_null(ctx);
    const auto d = date(v);
    if (!d)
        return mismatch(ctx);
    f(*d);
}

// ------------------------------------------------------------ operators

// 1/0 like SQLite's comparisons; the translator turns shown truth values into -1.
void jetLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    // The pattern is compiled once per statement when it is a constant.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        pattern = new LikePattern(utf8(argv[1]));
        // SQLite owns the pattern from here on and may delete it within this very call when it
        // does not keep it. The pointer is therefore fetched again, and the one from new is not
        // used any more.
        sqlite3_set_auxdata(ctx, 1, pattern, [](void* p) { delete static_cast<LikePattern*>(p); });
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) { // not kept: the pattern changes per row
            LikePattern once(utf8(argv[1]));
            return sqlite3_result_int(ctx, once.matches(utf8(argv[0])));
        }
    }
    sqlite3_result_int(ctx, pattern->matches(utf8(argv[0])));
}

// Null only when every operand is Null; the translator passes a chain of & in one call.
// Text and whole numbers are joined as SQLite holds them, without a round trip through QString:
// a full-text search joins every text field of each row it reads.
void jetConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string result;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        // Goes on with the next operand without setting `any`, so Null & Null stays Null while ''
        // & Null gives an empty text.
        case SQLITE_NULL:
            continue;
        case SQLITE_TEXT:
        case SQLITE_INTEGER:
            result += utf8(argv[i]);
            break;
        default:
            result += text(argv[i]).toStdString();
        }
        any = true;
    }
    if (!any)
        return sqlite3_result_null(ctx);
    sqlite3_result_text64(ctx, result.data(), result.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Whole days since 30 December 1899 plus the time as a fraction of a day: 1 January 1900 at 06:00
// is 2.25.
double serialOf(const QDateTime& d) {
    return QDate(1899, 12, 30).daysTo(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0;
}

// The operand types pick the meaning, and the order of the tests matters: two texts are joined
// even if both hold digits, integers are added exactly, a stored date moves by days, and the rest
// is added as doubles. So '1' + '2' is '12', but '1' + 2 is 3.
void jetAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int t0 = sqlite3_value_type(argv[0]), t1 = sqlite3_value_type(argv[1]);
    if (t0 == SQLITE_TEXT && t1 == SQLITE_TEXT) {
        // Joined as stored, a short text in place: a row heading of a grouping
        // joins texts for every group, and SQLite copies the result into the
        // memory its last result had.
        const std::string_view a = utf8(argv[0]), b = utf8(argv[1]);
        // Up to 256 bytes are joined on the stack. Both buffers end with this call, hence
        // SQLITE_TRANSIENT below, and the explicit length makes a closing zero unnecessary.
        std::array<char, 256> shortText;
        std::string longText;
        char* joined = shortText.data();
        if (a.size() + b.size() > shortText.size()) {
            longText.resize(a.size() + b.size());
            joined = longText.data();
        }
        std::copy(a.begin(), a.end(), joined);
        std::copy(b.begin(), b.end(), joined + a.size());
        return sqlite3_result_text64(ctx, joined, a.size() + b.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (t0 == SQLITE_INTEGER && t1 == SQLITE_INTEGER) {
        sqlite3_int64 sum;
        // On overflow control falls through to numeric, which adds the two as doubles.
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &sum))
            return sqlite3_result_int64(ctx, sum);
    }
    // A date plus days is a date.
    for (int i = 0; i < 2; ++i) {
        // Either side may hold the date: '2024-02-28' + 2 and 2 + '2024-02-28' both give 1 March
        // 2024. A text of that shape that does not parse leaves the loop, and numeric then raises
        // the mismatch.
        if (looksLikeStoredDate(argv[i]) && sqlite3_value_type(argv[1 - i]) != SQLITE_TEXT) {
            const auto d = date(argv[i]);
            if (!d)
                break;
            const auto result = dateFromSerial(serialOf(*d) + sqlite3_value_double(argv[1 - i]));
            return result ? resultDate(ctx, *result) : mismatch(ctx);
        }
    }
    numeric<2>(ctx, argv, [&](const double* x) { resultNumber(ctx, x[0] + x[1]); });
}

void jetSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        sqlite3_int64 difference;
        if (!__builtin_sub_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &difference))
            return sqlite3_result_int64(ctx, difference);
    }
    if (looksLikeStoredDate(argv[0])) {
        const auto d = date(argv[0]);
        if (d && looksLikeStoredDate(argv[1])) { // date - date: days between
            // The time stays as a fraction: 1 March 2024 06:00 less 28 February 2024 gives 2.25.
            const auto e = date(argv[1]);
            return e ? resultNumber(ctx, serialOf(*d) - serialOf(*e)) : mismatch(ctx);
        }
        if (d && sqlite3_value_type(argv[1]) != SQLITE_TEXT) {
            const auto result = dateFromSerial(serialOf(*d) - sqlite3_value_double(argv[1]));
            return result ? resultDate(ctx, *result) : mismatch(ctx);
        }
    }
    numeric<2>(ctx, argv, [&](const double* x) { resultNumber(ctx, x[0] - x[1]); });
}

void jetDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<2>(ctx, argv, [&](const double* x) {
        // Without this test the C++ quotient would be an infinity or NaN instead of an error. The
        // quotient stays a float even when whole: 6 / 3 gives 2.0.
        if (x[1] == 0)
            return fail(ctx, kDivisionByZero);
        sqlite3_result_double(ctx, x[0] / x[1]);
    });
}

// \ and Mod round both operands to whole numbers first.
void jetIntDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<2>(ctx, argv, [&](const double* x) {
        const double a = std::nearbyint(x[0]), b = std::nearbyint(x[1]);
        if (b == 0)
            return fail(ctx, kDivisionByZero);
        sqlite3_result_int64(ctx, sqlite3_int64(std::trunc(a / b)));
    });
}

void jetMod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<2>(ctx, argv, [&](const double* x) {
        const auto a = sqlite3_int64(std::nearbyint(x[0])), b = sqlite3_int64(std::nearbyint(x[1]));
        if (b == 0)
            return fail(ctx, kDivisionByZero);
        // The remainder has the sign of the left operand: -7 Mod 3 is -1.
        sqlite3_result_int64(ctx, a % b);
    });
}

void jetPow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A whole power comes back as an integer, 2 ^ 3 as 8; one that is no real number, such as (-1)
    // ^ 0.5, is NaN and ends as Null.
    numeric<2>(ctx, argv, [&](const double* x) { resultNumber(ctx, std::pow(x[0], x[1])); });
}

// The texts come with lengths and need no closing zero. Indexes that use the collation are stored
// in this order, so a change to what jetCompare answers would leave existing ones wrongly sorted
// until they are rebuilt.
int jetCollation(void*, int n1, const void* a, int n2, const void* b) {
    return jetCompare(std::string_view(static_cast<const char*>(a), size_t(n1)),
                      std::string_view(static_cast<const char*>(b), size_t(n2)));
}

// -------------------------------------------------------- text functions

void jetLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int n = sqlite3_value_int(argv[1]);
    if (n < 0)
        return fail(ctx, kInvalidArgument);
    resultText(ctx, text(argv[0]).left(n));
}

void jetRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int n = sqlite3_value_int(argv[1]);
    if (n < 0)
        return fail(ctx, kInvalidArgument);
    resultText(ctx, text(argv[0]).right(n));
}

void jetMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int start = sqlite3_value_int(argv[1]);
    // -1 makes QString::mid take the rest of the text. The test of argc below keeps this -1 from
    // counting as an error when no length was passed.
    const int length = argc > 2 && !isNull(argv[2]) ? sqlite3_value_int(argv[2]) : -1;
    if (start < 1 || (argc > 2 && length < 0))
        return fail(ctx, kInvalidArgument);
    // Jet counts from 1 and Qt from 0: Mid('abcdef', 2, 3) calls mid(1, 3) and gives 'bcd'. A
    // start past the end gives an empty text.
    resultText(ctx, text(argv[0]).mid(start - 1, length));
}

void jetLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, text(argv[0]).size());
}

void jetUCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, text(argv[0]).toUpper());
}

void jetLCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, text(argv[0]).toLower());
}

// InStr([start,] text, sought[, compare]); compare 0 is binary, else without case.
void jetInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // `first` is the index of the searched text: 0 with two arguments, 1 once a start precedes it.
    // A compare mode therefore needs all four arguments.
    int start = 1, first = 0;
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (argc >= 3) {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        start = sqlite3_value_int(argv[0]);
        first = 1;
        if (argc == 4 && !isNull(argv[3]) && sqlite3_value_int(argv[3]) == 0)
            cs = Qt::CaseSensitive;
    }
    if (isNull(argv[first]) || isNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    if (start < 1)
        return fail(ctx, kInvalidArgument);
    const QString haystack = text(argv[first]);
    const QString needle = text(argv[first + 1]);
    if (start > haystack.size())
        return sqlite3_result_int(ctx, 0);
    // indexOf counts from 0 and gives -1 for no match, so adding 1 yields both the Jet position
    // and 0. InStr(3, 'abcabc', 'b') searches from index 2, finds 4 and returns 5.
    sqlite3_result_int64(ctx, haystack.indexOf(needle, start - 1, cs) + 1);
}

void jetReplace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = text(argv[0]);
    // A Null or empty search text changes nothing; the test is needed because Qt would insert the
    // replacement between all characters. A Null replacement deletes the matches. Case counts
    // here, unlike in jetInStr by default.
    const QString find = isNull(argv[1]) ? QString() : text(argv[1]);
    if (!find.isEmpty())
        s.replace(find, isNull(argv[2]) ? QString() : text(argv[2]));
    resultText(ctx, s);
}

// The character count of Space and String within Jet's limits; none after raising the error.
std::optional<int> textLength(sqlite3_context* ctx, double count) {
    // The limits are checked on the double, since converting NaN or an out-of-range value to int
    // is undefined. NaN needs its own test because every comparison with it is false.
    if (std::isnan(count) || count < 0) {
        fail(ctx, kInvalidArgument);
        return std::nullopt;
    }
    if (count > kLongestText) {
        fail(ctx, kOutOfStringSpace);
        return std::nullopt;
    }
    return int(count);
}

void jetSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<1>(ctx, argv, [&](const double* x) {
        if (const auto length = textLength(ctx, x[0]))
            resultText(ctx, QString(*length, u' '));
    });
}

void jetString(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    numeric<1>(ctx, argv, [&](const double* x) {
        const auto length = textLength(ctx, x[0]);
        if (!length)
            return;
        // A text gives its first character, a number is a character code: String(3, 'ab') is 'aaa'
        // and String(3, 65) is 'AAA'. An empty text gives an empty result.
        const QString c = sqlite3_value_type(argv[1]) == SQLITE_TEXT ? text(argv[1]).left(1)
                                                                      : QString(QChar(char16_t(sqlite3_value_int(argv[1]))));
        resultText(ctx, c.repeated(*length));
    });
}

void jetChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<1>(ctx, argv, [&](const double* x) { resultText(ctx, QString(QChar(char16_t(int(x[0]))))); });
}

void jetAsc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString s = text(argv[0]);
    if (s.isEmpty())
        return fail(ctx, kInvalidArgument);
    sqlite3_result_int(ctx, s[0].unicode());
}

// ------------------------------------------------- conversion functions

void jetIsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Only a text can be a date here: a number answers False although date() would read it as a
    // serial, and Null answers False, not Null.
    resultBool(ctx, sqlite3_value_type(argv[0]) == SQLITE_TEXT && dateParts(utf8(argv[0])).has_value());
}

void jetIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultBool(ctx, !isNull(argv[0]) && number(argv[0]).has_value());
}

// Val reads the leading number of a text, skipping blanks, with "." as point.
void jetVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return resultNumber(ctx, sqlite3_value_double(argv[0]));
    // Gathers a number in C notation: '1 234.5 kg' becomes '1234.5'. A sign counts only at the
    // start or right after the E, a point once and only before the exponent; the first character
    // that does not fit ends the reading.
    QString digits;
    const QString s = text(argv[0]);
    bool point = false, exponent = false;
    for (QChar c : s) {
        if (c.isSpace())
            continue;
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if ((c == u'-' || c == u'+') && (digits.isEmpty() || digits.endsWith(u'E')))
            digits += c;
        else if (c == u'.' && !point && !exponent)
            point = true, digits += c;
        else if ((c == u'e' || c == u'E') && !exponent && !digits.isEmpty())
            exponent = true, digits += u'E';
        else
            break;
    }
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != u'.')
        digits.chop(1);
    resultNumber(ctx, digits.toDouble());
}

void jetStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<1>(ctx, argv, [&](const double* x) {
        QString s = x[0] == std::floor(x[0]) && std::fabs(x[0]) < 1e15 ? QString::number(qint64(x[0]))
                                                                        : QString::number(x[0], 'g', 15);
        // The blank stands in the place of the sign: 5 gives ' 5' and -5 gives '-5'.
        resultText(ctx, x[0] >= 0 ? u' ' + s : s);
    });
}

void jetCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return fail(ctx, kInvalidUseOfNull);
    resultText(ctx, text(argv[0]));
}

void jetCInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<1>(ctx, argv, [&](const double* x) { sqlite3_result_int64(ctx, sqlite3_int64(std::nearbyint(x[0]))); });
}

void jetCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<1>(ctx, argv, [&](const double* x) { sqlite3_result_double(ctx, x[0]); });
}

void jetCCur(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Currency has four decimals: 1.00005 scales to 10000.5, a tie that goes to the even 10000,
    // and gives 1.
    numeric<1>(ctx, argv, [&](const double* x) { resultNumber(ctx, roundHalfEven(x[0], 4)); });
}

void jetCBool(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // The English and German words come first, whatever their case or outer blanks. Other texts go
    // on to numeric: '0' is False, '2' is True and 'abc' is a mismatch.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QString s = text(argv[0]).trimmed().toLower();
        if (s == u"true" || s == u"wahr")
            return resultBool(ctx, true);
        if (s == u"false" || s == u"falsch")
            return resultBool(ctx, false);
    }
    numeric<1>(ctx, argv, [&](const double* x) { resultBool(ctx, x[0] != 0); });
}

void jetCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const QDateTime& d) { resultDate(ctx, d); });
}

void jetDateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const QDateTime& d) { resultDate(ctx, QDateTime(d.date(), QTime(0, 0))); });
}

void jetInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // floor goes down and the trunc in jetFix towards zero: Int(-2.5) is -3, Fix(-2.5) is -2.
    numeric<1>(ctx, argv, [&](const double* x) { resultNumber(ctx, std::floor(x[0])); });
}

void jetFix(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<1>(ctx, argv, [&](const double* x) { resultNumber(ctx, std::trunc(x[0])); });
}

void jetSgn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<1>(ctx, argv, [&](const double* x) { sqlite3_result_int(ctx, (x[0] > 0) - (x[0] < 0)); });
}

// Round keeps the engine's half to even; RoundHalfUp rounds as money is rounded.
template <double (*Rule)(double, int)>
void jetRounding(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto x = number(argv[0]);
    if (!x)
        return mismatch(ctx);
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    resultNumber(ctx, Rule(*x, decimals));
}

void jetFormatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    format::Value value;
    value.text = text(argv[0]);
    value.date = date(argv[0]);
    // A text that reads as a date gets no number beside it; a numeric value can carry both
    // readings.
    value.number = sqlite3_value_type(argv[0]) == SQLITE_TEXT && value.date ? std::nullopt : number(argv[0]);
    resultText(ctx, format::formatValue(value, argc > 1 && !isNull(argv[1]) ? text(argv[1]) : QString()));
}

// ------------------------------------------------------ date functions

// The digits at [start, start + length) of a date stored as 'yyyy-mm-dd...' text;
// -1 for any other value, which is read as a date first.
int storedDatePart(sqlite3_value* v, int start, int length) {
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return -1;
    const std::string_view t = utf8(v);
    if (t.size() < 10)
        return -1;
    // All ten positions are checked whichever part is asked for, so the sum below meets digits
    // only, as long as start and length stay on one part. Month of '2024-03-15': start 5, length
    // 2, giving 0 and then 0 * 10 + 3 = 3.
    for (int i = 0; i < 10; ++i)
        if ((i == 4 || i == 7) ? t[i] != '-' : (t[i] < '0' || t[i] > '9'))
            return -1;
    int part = 0;
    for (int i = start; i < start + length; ++i)
        part = part * 10 + (t[i] - '0');
    return part;
}

// Whether a value is a date in the stored form, whose parts a translated
// statement reads from the text.
void jetStoredDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A length of 0 reads no digits, so the helper gives 0 for a text in the stored form and -1
    // for anything else.
    sqlite3_result_int(ctx, storedDatePart(argv[0], 0, 0) >= 0);
}

void jetYear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A stored text yields its year without a QDateTime being built. Serials, other texts and Null
    // give -1 and take the way through withDate; jetMonth and jetDay work alike.
    if (const int year = storedDatePart(argv[0], 0, 4); year >= 0)
        return sqlite3_result_int(ctx, year);
    withDate(ctx, argv[0], [&](const QDateTime& d) { sqlite3_result_int(ctx, d.date().year()); });
}
void jetMonth(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (const int month = storedDatePart(argv[0], 5, 2); month >= 0)
        return sqlite3_result_int(ctx, month);
    withDate(ctx, argv[0], [&](const QDateTime& d) { sqlite3_result_int(ctx, d.date().month()); });
}
void jetDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (const int day = storedDatePart(argv[0], 8, 2); day >= 0)
        return sqlite3_result_int(ctx, day);
    withDate(ctx, argv[0], [&](const QDateTime& d) { sqlite3_result_int(ctx, d.date().day()); });
}
void jetHour(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const QDateTime& d) { sqlite3_result_int(ctx, d.time().hour()); });
}
void jetMinute(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const QDateTime& d) { sqlite3_result_int(ctx, d.time().minute()); });
}
void jetSecond(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const QDateTime& d) { sqlite3_result_int(ctx, d.time().second()); });
}

int firstDayArgument(int argc, sqlite3_value** argv, int index) {
    if (argc <= index || isNull(argv[index]))
        return 1;
    const int day = sqlite3_value_int(argv[index]);
    return day >= 1 && day <= 7 ? day : 1; // 0 (system setting) is Sunday here too
}

void jetWeekdayFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int firstDay = firstDayArgument(argc, argv, 1);
    withDate(ctx, argv[0], [&](const QDateTime& d) { sqlite3_result_int(ctx, format::weekday(d.date(), firstDay)); });
}

void jetToday(sqlite3_context* ctx, int, sqlite3_value**) {
    resultDate(ctx, QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void jetNow(sqlite3_context* ctx, int, sqlite3_value**) {
    // The clock is read once for both parts, as two readings could fall on either side of
    // midnight. Rebuilding the time drops the milliseconds.
    const QDateTime now = QDateTime::currentDateTime();
    resultDate(ctx, QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
}

void jetTime(sqlite3_context* ctx, int, sqlite3_value**) {
    const QTime now = QTime::currentTime();
    resultDate(ctx, QDateTime(QDate(1899, 12, 30), QTime(now.hour(), now.minute(), now.second())));
}

void jetDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<3>(ctx, argv, [&](const double* x) {
        // Two-digit years split at 30: 29 means 2029 and 30 means 1930.
        int year = int(x[0]);
        if (year >= 0 && year < 100)
            year += year < 30 ? 2000 : 1900;
        // Months and days beyond their range carry over, as in Jet.
        const QDate first = QDate(year, 1, 1).addMonths(int(x[1]) - 1);
        // DateSerial(2024, 14, 0) goes 13 months on from 1 January 2024 to 1 February 2025, then
        // one day back to 31 January 2025.
        const QDate result = first.addDays(qint64(x[2]) - 1);
        if (!result.isValid())
            return mismatch(ctx);
        resultDate(ctx, QDateTime(result, QTime(0, 0)));
    });
}

void jetTimeSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numeric<3>(ctx, argv, [&](const double* x) {
        // Parts beyond their range carry over: (1, 90, 0) makes 3600 + 5400 = 9000 seconds, which
        // is 02:30.
        const qint64 seconds = qint64(x[0]) * 3600 + qint64(x[1]) * 60 + qint64(x[2]);
        const QDateTime result = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(seconds);
        resultDate(ctx, result);
    });
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second, Invalid };

// Close letters differ in meaning: m is the month and n the minute, yyyy the year and y the day of
// the year. For Invalid the caller raises the error.
Interval interval(sqlite3_value* v) {
    const QString s = text(v).trimmed().toLower();
    if (s == u"yyyy") return Interval::Year;
    if (s == u"q") return Interval::Quarter;
    if (s == u"m") return Interval::Month;
    if (s == u"y") return Interval::DayOfYear;
    if (s == u"d") return Interval::Day;
    if (s == u"w") return Interval::Weekday;
    if (s == u"ww") return Interval::Week;
    if (s == u"h") return Interval::Hour;
    if (s == u"n") return Interval::Minute;
    if (s == u"s") return Interval::Second;
    return Interval::Invalid;
}

void invalidInterval(sqlite3_context* ctx) {
    fail(ctx, kInvalidArgument);
}

void jetDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const Interval unit = interval(argv[0]);
    const auto amount = number(argv[1]);
    const auto d = date(argv[2]);
    if (!amount || !d)
        return mismatch(ctx);
    const int n = int(std::nearbyint(*amount));
    QDateTime result;
    switch (unit) {
    // Qt keeps year and month steps within the target month: 31 January 2024 plus one month is 29
    // February 2024.
    case Interval::Year: result = d->addYears(n); break;
    case Interval::Quarter: result = d->addMonths(3 * n); break;
    case Interval::Month: result = d->addMonths(n); break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday: result = d->addDays(n); break;
    case Interval::Week: result = d->addDays(7 * qint64(n)); break;
    case Interval::Hour: result = d->addSecs(3600 * qint64(n)); break;
    case Interval::Minute: result = d->addSecs(60 * qint64(n)); break;
    case Interval::Second: result = d->addSecs(n); break;
    case Interval::Invalid: return invalidInterval(ctx);
    }
    resultDate(ctx, result);
}

qint64 secondsOf(const QDateTime& d) {
    return QDate(1899, 12, 30).daysTo(d.date()) * 86400 + d.time().msecsSinceStartOfDay() / 1000;
}

// C++ division cuts towards zero and would put the hours on both sides of day 0 into one. Here
// floorDiv(-1, 3600) is 0 - 1 = -1, while floorDiv(1, 3600) is 0.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void jetDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const auto a = date(argv[1]);
    const auto b = date(argv[2]);
    if (!a || !b)
        return mismatch(ctx);
    const QDate da = a->date(), db = b->date();
    const int firstDay = firstDayArgument(argc, argv, 3);
    qint64 result = 0;
    switch (interval(argv[0])) {
    // Counts the calendar boundaries crossed, not full units: 31 December 2023 to 1 January 2024
    // is 1 year, 1 quarter (8096 - 8095) and 1 month (24289 - 24288).
    case Interval::Year: result = db.year() - da.year(); break;
    case Interval::Quarter:
        result = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
        break;
    case Interval::Month: result = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month()); break;
    case Interval::DayOfYear:
    case Interval::Day: result = da.daysTo(db); break;
    // Full spans of seven days, unlike the calendar weeks of the next case: 13 days give 1.
    case Interval::Weekday: result = da.daysTo(db) / 7; break;
    case Interval::Week: {
        // Counts the first days of a week between the two dates.
        const QDate wa = da.addDays(-(format::weekday(da, firstDay) - 1));
        const QDate wb = db.addDays(-(format::weekday(db, firstDay) - 1));
        // With weeks from Sunday, Saturday 2 March 2024 goes back to 25 February and Sunday 3
        // March stays, so one day apart counts as 7 / 7 = 1 week.
        result = wa.daysTo(wb) / 7;
        break;
    }
    // Each end is floored to its unit before subtracting, so 10:59 to 11:01 is one hour.
    case Interval::Hour: result = floorDiv(secondsOf(*b), 3600) - floorDiv(secondsOf(*a), 3600); break;
    case Interval::Minute: result = floorDiv(secondsOf(*b), 60) - floorDiv(secondsOf(*a), 60); break;
    case Interval::Second: result = secondsOf(*b) - secondsOf(*a); break;
    case Interval::Invalid: return invalidInterval(ctx);
    }
    sqlite3_result_int64(ctx, result);
}

void jetDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const auto d = date(argv[1]);
    if (!d)
        return mismatch(ctx);
    const QDate day = d->date();
    const int firstDay = firstDayArgument(argc, argv, 2);
    int result = 0;
    switch (interval(argv[0])) {
    case Interval::Year: result = day.year(); break;
    case Interval::Quarter: result = (day.month() - 1) / 3 + 1; break;
    case Interval::Month: result = day.month(); break;
    case Interval::DayOfYear: result = day.dayOfYear(); break;
    case Interval::Day: result = day.day(); break;
    case Interval::Weekday: result = format::weekday(day, firstDay); break;
    case Interval::Week: result = format::weekOfYear(day, firstDay); break;
    case Interval::Hour: result = d->time().hour(); break;
    case Interval::Minute: result = d->time().minute(); break;
    case Interval::Second: result = d->time().second(); break;
    case Interval::Invalid: return invalidInterval(ctx);
    }
    sqlite3_result_int(ctx, result);
}

// ----------------------------------------------------------- aggregates

struct FirstLast {
    // SQLite hands out this memory zeroed and releases it without running a destructor. The struct
    // must therefore stay plain, with all zeros meaning that no row was seen.
    sqlite3_value* value;
    bool seen;
};

template <bool Last>
void firstLastStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* state = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
    // First ignores the rows after its first, Last replaces its copy on each one. Null counts as a
    // value: First of a group that starts with Null is Null.
    if (!state || (state->seen && !Last))
        return;
    sqlite3_value_free(state->value);
    // The argument lives only during this call, so a copy is kept. Freeing the copy before it does
    // nothing on the first row, where the pointer is null.
    state->value = sqlite3_value_dup(argv[0]);
    state->seen = true;
}

void firstLastFinal(sqlite3_context* ctx) {
    auto* state = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->value)
        return sqlite3_result_null(ctx);
    // SQLite takes its own copy of the result, so ours is freed afterwards; it releases the struct
    // itself but not what `value` points to.
    sqlite3_result_value(ctx, state->value);
    sqlite3_value_free(state->value);
}

struct Spread { // Welford's running mean and squared deviations
    sqlite3_int64 count;
    double mean;
    double m2;
};

void spreadStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return;
    const auto x = number(argv[0]);
    if (!x)
        return mismatch(ctx);
    // Requested only after the checks above, so a group of nothing but Nulls has no state and ends
    // as Null.
    auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, sizeof(Spread)));
    if (!s)
        return;
    ++s->count;
    // delta is the distance to the old mean, and its factor below the distance to the new one. For
    // 2 and 4: mean 2 and m2 0, then delta 2, mean 3 and m2 = 2 * 1 = 2.
    const double delta = *x - s->mean;
    s->mean += delta / double(s->count);
    s->m2 += delta * (*x - s->mean);
}

template <bool Sample, bool Root>
void spreadFinal(sqlite3_context* ctx) {
    auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, 0));
    // A sample divides by count - 1, a population by count: for 2 and 4, with m2 = 2, the
    // variances are 2 and 1. A single value gives Null as a sample and 0 as a population.
    const sqlite3_int64 divisor = s ? (Sample ? s->count - 1 : s->count) : 0;
    if (divisor <= 0)
        return sqlite3_result_null(ctx);
    const double variance = s->m2 / double(divisor);
    sqlite3_result_double(ctx, Root ? std::sqrt(variance) : variance);
}

using Scalar = void (*)(sqlite3_context*, int, sqlite3_value**);

// No C++ exception may unwind through SQLite's C frames: each body reports its failure as a Jet error.
template <Scalar F>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        F(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        fail(ctx, kOutOfMemory);
    } catch (const std::length_error&) {
        fail(ctx, kOutOfStringSpace);
    } catch (...) {
        fail(ctx, kInvalidArgument);
    }
}

// Registered once per allowed argument count, so that no body reads past its arguments.
struct ScalarSpec {
    const char* name;
    int minArgs, maxArgs;
    Scalar function;
    // True lets SQLite compute a call with constant arguments once and reuse the result, so
    // functions that read the clock must have false.
    bool deterministic;
};

// A new body goes in through guarded, with counts that match what it reads; one with an optional
// argument has to test argc, as jetMid does.
const ScalarSpec kScalars[] = {
    {"jet_like", 2, 2, guarded<jetLike>, true},
    {"jet_concat", 1, kMostConcatOperands, guarded<jetConcat>, true},
    {"jet_add", 2, 2, guarded<jetAdd>, true}, {"jet_sub", 2, 2, guarded<jetSub>, true},
    {"jet_div", 2, 2, guarded<jetDiv>, true}, {"jet_idiv", 2, 2, guarded<jetIntDiv>, true},
    {"jet_mod", 2, 2, guarded<jetMod>, true}, {"jet_pow", 2, 2, guarded<jetPow>, true},
    {"jet_left", 2, 2, guarded<jetLeft>, true}, {"jet_right", 2, 2, guarded<jetRight>, true},
    {"jet_mid", 2, 3, guarded<jetMid>, true}, {"jet_len", 1, 1, guarded<jetLen>, true},
    {"jet_ucase", 1, 1, guarded<jetUCase>, true}, {"jet_lcase", 1, 1, guarded<jetLCase>, true},
    {"jet_instr", 2, 4, guarded<jetInStr>, true}, {"jet_replace", 3, 3, guarded<jetReplace>, true},
    {"jet_space", 1, 1, guarded<jetSpace>, true}, {"jet_string", 2, 2, guarded<jetString>, true},
    {"jet_chr", 1, 1, guarded<jetChr>, true}, {"jet_asc", 1, 1, guarded<jetAsc>, true},
    {"jet_isdate", 1, 1, guarded<jetIsDate>, true}, {"jet_isnumeric", 1, 1, guarded<jetIsNumeric>, true},
    {"jet_val", 1, 1, guarded<jetVal>, true}, {"jet_str", 1, 1, guarded<jetStr>, true},
    {"jet_cstr", 1, 1, guarded<jetCStr>, true}, {"jet_cint", 1, 1, guarded<jetCInt>, true},
    {"jet_cdbl", 1, 1, guarded<jetCDbl>, true}, {"jet_ccur", 1, 1, guarded<jetCCur>, true},
    {"jet_cbool", 1, 1, guarded<jetCBool>, true}, {"jet_cdate", 1, 1, guarded<jetCDate>, true},
    {"jet_datevalue", 1, 1, guarded<jetDateValue>, true}, {"jet_int", 1, 1, guarded<jetInt>, true},
    {"jet_fix", 1, 1, guarded<jetFix>, true}, {"jet_sgn", 1, 1, guarded<jetSgn>, true},
    {"jet_round", 1, 2, guarded<jetRounding<roundHalfEven>>, true},
    {"jet_roundhalfup", 1, 2, guarded<jetRounding<format::roundHalfAway>>, true}, {"jet_format", 1, 2, guarded<jetFormatFunction>, true},
    {"jet_storeddate", 1, 1, guarded<jetStoredDate>, true}, {"jet_year", 1, 1, guarded<jetYear>, true}, {"jet_month", 1, 1, guarded<jetMonth>, true},
    {"jet_day", 1, 1, guarded<jetDay>, true}, {"jet_hour", 1, 1, guarded<jetHour>, true},
    {"jet_minute", 1, 1, guarded<jetMinute>, true}, {"jet_second", 1, 1, guarded<jetSecond>, true},
    {"jet_weekday", 1, 2, guarded<jetWeekdayFunction>, true}, {"jet_date", 0, 0, guarded<jetToday>, false},
    {"jet_now", 0, 0, guarded<jetNow>, false}, {"jet_time", 0, 0, guarded<jetTime>, false},
    {"jet_dateserial", 3, 3, guarded<jetDateSerial>, true},
    {"jet_timeserial", 3, 3, guarded<jetTimeSerial>, true},
    {"jet_dateadd", 3, 3, guarded<jetDateAdd>, true}, {"jet_datediff", 3, 4, guarded<jetDateDiff>, true},
    {"jet_datepart", 2, 3, guarded<jetDatePart>, true},
};

} // namespace

// Functions and collations belong to one connection, so each needs this call before it prepares a
// translated statement.
void registerFunctions(sqlite3* db) {
    for (const ScalarSpec& spec : kScalars) {
        const int flags = SQLITE_UTF8 | (spec.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
        for (int args = spec.minArgs; args <= spec.maxArgs; ++args)
            sqlite3_create_function_v2(db, spec.name, args, flags, nullptr, spec.function, nullptr, nullptr, nullptr);
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // These steps need no guarded, since they call nothing but SQLite's C functions. First and
    // Last share the state and so the final.
    sqlite3_create_function_v2(db, "jet_first", 1, flags, nullptr, nullptr, firstLastStep<false>, firstLastFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, flags, nullptr, nullptr, firstLastStep<true>, firstLastFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_stdev", 1, flags, nullptr, nullptr, guarded<spreadStep>, spreadFinal<true, true>, nullptr);
    sqlite3_create_function_v2(db, "jet_stdevp", 1, flags, nullptr, nullptr, guarded<spreadStep>, spreadFinal<false, true>, nullptr);
    sqlite3_create_function_v2(db, "jet_var", 1, flags, nullptr, nullptr, guarded<spreadStep>, spreadFinal<true, false>, nullptr);
    sqlite3_create_function_v2(db, "jet_varp", 1, flags, nullptr, nullptr, guarded<spreadStep>, spreadFinal<false, false>, nullptr);
    sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, jetCollation, nullptr);
}

} // namespace zarfin::jet::sql
