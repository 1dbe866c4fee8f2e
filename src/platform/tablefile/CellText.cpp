#include "platform/tablefile/TableFile.h"

#include <QDateTime>
#include <QLocale>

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

} // namespace zarfin::tablefile
