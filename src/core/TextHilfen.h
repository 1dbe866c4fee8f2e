// Small helpers on texts and field values, used everywhere.
// Field values are QVariants as the engine delivers them; Null and Empty are
// both a null QVariant (QVariant::isNull()). Positions are not limited to 16 bits.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zarfin {

// Leading and trailing blanks removed (blanks only, not tabs or line ends).
QString OhneRandLeerzeichen(const QString& text);

// A field value in its ordinary text form: numbers in the user's number format
// without thousands separators, flags as "True"/"False", Null as "".
QString WertAlsText(const QVariant& wert);

// A date in the user's short format, always with a four-digit year.
QString KurzesDatum(const QDate& datum);
// A date kept as text in an earlier locale's form ("12/13/2026", "2026-12-13",
// "13.12.26") in the short form of today's locale; other text stays as it is.
QString GespeichertesDatumAnzeigen(const QString& text);

// Reads a flag as the program stores it: numbers (any number but 0 is on) and
// the flag words. No value when the text is neither.
std::optional<bool> TextAlsSchalter(const QString& text);

// Splits at every exact occurrence of the separator; each part trimmed of blanks.
// n separators give n + 1 parts; "" gives one empty part. Part k is index k - 1.
QStringList TextZerlegen(const QString& text, const QString& trenner);

// Every occurrence replaced, left to right; inserted text is never searched again.
// The TextErsetzen family compares without regard to case, the Exakt ones exactly.
// Null stays Null; any other value becomes its text with the replacements.
void TextErsetzen(QVariant& wert, const QString& suche, const QString& ersatz);
void TextErsetzen(QString& text, const QString& suche, const QString& ersatz);
void TextErsetzenExakt(QVariant& wert, const QString& suche, const QString& ersatz);
void TextErsetzenExakt(QString& text, const QString& suche, const QString& ersatz);
// Copies: Null gives "" (TextErsetztLiefern) or Null (WertErsetztLiefern).
QString TextErsetztLiefern(const QVariant& wert, const QString& suche, const QString& ersatz);
QVariant WertErsetztLiefern(const QVariant& wert, const QString& suche, const QString& ersatz);
QString TextExaktErsetztLiefern(const QString& text, const QString& suche, const QString& ersatz);

// 0 (16-bit) for Null, else the value.
QVariant NzWert(const QVariant& wert);
// 0 (16-bit) for Null, Empty and "", else the value (a number 0 stays as it is).
QVariant LeerZuNull(const QVariant& wert);
// The number of a typed value without the unit or currency written before or
// after it: "12,50 EUR" gives "12,50", "2 Stück" "2", "€5" "5". A word stands
// apart from the number by a blank (or a non-breaking one) and may end in "²" or
// "³" ("12 m²"); a currency sign or "%" may touch it. Any
// other value comes back as it is, so that a text with something else beside or
// between its digits ("2 x 5", "12abc", "1/2") or without a digit reads as no
// number; Null and "" too.
QVariant NurZahlzeichen(const QVariant& wert);
// The text up to its first character with code 0.
QString TextBisNullzeichen(const QString& text);
// "Januar" .. "Dezember"; "" for any other number.
QString Monatsname(int monat);

} // namespace zarfin
