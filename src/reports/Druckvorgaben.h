// The settings line that keeps a print context's defaults: items joined by
// ",". An item holding a "," or a double quote is written in double quotes
// (inner quotes doubled), so that an export file name or a mail address with
// a comma reads back whole; lines of earlier versions, which hold no quotes,
// read as before.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {

QString DruckvorgabenZeile(const QStringList& felder);
// The items of a line, padded with empty items or cut to `anzahl`.
QStringList DruckvorgabenFelder(const QString& zeile, int anzahl);

} // namespace zarfin
