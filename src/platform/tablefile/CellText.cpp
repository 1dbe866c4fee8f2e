#include "platform/tablefile/TableFile.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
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

QStringList splitFields(QStringView line, QStringView separator, Separator kind, Quotes quotes) {
    const qsizetype n = line.size();
    // Where the next separator from `from` starts (n when none does) and how long it is.
    const auto next = [&](qsizetype from) -> std::pair<qsizetype, qsizetype> {
        if (kind == Separator::WholeText) {
            const qsizetype at = separator.isEmpty() ? -1 : line.indexOf(separator, from);
            return {at < 0 ? n : at, separator.size()};
        }
        while (from < n && !separator.contains(line[from])) ++from;
        return {from, 1};
    };
    QStringList fields;
    qsizetype i = 0;
    for (;;) {
        QString field;
        if (quotes != Quotes::Off && i < n && line[i] == u'"') {
            QString content;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (line[j] != u'"') {
                    content += line[j];
                } else if (j + 1 < n && line[j + 1] == u'"') {
                    content += u'"';
                    ++j;
                } else {
                    break;
                }
            }
            const bool closed = j < n;
            if (closed || quotes == Quotes::OpenRunsToLineEnd) {
                field = content;
                i = std::min(j + 1, n);
            }
        }
        const auto [end, length] = next(i);
        field += line.mid(i, end - i);
        fields << field;
        if (end >= n) return fields;
        i = end + length;
    }
}

} // namespace zarfin::tablefile
