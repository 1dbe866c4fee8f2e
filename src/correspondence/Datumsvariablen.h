// The date placeholders of mail texts and export file names, computed from a
// transaction date: "{Jahr}", "{Monat-1}", "{KW+1}", "{Mon/Jahr}", "{JJJJMMTT}" ...
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace zarfin {

// The names (without braces) of the date placeholders that `Text` holds, in any
// case, each with its value from `Datum`; with no date every value is empty.
QList<std::pair<QString, QString>> Datumsvariablen(const QString& Text, const std::optional<QDate>& Datum);

} // namespace zarfin
