// The text and date fields of the five main tables with their lengths and
// default values, as the dialog "Datenstrukturen anpassen" lists them, and the
// change it applies through its own exclusive connection: defaults set as typed,
// lengths changed by copying each field into a new one of the new size, the
// audit tables' fields following the master tables'.
#pragma once

#include "platform/jet/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zarfin {

// The tables in listing order.
const QStringList& StrukturTabellen();

// A field is left out when its name followed by ";" stands anywhere in its
// table's exclusion text, in any letter case (so the tail of an excluded name
// is left out too). The key and system fields are excluded; in `Vorgangszeilen`
// only `ArtikelNr` and `Zeilenart`.
bool StrukturFeldAusgeschlossen(const QString& tabelle, const QString& feld);

struct Strukturfeld {
    QString tabelle, feld;
    QString art;     // "Text" or "Datum"
    QString länge;   // the size in characters; "Fix" for a date
    QString vorgabe; // the default value as the schema holds it
};

// Every text and date field of the tables that is not excluded, in table and field order.
QList<Strukturfeld> StrukturFelderLesen(const jet::Database& db);

// A typed length: a number of the locale's form from 1 to 255.
bool StrukturLängeGültig(const QString& text);
// The length a cell asks for: its leading number, to the nearest whole number
// (halves to even); 0 when it starts with none.
int StrukturLänge(const QString& text);

inline const QString StrukturHinweis =
    QStringLiteral("Für Text- u. Datumsfelder können Sie die Spalte Vorgabewert, für Textfelder zusätzlich die Spalte "
                   "Länge (1 bis 255) eingeben. Bei Reduzierung der Länge kann es zu Datenverlusten kommen, weil die "
                   "Daten umkopiert und auf die neue Länge gekürzt werden.");
inline const QString StrukturFrage =
    QStringLiteral("Möchten Sie die Speicherung der geänderten Datenstrukturen jetzt vornehmen?\r\r"
                   "Falls Sie die Datenlänge von Textfeldern geändert haben sollten, empfehlen wir,\r"
                   "vorher eine Sicherung zu erstellen. Im Zweifel brechen Sie die Aktion ab und\r"
                   "sichern zuerst die aktuelle Zarfin-Datenbank.");
inline const QString StrukturTitel = QStringLiteral("Datenstrukturen anpassen");

struct Strukturänderung {
    int vorgaben = 0; // fields whose default changed
    int längen = 0;   // master-table fields whose size changed
};

// Sets every default that differs from the schema's (exactly, letter case
// counts), all of one table in one rewrite, then changes every text field whose
// length differs, and the field of the same name in the audit table of
// `Kunden`, `Artikel` and `Textbausteine` (not counted). A step that fails is
// logged and not counted; the others go on. A date field takes no default but
// Date(), Now() or Time(): anything else would be stored as text in a date.
Strukturänderung StrukturenÄndern(jet::Database& db, const QList<Strukturfeld>& felder);
QString StrukturZusammenfassung(const Strukturänderung& änderung);

// Gives a text field a new size by copying it into a new field of that size in
// its place (values longer than the size cut), deleting the old and naming the
// new one after it. False when a step failed: a copy that could not be filled
// stays under "<name>_NeuKopie_0", and an old field that cannot be deleted (an
// index uses it) stays beside its filled copy.
bool FeldGrößeÄndern(jet::Database& db, const QString& tabelle, const QString& feld, int länge);

// The dialog's own connection: the company file opened exclusively in the
// shared workspace. `meldung` says why it could not be opened.
struct Strukturöffnung {
    jet::Database db;
    QString meldung;
};
Strukturöffnung StrukturDatenbankÖffnen(const QString& pfad);

} // namespace zarfin
