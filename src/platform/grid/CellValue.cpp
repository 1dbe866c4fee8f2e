/*
 * Converts between what is typed into a cell and what is stored, by the field type of the column.
 * cellValue rules out blank input first and then hands the value to a reader for the type, most of
 * which build on number(). Its result has two levels: no value at all means the input is rejected,
 * while a held but invalid QVariant means Null. editText goes the other way and writes dates in
 * forms that the date reader takes back.
 */
#include "platform/grid/CellValue.h"

#include "platform/input/DateText.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/StoredValue.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace zarfin::grid {

namespace {

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// True counts as -1, as in the database engine. Text that reads as an infinity or as no number is
// rejected.
std::optional<double> number(const QVariant& typed) {
    if (typed.typeId() == QMetaType::Bool) return typed.toBool() ? -1.0 : 0.0;
    if (!isText(typed)) {
        bool ok = false;
        const double d = typed.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    const std::optional<double> d = input::readNumber(typed.toString());
    return d && std::isfinite(*d) ? d : std::nullopt;
}

std::optional<QVariant> whole(const QVariant& typed, qint64 low, qint64 high) {
    std::optional<double> d = number(typed);
    if (!d) return std::nullopt;
    // Whole-number fields take the nearest whole number, a half to the even neighbour.
    const double n = std::nearbyint(*d);
    if (n < double(low) || n > double(high)) return std::nullopt;
    return QVariant(qint64(n));
}

// Text is tried as a German or English word first and then as a number, where anything but 0 is
// true.
std::optional<QVariant> boolean(const QVariant& typed) {
    if (!isText(typed)) return QVariant(typed.toBool());
    const QString t = typed.toString().trimmed();
    for (const char* yes : {"Wahr", "True", "Ja"})
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return QVariant(true);
    for (const char* no : {"Falsch", "False", "Nein"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return QVariant(false);
    std::optional<double> d = number(typed);
    return d ? std::optional<QVariant>(QVariant(*d != 0)) : std::nullopt;
}

// Gives a date with time in each case; a plain date becomes the start of its day.
std::optional<QVariant> date(const QVariant& typed) {
    if (typed.typeId() == QMetaType::QDateTime) return typed;
    if (typed.typeId() == QMetaType::QDate) return QVariant(typed.toDate().startOfDay());
    const QString t = typed.toString().trimmed();
    // Texts with a time must match one of these forms in full; everything else is left to
    // parseDate, which is given today's date to work from.
    for (const char* format : {"dd.MM.yyyy hh:mm:ss", "d.M.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "d.M.yyyy hh:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid()) return QVariant(dt);
    }
    bool valid = true;
    std::optional<QDate> d = input::parseDate(t, QDate::currentDate(), &valid);
    if (!d || !valid) return std::nullopt;
    return QVariant(d->startOfDay());
}

} // namespace

std::optional<QVariant> cellValue(const QVariant& typed, int fieldType) {
    // Must come before the type switch: a blank text is Null for each field type, text fields
    // included, and not a number or date that failed to read.
    if (!typed.isValid() || typed.isNull() || (isText(typed) && typed.toString().trimmed().isEmpty()))
        return QVariant();
    switch (fieldType) {
    case jet::dbBoolean: return boolean(typed);
    case jet::dbByte: return whole(typed, 0, 255);
    case jet::dbInteger: return whole(typed, -32768, 32767);
    case jet::dbLong: return whole(typed, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case jet::dbCurrency: {
        std::optional<double> d = number(typed);
        const jet::NumberRange r = *jet::storableRange(jet::dbCurrency);
        // The range is checked on the typed number, before it is converted to Currency.
        if (!d || *d < r.minimum || *d > r.maximum) return std::nullopt;
        return QVariant(jet::Currency::fromDouble(*d).toDouble());
    }
    case jet::dbSingle:
    case jet::dbDouble: {
        std::optional<double> d = number(typed);
        return d ? std::optional<QVariant>(QVariant(*d)) : std::nullopt;
    }
    case jet::dbDate: return date(typed);
    case jet::dbText:
    case jet::dbMemo: return QVariant(typed.toString());
    // Types not listed, such as 0 for an untyped column, keep the value as it came.
    default: return typed;
    }
}

QString editText(const QVariant& stored, int fieldType) {
    if (!stored.isValid() || stored.isNull()) return {};
    // The field type is asked too, because a Boolean may arrive as a number: -1 in a dbBoolean
    // field shows "Wahr".
    if (stored.typeId() == QMetaType::Bool || fieldType == jet::dbBoolean)
        return stored.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    if (stored.typeId() == QMetaType::QDateTime || stored.typeId() == QMetaType::QDate) {
        const QDateTime dt = stored.toDateTime();
        // Midnight stands for a date without a time, so a stored time of exactly 00:00:00 is not
        // shown.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale plain;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        // Shortest precision gives the fewest digits that read back as the same double, and 'f'
        // keeps large and small numbers out of the exponent form.
        return plain.toString(stored.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    default:
        return stored.toString();
    }
}

} // namespace zarfin::grid
