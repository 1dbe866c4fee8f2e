// The outputs of one print command of the transaction window after its print
// dialog: the main output (at once or copy by copy with watermarks), the
// additional forms, the additional PDF and the parcel-service line. Each call
// goes through ReportAusgeben with the transactions chosen; the result tells
// the caller whether it may post.
#pragma once

#include "reports/ReportAusgeben.h"

namespace zarfin {

// The transactions of one print: bookmarks of `Vorgang` from index 1 (index 0
// stays empty), the calling window, and whether the window's copy-by-copy
// output with watermarks is on (and selective mode off).
struct Vorgangsdruck {
    jet::Recordset& Vorgang;
    QList<QByteArray> Druckauswahl{QByteArray()};
    ReportAufrufer Aufrufer;
    bool Einzeldruck = false;
    std::int16_t DialogKopien = 1;   // the copies the dialog asked for: the parcel count
};

// One call of ReportAusgeben over the chosen transactions with the print settings.
Ausgabeergebnis VorgangReportAusgeben(Vorgangsdruck& druck);

// The report copy by copy, KopieNr 1 to n with one copy each; n is KopienAnzahl
// or the number of watermark assignments of the report. For the main report a
// designer call ends the loop. The worst result of the copies.
Ausgabeergebnis WasserzeichenExemplareAusgeben(Vorgangsdruck& druck, bool Hauptreport);

// The main output after the dialog; `Vorgangsart` decides on the e-invoice of
// a mailed invoice PDF.
Ausgabeergebnis VorgangHauptausgabe(Vorgangsdruck& druck, const QString& Vorgangsart);

// After printer output: the additional forms, the additional PDF of the main
// report and a parcel-service line per transaction. The main report's file is
// taken by value: the additional forms overwrite the settings' report file.
void DruckFolgeausgaben(Vorgangsdruck& druck, QString HauptReportDatei);

// The bookmarks to post: those of the print, without the empty index 0.
std::vector<QByteArray> ZuVerbuchendeVorgänge(const Vorgangsdruck& druck);

} // namespace zarfin
