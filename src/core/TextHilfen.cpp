/*
 * Converts field values to text and back, and splits, replaces and cleans texts. WertAlsText is
 * the centre: the replacing functions and NurZahlzeichen first bring a QVariant into that text
 * form, so their results follow the user's number and date format. The replacing variants all end
 * in one helper and differ in case sensitivity, in how they treat Null, and in whether they change
 * the argument or return a copy. Apart from the fixed tables and patterns there is no shared
 * state.
 */
#include "core/TextHilfen.h"

#include "platform/format/Format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace zarfin {

QString OhneRandLeerzeichen(const QString& text) {
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text.at(anfang) == u' ') ++anfang;
    while (ende > anfang && text.at(ende - 1) == u' ') --ende;
    return text.mid(anfang, ende - anfang);
}

QString KurzesDatum(const QDate& datum) { return format::formatDate(datum.startOfDay(), QStringLiteral("Short Date")); }

QString GespeichertesDatumAnzeigen(const QString& text) {
    const QString t = text.trimmed();
    // The separator decides the order of day and month: "3.4.2026" is 3 April, "3/4/2026" is March
    // 4.
    for (const QString format : {"d.M.yyyy", "M/d/yyyy", "yyyy-MM-dd", "d.M.yy", "M/d/yy"}) {
        const QDate datum = QDate::fromString(t, format);
        // Qt reads two-digit years as 19xx; these dates were written this century.
        if (datum.isValid()) return KurzesDatum(format.endsWith("/yy") || format.endsWith(".yy") ? datum.addYears(100) : datum);
    }
    return text;
}

QString WertAlsText(const QVariant& wert) {
    if (wert.isNull()) return {};
    // Texts first: a locale is made only for numbers.
    if (wert.typeId() == QMetaType::QString) return wert.toString();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (wert.typeId()) {
    case QMetaType::Bool:
        return wert.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // 15 significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3 and not
        // 0.30000000000000004; a float carries only about 7.
        return locale.toString(wert.toDouble(), 'g', 15);
    case QMetaType::Float:
        return locale.toString(wert.toDouble(), 'g', 7);
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return locale.toString(wert.toLongLong());
    case QMetaType::QDate:
        return KurzesDatum(wert.toDate());
    case QMetaType::QDateTime: {
        const QDateTime zeit = wert.toDateTime();
        // Midnight counts as no time of day, so such a value reads like a plain date.
        if (zeit.time() == QTime(0, 0)) return KurzesDatum(zeit.date());
        return KurzesDatum(zeit.date()) + u' ' + zeit.time().toString(u"HH:mm:ss");
    }
    default:
        return wert.toString();
    }
}

