/*
 * Builds the history statement from the window's choices, along with the labels, list entries and
 * tool states that go with them. HistorieSQL is the centre: it takes the base SELECT of the view,
 * opens the WHERE with the number, and appends conditions that each begin with " AND " or are
 * empty. The row numbers in HistorieAuswahl are positions in the lists from
 * HistorieStatusEinträge, so entries and conditions must keep the same order.
 */
#include "masterdata/HistorieAbfrage.h"

#include "core/Bereichsbedingung.h"
#include "platform/bars/Band.h"
#include "platform/jet/sql/Quoting.h"
#include "ui/GridSortierung.h"

namespace zarfin {

namespace {
// The position of a letter is its meaning for the status lists: rows 5 to 10 of view 0 and rows 1
// to 6 of view 1 follow this order.
const QString kArten = QStringLiteral("RNALGB");

// buchstabe must lie between 0 and 5; the callers check the row before they subtract.
QString artBedingung(const QString& feld, int buchstabe) {
    return " AND " + feld + " = '" + kArten.at(buchstabe) + "'";
}

QString statusBedingung(int ansicht, int zeile) {
    if (zeile <= 0) return {};
    switch (ansicht) {
    case 0:
        switch (zeile) {
        case 1: return " AND Vorgangszeilen.Liefermenge > 0";
        case 2: return " AND Vorgangszeilen.Bestellmenge > 0";
        case 3: return " AND Vorgangszeilen.Liefermenge < Vorgangszeilen.Bestellmenge";
        case 4: return " AND LEN(Vorgangszeilen.SerienNr) > 0";
        case 11: return " AND (Vorgang.Vorgangsart = 'R' OR Vorgang.Vorgangsart = 'G')";
        // Row 7 gives index 2 and so 'A', matching the entry "Auftrag". Rows above 11 add no
        // condition.
        default: return zeile <= 10 ? artBedingung("Vorgang.Vorgangsart", zeile - 5) : QString();
        }
    case 1: return zeile <= 6 ? artBedingung("Vorgangsart", zeile - 1) : QString();
    case 2:
        if (zeile == 1) return " AND Rest <> 0";
        if (zeile == 2) return " AND Rest = 0";
        return {};
    default: return {};
    }
}

// Row 1 is the current year alone. Rows 2 to 4 reach back one to three years: row 3 gives ">=
// Year(Date()) - 2". The year is taken by the engine when the query runs, not from the list's
// text.
QString jahrBedingung(int ansicht, int zeile) {
    if (zeile <= 0 || zeile > 4) return {};
    const QString feld = " AND YEAR(" + QString(ansicht == 2 ? "Rechnungsbuch" : "Vorgang") + ".Vorgangsdatum)";
    if (zeile == 1) return feld + " = Year(Date())";
    return feld + " >= Year(Date()) - " + QString::number(zeile - 1);
}
} // namespace

QString HistorieArtName(int art) {
    return art == ArtikelHistorie ? QStringLiteral("Artikel") : QStringLiteral("Kunden");
}

QString HistorieGrundSQL(int ansicht) {
    switch (ansicht) {
    case 0:
        // The rows of the two joins alone: one per transaction line with its
        // header and, where the customer exists, the customer's search name.
        return QStringLiteral("SELECT Vorgang.*, Vorgangszeilen.*, Kunden.Suchname FROM (Vorgang INNER JOIN "
                              "Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr) LEFT JOIN Kunden ON "
                              "Kunden.OPKontonr = Vorgang.KundenNr");
    case 1:
        return QStringLiteral(
            "SELECT Vorgang.*, Kunden.Suchname FROM Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = Vorgang.KundenNr");
    default:
        return QStringLiteral("SELECT Rechnungsbuch.*, Kunden.Suchname FROM Rechnungsbuch LEFT JOIN Kunden ON "
                              "Kunden.OPKontonr = Rechnungsbuch.KundenNr");
    }
}

QString HistorieNrFeld(int art) {
    return art == ArtikelHistorie ? QStringLiteral("Nummer") : QStringLiteral("OPKontoNr");
}

// In Jet, + with a Null operand gives Null, so without the IIF a record lacking a search name
// would have no NrSuchname at all. Key 4711 with search name Abc gives "4711 Abc".
QString HistorieNrAuswahlSQL(int art) {
    const QString tabelle = HistorieArtName(art);
    return "SELECT " + tabelle + ".*, (Trim(" + HistorieNrFeld(art) +
           ") + ' ' + IIF(ISNULL(Suchname), '', Suchname)) AS NrSuchname FROM " + tabelle;
}

// The range narrows the opposite side: an article's history by customers, a customer's by
// articles.
QString HistorieBereichBeschriftung(int art) {
    return "Von - &Bis " + QString(art == ArtikelHistorie ? "KundenNr" : "ArtikelNr");
}

QString HistorieLayoutName(int art, int ansicht) {
    return HistorieArtName(art) + "Historie" + QString::number(ansicht);
}

QString HistorieSuchvorlagenTabelle(int ansicht) {
    return ansicht == 2 ? QStringLiteral("Rechnungsbuch") : QStringLiteral("Vorgang");
}

// The index of each entry is the row number that statusBedingung and jahrBedingung evaluate;
// inserting an entry shifts the conditions of those after it.
QStringList HistorieStatusEinträge(int liste, int aktuellesJahr) {
    switch (liste) {
    case 0:
        return {"Alle Artikel",
                "Geliefert",
                "Bestellt",
                "Rückstand",
                "mit Serien-Nr",
                "Rechnung (Vorgangsart)",
                "Angebot (Vorgangsart)",
                "Auftrag (Vorgangsart)",
                "Lieferschein (Vorgangsart)",
                "Gutschrift (Vorgangsart)",
                "Bestellung (Vorgangsart)",
                "Rechnung / Gutschrift (Vorgangsart)"};
    case 2: return {"Alle Rechnungen", "Offen", "Erledigt"};
    case 3: {
        QStringList jahre{"Alle Jahre", QString::number(aktuellesJahr)};
        // For 2025 the entries are 2024-2025, 2023-2025 and 2022-2025, at rows 2 to 4.
        for (int zurück = 1; zurück <= 3; ++zurück)
            jahre << QString::number(aktuellesJahr - zurück) + "-" + QString::number(aktuellesJahr);
        return jahre;
    }
    default: return {};
    }
}

QString HistorieBereichBedingung(int art, const QString& text) {
    const QString bedingung =
        BereichsBedingung(art == ArtikelHistorie ? "Vorgang.KundenNr" : "Vorgangszeilen.ArtikelNr", text);
    return bedingung.isEmpty() ? QString() : " AND " + bedingung;
}

// An article history filters on Vorgangszeilen, which only the base SELECT of view 0 joins, so it
// needs ansicht 0.
QString HistorieSQL(const HistorieAuswahl& auswahl) {
    const int ansicht = auswahl.ansicht;
    const QString tabelle = auswahl.art == ArtikelHistorie ? QStringLiteral("Vorgangszeilen")
                            : ansicht == 2                 ? QStringLiteral("Rechnungsbuch")
                                                           : QStringLiteral("Vorgang");
    QString nummer = tabelle + "." + HistorieArtName(auswahl.art) + "Nr = " + jet::sql::quoted(auswahl.nummer);
    // The brackets keep an OR inside the saved query from reaching past the number condition; the
    // F3 search below is bracketed for the same reason.
    if (!auswahl.suchvorlage.isEmpty()) nummer += " AND (" + auswahl.suchvorlage + ")";
    QString sql = HistorieGrundSQL(ansicht) + " WHERE (" + nummer + ")";
    if (ansicht == 0) sql += " AND Vorgangszeilen.Zeilenart = 'A'";
    // The check keeps the index inside the three entries of status.
    if (ansicht >= 0 && ansicht <= 2) sql += statusBedingung(ansicht, auswahl.status[std::size_t(ansicht)]);
    // The range names fields of Vorgang and Vorgangszeilen, and only view 0 has both tables.
    if (ansicht == 0) sql += HistorieBereichBedingung(auswahl.art, auswahl.bereich);
    sql += jahrBedingung(ansicht, auswahl.jahr);
    if (!auswahl.suchsql.isEmpty()) sql += " AND (" + auswahl.suchsql + ")";
    return SortierteAbfrage(sql, auswahl.spalten, auswahl.sortFeld, auswahl.sortRichtung);
}

QString HistorieTitel(const HistorieAuswahl& auswahl, const QString& suchvorlageName) {
    if (!auswahl.suchvorlage.isEmpty())
        return HistorieArtName(auswahl.art) + "-Historie Suchanfrage: " + suchvorlageName;
    return "Historie für " + HistorieArtName(auswahl.art) + "-Nr: " + auswahl.nummer;
}

// The names "Suchen" and "Schließen" are compared literally in HistorieWerkzeugeFreigeben, so a
// renamed tool must be changed there too.
const QString HistorieWerkzeugDefinition = QStringLiteral(
    "Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|"
    "DruckenTabelle;Drucken&Tab;Drucken;Daten per Tabellendruck ausdrucken;Alt+T|"
    "Suchen;Suche<F3>;;Datensuche aufrufen;F3|"
    "Export;&Export;;Allgemeinen Datenexport durchführen;Alt+E||"
    "Schließen;;;Arbeitsfenster schließen;");

// Without AlleFreigeben visibility stays as it is and the two exempt tools are not touched, so a
// search remains possible after an empty result.
void HistorieWerkzeugeFreigeben(bars::Band& band, bool hatZeilen, bool AlleFreigeben) {
    for (bars::Tool& tool : band.tools) {
        if (AlleFreigeben) {
            tool.enabled = true;
            tool.visible = true;
        } else if (tool.name != u"Suchen" && tool.name != u"Schließen") {
            tool.enabled = hatZeilen;
        }
    }
}

} // namespace zarfin
