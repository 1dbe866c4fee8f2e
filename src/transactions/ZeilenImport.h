// Article lines from a separated text file into the open transaction, and its
// article lines out to a file the import reads back: the file as read (ANSI
// 1252, UTF-8 or UTF-16 by the rule for users' files, a file that rule refuses
// not at all; lines ending in CR LF, LF or CR, a header of column names or none,
// values untrimmed, a field in double quotes may hold the separator and line
// ends), the five
// targets located by the last header column of their name, the mapping stored
// per file name, the row selection, the preview beside the stored articles with
// its counts and messages, and the rows handed to the transaction window. No
// window: the dialog only gathers the choices.
#pragma once

#include "platform/log/Ergebnis.h"
#include "platform/tablefile/TableFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zarfin {

namespace jet {
class Recordset;
}

// The targets in their order: article number, delivered and ordered quantity,
// customer number, order number.
enum ImportZiel { ZielArtikelNr = 0, ZielLiefermenge, ZielBestellmenge, ZielKundenNr, ZielOrderNr };
inline constexpr int ImportZielAnzahl = 5;

struct ZeilenImportDatei {
    QStringList Spalten;          // the header's names, or "Spalte 1" ... for a file without one
    QList<QStringList> Zeilen;    // the data lines, each fitted to the header
    QList<qint64> Zeilennummern;  // the file line (from 1) each data line begins on
    // At least one data line and two columns.
    bool brauchbar() const { return Spalten.size() >= 2 && !leer; }
    bool leer = true;             // no data line
    QString Fehler{};             // why the file is refused for its encoding, "" when read
};
// Reads the file whole (no limit on lines or fields); a missing file reads empty.
// With `Überschrift` line 1 names the columns; without, every line is data and
// the columns are named "Spalte 1" to "Spalte n" by the widest line.
ZeilenImportDatei ZeilenImportDateiLesen(const QString& Pfad, const QString& Trenner, bool Überschrift = true);
// Whether `ersteZeile`, line 1 of the file, looks like column headings: none
// of its fields is a number (a data line carries at least its quantity as one).
bool ZeilenImportÜberschriftVermutet(const QString& ersteZeile, const QString& Trenner);
// The file's first lines as they stand, for the dialog to show.
QStringList ZeilenImportDateianfang(const QString& Pfad, int Anzahl = 3);

// The last column whose name equals `Name` (any case); -1 for an empty name or none.
int ImportSpalteSuchen(const QStringList& Spalten, const QString& Name);

// "VorgArtikelImportSpalten_" + the file name without its folder, cut to the 255
// characters the settings key holds.
QString ZeilenImportZuordnungSchlüssel(const QString& Pfad);
// The five stored column names (missing ones empty).
std::array<QString, ImportZielAnzahl> ZeilenImportZuordnungLesen(const QString& Pfad);
bool ZeilenImportZuordnungSpeichern(const QString& Pfad, const std::array<QString, ImportZielAnzahl>& Namen);

// The dialog's five column lists: the header's names when the file is usable
// under the separator, and for each target the entry its stored name selects
// (0 the hint entry, j the header's column j; the last column of the name).
struct ZeilenImportSpaltenlisten {
    QStringList Spalten;
    std::array<int, ImportZielAnzahl> Auswahl{};
};
ZeilenImportSpaltenlisten ZeilenImportSpaltenLaden(const QString& Pfad, const QString& Trenner, bool Überschrift = true);

// The separator of the stored list entry: "1" is ",", anything else ";".
QString ZeilenImportTrenner(const QString& Eintrag);

struct ZeilenImportWahl {
    QString Datei;
    QString Trenner = QStringLiteral(";");
    bool Überschrift = true;                       // line 1 names the columns
    std::array<QString, ImportZielAnzahl> Spalten; // chosen names, "" for none
    bool KundenSelektion = false;
    QString KundenNr;                              // the transaction's customer
    QString ArtikelBeginn, OrderBeginn;            // prefix tests, "" for none
};

struct ArtikelVorschau {
    QString Nummer;   // as the file writes it, or "<Artikel fehlt>"
    QString Suchname;
    QVariant Preis, Bestand;
};

