#include "core/Hochzaehlen.h"

#include <QLocale>
#include <QRegularExpression>

namespace zarfin {

namespace {

// The number a text begins with, read with "." as decimal point and blanks
// ignored wherever they stand.
double führendeZahl(const QString& text) {
    QString ohneLeer = text;
    ohneLeer.remove(u' ').remove(u'\t');
    static const QRegularExpression zahl(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch treffer = zahl.match(ohneLeer);
    return treffer.hasMatch() ? treffer.captured(0).toDouble() : 0.0;
}

bool liestSichAlsZahl(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    QLocale().toDouble(t, &ok);
    if (!ok) QLocale::c().toDouble(t, &ok);
    return ok;
}

QString textHochzählen(QString text) {
    qsizetype gewickelt = -1; // the leftmost character that wrapped so far
    QChar erstes;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if ((c >= u'0' && c <= u'8') || (c >= u'A' && c <= u'Y') || (c >= u'a' && c <= u'y')) {
            text[i] = QChar(c.unicode() + 1);
            return text;
        }
        if (c == u'9') {
            text[i] = u'0';
            erstes = u'1';
        } else if (c == u'Z') {
            text[i] = u'A';
            erstes = u'A';
        } else if (c == u'z') {
            text[i] = u'a';
            erstes = u'a';
        } else {
            continue; // separators and any other character stay and pass the carry on
        }
        gewickelt = i;
    }
    // The carry ran off the left end: the number grows by one place.
    if (gewickelt >= 0) text.insert(gewickelt, erstes);
    return text;
}

} // namespace

QVariant WertHochzählen(QVariant& wert, bool nurZahl) {
    if (wert.isNull()) return wert;
    const int typ = wert.typeId();
    if (typ == QMetaType::QString) {
        const QString text = wert.toString();
        if (nurZahl && liestSichAlsZahl(text))
            wert = führendeZahl(text) + 1.0;
        else
            wert = textHochzählen(text);
        return wert;
    }
    switch (typ) {
    case QMetaType::Short: wert = QVariant::fromValue<qint16>(wert.value<qint16>() + 1); break;
    case QMetaType::Int: wert = wert.toInt() + 1; break;
    case QMetaType::Long:
    case QMetaType::LongLong: wert = wert.toLongLong() + 1; break;
    case QMetaType::UChar: wert = QVariant::fromValue<uchar>(wert.value<uchar>() + 1); break;
    case QMetaType::Float: wert = QVariant::fromValue<float>(wert.toFloat() + 1.0f); break;
    case QMetaType::Double: wert = wert.toDouble() + 1.0; break;
    default: break; // dates, flags and others stay as they are
    }
    return wert;
}

} // namespace zarfin
