// What the article information window shows, without the window: the article
// list and the five page statements, the price list of the page "Preise", the
// margin calculator, the stock outlook, the list width kept in ZARFIN.INI and
// the backorder text handed back. Numbers enter the statements quoted, so an
// apostrophe in an article or customer number is just a character.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace zarfin {

namespace grid {
struct ColumnSet;
}
namespace jet {
class Recordset;
}

// The pages of the tab control, in their order.
enum ArtikelInfoSeite { SeitePreise = 0, SeiteRückstände, SeiteHistorie, SeiteLieferauskunft, SeiteEKPreise, SeiteSerienNr };

// "Preise|Rückstände|Historie|Lieferauskunft|EK-Preise|SerienNr" as a list.
QStringList ArtikelInfoSeitentitel();

// "SELECT * FROM Artikel" with the grid's filter condition and sort (the sort
// field read as the grid's columns name it).
QString ArtikellisteSQL(const QString& filter, const grid::ColumnSet& spalten, const QString& sortFeld,
                        const QString& sortRichtung);
// The unfiltered list by number, shown when the filter fails.
QString ArtikellisteStandardSQL();
// The condition that finds an article in the list.
QString ArtikelKriterium(const QString& nummer);

// What the page statements depend on.
struct ArtikelInfoAuswahl {
    QString ArtikelNr;
    QString KdNr;                      // "" for no customer
    bool RückgabeErlaubt = false;      // called from a transaction
    bool NurAktuellerArtikel = true;   // "Nur für den aktuellen Artikel ermitteln"
    bool Brutto = false;               // prices of the lines as gross prices
    bool MitLiefermenge = false;       // open orders by delivered quantity
};

// The statement of page 1 to 5; "" for page 0.
QString SeitenSQL(int seite, const ArtikelInfoAuswahl& auswahl);
// The rows of page 1 to 5, read-only. Page 3 is read whole in one pass: its
// open quantity is summed from those rows instead of running the join again.
jet::Recordset SeiteÖffnen(int seite, const ArtikelInfoAuswahl& auswahl);
// The caption above the list of page 1 to 5.
QString SeitenÜberschrift(int seite, const QString& kdNr, bool rückgabeErlaubt);

// One row of the price list: its kind and its price (Null when it has none).
struct Preiszeile {
    QString Preisart;
    QVariant Preis;
};

// The prices of article `artikelNr` (normal price `preis`, purchase price `ek`):
// normal price, price groups, quantity scales, the special prices of customer
// `kdNr` and the purchase price when above 0. A failing lookup leaves its rows
// out (logged).
QList<Preiszeile> Preisliste(const QString& artikelNr, const QString& kdNr, const QVariant& preis, const QVariant& ek);

// The margin calculator: profit and markup in percent of the purchase price
// (none when EK is 0).
struct Spanne {
    double Gewinn = 0;
    std::optional<double> Prozent;
};
Spanne SpanneBerechnen(double ek, double vk);
// The sales price for a target markup; none when EK or the target is 0.
std::optional<double> ZielpreisBerechnen(double ek, double zielProzent);

// The open quantity of page 3's rows (field "Menge", Null as 0), summed in
// single precision as the field shows it; the rows' position stays.
float OffeneMenge(const jet::Recordset& seite);

// The list width in percent as ZARFIN.INI keeps it: " 26.5" (invariant, a blank
// before a positive value), read back by its leading number (0 when none).
QString SuchlistenbreiteText(float prozent);
float SuchlistenbreiteLesen(const QString& text);

// "VorgangNr,ZeilenNr" of each marked backorder, joined by ";".
QString RückständeText(const QList<QPair<qint32, qint32>>& zeilen);

} // namespace zarfin
