// What a grid cell stores when the user has typed into it, and the text its
// editor starts with: German number and date texts, Wahr/Falsch, by the engine's
// field type of the column (0, an untyped array column, takes the text as typed).
#pragma once

#include <QVariant>
#include <optional>

namespace zarfin::grid {

// The value to store for a typed value; an empty text stores Null. No value
// when the text does not fit the type ("abc" or 70000 for an Integer field).
std::optional<QVariant> cellValue(const QVariant& typed, int fieldType);

// The text an editor shows for a stored value: numbers without thousands
// separators ("1234,5"), dates as dd.MM.yyyy (with the time when it is not midnight).
QString editText(const QVariant& stored, int fieldType);

} // namespace zarfin::grid
