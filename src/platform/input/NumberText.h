// Numbers as users type them into number inputs and search fields.
#pragma once

#include "platform/jet/StoredValue.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace zarfin::input {

// The widest number a number input takes: what an amount takes from a number, so that
// nothing typed passes what the amounts it reaches can hold.
inline constexpr double kWidestNumber = jet::kWidestAmount;

// Reads a number as a user types it under the locale: thousands separators,
// a leading or trailing minus, brackets for negatives and a unit behind it are
// accepted; dashes right behind the decimal separator stand for no decimals
// ("5,-" and "5,--" are 5). No digit at all gives no value (Null).
std::optional<double> parseNumber(const QString& text, const QLocale& locale = QLocale());

// True when the locale reads the whole text as one number: digits, group
// separators only between groups of three after a first group of one to three
// digits that is no 0 ("1.000", "12.345,5"), at most one decimal separator, one
// sign in front or a minus behind (or brackets; the minus sign U+2212 is a
// minus too), one or two dashes for the decimals ("5,-"), and `unit` behind it ("%",
// "Kg") when given. Empty text is readable (it means Null). "abc", "1,2,3",
// "1-2", "12.5" or "0.125" are not: a point there is no group separator.
bool isNumberText(const QString& text, const QLocale& locale = QLocale(), const QString& unit = {});

// The one rule by which the program reads a number a user writes: the value of
// a text that isNumberText accepts, none for any other or an empty text.
std::optional<double> readNumber(const QString& text, const QLocale& locale = QLocale());

// The message refusing a typed text: "„x“ ist <what>." and what the input named
// `field` ("Das Feld „Preis“") takes instead.
QString refusalMessage(const QString& typed, const QString& what, const QString& field, const QString& takes);

// The refusal of a text readNumber does not read, typed into `field`.
QString notANumberMessage(const QString& typed, const QString& field);

} // namespace zarfin::input
