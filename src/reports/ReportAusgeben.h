// The one routine through which the program prints, previews, exports and
// designs every report: it settles the project and sort orders, defines the
// report data, drives the engine's print loop over the records (lists, labels,
// cards, transaction documents) and reports engine errors in German.
#pragma once

#include "reports/DatenfeldDefinieren.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

namespace zarfin {

namespace grid {
class DatenArray;
}

// A data grid printed in place of the recordset: its in-memory array and, per
// column from 0, the report name (the column's report name, else its caption),
// the column type (9 text; 3, 5, 6, 7, 8 numbers; 4 date; 1 yes/no) and the
// number format.
struct ReportGrid {
    const grid::DatenArray* Daten = nullptr;
    QStringList Namen;
    QList<int> Typen;
    QStringList Zahlenformate;
};
// The column type of a declared type of the in-memory array.
int GridSpaltentyp(int datenArrayTyp);

// The calling window: owner of the engine's dialogs and of the preview; its
// caption names the data source; BildFeld is the picture field its picture
// holder shows when GrafikAusFormular is set.
struct ReportAufrufer {
    QWidget* Fenster = nullptr;
    QString Caption;
    QString BildFeld;
};

// How a call ended: output made, an error reported, or cancelled by the user
// (the designer counts as cancelled: it outputs nothing).
enum class Ausgabeergebnis { Erledigt, Fehlgeschlagen, Abgebrochen };

Ausgabeergebnis ReportAusgeben(jet::Recordset& Quelle, long& ReportProjektArt, bool NurAuswahl,
                               const QList<QByteArray>& Auswahl, bool& Designmodus, QString& ReportDatei,
                               long& AusgabeZiel, AusgabeVariablen& AusgabeVariablen,
                               std::int16_t& KopienAnzahl, const ReportAufrufer& Aufrufer,
                               const ReportGrid* DatenGrid, const QString& ZusatzSortierungen);

// The message for an engine result of the record loop: the prefix, an empty
// line and the text of the code; empty for -99.
QString ReportFehlertext(int code);

// The names of the main data source (fields of a list, else variables), with
// samples (definition pass) or the current record's values (print pass).
// Returns true when the source holds a picture field.
bool HauptdatenquelleDefinieren(long job, const jet::Recordset& daten, int projektArt, Durchgang durchgang,
                                long bildHandle = 0);
// The same for a grid: a list project defines the columns as fields from the
// row `zeile`; labels and cards define every row as numbered variables
// (name and row as "00").
void GridDefinieren(long job, const ReportGrid& grid, int projektArt, Durchgang durchgang, qint64 zeile = 0);

} // namespace zarfin
