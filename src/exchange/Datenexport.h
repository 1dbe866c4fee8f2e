// The general export of what a list, history or statistics window shows: the
// rows of a recordset, or of a grid over an in-memory array as it is shown,
// written as a delimited text file in code page 1252 with CR LF line ends,
// values as plain regional texts (no display formats), the target path, the
// file name remembered per calling context, and the error message.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace zarfin {
namespace jet {
class Recordset;
}
namespace grid {
class DatenArray;
struct ColumnSet;
class TDBGrid;
} // namespace grid

// The export dialog as the typed command "Datenexport" of the list, history
// and statistics windows: the context that selects the remembered file name,
// and either the SQL behind the list with a recordset of it (which the dialog
// closes) or a grid; the page "Jet-Formate" as the caller decides, else by the
// dialog's own rule. True when the user confirmed.
inline const QString DatenexportBefehl = QStringLiteral("Datenexport");
struct DatenexportAufruf {
    QWidget* besitzer = nullptr;
    QString Kontext;
    QString SQL;
    const jet::Recordset* Zeilen = nullptr;
    grid::TDBGrid* Grid = nullptr;
    std::optional<bool> JetFormate;
};

struct TextExportOptionen {
    bool Feldnamen = true;          // a first line of field names
    bool Anführungszeichen = false; // each value quoted
    QString Trenner = QStringLiteral(";"); // exactly as chosen or typed, also "" or several characters
};

struct ExportFehler {
    // File errors as the program numbers them.
    static constexpr int DateiNichtErstellt = 75, Schreibfehler = 61;
    int nummer = 0;
    QString beschreibung;
};

// Writes the rows from the recordset's current row to its end, OLE-object
// fields left out, CR LF inside memo values replaced by a blank. The previous
// file stays when the write fails, or when a value holds characters code page
// 1252 lacks (the error then names the file and the first such row).
std::optional<ExportFehler> TextExportSchreiben(jet::Recordset& satz, const QString& datei,
                                                const TextExportOptionen& optionen);

// Grid mode: the captions in the grid's column order (CR LF as a blank), then
// every row of the array with the array's columns 0 to its upper bound; a
// column whose number format holds "%" writes its shares times 100 without
// the sign, a text column its CR LF as a blank.
std::optional<ExportFehler> TextExportSchreiben(const grid::DatenArray& daten, const grid::ColumnSet& spalten, const QString& datei,
                                                const TextExportOptionen& optionen);

// A value in double quotes, or between apostrophes when it holds a double quote.
QString ExportWertQuotiert(const QString& wert);

// The file name as typed when it names a folder, else in the folder of the company database.
QString ExportZielpfad(const QString& Text1, const QString& DatenbankPfad);

// The setting that remembers a context's file name ("Export" + context) and its default.
QString ExportSpeicherSchlüssel(const QString& SpeicherText);
inline const QString ExportDateiVorgabe = QStringLiteral("Export.txt");

// The box text of a failed export.
QString ExportFehlerText(const ExportFehler& fehler);

} // namespace zarfin
