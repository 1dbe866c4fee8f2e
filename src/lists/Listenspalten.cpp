/*
 * Lays the fixed settings of a list kind over a column set that already exists. A constant table
 * holds one row per kind and column; ListenSpaltenEinstellen runs through it twice, first for
 * widths, formats, visibility and sort names, then for positions. Columns the table names but the
 * set lacks are skipped, and columns it doesn't name keep their own width and visibility. The
 * small predicates beside it classify the kinds, and one of them also decides on the footers.
 */
#include "lists/Listenspalten.h"

#include <algorithm>
#include <cmath>

namespace zarfin {

namespace {

struct Spalteneinstellung {
    int art;
    const char* feld;
    double breite;  // part of W, 0 keeps the width
    // Positions count from 0 in the display order.
    int position;   // -1 keeps it
    int format;     // number format entry, -1 keeps it
    bool verborgen;
    // An empty text leaves the column's value alone. It must not be null, since the first
    // character is read without a check.
    const char* sortName;
    bool betrag = false;  // an amount or quantity: never narrower than one of them
};

// Rows of one kind that carry a position have to stand in ascending position, because the second
// pass inserts them in table order. A format entry must lie within the seven formats passed in, 0
// to 6.
const Spalteneinstellung kEinstellungen[] = {
    {400, "Preis", 0.01, -1, 2, false, "", true},
    {400, "Nummer", 0.2, -1, -1, false, ""},
    {400, "Suchname", 0.4, -1, -1, false, ""},
    {400, "EK", 0.15, -1, 0, false, "", true},
    {500, "LfdNr", 0, -1, -1, true, ""},
    {500, "Nummer", 0.15, 0, -1, false, "Artikelzugang.Nummer"},
    {500, "Suchname", 0.3, 1, -1, false, ""},
    {500, "SerienNr", 0.2, 2, -1, false, ""},
    {500, "Verbucht", 0.1, 3, -1, false, ""},
    {500, "Veränderung", 0.01, 4, 3, false, "", true},
    {601, "Rest", 0.01, -1, -1, false, "", true},
    {601, "KundenNr", 0.13, -1, -1, false, ""},
    {601, "Suchname", 0.22, -1, -1, false, ""},
    {601, "Kunden.Mahnstufe", 0.1, -1, -1, false, ""},
    {601, "IdentNr", 0.17, -1, -1, false, ""},
    {601, "FälligDatum", 0.1, -1, -1, false, ""},
    {601, "Rechnungsbuch.Mahnstufe", 0.07, -1, -1, false, ""},
    {201, "Zahlung", 0.01, -1, -1, false, "", true},
    {201, "IdentNr", 0.12, -1, -1, false, ""},
    {201, "VorgangsDatum", 0.1, -1, -1, false, ""},
    {201, "FälligDatum", 0.1, -1, -1, false, ""},
    {201, "KundenNr", 0.1, -1, -1, false, ""},
    {201, "Suchname", 0.14, -1, -1, false, ""},
    {201, "Mahnstufe", 0.06, -1, -1, false, ""},
    {201, "Mahnsperre", 0.06, -1, -1, false, ""},
    {201, "Rest", 0.12, -1, -1, false, "", true},
};

} // namespace

int ListenLayoutCode(int art, int unterliste) {
    // A sub-list of -1, meaning none chosen, falls back to the base code: 300 with -1 gives 300,
    // 300 with 2 gives 302.
    if (art == 300 || art == 700) return art + std::max(0, unterliste);
    return art;
}

bool BearbeitbareListenart(int art) { return art == 201 || art == 400 || art == 500 || art == 601; }

// ListenSpaltenEinstellen asks this too, so a kind added here also gets footers and their colour.
bool ListenartMitSummen(int art) { return art == 3 || art == 5 || art == 6 || art == 201 || art == 601; }

void ListenSpaltenEinstellen(grid::ColumnSet& spalten, int art, double W, int betragsbreite,
                             const std::array<QString, 7>& formate, bool zebra) {
    spalten.alternatingRows = zebra;
    spalten.multiSelect = art == 201 || art == 500;
    if (spalten.multiSelect) spalten.ensureStyle(grid::styles::HighlightRow).backColor = kMarkiertFarbe;
    spalten.columnFooters = ListenartMitSummen(art);
    for (const Spalteneinstellung& e : kEinstellungen) {
        if (e.art != art) continue;
        grid::Column* c = spalten.column(QString::fromUtf8(e.feld));
        if (!c) continue;
        if (e.breite > 0) c->width = int(std::lround(e.breite * W));
        // Runs after the width is set, as a lower bound. With W = 12000 and a least width of 1400,
        // a part of 0.01 gives 120 and is raised to 1400, while 0.12 gives 1440 and stays.
        if (e.betrag) c->width = std::max(c->width, betragsbreite);
        if (e.format >= 0) c->numberFormat = formate[std::size_t(e.format)];
        if (e.verborgen) c->visible = false;
        if (*e.sortName) c->defaultValue = QString::fromUtf8(e.sortName);
    }
    if (spalten.columnFooters)
        for (grid::Column& c : spalten.columns) c.footerBackColor = kFußzeileFarbe;
    // Positions in the display order, the lower first, so each lands where it is named.
    QList<int> folge = spalten.displayOrder();
    bool verschoben = false;
    for (const Spalteneinstellung& e : kEinstellungen) {
        const int index = e.art == art && e.position >= 0 ? spalten.indexOf(QString::fromUtf8(e.feld)) : -1;
        if (index < 0) continue;
        folge.removeOne(index);
        // The column was taken out first, so it can't appear twice, and the limit turns a position
        // past the end into an append. If LfdNr, Nummer and Suchname start as 0, 1, 2, placing
        // Nummer at 0 gives 1, 0, 2 and Suchname at 1 gives 1, 2, 0.
        folge.insert(std::min<qsizetype>(e.position, folge.size()), index);
        verschoben = true;
    }
    // Orders are renumbered only if a column was placed, so kinds without positions keep the order
    // of the saved layout.
    if (verschoben)
        for (int i = 0; i < folge.size(); ++i) spalten.columns[folge[i]].order = i;
}

} // namespace zarfin
