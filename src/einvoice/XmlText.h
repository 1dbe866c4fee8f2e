// The bricks of the e-invoice text. The document is UTF-8 bytes; every value
// from the database, the settings or a caller passes XmlZeichenUmwandeln exactly
// once before it stands between its tags, numbers and dates are ASCII. An
// emitter whose value is empty gives "" (the element, tags and all, is left
// out), so the writer omits optional elements without tests of its own.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace zarfin {

class Feldwerte;

// The value as UTF-8 for element content: "&", "<", ">" and '"' escaped (every
// "&", so "&amp;" becomes "&amp;amp;"), the control characters XML forbids and
// unpaired surrogates dropped.
QByteArray XmlZeichenUmwandeln(const QString& Text);

// A number by a pattern such as "##########0.00": as many decimals as follow
// the point, rounded half away from zero, a point as separator, no grouping, a
// leading "-" when negative. Null counts as 0; a value that is no number too.
QByteArray ZUGFeRDBetragFormat(const QVariant& Wert, const QString& Muster);

// Open tag, converted value, close tag; "" for an empty value.
QByteArray ZUGFeRDTextElement(const QString& Wert, const QByteArray& Auf, const QByteArray& Zu);
// A field of a record; with `Datum` as "yyyymmdd" (not converted).
QByteArray ZUGFeRDFeldElement(const Feldwerte& Satz, const QString& Feld, const QByteArray& Auf, const QByteArray& Zu,
                              bool Datum = false);
// The setting "ZUGFeRDVariable" + name.
QByteArray ZUGFeRDVariableElement(const QString& Name, const QByteArray& Auf, const QByteArray& Zu);
// The customer field a buyer item maps to (ZUGFeRDKundenFeldname).
QByteArray ZUGFeRDKundenFeldElement(const Feldwerte& Kunde, const QString& Name, const QString& Vorgabe,
                                    const QByteArray& Auf, const QByteArray& Zu, bool Datum = false,
                                    bool nurAlternativ = false);
// A field of the article with that number; "" when there is none.
QByteArray ZUGFeRDArtikelFeldElement(const QString& ArtikelNr, const QString& Feld, const QByteArray& Auf,
                                     const QByteArray& Zu);

} // namespace zarfin
