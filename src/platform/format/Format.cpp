/*
 * Turns a number, date or text into the string that a format asks for. Value::of() sorts a
 * QVariant into one of three readings, and formatValue() then tries, in this order, the null
 * sections, the named formats, a text section, the number sections and the date section, falling
 * back to the plain value. Most named formats are themselves written as patterns and go back
 * through numberPattern() or formatDate(). No state is kept; the locale is passed down through
 * each step.
 */
#include "platform/format/Format.h"

#include "platform/format/Pattern.h"

#include <QVariant>
#include <cmath>

namespace zarfin::format {
namespace {

// The sections of a number format: a value that shows as zero takes the zero
// section and never a minus sign.
QString numberSections(double v, const std::vector<Section>& sections, const QLocale& locale,
                       Percent percent) {
    // An empty second section, as in "0;;", does not count as a negative one: the first is used
    // with a minus in front.
    const bool ownNegative = v < 0 && sections.size() >= 2 && !sections[1].empty();
    bool zero = false;
    // The magnitude is formatted first, because only the rounded digits show whether the value
    // reads as zero.
    const QString text = numberSection(std::abs(v), sections[ownNegative ? 1 : 0], locale, percent, &zero);
    if (zero) {
        if (sections.size() >= 3 && !sections[2].empty())
            return numberSection(0, sections[2], locale, percent, &zero);
        // A negative that rounds away is formatted again from the first section: -0.001 under
        // "0.00;(0.00)" gives a plain zero, without the brackets.
        return v < 0 ? numberSection(0, sections[0], locale, percent, &zero) : text;
    }
    return v < 0 && !ownNegative ? u'-' + text : text;
}

QString numberPattern(double v, const QString& pattern, const QLocale& locale) {
    return numberSections(v, splitSections(pattern), locale, Percent::Scales);
}

// The locale's currency: its symbol where the locale puts it, two decimals
// grouped, the minus in front.
QString currency(double v, const QLocale& locale) {
    // The layout is learnt from a formatted 1. For "1,00 €" first is 0 and last is 3, so there are
    // 3 - 0 - 1 = 2 decimals, and the text from position 4 on, " €", is put after the new digits.
    // A sample without decimals has last equal to first and gives the pattern "#,##0".
    QString sample = locale.toCurrencyString(1.0).replace(QChar(0x00A0), u' ');
    const qsizetype first = sample.indexOf(u'1');
    qsizetype last = first;
    for (qsizetype i = first; i < sample.size(); ++i)
        if (sample[i].isDigit()) last = i;
    const qsizetype decimals = last > first ? last - first - 1 : 0;
    const QString pattern =
        QStringLiteral("#,##0") + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString());
    bool zero = false;
    const QString digits =
        numberSection(std::abs(v), splitSections(pattern)[0], locale, Percent::Scales, &zero);
    // The sign is added here, before a leading symbol too, and dropped when the digits show zero,
    // so -0.001 gets no minus.
    return (v < 0 && !zero ? QStringLiteral("-") : QString()) + sample.left(first) + digits +
           sample.mid(last + 1);
}

// The value as text, as a text format or an unknown reading shows it.
QString plainText(const Value& value, const QLocale& locale) {
    // Text wins over a number and a number over a date when a Value holds more than one reading.
    if (value.text) return *value.text;
    if (value.number) return generalNumber(*value.number, locale);
    if (value.date) return generalDate(*value.date, locale);
    return {};
}

// Reads the number unchecked, so the caller must have made sure there is one. Anything but 0
// counts as yes, be it -1, 1 or 0.5.
QString choice(const Value& value, const QLocale& locale, const char* yesDe, const char* noDe,
               const char* yes, const char* no) {
    const bool de = german(locale);
    return QString::fromLatin1(*value.number != 0 ? (de ? yesDe : yes) : (de ? noDe : no));
}

// The render functions dereference their reading without a test; the flag tells named() which one
// must be present before the call. A wrong flag on a new entry would let an empty optional be
// read.
struct Named {
    QStringView name;
    bool number; // needs the number reading, else the date reading
    QString (*render)(const Value&, const QLocale&);
};

// Names are compared with lower-cased input, so an entry containing a capital would never match.
// Patterns used here must not themselves be names from this table, or formatting would call itself
// without end.
const Named kNamed[] = {
    {u"general number", true, [](const Value& v, const QLocale& l) { return generalNumber(*v.number, l); }},
    {u"currency", true, [](const Value& v, const QLocale& l) { return currency(*v.number, l); }},
    {u"fixed", true,
     [](const Value& v, const QLocale& l) { return numberPattern(*v.number, QStringLiteral("0.00"), l); }},
    {u"standard", true,
     [](const Value& v, const QLocale& l) {
         return numberPattern(*v.number, QStringLiteral("#,##0.00"), l);
     }},
    {u"percent", true,
     [](const Value& v, const QLocale& l) { return numberPattern(*v.number, QStringLiteral("0.00%"), l); }},
    {u"scientific", true,
     [](const Value& v, const QLocale& l) {
         return numberPattern(*v.number, QStringLiteral("0.00E+00"), l);
     }},
    {u"yes/no", true,
     [](const Value& v, const QLocale& l) { return choice(v, l, "Ja", "Nein", "Yes", "No"); }},
    {u"true/false", true,
     [](const Value& v, const QLocale& l) { return choice(v, l, "Wahr", "Falsch", "True", "False"); }},
    {u"on/off", true,
     [](const Value& v, const QLocale& l) { return choice(v, l, "Ein", "Aus", "On", "Off"); }},
    {u"general date", false, [](const Value& v, const QLocale& l) { return generalDate(*v.date, l); }},
    {u"long date", false, [](const Value& v, const QLocale& l) { return longDate(v.date->date(), l); }},
    {u"medium date", false,
     [](const Value& v, const QLocale& l) { return formatDate(*v.date, QStringLiteral("dd-mmm-yy"), l); }},
    {u"short date", false, [](const Value& v, const QLocale& l) { return shortDate(v.date->date(), l); }},
    {u"long time", false, [](const Value& v, const QLocale& l) { return longTime(v.date->time(), l); }},
    // Windows' German settings have no AM/PM markers: a 24-hour clock there.
    {u"medium time", false,
     [](const Value& v, const QLocale& l) {
         return formatDate(*v.date, german(l) ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn AMPM"), l);
     }},
    {u"short time", false,
     [](const Value& v, const QLocale& l) { return formatDate(*v.date, QStringLiteral("hh:nn"), l); }},
};

// The named formats; no value when the text names none. A name that does not
// fit the value shows the value as it is.
std::optional<QString> named(const Value& value, const QString& format, const QLocale& locale) {
    // The whole text must match, apart from case and outer spaces: " Currency " is a name,
    // "currency 0" is a pattern.
    const QString name = format.trimmed().toLower();
    for (const Named& n : kNamed)
        if (name == n.name)
            return (n.number ? bool(value.number) : bool(value.date)) ? n.render(value, locale)
                                                                      : plainText(value, locale);
    return std::nullopt;
}

} // namespace

// Fills at most one reading; an invalid or null variant leaves all three empty, which
// formatValue() treats as null.
Value Value::of(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is stored as -1, so a numeric format shows it as a negative value; choice() only
        // asks whether it differs from 0.
        return {value.toBool() ? -1.0 : 0.0, {}, {}};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Integers become doubles too, which are exact for whole numbers up to 2^53.
        return {value.toDouble(), {}, {}};
    case QMetaType::QDate:
        return {{}, value.toDate().startOfDay(), {}};
    case QMetaType::QDateTime:
        return {{}, value.toDateTime(), {}};
    case QMetaType::QTime:
        // A time needs some date to travel with; generalDate() recognises this day and leaves it
        // out of the text.
        return {{}, QDateTime(QDate(1899, 12, 30), value.toTime()), {}};
    default:
        return {{}, {}, value.toString()};
    }
}

