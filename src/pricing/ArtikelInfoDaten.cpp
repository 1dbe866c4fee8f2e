/*
 * Builds the statements, captions and figures behind the article information. A page number and an
 * ArtikelInfoAuswahl go into SeitenSQL, and SeiteÖffnen runs the resulting statement read-only on
 * HauptDatenbank; for the open orders OffeneMenge then adds up the opened rows. Preisliste instead
 * gathers its rows from several small lookups, each of which may fail without stopping the next.
 * The remaining functions turn their arguments into a text or number and touch no database.
 */
#include "pricing/ArtikelInfoDaten.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"
#include "transactions/Zeilenmitnahme.h"
#include "ui/GridSortierung.h"

#include <QRegularExpression>

namespace zarfin {

using jet::sql::quoted;

QStringList ArtikelInfoSeitentitel() {
    return QStringLiteral("Preise|Rückstände|Historie|Lieferauskunft|EK-Preise|SerienNr").split('|');
}

// The filter goes in as it stands and must be a complete condition without the word WHERE; an
// empty one selects all articles.
QString ArtikellisteSQL(const QString& filter, const grid::ColumnSet& spalten, const QString& sortFeld,
                        const QString& sortRichtung) {
    QString sql = QStringLiteral("SELECT * FROM Artikel");
    if (!filter.isEmpty()) sql += " WHERE " + filter;
    return SortierteAbfrage(sql, spalten, sortFeld, sortRichtung);
}

QString ArtikellisteStandardSQL() { return QStringLiteral("SELECT * FROM Artikel ORDER BY Nummer ASC"); }

QString ArtikelKriterium(const QString& nummer) { return "Nummer = " + quoted(nummer); }

namespace {

// The column's name changes with the choice, Brutto or Netto, so code that reads it by name has to
// follow the same flag.
QString preisspalte(bool brutto) {
    return brutto ? QStringLiteral("Vorgangszeilen.EinzelpreisBrutto as Brutto")
                  : QStringLiteral("Vorgangszeilen.EinzelpreisNetto as Netto");
}

QString fürKunde(const QString& kdNr, const QString& alle) { return kdNr.isEmpty() ? alle : "KdNr: " + kdNr; }

} // namespace

// The customer number narrows a page only when it is not empty, and page 3 ignores it altogether.
// On page 4 the same number is compared with the supplier's.
QString SeitenSQL(int seite, const ArtikelInfoAuswahl& a) {
    const QString artikel = quoted(a.ArtikelNr);
    const QString kunde = quoted(a.KdNr);
    QString sql;
    switch (seite) {
    case SeiteRückstände:
        sql = "SELECT ArtikelNr, VorgangsDatum AS Vom, " + preisspalte(a.Brutto) +
              ", " + OffenerRückstandSQL(QStringLiteral("Vorgangszeilen")) +
              " AS Rückstand, VorgangNr, ZeilenNr FROM Vorgang INNER JOIN Vorgangszeilen ON Vorgang.Nummer = "
              "Vorgangszeilen.VorgangNr WHERE " +
              RückstandsbedingungSQL(QStringLiteral("Vorgangszeilen"));
        // This is the one page that can list all articles, which is why it sorts by article before
        // date. The AND parts rely on the backorder condition standing first after WHERE.
        if (a.NurAktuellerArtikel) sql += " AND Vorgangszeilen.ArtikelNr = " + artikel;
        if (!a.KdNr.isEmpty()) sql += " AND Vorgang.KundenNr = " + kunde;
        return sql + " ORDER BY Vorgangszeilen.ArtikelNr ASC, Vorgang.Vorgangsdatum DESC";
    case SeiteHistorie:
        sql = "SELECT IIF(Vorgangsart = 'R', 'Rechnung', IIF(Vorgangsart = 'L', 'Lieferschein', IIF(Vorgangsart = "
              "'B', 'Bestellung', IIF(Vorgangsart = 'N', 'Angebot', IIF(Vorgangsart = 'G', 'Gutschrift', "
              "IIF(Vorgangsart = 'A', 'Auftrag')))))) AS Art, Vorgang.VorgangsDatum AS Vom, " +
              preisspalte(a.Brutto) +
              ", KundenNr FROM Vorgang INNER JOIN Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr WHERE "
              "Vorgangszeilen.ArtikelNr = " +
              artikel + " AND Vorgangszeilen.Zeilenart = 'A'";
        if (!a.KdNr.isEmpty()) sql += " AND Vorgang.KundenNr = " + kunde;
        return sql + " ORDER BY Vorgang.Vorgangsdatum DESC";
    case SeiteLieferauskunft: {
        // Orders of kind 'B' count as positive and those of kind 'A' as negative, so the column
        // adds up to a net quantity: a 'B' line of 10 and an 'A' line of 4 give 10 and -4,
        // together 6. Without the sign OffeneMenge would return 14.
        const QString menge = a.MitLiefermenge ? QStringLiteral("Liefermenge") : QStringLiteral("Bestellmenge");
        return "SELECT IIF(Vorgang.Vorgangsart = 'B', 'Bestellung', 'Auftrag') AS Art, Vorgang.VorgangsDatum AS "
               "[Bestellt am], IIF(Vorgang.Vorgangsart = 'B', Vorgangszeilen." +
               menge + ", -(Vorgangszeilen." + menge +
               ")) AS Menge FROM Vorgang INNER JOIN Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr WHERE "
               "(Vorgang.Vorgangsart = 'B' OR Vorgang.Vorgangsart = 'A') AND NOT Verbucht AND "
               "Vorgangszeilen.ArtikelNr = " +
               artikel + " AND Vorgangszeilen.Zeilenart = 'A' ORDER BY Vorgang.Vorgangsdatum DESC";
    }
    case SeiteEKPreise:
        sql = "SELECT KundenNr AS Lieferant, Bemerkung, Preis FROM LieferantenPreise WHERE ArtikelNr = " + artikel;
        if (!a.KdNr.isEmpty()) sql += " AND KundenNr = " + kunde;
        return sql + " ORDER BY Preis ASC";
    case SeiteSerienNr:
        sql = "SELECT ArtikelNr, SerienNr, KundenNr, Zugang, Abgang FROM SerienNummern WHERE ArtikelNr = " + artikel;
        // From a transaction a serial number of any customer may be taken back.
        if (!a.RückgabeErlaubt && !a.KdNr.isEmpty()) sql += " AND KundenNr = " + kunde;
        return sql + " ORDER BY LfdNr";
    default: return {};
    }
}

// Expects a page from 1 to 5, since for others SeitenSQL returns an empty statement.
jet::Recordset SeiteÖffnen(int seite, const ArtikelInfoAuswahl& auswahl) {
    // One article's open orders are few; a keyset would read the join a second time for the sum.
    const int art = seite == SeiteLieferauskunft ? jet::dbOpenForwardOnly : jet::dbOpenDynaset;
    return HauptDatenbank.OpenRecordset(SeitenSQL(seite, auswahl), art, jet::dbReadOnly);
}

QString SeitenÜberschrift(int seite, const QString& kdNr, bool rückgabeErlaubt) {
    switch (seite) {
    case SeiteRückstände: return "Liefer-Rückstände für " + fürKunde(kdNr, QStringLiteral("alle Kunden"));
    case SeiteHistorie: return "Vorgänge für " + fürKunde(kdNr, QStringLiteral("alle Kunden"));
    case SeiteLieferauskunft: return QStringLiteral("Offene Bestellungen");
    case SeiteEKPreise:
        return "Einkaufspreise für " + (kdNr.isEmpty() ? QStringLiteral("alle Lieferanten") : "Lieferant: " + kdNr);
    // With rückgabeErlaubt the caption names no customer even if one is given, matching SeitenSQL,
    // which then lists the serial numbers of all customers.
    case SeiteSerienNr:
        return "Seriennummern " +
               (rückgabeErlaubt ? QString()
                                : "für " + (kdNr.isEmpty() ? QStringLiteral("alle Kunden") : "Kunde: " + kdNr));
    default: return {};
    }
}

namespace {

// The rows of one lookup; a failure leaves them out.
void zeilenAnhängen(QList<Preiszeile>& liste, const QString& sql,
                    const std::function<void(const jet::Recordset&, QList<Preiszeile>&)>& zeile) {
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbReadOnly);
        // Rows are added as they are read, so those read before a failure stay in the list.
        for (; !satz.Eof(); satz.MoveNext()) zeile(satz, liste);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ArtikelInfo.Preisliste"), fehler);
    }
}

