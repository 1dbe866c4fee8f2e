// Text placeholders: "{Tabelle.Feld}" from the current record of one or two
// recordsets, the date variables of a transaction date, the report date and
// the company's form texts, as the print routine, the e-invoice dialog and the
// mail composer fill texts, subjects and file names.
#pragma once

#include "platform/system/SharedState.h"

#include <QDate>
#include <QString>

namespace zarfin {

namespace jet {
class Recordset;
}

// The date of an output; the options dialog may set another.
struct TextvariablenZustand {
    QDate ReportDatum = QDate::currentDate();
};
inline TextvariablenZustand textvariablenZustand;
inline QDate& ReportDatum = textvariablenZustand.ReportDatum;
inline void TextvariablenZustandZurücksetzen() { textvariablenZustand = {}; }
inline const bool textvariablenZustandAngemeldet = system::registerStateReset(TextvariablenZustandZurücksetzen);

// `{Tabelle.Feld}` placeholders from the current record of `erster` (and of
// `zweiter` when given and `ZweiterSatz` is set): the field's source table and
// name, or its name when that holds a "."; with `mitDatum` the date
// placeholders of the first record's VorgangsDatum; "{Allgemeines.AusgabeReportDatum}";
// the company's form texts "{Formulartexte.Feld}" but the letter and dunning
// texts, and with `ZweiterSatz` the transaction's lines after the line layout.
// Unknown ones stay, and so does the placeholder of a field whose value cannot
// be read (a recordset on no row). `bereinigen` shapes each value before it goes in.
QString TextVariablenErsetzen(const QString& Text, const jet::Recordset& erster, const jet::Recordset* zweiter,
                              bool ZweiterSatz, bool mitDatum,
                              QString (*bereinigen)(const QString&) = nullptr);

} // namespace zarfin
