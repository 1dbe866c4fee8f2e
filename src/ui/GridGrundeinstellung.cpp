/*
 * Gives a grid its default columns for one list code: which are visible, how they are formatted
 * and headed, and how wide they are. GridGrundeinstellung first treats every column alike by
 * visibility, heading and field type, then marks the sorted column, then lets the block for the
 * code adjust the set, and last raises narrow currency columns. This order matters, since later
 * steps override earlier ones. The settings come in as a GrundeinstellungsWerte, so apart from
 * AktuelleGrundeinstellungsWerte, which collects them from the program-wide options, the code
 * depends on its arguments alone.
 */
#include "ui/GridGrundeinstellung.h"

#include "core/ListenZustand.h"
#include "core/ZahlenFormate.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/Constants.h"
#include "ui/GridGrundeinstellungBlock.h"

#include <algorithm>

namespace zarfin {

// Takes a snapshot of the program-wide options. The values are assigned by position, so their
// order here must follow the fields of GrundeinstellungsWerte.
GrundeinstellungsWerte AktuelleGrundeinstellungsWerte() {
    return {BruttoModus, ZahlenFormate, ProvisionKontrollListe, ZeilenSpaltenVorgabe, ZeilenSpaltenVorgabeSonder};
}

namespace {

// Builds the visible fields of the transaction lines: a front part chosen by ZeilenSpaltenVorgabe,
// the two price fields, and for one layout a tail. Layout 0 with net prices gives
// "ZeilenNr,Zeilenart,ArtikelNr,Bezeichnung,Liefermenge,EinzelPreisNetto,GesamtPreisNetto".
QString Zeilenfelder(const GrundeinstellungsWerte& w) {
    const QString basis = QStringLiteral("ZeilenNr,Zeilenart,ArtikelNr,Bezeichnung,");
    // Starts with a comma because it is appended to a finished list, while basis ends with one
    // because a field name must follow.
    const QString maximal = QStringLiteral(",Mengeneinheit,PreisproMenge,Formel,UStSchlüssel");
    QString vorher, nachher;
    switch (w.ZeilenSpaltenVorgabe) {
    case 0: vorher = basis + "Liefermenge"; break;
    case 2: vorher = basis + "SerienNr,Bestellmenge,Liefermenge" + maximal; break;
    case 3: vorher = basis + "Bestellmenge,Liefermenge,UStSchlüssel,Rabatt"; break;
    case 4: vorher = basis + "Bestellmenge,Liefermenge,UStSchlüssel,EbeneNr"; break;
    case 5: vorher = basis + "Bestellmenge,Liefermenge,UStSchlüssel,Formel"; break;
    case 6: vorher = basis + "Liefermenge,ArtikelEinzelGewicht,ArtikelGesamtGewicht"; break;
    case 7:
        // The special form leaves basis out, so ZeilenNr is not shown, and it is the one layout
        // that puts fields behind the prices.
        if (w.ZeilenSpaltenVorgabeSonder) {
            vorher = QStringLiteral("Warengruppe,Zeilenart,ArtikelNr,Bezeichnung,Liefermenge,UStSchlüssel");
            nachher = QStringLiteral(",Provision,Provision2");
        } else vorher = basis + "Warengruppe,Bestellmenge,Liefermenge" + maximal;
        break;
    // Takes layout 1 and any number without a case, so an unknown setting still gives a usable
    // list.
    default: vorher = basis + "Bestellmenge,Liefermenge,UStSchlüssel";
    }
    // One setting picks both price fields, so unit price and total are never mixed between gross
    // and net.
    const QString art = w.BruttoModus ? QStringLiteral("Brutto") : QStringLiteral("Netto");
    return vorher + ",EinzelPreis" + art + ",GesamtPreis" + art + nachher;
}

// The type of the named field, ignoring case. A column without such a field gets -1, which matches
// no type constant: it keeps its format and alignment and is not widened as a currency column.
int Feldtyp(const QList<FeldTyp>& felder, const QString& name) {
    for (const FeldTyp& f : felder)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return f.Typ;
    return -1;
}

// Sets format and alignment from the field type. Types without a case, text among them, leave the
// column as it came in.
void NachTypEinstellen(grid::Column& c, int typ, const GrundeinstellungsWerte& w) {
    switch (typ) {
    case jet::dbInteger:
    case jet::dbLong:
    case jet::dbCurrency:
    case jet::dbSingle:
    case jet::dbDouble:
        // Relies on the order of the DAO type constants: dbInteger and dbLong lie below
        // dbCurrency, dbSingle and dbDouble above it. Whole numbers thus show without forced
        // decimals, floating-point numbers with two, and currency follows the user's format.
        c.numberFormat = typ == jet::dbCurrency ? w.ZahlenFormate[0]
                         : typ <= jet::dbLong   ? QStringLiteral("General Number")
                                                : QStringLiteral("Standard");
        c.alignment = grid::AlignRight;
        break;
    case jet::dbBoolean:
        // Cells are centred vertically by the grid itself.
        c.checkBox = true;
        c.alignment = grid::AlignCenter;
        break;
    case jet::dbDate:
        c.alignment = grid::AlignLeft;
        c.numberFormat = QStringLiteral("Short Date");
        break;
    case jet::dbMemo: c.wrap = true; break;
    default: break;
    }
}

// The master tables, the transaction lists, the serial letters' and dunning lists and the
// customers' special lists head their columns with the fields' captions ("Kunden-Nr", not "OPKontoNr").
QString Beschriftungstabelle(qint16 code) {
    // The table whose field captions head the columns of a list code. An empty result means the
    // columns keep the headings they came with.
    switch (code) {
    case 1: return QStringLiteral("Artikel");
    case 2:
    case 600:
    case 702:
    case 703:
    case 704: return QStringLiteral("Kunden");
    case 601: return QStringLiteral("Rechnungsbuch");
    case 4: return QStringLiteral("Textbausteine");
    case 3:
    case 5:
    case 6:
    case 100:
    case 101:
    case 102:
    case 201: return QStringLiteral("Vorgang");
    default: return {};
    }
}

// Runs the adjustments that belong to one list code. A new code usually needs an entry here, in
// SichtbareFelder and, for field captions, in Beschriftungstabelle; the three switches group the
// codes differently. Code 702, for example, gets captions but no block, and 703 has a block but no
// list of visible fields.
void BlockAusführen(qint16 code, grundeinstellung::Block& b) {
    using namespace grundeinstellung;
    // Captions go in ahead of the block, so a heading the block sets for the same column is the
    // one that stays.
    if (const QString tabelle = Beschriftungstabelle(code); !tabelle.isEmpty()) b.beschriftungen(tabelle);
    switch (code) {
    case 1: Artikel(b); break;
    case 2: Personen(b); break;
    case 1000: Vorgangszeilen(b); break;
    case 4: Textbausteine(b); break;
    case 5:
    case 102: Rechnungen(b); break;
    case 201: Rechnungsbuch(b); break;
    case 3:
    case 100:
    case 101: Vorgänge(b); break;
    case 6: Provisionen(b); break;
    case 307:
    case 308: Seriennummern(b); break;
    case 309: LieferantenRabatte(b); break;
    case 310: ArtikelRabatte(b); break;
    case 601: Mahnliste(b); break;
    case 700:
    case 701: Anschriften(b); break;
    case 703: Vario(b); break;
    case 704: Kontakte(b); break;
    default:
        // Codes 300 to 306 share one block, which gets the code to tell them apart. Any other code
        // without a case is left with the general settings.
        if (code >= 300 && code <= 306) ArtikelSonderlisten(b, code);
        break;
    }
}

} // namespace

// The fields a list shows by default, separated by commas. An empty string means no restriction,
// so every column is shown; that is also the answer for a code without a case. AlleSpaltenZeigen
// has an effect on codes 1 and 2 alone. The order of the names does not set the order of the
// columns, because the caller just searches the text.
QString SichtbareFelder(qint16 StammTabelle, bool AlleSpaltenZeigen, const GrundeinstellungsWerte& Werte) {
    switch (StammTabelle) {
    case 1: return AlleSpaltenZeigen ? QString() : QStringLiteral("Nummer,Suchname,Bestand,Preis");
    case 2: return AlleSpaltenZeigen ? QString() : QStringLiteral("OPKontoNr,Suchname,OPBetrag,KreditLimit,OPKontoArt");
    case 3: return QStringLiteral("IdentNr,KundenNr,Suchname,Vorgangsart,Vorgangsdatum,Betreff,GesamtNetto");
    case 4: return QStringLiteral("Nummer,Suchname,Textart,Text");
    case 5: return QStringLiteral("IdentNr,VorgangsDatum,FälligDatum,KundenNr,Suchname,Mahnsperre,Mahnstufe,GesamtBrutto,Rest");
    case 6:
        // The control list adds the article and price fields of the single lines; the short form
        // stays with the transaction's totals and qualifies the two representative numbers with
        // their table.
        return Werte.ProvisionKontrollListe
                   ? QStringLiteral("VertreterNr,Suchname,Vorgangsart,IdentNr,VorgangsDatum,GesamtProvision,VertreterNr2,"
                                    "GesamtProvision2,ArtikelNr,Bezeichnung,Provision,Provision2,GesamtPreisNetto")
                   : QStringLiteral("Vorgang.VertreterNr,Suchname,Vorgangsart,IdentNr,VorgangsDatum,GesamtProvision,"
                                    "Vorgang.VertreterNr2,GesamtProvision2");
    case 100:
        return QStringLiteral("IdentNr,VorgangsDatum,KundenNr,ArtikelNr,Liefermenge,Bestellmenge,EinzelPreisNetto,"
                              "GesamtPreisNetto,EK,SerienNr");
    case 101: return QStringLiteral("IdentNr,VorgangsDatum,KundenNr,GesamtNetto,Betreff,GesamtEK,VertreterNr,GesamtProvision");
    case 102: return QStringLiteral("IdentNr,VorgangsDatum,KundenNr,Fälligdatum,Mahnstufe,GesamtBrutto,Rest");
    case 201: return QStringLiteral("IdentNr,VorgangsDatum,Fälligdatum,KundenNr,Suchname,Mahnstufe,Mahnsperre,Rest,Zahlung");
    case 300:
        return QStringLiteral("Nummer,Artikel.Suchname,KundenNr,Kunden.Suchname,Lieferantenpreise.Bemerkung,"
                              "Lieferantenpreise.Preis");
    case 301:
        return QStringLiteral("Artikel.Nummer,Artikel.Suchname,Sonderpreise.OPKontoNr,Kunden.Suchname,"
                              "Sonderpreise.Bemerkung,Sonderpreise.Preis");
    case 302: return QStringLiteral("Artikel.Nummer,Suchname,Vonmenge,Bismenge,Mengenpreise.Preis");
    case 303: return QStringLiteral("Artikel.Nummer,Suchname,Preisgruppe,Preisgruppen.Preis");
    case 304: return QStringLiteral("HauptArtikelNr,ArtikelNr,Suchname,LfdNr,Menge,HauptArtikel_Suchname");
    case 305: return QStringLiteral("ArtikelNr,Artikel.Suchname,KundenNr,Kunden.Suchname,VorgangsDatum,SerienNr,Liefermenge");
    case 306:
    // Code 500 shares its fields with 306 but not its block, since BlockAusführen passes 300 to
    // 306 alone to ArtikelSonderlisten.
    case 500: return QStringLiteral("Artikelzugang.Nummer,Suchname,SerienNr,Veränderung");
    case 307:
    case 308: return QStringLiteral("ArtikelNr,Suchname,SerienNr,Zugang,KundenNr,Abgang");
    case 309:
        return QStringLiteral("Nummer,Artikel.Suchname,Kunden.OPKontoNr,Kunden.Suchname,"
                              "LieferantenRabatte.LieferantenNrArtikel,LieferantenRabatte.Bemerkung,Preis,LieferantenRabatt");
    case 310: return QStringLiteral("Nummer,Suchname,LieferantenNrArtikel,Preis,RabattIntern");
    case 601: return QStringLiteral("KundenNr,Suchname,Kunden.Mahnstufe,IdentNr,FälligDatum,Rechnungsbuch.Mahnstufe,Rest");
    case 700: return QStringLiteral("Kunden.OPKontoNr,Suchname,Anschrift,Rechungsanschrift.Bemerkung");
    case 701: return QStringLiteral("Kunden.OPKontoNr,Suchname,Anschrift,Lieferanschrift.Bemerkung");
    case 704:
        return QStringLiteral("Kunden.OPKontoNr,Suchname,Kontakte.Verfasser,Kontakte.Datum,Kontakte.Wiedervorlage,"
                              "Kontakte.Kategorie,Kontakte.Kurzhinweis,Kontakte.Text");
    case 1000: return Zeilenfelder(Werte);
    default: return {};
    }
}

grid::ColumnSet GridGrundeinstellung(qint16 StammTabelle, const grid::ColumnSet& Spalten, const QList<FeldTyp>& Felder,
                                     const QString& SortFeld, const QString& SortRichtung, bool AlleSpaltenZeigen,
                                     double Breite, const GrundeinstellungsWerte& Werte) {
    // The work is done on a copy, so the caller's column set stays as it was and can be used again
    // for another default.
    grid::ColumnSet s = Spalten;
    const QString sichtbar = SichtbareFelder(StammTabelle, AlleSpaltenZeigen, Werte);
    for (grid::Column& c : s.columns) {
        // This is a text search in the whole list, not a comparison entry by entry: a column bound
        // to "Suchname" is found in "Kunden.Suchname" and shown. Keep this in mind when adding a
        // field whose name contains that of another column.
        c.visible = sichtbar.isEmpty() || sichtbar.contains(c.dataField, Qt::CaseInsensitive);
        // Every heading is reset first, so a sort mark from an earlier setting does not survive on
        // another column.
        c.headingStyle = grid::styles::Heading;
        NachTypEinstellen(c, Feldtyp(Felder, c.dataField), Werte);
    }
    // The comparison is exact: "ASC" gives the ascending mark, and anything else, an empty text or
    // "asc" included, the descending one.
    const QString sortStil = SortRichtung == QLatin1String("ASC") ? grid::styles::Ascending : grid::styles::Descending;
    // The mark is set when a sort field is given, the set has that column and the style exists in
    // it; otherwise the column keeps the plain heading style.
    if (grid::Column* c = SortFeld.isEmpty() ? nullptr : s.column(SortFeld); c && s.style(sortStil)) c->headingStyle = sortStil;
    grundeinstellung::Block block(s, Breite, Werte);
    BlockAusführen(StammTabelle, block);
    // The parts of the width the blocks give leave too little room for larger amounts.
    // Columns that spring with the grid keep their parts: they follow its width when shown.
    if (!s.springMode)
        for (grid::Column& c : s.columns)
            if (Feldtyp(Felder, c.dataField) == jet::dbCurrency) c.width = std::max(c.width, Werte.Betragsbreite);
    return s;
}

} // namespace zarfin
