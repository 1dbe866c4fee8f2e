// Helpers the work windows share for their recordsets: sums of the money and
// decimal columns, a record as text through a template, an exact record count,
// and moving a line one place while the line numbers stay where they are.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

struct Spaltensumme {
    QString feld;
    double summe = 0;
};

// The sum of every Currency, Single and Double field over all records, in field
// order (Null counts as 0); whole-number fields are not summed, nor fields that
// `summieren` (when given) declines by name. The recordset's current record
// stays. No value when the records could not be read (logged).
std::optional<QList<Spaltensumme>> SpaltenSummen(const jet::Recordset& satz,
                                                 const std::function<bool(const QString&)>& summieren = {});

// The current record as text. With a template, each "{field}" (blanks around the
// name allowed) becomes the field's value: texts as they are, numbers, dates and
// flags in the locale-independent form (" 12.5", "-3"), pictures and unknown
// names as nothing; inserted values are never searched for placeholders, and a
// "{" without a later "}" ends the replacing. "<crlf>" becomes CR LF. Without a
// template, every field's value except pictures, each followed by CR LF.
QString DatensatzText(const QString& vorlage, const jet::Recordset& satz);

// The current record's fields under the table's spelling, as a document keeps
// its header to write it back. Values read by a name of the code's spelling
// come from Feldwerte, which finds them without regard to case.
QVariantMap DatensatzWerte(const jet::Recordset& satz);

// Makes the record count exact and leaves the recordset on its first record.
void DatensätzeZählen(jet::Recordset& satz);

// Exchanges the contents of the record at `lesezeichen` with the record before
// (nachOben) or after it, except the line-number field `schlüsselfeld`, in one
// transaction. Line numbers are expected to run from 1 to the record count.
// False when nothing was moved: first line up, last line down, one line, no
// line number, or a record that cannot be written (then neither is changed).
bool ZeileVerschieben(jet::Recordset& satz, const QByteArray& lesezeichen, bool nachOben, const QString& schlüsselfeld);

} // namespace zarfin
