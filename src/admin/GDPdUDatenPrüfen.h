// The document-number checks before a tax-audit export: duplicate numbers of
// posted invoices and credit notes in the transactions and in the invoice
// journal, and unposted documents of the period; in the correction pass the
// later duplicates are renumbered "4711(2)", "4711(3)" in both tables.
#pragma once

#include "admin/GDPdUAufbereitung.h"

#include <QString>

namespace zarfin {

namespace jet {
class Database;
}

struct GDPdUPrüfung {
    QString protokoll;              // lines joined by CR LF
    bool korrekturMöglich = false;  // at least one row a correction pass can renumber
};

// One pass over `db`: the check pass (korrekturmodus false) runs five checks,
// the correction pass the first four with their corrections. The dates are
// given as the dialog shows them, for the log header. Every correction is saved
// on its own; a failed save stands in its row's log line, a query that cannot
// run ends its check with a log line.
GDPdUPrüfung GDPdUDatenPrüfen(jet::Database& db, const GDPdUZeitraum& zeitraum, const QString& vonText,
                              const QString& bisText, bool korrekturmodus, const QString& datenbankPfad);

// Where the log is saved: the company file with ".MDB" replaced by
// "_GDPdU_PrüfLog.TXT" or "_GDPdU_KorrekturLog.TXT", appended when the name
// holds no ".MDB".
QString GDPdUProtokolldatei(const QString& datenbankPfad, bool korrekturmodus);

inline const QString GDPdUProtokollTitel = QStringLiteral("Protokollanzeige GDPdU-Daten");

} // namespace zarfin