QString formatValue(const Value& value, const QString& format, const QLocale& locale, Percent percent) {
    // The first section is read even for an empty format, so splitSections() must return at least
    // one section in every case.
    const std::vector<Section> sections = splitSections(format);
    const bool text = isTextSection(sections[0]);
    if (!value.number && !value.date && !value.text) {
        // Null takes the fourth number section, or the second of a text format.
        bool zero = false;
        if (text && sections.size() >= 2) return textSection(QString(), sections[1]);
        if (!text && sections.size() >= 4) return numberSection(0, sections[3], locale, percent, &zero);
        return {};
    }
    // Names come before patterns, since their letters are pattern letters too: the "d" of "long
    // date" would be read as a day. The percent argument does not reach them; they use
    // Percent::Scales.
    if (auto name = named(value, format, locale)) return *name;
    if (text) {
        const QString plain = plainText(value, locale);
        // An empty text takes the second section if there is one, just as null does.
        return textSection(plain, sections[plain.isEmpty() && sections.size() >= 2 ? 1 : 0]);
    }
    // With both readings present, the first section decides: a date pattern shows the date, any
    // other the number. A number alone goes to the number sections whatever the pattern looks
    // like.
    if (value.number && !format.isEmpty() && (!value.date || !isDateSection(sections[0])))
        return numberSections(*value.number, sections, locale, percent);
    if (value.date && !format.isEmpty()) return dateSection(*value.date, sections[0], locale);
    // Reached by an empty format, and by a text under a format that is not a text section.
    return plainText(value, locale);
}

QString formatNumber(std::optional<double> value, const QString& format, const QLocale& locale,
                     Percent percent) {
    return formatValue(Value{value, {}, {}}, format, locale, percent);
}

QString formatDate(const QDateTime& value, const QString& format, const QLocale& locale) {
    return formatValue(Value{{}, value, {}}, format, locale);
}

QString generalNumber(double value, const QLocale& locale) {
    // Whole numbers below 1e15 print all their digits, without grouping or exponent; the bound
    // also keeps the cast within qint64. Negative zero comes out as "0".
    if (value == std::floor(value) && std::abs(value) < 1e15) return QString::number(qint64(value));
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, with the locale's
    // decimal sign.
    return plain.toString(value, 'g', 15);
}

} // namespace zarfin::format