std::optional<bool> TextAlsSchalter(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(u"Wahr", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t.compare(u"Falsch", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // The user's number format goes first; a text it rejects gets a second try with a decimal
    // point, as in "0.5".
    double zahl = QLocale().toDouble(t, &ok);
    if (!ok) zahl = QLocale::c().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return zahl != 0;
}

QStringList TextZerlegen(const QString& text, const QString& trenner) {
    // An empty separator would be found at the start position again and again, and the loop below
    // would never end.
    if (trenner.isEmpty()) return {OhneRandLeerzeichen(text)};
    QStringList teile;
    qsizetype start = 0;
    for (;;) {
        const qsizetype fund = text.indexOf(trenner, start, Qt::CaseSensitive);
        if (fund < 0) {
            teile << OhneRandLeerzeichen(text.mid(start));
            return teile;
        }
        teile << OhneRandLeerzeichen(text.mid(start, fund - start));
        // Continuing right behind the separator keeps empty parts: "a;;b" gives "a", "" and "b".
        start = fund + trenner.size();
    }
}

namespace {

// QString::replace works left to right on the original text and never rescans
// what it inserted, which is the rule callers rely on (doubling apostrophes).
QString ersetzt(QString text, const QString& suche, const QString& ersatz, Qt::CaseSensitivity cs) {
    // Qt finds an empty search text at every position and would insert the replacement there; here
    // it leaves the text unchanged.
    if (!suche.isEmpty()) text.replace(suche, ersatz, cs);
    return text;
}

// Any value but Null holds a string afterwards, even when nothing was found: the number 12 becomes
// the text "12".
void ersetzeWert(QVariant& wert, const QString& suche, const QString& ersatz, Qt::CaseSensitivity cs) {
    if (wert.isNull()) return;
    wert = ersetzt(WertAlsText(wert), suche, ersatz, cs);
}

} // namespace

void TextErsetzen(QVariant& wert, const QString& suche, const QString& ersatz) {
    ersetzeWert(wert, suche, ersatz, Qt::CaseInsensitive);
}

void TextErsetzen(QString& text, const QString& suche, const QString& ersatz) {
    text = ersetzt(text, suche, ersatz, Qt::CaseInsensitive);
}

void TextErsetzenExakt(QVariant& wert, const QString& suche, const QString& ersatz) {
    ersetzeWert(wert, suche, ersatz, Qt::CaseSensitive);
}

void TextErsetzenExakt(QString& text, const QString& suche, const QString& ersatz) {
    text = ersetzt(text, suche, ersatz, Qt::CaseSensitive);
}

QString TextErsetztLiefern(const QVariant& wert, const QString& suche, const QString& ersatz) {
    return ersetzt(WertAlsText(wert), suche, ersatz, Qt::CaseInsensitive);
}

// Works on a copy through the QVariant overload, which is why Null survives here, while
// TextErsetztLiefern goes through the text form and loses it.
QVariant WertErsetztLiefern(const QVariant& wert, const QString& suche, const QString& ersatz) {
    QVariant kopie = wert;
    TextErsetzen(kopie, suche, ersatz);
    return kopie;
}

QString TextExaktErsetztLiefern(const QString& text, const QString& suche, const QString& ersatz) {
    return ersetzt(text, suche, ersatz, Qt::CaseSensitive);
}

QVariant NzWert(const QVariant& wert) {
    return wert.isNull() ? QVariant::fromValue<qint16>(0) : wert;
}

// Differs from NzWert only in the empty string, which NzWert passes through.
QVariant LeerZuNull(const QVariant& wert) {
    if (wert.isNull()) return QVariant::fromValue<qint16>(0);
    if (wert.typeId() == QMetaType::QString && wert.toString().isEmpty()) return QVariant::fromValue<qint16>(0);
    return wert;
}

// Splits the text into an optional unit, the middle part and another optional unit. The middle is
// matched as short as possible, so in "12,50 EUR" it stops at "12,50" and the word falls to the
// unit behind. Success returns a text without outer blanks, even if the value was a number.
QVariant NurZahlzeichen(const QVariant& wert) {
    if (wert.isNull()) return wert;
    const QString text = WertAlsText(wert);
    // A currency sign or "%" may touch the number, a word stands apart by a blank
    // (a non-breaking one too) and may end in a power ("m²").
    static const QRegularExpression mitEinheit(
        QStringLiteral(R"(^\s*(?:(\p{Sc})\s*|(\p{L}[\p{L}.]*[²³]?)\s+)?(.*?)(?:\s*([\p{Sc}%])|\s+(\p{L}[\p{L}.]*[²³]?))?\s*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch teile = mitEinheit.match(text);
    if (!teile.hasMatch()) return wert;
    const bool davor = teile.hasCaptured(1) || teile.hasCaptured(2);
    const bool dahinter = teile.hasCaptured(4) || teile.hasCaptured(5);
    const QString zahl = teile.captured(3);
    // A unit on both sides, as in "€ 5 %", is ambiguous, so the value stays whole.
    if (davor && dahinter) return wert;
    // One digit in the middle part is enough; "12abc" has no blank before its letters, lands there
    // whole and so comes back unchanged.
    for (const QChar c : zahl)
        if (c.isDigit()) return zahl;
    return wert;
}

QString TextBisNullzeichen(const QString& text) {
    const qsizetype ende = text.indexOf(QChar(0));
    return ende < 0 ? text : text.left(ende);
}

QString Monatsname(int monat) {
    static const char16_t* const namen[] = {u"Januar", u"Februar", u"März",     u"April",   u"Mai",      u"Juni",
                                            u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
    // The check must come before the table access, which counts from 0: month 3 reads entry 2.
    if (monat < 1 || monat > 12) return {};
    return QString::fromUtf16(namen[monat - 1]);
}

} // namespace zarfin
