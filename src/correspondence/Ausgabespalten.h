// The line layout as its editor holds it: an in-memory table of five text
// columns (Ausgabefeld, Position, Länge, Ausrichtung, Format), one row per
// item, read from and written back to the layout text; the row check, the
// format suggestions and the stored layout of the company.
#pragma once

#include "platform/log/Ergebnis.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace zarfin::grid {
class DatenArray;
}

namespace zarfin {

// The layout editor "Aufbau Einzelzeilen EMail-Versand" as the typed command
// "Einzelzeilen" of the settings and print windows: the window whose font it
// shows, and the layout text to edit, empty for the company's stored layout.
struct EinzelzeilenAufruf {
    QWidget* besitzer = nullptr;
    QString Definition;
};
struct EinzelzeilenErgebnis {
    bool abgebrochen = true;
    QString Text; // the edited layout text
};
inline const QString EinzelzeilenBefehl = QStringLiteral("Einzelzeilen");

enum AusgabeSpalte { SpalteAusgabefeld = 0, SpaltePosition = 1, SpalteLänge = 2, SpalteAusrichtung = 3, SpalteFormat = 4 };

// The table filled from the layout text, sorted by Position. Every piece up to
// a "}" loses its first character (its "{", whatever it is); one whose
// Ausgabefeld is then empty is left out.
void AusgabespaltenLesen(const QString& Layout, grid::DatenArray& Tabelle);
// Rows by Position as whole numbers, stable; a Position that is no number counts as 0.
void AusgabespaltenSortieren(grid::DatenArray& Tabelle);
// "{a|b|c|d|e}" per row in table order, joined by one blank.
QString AusgabespaltenText(const grid::DatenArray& Tabelle);

// The first failed check of a row before it is stored: the message and the
// column the cursor goes to. Numbers read in the regional notation.
struct AusgabespaltenFehler {
    QString Meldung;
    int Spalte = 0;
};
std::optional<AusgabespaltenFehler> AusgabespalteFehler(const QString& Ausgabefeld, const QString& Position,
                                                        const QString& Länge);

inline const QString kBitteAuswählen = QStringLiteral("Bitte auswählen");

// A field of Vorgangszeilen with its Jet type, in the table's order.
struct Zeilenfeld {
    QString Name;
    int Typ = 0;
};
QList<Zeilenfeld> VorgangszeilenFelder();
// The Ausgabefeld list: "Bitte auswählen", the fields, "Fixtext_SpalteFormat".
QStringList AusgabefeldAuswahl(const QList<Zeilenfeld>& Felder);
// Format suggestions for a field's Jet type.
QStringList FormatVorschläge(int Typ);

// `ZeilenaufbauEinzelzeile` of the Formulartexte row 1; "" when missing or Null.
QString ZeilenaufbauLesen();
// Writes it. A failure (a locked row) leaves the stored layout as it was and
// comes back with the engine-error message; without the row nothing is written.
Ergebnis ZeilenaufbauSchreiben(const QString& Layout);

} // namespace zarfin
