/*
 * Turns values into the bytes that stand between XML tags. The emitters for fields, settings and
 * articles fetch their value and pass it to ZUGFeRDTextElement, where it is escaped and where an
 * empty value makes the element vanish. Dates go another way, as they come out as digits. Opening
 * and closing tags are inserted unescaped, so callers must pass finished markup.
 */
#include "einvoice/XmlText.h"

#include "core/Feldwerte.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "platform/jet/Currency.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <QDate>

namespace zarfin {

namespace {

// The test for the characters XML 1.0 allows. Surrogate halves are refused, so one that reaches it
// without its partner is dropped.
bool erlaubt(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c != 0xFFFE && c != 0xFFFF;
}

QByteArray datumsText(const QVariant& wert) {
    // A date with a time loses the time; a value that yields no valid date gives an empty text,
    // and with it no element.
    const QDate datum = wert.typeId() == QMetaType::QDateTime ? wert.toDateTime().date() : wert.toDate();
    return datum.isValid() ? datum.toString(u"yyyyMMdd").toLatin1() : QByteArray();
}

} // namespace

QByteArray XmlZeichenUmwandeln(const QString& Text) {
    QString rein;
    rein.reserve(Text.size() + 8);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            const char32_t punkt = QChar::surrogateToUcs4(c, Text[i + 1]);
            if (erlaubt(punkt)) rein += QStringView(Text).mid(i, 2);
            // The low half has been dealt with together with the high one and must not be looked
            // at again.
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case '&': rein += u"&amp;"; break;
        case '<': rein += u"&lt;"; break;
        case '>': rein += u"&gt;"; break;
        case '"': rein += u"&quot;"; break;
        default:
            if (erlaubt(c.unicode())) rein += c;
        }
    }
    return rein.toUtf8();
}

QByteArray ZUGFeRDBetragFormat(const QVariant& Wert, const QString& Muster) {
    const qsizetype punkt = Muster.indexOf(u'.');
    // Currency holds four decimals, so a longer pattern is cut to 4; one without a point gives
    // whole numbers.
    const int stellen = punkt < 0 ? 0 : int(qMin<qsizetype>(4, Muster.size() - punkt - 1));
    // A text that is no number counts as 0, as Null does.
    jet::Currency betrag = Wert.typeId() == QMetaType::QString ? jet::Currency::fromString(Wert.toString())
                                                               : jet::Currency::fromVariant(Wert);
    betrag = betrag.roundHalfUp(stellen);
    // The sign is taken after rounding, so -0.004 with two decimals becomes "0.00" without a
    // minus.
    const bool negativ = betrag < jet::Currency();
    const qint64 einheiten = negativ ? -betrag.units() : betrag.units();
    QByteArray text = QByteArray::number(einheiten / jet::Currency::kScale);
    if (stellen > 0) {
        // The padding keeps leading zeros: 3.05 is 30500 units, the remainder 500 becomes "0500"
        // and its first two digits "05".
        const QByteArray rest = QByteArray::number(einheiten % jet::Currency::kScale).rightJustified(4, '0');
        text += '.' + rest.left(stellen);
    }
    return negativ ? '-' + text : text;
}

QByteArray ZUGFeRDTextElement(const QString& Wert, const QByteArray& Auf, const QByteArray& Zu) {
    return Wert.isEmpty() ? QByteArray() : Auf + XmlZeichenUmwandeln(Wert) + Zu;
}

QByteArray ZUGFeRDFeldElement(const Feldwerte& Satz, const QString& Feld, const QByteArray& Auf, const QByteArray& Zu,
                              bool Datum) {
    const QVariant wert = Satz.wert(Feld);
    if (Datum) {
        const QByteArray text = wert.isNull() ? QByteArray() : datumsText(wert);
        return text.isEmpty() ? QByteArray() : Auf + text + Zu;
    }
    return ZUGFeRDTextElement(WertAlsText(wert), Auf, Zu);
}

QByteArray ZUGFeRDVariableElement(const QString& Name, const QByteArray& Auf, const QByteArray& Zu) {
    return ZUGFeRDTextElement(ZUGFeRDVariable(Name), Auf, Zu);
}

QByteArray ZUGFeRDKundenFeldElement(const Feldwerte& Kunde, const QString& Name, const QString& Vorgabe,
                                    const QByteArray& Auf, const QByteArray& Zu, bool Datum, bool nurAlternativ) {
    const QString feld = ZUGFeRDKundenFeldname(Name, Vorgabe, nurAlternativ);
    // Without a field name there is nothing to read, and the element is left out.
    if (feld.isEmpty()) return {};
    return ZUGFeRDFeldElement(Kunde, feld, Auf, Zu, Datum);
}

QByteArray ZUGFeRDArtikelFeldElement(const QString& ArtikelNr, const QString& Feld, const QByteArray& Auf,
                                     const QByteArray& Zu) {
    if (ArtikelNr.isEmpty() || !ArtikelSatz.isOpen()) return {};
    try {
        // Seek moves the shared ArtikelSatz, so its current record is a different one after this
        // call.
        ArtikelSatz.Seek(QStringLiteral("="), {ArtikelNr});
        if (ArtikelSatz.NoMatch()) return {};
        return ZUGFeRDTextElement(WertAlsText(ArtikelSatz.value(Feld)), Auf, Zu);
    } catch (const std::exception& fehler) {
        // A field the articles lack gives no note.
        jet::logError(QStringLiteral("ZUGFeRDArtikelFeldElement"), fehler);
        return {};
    }
}

} // namespace zarfin
