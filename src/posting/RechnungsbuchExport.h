// The invoice journal for the bookkeeping program Belvan: the journal rows not
// yet exported and their posting lines are appended to a separate export
// database and marked exported, the copies and the marks in one transaction.
#pragma once

#include <QString>

namespace zarfin {

struct RechnungsbuchExportErgebnis {
    bool fehler = false;
    int nummer = 0;  // the error that stopped the export, or 0
    QString text;
    long long rechnungen = 0;
    long long buchungszeilen = 0;
};

// Without dialogs: makes the export database at `pfad` when it is missing, adds
// the currency fields an older one lacks, then copies and marks. On an error
// nothing is copied and nothing marked.
RechnungsbuchExportErgebnis RechnungsbuchInExportdatenbank(const QString& pfad);

// Asks for the export folder and file name when the settings hold none, lets the
// user confirm the target, exports and reports an error. `Ergebnis` is -1
// (True) unless the export completed, then 0.
void RechnungsbuchExportieren(int& Ergebnis);

} // namespace zarfin
