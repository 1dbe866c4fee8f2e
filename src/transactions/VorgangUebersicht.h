// The overview query of the transaction window: the base SELECT over Vorgang
// with the customer's search name and the net total in the main currency, and
// the condition built from the six filter sources. Every value a user typed
// reaches the text through the quoting helper or as SQL the user wrote on purpose.
#pragma once

#include "platform/grid/ColumnSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zarfin {

extern const QString ÜbersichtBasisSQL;
// Sort field of the fallback query.
extern const QString ÜbersichtSortVorgabe;

// The kind letters in the order of the kind filter's entries 1 to 6.
inline const QString kVorgangsarten = QStringLiteral("RNALGB");

// The entries of the status filter, index 0 to 13.
QStringList StatusFilterEinträge();
// The status filter's entry "WV-Datum Heute": the transactions due today.
inline constexpr int StatusWVDatumHeute = 6;

// The filter sources in the state the window holds them.
struct ÜbersichtZustand {
    QString suchsql;      // the F3 search condition, "" when none
    QString filterText;   // the filter row's condition, already in parentheses
    QString suchvorlage;  // SQLBefehl of the chosen saved query
    QString volltext;     // the full-text criterion (SuchkriteriumAusEingabe)
    int vorgangsart = -1; // index of the kind filter
    int status = -1;      // index of the status filter
    bool ereignisseAktiv = false; // kind and status count only while events are active
    QString sortFeld = QStringLiteral("IdentNr");
    QString sortRichtung = QStringLiteral("ASC");
    grid::ColumnSet spalten;      // the overview's columns: a sort field naming one of their fields goes in bracketed
};

// The kind letter of a kind filter entry 1 to 6; "" for any other index.
QString VorgangsartDesFilters(int index);
// The condition of a kind filter entry; "" for "Alle", no choice or an unknown index.
QString VorgangsartBedingung(int index);
// The condition of a status filter entry on the given day; "" for "Alle" or no choice.
QString StatusBedingung(int index, const QDate& heute);

// The WHERE condition without WHERE, "" when nothing filters.
QString ÜbersichtBedingung(const ÜbersichtZustand& zustand, const QDate& heute);
// The whole SELECT with WHERE and ORDER BY.
QString ÜbersichtSQL(const ÜbersichtZustand& zustand, const QDate& heute);
// All transactions by the default sort: shown when the filtered query fails.
QString ÜbersichtFallbackSQL();

} // namespace zarfin