struct ZeilenImportVorschau {
    QStringList Spalten;
    QList<QStringList> Dateizeilen;
    QList<qint64> Zeilennummern;     // the file line (from 1, the header counted) of each row
    QList<ArtikelVorschau> Artikel;  // row k belongs to Dateizeilen[k]
    int gefunden = 0, fehlend = 0;
    // Lines not taken: data lines without an article number (blank lines not
    // counted) and lines the selection leaves out.
    int ohneArtikelNr = 0, nichtAusgewählt = 0;
    QString Meldung;        // the message box to show first, "" for none
    QString Info;           // the info panel's text, which also says what was skipped
    enum class Farbe { Schaltfläche, Rot, Grün } InfoFarbe = Farbe::Schaltfläche;
    bool ImportMöglich = false;
    QString Rückzeilen;     // the rows handed to the transaction window
};
// The preview of the file under the choices; the articles are looked up in ArtikelSatz.
ZeilenImportVorschau ZeilenImportVorschauAufbauen(const ZeilenImportWahl& Wahl);

// The fields of a line split at the separator (no separator: the line whole).
// A field that begins with a double quote and has its closing quote may hold the
// separator and loses the quotes ("" inside is one quote); any other field is
// taken as it stands.
QStringList ZeilenImportFelder(const QString& Zeile, const QString& Trenner);
// The rows of a whole text split as the lines are, a quoted field possibly
// running across line ends, each with the line it begins on.
QList<tablefile::Record> ZeilenImportSätze(const QString& Text, const QString& Trenner);
// A field as the export and the handed rows write it: in double quotes, inner
// quotes doubled, when it holds the separator or a line end or begins with a
// quote (after blanks); else unchanged.
QString ZeilenImportFeldText(const QString& Wert, const QString& Trenner);

// One handed row as the transaction window types it.
struct ImportZeile {
    QString ArtikelNr, OrderNr;
    double Liefermenge = 0;
    std::optional<double> Bestellmenge; // only from a fourth field that is not empty
    qint64 Dateizeile = 0;              // where the row stood in the file, for the messages
    QString Mengenfehler{};             // why a quantity cannot be read; "" when both can
};
// The handed rows (CR LF between rows, fields at the separator, missing fields
// empty); rows without an article number are left out. Row k stood in file
// line `Dateizeilen[k]`, or k + 1 when none is given.
QList<ImportZeile> ImportZeilenLesen(const QString& Rückzeilen, const QString& Trenner,
                                     const QList<qint64>& Dateizeilen = {});

// A quantity of the handed rows: a number with at most a unit after it ("2
// Stück" is 2, "12Stk" 12, "1/2" and "2 x 5" are refused); a sign before it or
// a minus after it ("2-", "2,000-" are -2); blanks around it and between digit
// groups of three ("1 000,5"); an exponent is taken, and an empty text is 0.
// "," is the decimal comma ("2,5").
// "." is the decimal point ("2.5", "0.125", "1234.5") unless it groups
// thousands: before a decimal comma ("1.000,5") or more than once ("1.000.000").
// A single "." before three digits ("1.000", "2.500") may mean either, and the
// two readings differ a thousandfold: such a text is refused as unclear, as is
// a text without a number. `Fehler` says why ("ist keine Zahl"), "" when read.
struct ImportMenge {
    double Wert = 0;
    QString Fehler;
};
ImportMenge ImportMengeLesen(const QString& Text);

// The export of the transaction's "A" lines (the lines recordset, read from its
// first row): the header "ArtikelNr;OrderNr;KundenNr;Liefermenge;Bestellmenge"
// in the separator, then one line per article line, CR LF between lines and
// none after the last; quantities as the German workstation writes them, a
// field holding the separator in quotes, so that the import reads it back.
QString ZeilenExportText(const jet::Recordset& Zeilen, const QString& KundenNr, const QString& Trenner);
// The chosen export file with ".csv" appended unless it ends in ".CSV" (any case).
QString ZeilenExportDateiname(const QString& Pfad);
// Writes the text in code page 1252 through a temporary file, so a failed write
// keeps an older file and is told: "Die Exportdatei konnte nicht gespeichert werden."
// A text with characters 1252 lacks fails before anything is written or asked.
// An older file is replaced only after the user's "Ja"; "Nein" cancels.
Ergebnis ZeilenExportSpeichern(const QString& Pfad, const QString& Text);

} // namespace zarfin
