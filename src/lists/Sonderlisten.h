// The special lists: article lists (kind 300), the price-correction list (400)
// and the customer lists (700) show one sub-list chosen in the first choice
// list. A sub-list is data: its entry, its statement pieces, title, print
// context and order, applied to the window's state when the choice changes.
#pragma once

#include "lists/Listenarten.h"

#include <QString>
#include <QStringList>

namespace zarfin {

// The choice list's entries of the kind (no "Alle"); empty for other kinds.
QStringList SonderlistenEinträge(int art);
// The choice list's label (its tag) of the kind.
QString SonderlistenBeschriftung(int art);
// Whether the kind chooses sub-lists in its first choice list.
bool SonderlistenArt(int art);

// The article sub-list whose range input takes one supplier's number.
inline constexpr int kLieferantenRabattListe = 10;

// Applies sub-list n of the state's kind: statement, fixed condition, sort
// field, range field, order, and for kinds 300 and 700 title and print
// context. Kind 300 forgets the F3 search; every kind forgets the filter row.
// Returns the window caption ("" keeps the caption).
QString SonderlisteAnwenden(StammTabellenZustand& z, int n);

// Kind 300 on every query run: what the range input means for sub-list n (its
// tag), with `NrVonBisFeld` set to match.
QString SonderlisteNummernfeld(StammTabellenZustand& z, int n);

} // namespace zarfin
