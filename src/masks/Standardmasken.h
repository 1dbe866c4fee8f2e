// The seven built-in masks (three for articles, three for persons' accounts,
// one for text blocks) as mask texts, and the rules that pick one.
#pragma once

#include <QString>

namespace zarfin {

// The built-in mask text of the kind: articles and persons' accounts take
// Kompakt (2) or Minimal (3), any other Maskenformat gives Maximal and becomes 1;
// text blocks have one mask and keep Maskenformat; other kinds give "".
// Decimal commas of the positions follow DezimalTrennzeichen.
QString Standardmaske(int StammArt, int& Maskenformat);

// The built-in text with the decimal commas of the tab strip and the element
// positions replaced by the separator; commas of texts stay.
QString DezimalkommasUmwandeln(const QString& text, const QString& trenner);

} // namespace zarfin
