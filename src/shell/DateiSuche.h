// The database finder's procedures: the file mask of a search, the walk over a
// volume's folders, the test whether a file is a company database, the sort of
// the hits by heading, and the switch to another database.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zarfin {
class Fortschritt;
namespace grid { class DatenArray; }
namespace jet { class JetError; }

// Columns of the hit list.
inline constexpr int SpalteDatenbank = 0; // file name with extension
inline constexpr int SpalteOrdner = 1;    // folder, always with a trailing separator
inline constexpr int SpalteGeändert = 2;  // last write, UTC to the second

// "ZARFIN*.MDB", "ZARFIN*" s "*.MDB", "*.MDB" or "*" s "*.MDB"; the search
// text goes in unchanged, so its wildcards act as such.
QString DateimaskeBilden(bool nurZarfin, const QString& suchtext);

// The name against the mask, without regard to case: "*" any run, "?" any one
// character, "#" one digit, "[..]" one character of the list (ranges "a-z"
// allowed), "[!..]" one not in it. A "[" without its "]" stands for itself.
bool DateinamePasst(const QString& name, const QString& maske);

// Opens the file shared and read-only through HauptArbeitsbereich and looks for
// the seven tables of a company database (letter case ignored); closes it in every case.
// A file another workstation holds cannot be looked into: `Belegt` then takes the
// engine's refusal, where the caller passes one.
bool FirmendatenbankPrüfen(const QString& Dateiname, const QString& Ordner,
                           std::optional<jet::JetError>* Belegt = nullptr);

// A file time as the date value the hit list shows: its UTC calendar fields,
// milliseconds dropped.
QDateTime DateizeitInDatum(const QDateTime& dateizeit);

// No rows, the three columns with their sort kinds (text, text, date).
void TrefferlisteLeeren(grid::DatenArray& Trefferliste);

// Walks `Ordner` depth first and appends a row for every regular file whose
// name matches and that is a company database; returns the number added.
// Reports each folder it enters, so the window can repaint and take key
// presses, and asks after each entry whether to stop: a stop ends every level.
// Folders that cannot be listed, links to folders and folders of other volumes
// are not entered.
qint64 DateienSuchen(const QString& Ordner, const QString& Maske, grid::DatenArray& Trefferliste,
                     Fortschritt& fortschritt);

// The last sort of the hit list: column 0 to 2 and 0 ascending, 1 descending.
struct TrefferSortierung {
    int LetzteSortierspalte = 0;
    int Sortierfolge = 0;
};

// A click on the heading of `spalte`: the same column again flips the order,
// another column keeps it.
void TrefferSortieren(grid::DatenArray& Trefferliste, int spalte, TrefferSortierung& sortierung);

// The question before a hit becomes the open database.
QString WechselFrage(const QString& name, const QString& ordner);

// Makes `pfad` the open company database: close, then open with the login.
void DatenbankWechseln(const QString& pfad);

} // namespace zarfin
