/*
 * Turns values into Jet SQL fragments: characters that would end a literal or act as wildcards are
 * doubled or bracketed before any delimiters go around them.
 */
#include "platform/jet/sql/Quoting.h"

#include <QDateTime>

namespace zarfin::jet::sql {

QString quoted(const QString& value) {
    QString text = value;
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

QString likeLiteral(const QString& value) {
    QString text;
    text.reserve(value.size());
    // Reads the source once and builds a separate result, so added brackets are not escaped again:
    // "a[b" gives "a[[]b", and "]" stays bare.
    for (QChar c : value) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            text += u'[' + QString(c) + u']';
        else
            text += c;
    }
    return text;
}

QString dateLiteral(const QDate& date) {
    return u'#' + date.toString(QStringLiteral("MM-dd-yyyy")) + u'#';
}

QString dateLiteral(const QDateTime& dateTime) {
    // Compares down to milliseconds: 00:00:00.500 is not midnight and is written as 00:00:00.
    if (dateTime.time() == QTime(0, 0))
        return dateLiteral(dateTime.date());
    return u'#' + dateTime.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + u'#';
}

QString name(const QString& name) {
    QString text = name;
    text.replace(u']', QStringLiteral("]]"));
    return u'[' + text + u']';
}

QString inFile(const QString& path) {
    return QStringLiteral("IN ") + quoted(path);
}

} // namespace zarfin::jet::sql