// Keeps a missing price empty, so that it cannot be taken for a price of 0.
QVariant preiswert(const QVariant& wert) { return wert.isNull() ? QVariant() : QVariant(wert.toDouble()); }

} // namespace

// The order of the calls is the order of the rows on display. The normal price comes first and is
// listed even when it is empty.
QList<Preiszeile> Preisliste(const QString& artikelNr, const QString& kdNr, const QVariant& preis, const QVariant& ek) {
    QList<Preiszeile> liste{{QStringLiteral("Normalpreis"), preiswert(preis)}};
    const QString artikel = quoted(artikelNr);
    zeilenAnhängen(liste, "SELECT * FROM Preisgruppen WHERE Nummer = " + artikel + " ORDER BY Preisgruppe",
                   [](const jet::Recordset& s, QList<Preiszeile>& l) {
                       l.append({"Preisgruppe: " + WertAlsText(s.value("Preisgruppe")), preiswert(s.value("Preis"))});
                   });
    // A scale from 10 to 49 appears as "Mengenpreis Von: 10  Bis: 49".
    zeilenAnhängen(liste, "SELECT * FROM Mengenpreise WHERE Nummer = " + artikel + " ORDER BY VonMenge",
                   [](const jet::Recordset& s, QList<Preiszeile>& l) {
                       l.append({"Mengenpreis Von: " + WertAlsText(s.value("VonMenge")) +
                                     "  Bis: " + WertAlsText(s.value("BisMenge")),
                                 preiswert(s.value("Preis"))});
                   });
    // Without a customer no special price applies.
    if (!kdNr.isEmpty())
        zeilenAnhängen(liste,
                       "SELECT * FROM Sonderpreise WHERE OPKontoNr = " + quoted(kdNr) + " AND Nummer = " + artikel +
                           " ORDER BY Nummer",
                       [&artikelNr](const jet::Recordset& s, QList<Preiszeile>& l) {
                           // The engine compares without case; the article must match exactly.
                           if (s.value("Nummer").toString() != artikelNr) return;
                           // A remark is shown with the kind of price on a line below it; a blank
                           // one would leave an empty first line, so the kind then stands alone.
                           const QString bemerkung = s.value("Bemerkung").toString();
                           l.append({bemerkung.trimmed().isEmpty() ? QStringLiteral("Kundensonderpreis")
                                                                   : bemerkung + "\r\n(Kundensonderpreis)",
                                     preiswert(s.value("Preis"))});
                       });
    // A Null purchase price converts to 0 and is left out like a real 0.
    if (ek.toDouble() > 0) liste.append({QStringLiteral("Einkaufspreis"), preiswert(ek)});
    return liste;
}

