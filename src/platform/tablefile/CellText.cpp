#include "platform/tablefile/TableFile.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <utility>

namespace zarfin::tablefile {

namespace {
// The files are read in Germany whatever the machine's locale says.
const QLocale& deutsch() {
    static const QLocale locale = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}
} // namespace

QString cellText(const QVariant& value, FieldKind kind) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case QMetaType::Double:
    case QMetaType::Float:
        if (kind == FieldKind::Currency) return deutsch().toString(value.toDouble(), 'f', 2);
        return deutsch().toString(value.toDouble(), 'g', kind == FieldKind::Single ? 7 : 15);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return deutsch().toString(value.toLongLong());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        if (t.time() == QTime(0, 0)) return t.date().toString(QStringLiteral("dd.MM.yyyy"));
        return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    default: return value.toString();
    }
}

QString quotedField(const QString& text) {
    QString inhalt = text;
    return u'"' + inhalt.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

namespace {

// Reads the records of a delimited text one after the other. With `lines`, a
// line end (CR LF, LF or a lone CR) ends a record outside quotes; without, the
// text is one line.
class Reader {
public:
    Reader(QStringView text, QStringView separator, Separator kind, Quotes quotes, bool lines)
        : text_(text), separator_(separator), kind_(kind), quotes_(quotes), lines_(lines) {}

    // The fields from the current position to the end of the line or the text.
    QStringList record() {
        QStringList fields;
        endedAtLineEnd_ = false;
        for (;;) {
            QString field = quoted().value_or(QString());
            const qsizetype end = next(i_);
            field += text_.mid(i_, end - i_);
            fields << field;
            if (end >= n()) {
                i_ = n();
                return fields;
            }
            if (const qsizetype lineEnd = lineEndLength(end)) {
                i_ = end + lineEnd;
                endedAtLineEnd_ = true;
                return fields;
            }
            i_ = end + separatorLength();
        }
    }
    bool endedAtLineEnd() const { return endedAtLineEnd_; }
    qsizetype position() const { return i_; }
    qsizetype lineEndLength(qsizetype p) const {
        if (!lines_ || p >= n() || (text_[p] != u'\r' && text_[p] != u'\n')) return 0;
        return text_[p] == u'\r' && p + 1 < n() && text_[p + 1] == u'\n' ? 2 : 1;
    }

private:
    qsizetype n() const { return text_.size(); }
    qsizetype separatorLength() const { return kind_ == Separator::WholeText ? separator_.size() : 1; }
    bool isSeparator(qsizetype p) const {
        if (separator_.isEmpty() || p >= n()) return false;
        return kind_ == Separator::WholeText ? text_.sliced(p).startsWith(separator_) : separator_.contains(text_[p]);
    }
    // The next separator or line end from `from`; the text's end when none.
    qsizetype next(qsizetype from) const {
        if (!lines_ && kind_ == Separator::WholeText) {
            const qsizetype at = separator_.isEmpty() ? -1 : text_.indexOf(separator_, from);
            return at < 0 ? n() : at;
        }
        // A line of a large import: the plain loop.
        if (!lines_) {
            while (from < n() && !separator_.contains(text_[from])) ++from;
            return from;
        }
        while (from < n() && !isSeparator(from) && lineEndLength(from) == 0) ++from;
        return from;
    }
    // The content of a quoted field from the quote at `open` up to `limit`: the
    // quotes gone, "" one quote; `close` is the closing quote (`limit` when none).
    QString content(qsizetype open, qsizetype limit, qsizetype& close, bool& crossesLine) const {
        QString inner;
        crossesLine = false;
        qsizetype k = open + 1;
        for (; k < limit; ++k) {
            if (text_[k] == u'"') {
                if (k + 1 < limit && text_[k + 1] == u'"') {
                    inner += u'"';
                    ++k;
                    continue;
                }
                break;
            }
            crossesLine = crossesLine || lineEndLength(k) > 0;
            inner += text_[k];
        }
        close = k;
        return inner;
    }
    // A field in double quotes, blanks before its quote allowed: its content,
    // the position then behind the closing quote; none, the position unchanged,
    // when the field is not read as quoted.
    std::optional<QString> quoted() {
        if (quotes_ == Quotes::Off) return std::nullopt;
        qsizetype open = i_;
        while (open < n() && (text_[open] == u' ' || text_[open] == u'\t') && !isSeparator(open)) ++open;
        if (open >= n() || text_[open] != u'"') return std::nullopt;
        qsizetype limit = n(), close = 0;
        bool crossesLine = false;
        QString inner = content(open, limit, close, crossesLine);
        // A field runs across a line end only when it closes as a field does:
        // before a separator, a line end or the end of the text.
        const bool closesAsField = close + 1 >= n() || isSeparator(close + 1) || lineEndLength(close + 1) > 0;
        if (crossesLine && (close >= limit || !closesAsField)) {
            limit = open;
            while (limit < n() && lineEndLength(limit) == 0) ++limit;
            inner = content(open, limit, close, crossesLine);
        }
        if (close < limit) {
            i_ = close + 1;
            return inner;
        }
        if (quotes_ == Quotes::OpenStandsAsWritten) return std::nullopt;
        i_ = limit;
        return inner;
    }

    QStringView text_;
    QStringView separator_;
    Separator kind_;
    Quotes quotes_;
    bool lines_;
    qsizetype i_ = 0;
    bool endedAtLineEnd_ = false;
};

} // namespace

QStringList splitFields(QStringView line, QStringView separator, Separator kind, Quotes quotes) {
    return Reader(line, separator, kind, quotes, false).record();
}

QList<Record> splitRecords(QStringView text, QStringView separator, Separator kind, Quotes quotes) {
    QList<Record> records;
    Reader reader(text, separator, kind, quotes, true);
    qint64 line = 1;
    for (;;) {
        const qsizetype start = reader.position();
        records.append({reader.record(), line});
        for (qsizetype p = start; p < reader.position(); ++p)
            if (const qsizetype lineEnd = reader.lineEndLength(p)) {
                ++line;
                p += lineEnd - 1;
            }
        if (!reader.endedAtLineEnd()) return records;
    }
}

} // namespace zarfin::tablefile
