// The article-receipt import: a text file of stock receipts (article number,
// quantity change, optional serial number in columns the user assigns) read
// into a preview of the lines whose article exists and whose quantity is a
// number other than 0, and the preview added to `Artikelzugang` as unposted
// rows, each row on its own (no transaction).
#pragma once

#include "core/Importbilanz.h"
#include "platform/grid/DatenArray.h"

#include <QString>
#include <QStringList>
#include <optional>

class QFont;
class QWidget;

namespace zarfin {

// The import dialog as the typed command "ArtikelzugangImport" that the
// stock-receipt list runs with its window and its grid's font; true once the
// dialog was shown.
inline const QString ArtikelzugangImportBefehl = QStringLiteral("ArtikelzugangImport");
struct ArtikelzugangImportAufruf {
    QWidget* besitzer = nullptr;
    const QFont* Schrift = nullptr;
};

// The stored choices, keys "ImpArtZugang" + the control's label.
inline const QString kImpArtZugang = QStringLiteral("ImpArtZugang");
inline const QString kZugangDateiname = QStringLiteral("Dateiname");
inline const QString kZugangMitFeldname = QStringLiteral("mitFeldname");
inline const QString kZugangArtikelNr = QStringLiteral("Datenfeld ArtikelNr");
inline const QString kZugangVeränderung = QStringLiteral("Datenfeld Veränderung");
inline const QString kZugangSerienNr = QStringLiteral("Datenfeld SerienNr");
inline const QString kZugangTrennzeichen = QStringLiteral("Feldtrennzeichen");
// The separators by item of the separator list; item 0 is "Bitte auswählen".
inline const QStringList kZugangTrenner = {QString(), QStringLiteral(";"), QStringLiteral(","), QStringLiteral("|")};

struct ZugangLeseOptionen {
    QString Importdatei;   // as typed; without a folder, in the database's folder
    int Trennzeichen = 1;  // item of the separator list
    bool mitFeldnamen = true;
    int ArtikelSpalte = 0; // items of the column lists: k is field k, 0 none
    int MengenSpalte = 0;
    int SerienSpalte = 0;
};

struct ZugangLeseErgebnis {
    // Columns 0 number as read, 1 the article's Suchname, 2 serial number, 3 quantity (Single).
    grid::DatenArray Vorschaudaten;
    // The column lists' items after "Bitte auswählen": the names line or
    // "Spalte 1" to "Spalte 99"; none when the reading stopped before them.
    std::optional<QStringList> Spalten;
    qint64 GeleseneZeilen = 0; // the name line included
    QString Status;
    QString Fehlermeldung;     // why the file was refused, for a message box
    // The lines left out, by line number and why: no stored article, a change that is no number other than 0.
    Importbilanz Übergangen{QStringLiteral("Artikelzugang")};
};

// An empty preview with its column types declared.
grid::DatenArray ZugangVorschauLeer();

ZugangLeseErgebnis ZugangsdateiLesen(const ZugangLeseOptionen& optionen);

// The grid caption: "Aktuell eingelesene Datenzeilen (<accepted> von <read>)".
QString ZugangVorschauTitel(const ZugangLeseErgebnis& ergebnis);

struct ZugangImportErgebnis {
    qint64 Zeilen = 0;
    qint64 OhneFehler = 0;
    // The rows taken and refused: those the reading left out (`gelesen`) and
    // those whose update failed, by preview row.
    Importbilanz Bilanz{};
};
// Adds one unposted row per preview row; a row whose update fails is logged
// and not counted as without error, and the import goes on.
ZugangImportErgebnis ZugangImportieren(const grid::DatenArray& Vorschaudaten, const Importbilanz& gelesen = {});

// The closing message of the import: the counts, then what was taken and
// refused with the first reasons.
QString ZugangImportMeldung(const ZugangImportErgebnis& ergebnis);

} // namespace zarfin