// The percentage refers to the purchase price, not the sales price: ek 80 and vk 100 give a profit
// of 20 and 25 percent. With ek 0 the profit is still set, but Prozent stays empty instead of
// dividing by zero.
Spanne SpanneBerechnen(double ek, double vk) {
    Spanne s;
    s.Gewinn = vk - ek;
    if (ek != 0) s.Prozent = 100 * s.Gewinn / ek;
    return s;
}

// The reverse of SpanneBerechnen: ek 80 and a target of 25 give 80 + 80 * 25 / 100 = 100. A
// negative target gives a price below ek.
std::optional<double> ZielpreisBerechnen(double ek, double zielProzent) {
    if (ek == 0 || zielProzent == 0) return std::nullopt;
    return ek + ek * zielProzent / 100;
}

// Works on a recordset with a column Menge, as page 3 provides. A failure is logged and the sum
// reached so far is returned, so 0 can mean no rows as well as a failed read.
float OffeneMenge(const jet::Recordset& seite) {
    float summe = 0;
    try {
        // One pass over the statement instead of reading each row of the join apart.
        seite.ScanColumns({seite.Fields()[QStringLiteral("Menge")].OrdinalPosition()},
                          [&](const QVariantList& werte) { summe += float(werte[0].toDouble()); });
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ArtikelInfo.OffeneMenge"), fehler);
    }
    return summe;
}

// Seven significant digits and a decimal point in any locale. A minus sign takes the place of the
// blank, and 0 becomes " 0".
QString SuchlistenbreiteText(float prozent) {
    const QString text = QString::number(double(prozent), 'g', 7);
    return prozent < 0 ? text : u' ' + text;
}

// Reads the number at the start and ignores what follows it. Only a point separates decimals:
// "26.5 %" gives 26.5, while "26,5" gives 26.
float SuchlistenbreiteLesen(const QString& text) {
    static const QRegularExpression zahl(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const QRegularExpressionMatch treffer = zahl.match(text);
    return treffer.hasMatch() ? treffer.captured(1).toFloat() : 0;
}

// The pairs (1201, 3) and (1201, 5) become "1201,3;1201,5"; an empty list gives an empty text.
QString RückständeText(const QList<QPair<qint32, qint32>>& zeilen) {
    QStringList paare;
    for (const auto& [vorgang, zeile] : zeilen) paare << QString::number(vorgang) + ',' + QString::number(zeile);
    return paare.join(';');
}

} // namespace zarfin
