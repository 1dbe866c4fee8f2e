// The Vario table of the transaction header: a user-chosen list of Vorgang
// fields shown as rows of title and value. The rows live in an array of seven
// columns (below); the field list, "title|field" entries joined by "~", is kept
// in the workstation INI file or in the company settings.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace zarfin::grid {
class DatenArray;
}
namespace zarfin::jet {
template <class T>
class Collection;
class Field;
} // namespace zarfin::jet

namespace zarfin {

// The columns of a Vario row; 2 to 6 are never shown.
enum VarioSpalte { VarioTitel = 0, VarioWert, VarioEingabeformat, VarioAnzeigeformat, VarioMinimum, VarioMaximum,
                   VarioFeld };

// The row of each payment-term field (index of Zahlungsfelder), -1 when not shown.
using Zahlungsfeldpositionen = std::array<qint64, 5>;

QString VarioStandardFeldliste();
// Fields never offered for the table, compared without regard to case.
bool VarioFeldAusgeschlossen(const QString& feld);

// Builds the rows from the list; an empty list becomes the default list, in
// `feldliste` too.
void ZahlungsfelderBeschriften(QString& feldliste, grid::DatenArray& daten, Zahlungsfeldpositionen& zeilen);
// The list that the rows stand for.
QString VarioFeldliste(const grid::DatenArray& daten);
// Finds the payment-term rows again after rows were inserted, moved or deleted.
void ZahlungsfeldZeilenErmitteln(const grid::DatenArray& daten, Zahlungsfeldpositionen& zeilen);

// The fields of `vorgangFelder` that may still be added: neither excluded nor shown.
QStringList VarioKandidaten(const QStringList& vorgangFelder, const grid::DatenArray& daten);
// Inserts a row for `feld` with its value before `position` (one past the last row appends).
void VarioFeldEinfügen(grid::DatenArray& daten, Zahlungsfeldpositionen& zeilen, qint64 position, const QString& feld,
                       const QVariant& wert);
// Swaps the row with its neighbour above or below; false when there is none.
bool VarioZeileTauschen(grid::DatenArray& daten, Zahlungsfeldpositionen& zeilen, bool aufwärts, qint64 zeile);

// Where the list is kept: "VarioTabFelderausMDB" tells. Reading from the
// settings moves a list held in the short column into the memo column once.
bool VarioFelderAusDatenbankLesen();
QString VarioFeldlisteLesen(bool ausDatenbank);
void VarioFeldlisteSchreiben(bool ausDatenbank, const QString& feldliste);

// Checking a typed value of a row whose field has the DAO type `typ`: a number
// loses a unit before or after it (NurZahlzeichen), is read by the one rule of
// typed numbers, formatted with the row's input format and tested against its
// range; any other text is refused as typed; dates must be dates.
struct VarioEingabe {
    bool angenommen = true;
    QString text;    // the cell's text after the check
    QString meldung; // why a number was refused: no number or out of range
};
VarioEingabe VarioWertPrüfen(int typ, const QString& getippt, const grid::DatenArray& daten, qint64 zeile);
// The text shown for the row's value.
QString VarioWertAnzeigen(const grid::DatenArray& daten, qint64 zeile);

// The entries of the table's popup menu "Tabellen-Funktionen" for row `zeile`
// of a table whose last row is `letzte`; choice n is entry n - 1.
struct VarioMenüLage {
    QString titel;
    qint64 zeile = 0;
    qint64 letzte = 0;
    bool bearbeitung = false;  // a transaction is being edited
    bool titelBearbeitung = false;
    bool eingabemodusGrößer = false;
    bool felderAusDatenbank = false;
};
QStringList VarioMenüEinträge(const VarioMenüLage& lage);

// Values from the header fields into column 1, and back: an empty cell writes
// Null, a number field takes a number. A field that `felder` (the table's)
// lacks is skipped.
void VarioWerteLaden(grid::DatenArray& daten, const QVariantMap& vorgang);
void VarioWerteSchreiben(const grid::DatenArray& daten, QVariantMap& vorgang, const jet::Collection<jet::Field>& felder);

} // namespace zarfin
