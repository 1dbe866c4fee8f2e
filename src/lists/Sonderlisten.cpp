/*
 * Holds the sub-lists of three list kinds as tables and turns a chosen index into the window's
 * statement, sort field and range field. The index ties everything together: the entries are
 * offered in table order, and the same position later selects the statement pieces and, for kinds
 * 300 and 700, numbers the title and print context. Kind 400 supplies the columns `EK` and
 * `Preis`, which the price correction reads by these names. An index outside a kind's table
 * changes nothing but the filter row, which is cleared first.
 */
#include "lists/Sonderlisten.h"

#include "core/Suchkriterien.h"

namespace zarfin {

namespace {

// An empty `festBedingung` means no fixed condition, an empty `ordnung` no additional order.
struct Artikelliste {
    const char* eintrag;
    const char* grundSQL;
    const char* festBedingung;
    const char* sortFeld;
    const char* ordnung;
};

// The position is part of the meaning: it goes into title and print context, and
// `kLieferantenRabattListe` (10) points at the last entry. Inserting or moving an entry shifts all
// of these, so a new one belongs at the end.
const Artikelliste kArtikellisten[] = {
    {"Artikel-Lieferantenliste", "SELECT * FROM LieferantenPreise, Artikel, Kunden",
     "(LieferantenPreise.ArtikelNr = Artikel.Nummer AND LieferantenPreise.KundenNr = Kunden.OPKontoNr)",
     "Artikel.Nummer", ""},
    {"Kunden-Sonderpreise", "SELECT * FROM Sonderpreise, Artikel, Kunden",
     "(Artikel.Nummer = Sonderpreise.Nummer AND Kunden.OPKontoNr = Sonderpreise.OPKontoNr)", "Artikel.Nummer", ""},
    {"Mengenpreise", "SELECT * FROM Mengenpreise, Artikel", "(Artikel.Nummer = Mengenpreise.Nummer)", "Artikel.Nummer",
     "Artikel.Nummer ASC, Mengenpreise.Vonmenge ASC"},
    {"Preisgruppen-Preise", "SELECT * FROM Preisgruppen, Artikel", "(Artikel.Nummer = Preisgruppen.Nummer)",
     "Artikel.Nummer", "Artikel.Nummer ASC, Preisgruppen.Preisgruppe ASC"},
    {"Stücklisten",
     "SELECT Stückliste.*, Artikel.*, (SELECT Suchname From Artikel Where Artikel.Nummer = Stückliste.HauptArtikelNr) "
     "AS HauptArtikel_Suchname FROM Artikel, Stückliste",
     "(Artikel.Nummer = Stückliste.ArtikelNr)", "Stückliste.HauptArtikelNr",
     "Stückliste.HauptArtikelNr ASC, Stückliste.LfdNr ASC"},
    {"Artikelabgang-Seriennummer",
     "SELECT * FROM Artikel, Vorgangszeilen, Vorgang, Kunden, Vorgang INNER JOIN Vorgangszeilen ON Vorgang.Nummer = "
     "Vorgangszeilen.VorgangNr",
     "(Vorgangszeilen.Zeilenart = 'A' AND Artikel.Nummer = Vorgangszeilen.ArtikelNr AND LEN(Vorgangszeilen.SerienNr) > 0 "
     "AND Vorgang.KundenNr = Kunden.OPKontoNr)",
     "Vorgangszeilen.ArtikelNr", ""},
    {"Artikelzugang-Seriennummer", "SELECT * FROM Artikelzugang, Artikel",
     "(Artikelzugang.Nummer = Artikel.Nummer AND LEN(Artikelzugang.SerienNr) > 0)", "Artikelzugang.Nummer", ""},
    {"Seriennummern-Zugang", "SELECT * FROM Seriennummern, Artikel",
     "(Seriennummern.ArtikelNr = Artikel.Nummer AND ISDate(Seriennummern.Zugang) AND Not ISDate(Seriennummern.Abgang))",
     "Seriennummern.ArtikelNr", ""},
    {"Seriennummern-Abgang", "SELECT * FROM Seriennummern, Artikel",
     "(Seriennummern.ArtikelNr = Artikel.Nummer AND ISDate(Seriennummern.Abgang))", "Seriennummern.ArtikelNr", ""},
    {"Lieferanten-Rabatte", "SELECT * FROM  Artikel, Kunden, LieferantenRabatte",
     "((Artikel.LieferantenNrArtikel = LieferantenRabatte.LieferantenNrArtikel) AND (Kunden.OPKontoNr = "
     "LieferantenRabatte.OPKontoNr))",
     "Artikel.Nummer", "Artikel.Nummer ASC, Kunden.OPKontoNr ASC, LieferantenRabatte.LieferantenNrArtikel ASC"},
    {"Artikelpreise mit Lieferanten-Rabatt", "SELECT * FROM Artikel", "", "Artikel.Nummer", ""},
};

// The price tables of the price-correction list; "" is the article's own price.
const char* const kPreistabellen[] = {"", "Mengenpreise", "Preisgruppen", "Sonderpreise"};
// Runs parallel to `kPreistabellen`: entry 2, "Preisgruppen-Preise", reads its prices from the
// table `Preisgruppen`. Both arrays need the same length and order.
const char* const kPreisarten[] = {"Normalpreise", "Mengenpreise", "Preisgruppen-Preise", "Sonderpreise"};

struct Kundenliste {
    const char* eintrag;
    const char* tabelle;
    const char* schlüssel; // the table's customer field
};

// The order must match the cases of `kundenSpalten` and the index 4 that `SonderlisteAnwenden`
// tests for the contacts.
const Kundenliste kKundenlisten[] = {
    {"Alternative Rechnungsanschriften", "Rechnungsanschrift", "OPKontoNr"},
    {"Alternative Lieferanschriften", "Lieferanschrift", "OPKontoNr"},
    {"Alternative FiBu-Konten", "Erlöskonten", "KundenNr"},
    {"Variotabelle", "KundenVario", "KundenNr"},
    {"Kontakte", "Kontakte", "KundenNr"},
};

// The columns a customer sub-list adds to number and search name. Each piece starts with a comma
// because it is appended directly behind `Kunden.Suchname`.
QString kundenSpalten(int n, const QString& tabelle) {
    switch (n) {
    case 0:
    case 1: return ", " + tabelle + ".Anschrift, " + tabelle + ".Bemerkung, " + tabelle + ".OPKontoNr";
    case 2: {
        QString s;
        // Five pairs, from ", Erlöskonto0, UStKonto0" to ", Erlöskonto4, UStKonto4".
        for (int k = 0; k <= 4; ++k) s += ", Erlöskonto" + QString::number(k) + ", UStKonto" + QString::number(k);
        return s;
    }
    case 3: {
        QString s;
        for (int k = 1; k <= 6; ++k) s += ", KundenVario.Variofeld" + QString::number(k);
        return s;
    }
    default: return QStringLiteral(", Kontakte.*");
    }
}

// Takes any table whose rows have a member `eintrag`; the array's length comes from its type, so a
// new row appears in the choice list without further changes. The texts hold umlauts and are
// therefore read as UTF-8.
template <class T, std::size_t N>
QStringList einträge(const T (&tabelle)[N]) {
    QStringList s;
    for (const T& t : tabelle) s << QString::fromUtf8(t.eintrag);
    return s;
}

} // namespace

bool SonderlistenArt(int art) { return art == 300 || art == 400 || art == 700; }

QStringList SonderlistenEinträge(int art) {
    if (art == 300) return einträge(kArtikellisten);
    if (art == 700) return einträge(kKundenlisten);
    if (art == 400) {
        QStringList s;
        for (const char* p : kPreisarten) s << QString::fromUtf8(p);
        return s;
    }
    return {};
}

QString SonderlistenBeschriftung(int art) {
    if (art == 300) return QStringLiteral("\\2&Welche Artikel-Sonderliste soll angezeigt werden");
    if (art == 400) return QStringLiteral("\\2&Welche Artikel-Preise sollen geändert werden");
    if (art == 700) return QStringLiteral("\\2&Welche Kunden-Sonderliste soll angezeigt werden");
    return {};
}

// The kind comes from `z.Listenart`, the sub-list from `n`. The three branches exclude each other
// and return on their own, so the last return is reached for an unknown kind or an index out of
// range, such as -1 for no selection.
QString SonderlisteAnwenden(StammTabellenZustand& z, int n) {
    z.FilterBedingung.clear();
    const QString nr = QString::number(n);
    if (z.Listenart == 300 && n >= 0 && n < int(std::size(kArtikellisten))) {
        const Artikelliste& l = kArtikellisten[n];
        SuchZustandLeeren(z.LetzteSuche);
        z.NrVonBisFeld = QStringLiteral("Artikel.Nummer");
        z.ListenTitel = "Artikel-Sonderliste" + nr;
        // The print context counts from 1, the title from 0: `n` 0 gives "Artikel-Sonderliste0"
        // and "SonderlisteG1Artikel".
        z.Druckkontext = "SonderlisteG" + QString::number(n + 1) + "Artikel";
        z.GrundSQL = QString::fromUtf8(l.grundSQL);
        // Joined with the accounts, the article's search name needs its table.
        z.Videofeld = z.GrundSQL.contains(QStringLiteral("Kunden")) ? QStringLiteral("Artikel.Suchname")
                                                                   : QStringLiteral("Suchname");
        z.FestBedingung = QString::fromUtf8(l.festBedingung);
        z.SortFeld = QString::fromUtf8(l.sortFeld);
        z.FestSortierung = QString::fromUtf8(l.ordnung);
        z.ZusatzSortierung = z.FestSortierung;
        // Switched off again when the new sub-list has no order of its own, so the order of the
        // one shown before does not stay active.
        z.ZusatzSortierungAktiv = !z.FestSortierung.isEmpty();
        return QString::fromUtf8(l.eintrag);
    }
    // Title, print context, fixed condition and additional order keep what the window already has.
    if (z.Listenart == 400 && n >= 0 && n < int(std::size(kPreistabellen))) {
        z.SortFeld = z.NrVonBisFeld = QStringLiteral("Artikel.Nummer");
        const QString tabelle = QString::fromUtf8(kPreistabellen[n]);
        // The article's own price needs no join. For `n` 1 the price is `Mengenpreise.Preis`,
        // joined to the article by `Nummer`, so an article appears once per price row.
        z.GrundSQL = tabelle.isEmpty()
                         ? QStringLiteral("SELECT Artikel.Nummer, Artikel.Suchname, Artikel.EK, Artikel.Preis FROM Artikel")
                         : "SELECT Artikel.Nummer, Artikel.Suchname, Artikel.EK, " + tabelle + ".Preis FROM Artikel, " +
                               tabelle + ", " + tabelle + " INNER JOIN Artikel ON " + tabelle + ".Nummer = Artikel.Nummer";
        return {};
    }
    if (z.Listenart == 700 && n >= 0 && n < int(std::size(kKundenlisten))) {
        const Kundenliste& l = kKundenlisten[n];
        const QString tabelle = QString::fromUtf8(l.tabelle);
        z.SortFeld = z.NrVonBisFeld = QStringLiteral("Kunden.OPKontoNr");
        z.ListenTitel = "Kunden-Sonderliste" + nr;
        z.Druckkontext = "SonderlisteG" + QString::number(n + 1) + "Kunden";
        // The customer field differs by table: `Lieferanschrift` joins by `OPKontoNr`, `Kontakte`
        // by `KundenNr`.
        z.GrundSQL = "SELECT Kunden.OPKontoNr, Kunden.Suchname" + kundenSpalten(n, tabelle) + " FROM Kunden, " + tabelle +
                     ", " + tabelle + " INNER JOIN Kunden ON " + tabelle + "." + QString::fromUtf8(l.schlüssel) +
                     " = Kunden.OPKontoNr";
        // Contacts are ordered by customer with the latest date first; the other customer lists
        // have their additional order cleared and switched off.
        const bool kontakte = n == 4;
        z.ZusatzSortierung = kontakte ? QStringLiteral("Kunden.OPKontoNr ASC, Kontakte.Datum DESC") : QString();
        z.ZusatzSortierungAktiv = kontakte;
        return QString::fromUtf8(l.eintrag);
    }
    return {};
}

// Returns the label and sets the field as a pair, so the caption fits what the typed number is
// compared with.
QString SonderlisteNummernfeld(StammTabellenZustand& z, int n) {
    if (n == kLieferantenRabattListe) {
        // The number typed here is an account number, so no article range field may remain from
        // the sub-list before.
        z.NrVonBisFeld.clear();
        return QStringLiteral("\\2für OPKontoNr");
    }
    z.NrVonBisFeld = QStringLiteral("Artikel.Nummer");
    return QStringLiteral("\\2Von - Bis ArtikelNr");
}

} // namespace zarfin
