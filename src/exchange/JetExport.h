// The export through the database engine: the caller's SELECT turned into a
// SELECT ... INTO [file] IN '<location>' '<type>;' FROM ... statement that the
// engine runs in one transaction, writing a text file (with "Schema.ini"), an
// HTML page or an Excel workbook.
#pragma once

#include "exchange/Datenexport.h"

#include <QList>
#include <QString>
#include <optional>

namespace zarfin {
namespace jet {
class Recordset;
}

enum class JetExportFormat { Text = 0, Excel = 1, Html = 2 };

// A field of the caller's recordset, for the Excel head.
struct JetExportFeld {
    QString Name;
    QString Quelltabelle;
};
// The recordset's fields in order, OLE-object fields left out.
QList<JetExportFeld> JetExportFelder(const jet::Recordset& satz);

// The format's own extension: ".txt", ".xlsx", ".html".
QString JetExportEndung(JetExportFormat format);
// The file name after choosing the format: a file the user chose keeps its
// folder and name and takes the format's extension; without one (empty, or
// still a default name) the format's default name.
QString JetExportDateiname(JetExportFormat format, const QString& bisher);

// The format a file's extension names: ".xlsx" or ".xls" Excel, ".html" or
// ".htm" HTML, ".txt" or ".csv" text (any case); none for any other.
std::optional<JetExportFormat> JetExportFormatDerDatei(const QString& pfad);

// The statement has a "FROM", before which the INTO goes.
bool JetExportHatFrom(const QString& ExportSQL);
// Whether the dialog offers the engine's export of its own accord: not for a
// crosstab, nor for a statement without "FROM".
bool JetExportMöglich(const QString& ExportSQL);

// The statement for the target path; none without a "FROM".
std::optional<QString> JetExportAnweisung(JetExportFormat format, const QString& ExportSQL, const QString& ziel,
                                          const QList<JetExportFeld>& felder);

// Runs the statement in a transaction into a folder of its own beside the
// target, then moves the file (and for a text file the "Schema.ini" with its
// section replaced, the other entries kept) over the old ones; an HTML page or
// a workbook leaves "Schema.ini" alone. An engine error rolls the transaction
// back. A failure before the file moves leaves the old files as they were; the
// "Schema.ini" moves after it, so its failure leaves the new file beside the old
// "Schema.ini" (sharing it first would not help: the rename itself may fail).
std::optional<ExportFehler> JetExportDurchführen(JetExportFormat format, const QString& ExportSQL, const QString& ziel,
                                                 const QList<JetExportFeld>& felder);

} // namespace zarfin
