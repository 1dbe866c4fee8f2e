// The page "Vorgänge" of the general settings dialog as values: the posting,
// pricing, payment-export and print switches, the special-price lists, the
// print dialog's posting default and the shipping costs by weight. Company
// settings are written at OK, a switch as "1" or "0"; workstation options only
// change their variables (ZARFIN.INI takes them at program end).
#pragma once

#include "admin/OptAllgSchritte.h"
#include "core/Preise.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <map>

namespace zarfin {

struct VorgangsSchalter {
    int index;                // Check1(index)
    const char* beschriftung;
    const char* tooltip;      // "" for none
    const char* einstellung;  // company setting; nullptr for a workstation option
    bool* variable;
    bool buchung;             // stored with the posting switches
};

// In the page's order: the left column top to bottom, then the right one.
const QList<VorgangsSchalter>& VorgangsSchalterListe();
// The rows of the left column (Check1(54) shares the row of Check1(12)).
inline constexpr int VorgangsSchalterLinks = 12;

QStringList SonderpreisBemerkungTexte();
QStringList SonderpreisAuswahlTexte();
QStringList DruckVerbuchenTexte();

struct VorgängeWerte {
    std::map<int, bool> schalter;      // by Check1 index
    int sonderpreisBemerkung = 0;
    int sonderpreisAuswahl = 0;
    int druckVerbuchen = -1;           // -1: no item selected
    QList<VersandkostenZeile> versandkosten; // the dialog's copy of the shared table
};

VorgängeWerte VorgängeLaden();
// The page's part of one save step; the shipping table replaces the shared one
// only here, so "Abbruch" keeps the table in use.
void VorgängeSpeichern(const VorgängeWerte& werte, Speicherschritt schritt);

// The e-invoice preparation switch ("ZUGFeRDDatenAufbereiten"), which has no
// control: sets its variable and writes it as the opening reads it back.
void ERechnungAufbereitenSetzen(bool an);

} // namespace zarfin
