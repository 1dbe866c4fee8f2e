/*
 * Turns a selection in the panel's lists into a piece of SQL for a WHERE clause.
 * AuswahlbedingungFür sends the list kind to a helper per table, and the helper picks the text by
 * list number and index. An unknown combination yields empty strings and thus no restriction. The
 * two fixed conditions at the end do not depend on that dispatch.
 */
#include "lists/Auswahlbedingungen.h"

#include "platform/jet/sql/Quoting.h"

namespace zarfin {

namespace {

// The n-th letter of a code string, "" past its end.
QString buchstabe(const char* codes, int index) {
    // The index counts from 1 because entry 0 stands for no choice: for "KLBVS", 2 gives "L",
    // while 0 and 6 give "".
    const QString c = QString::fromUtf8(codes);
    return index >= 1 && index <= c.size() ? QString(c.at(index - 1)) : QString();
}

// An empty value must not become `= ''`, which would look for blank fields; it gives no condition
// at all.
QString gleich(const QString& feld, const QString& wert) {
    return wert.isEmpty() ? QString() : feld + " = " + jet::sql::quoted(wert);
}

Auswahlbedingung artikel(int liste, int index, const QString& eintrag) {
    if (liste == 0) {
        switch (index) {
        case 1: return {"Artikel.Bestand > 0", {}};
        case 2: return {"Artikel.MindestBestand > 0", {}};
        // The entry's text goes into the SQL unquoted as a field name, so it must match a Boolean
        // field of Artikel exactly.
        case 3: return {"Artikel." + eintrag + " = TRUE", {}};
        case 4: return {"Artikel.Warengruppe <> ''", {}};
        case 5: return {"Artikel.EK > 0", {}};
        default: return {};
        }
    }
    if (liste == 1) {
        switch (index) {
        case 1: return {"Artikel.Umsatz > 0", "Artikel.Umsatz"};
        // Same condition as entry 1; the two differ in the sort field alone.
        case 2: return {"Artikel.Umsatz > 0", "Artikel.LetzterUmsatz"};
        // Strictly below the minimum: a minimum of 5 with 3 in stock is listed, with 5 in stock it
        // is not.
        case 3: return {"(Artikel.Mindestbestand > 0 AND Artikel.Mindestbestand > Bestand)", {}};
        default: return {};
        }
    }
    return {};
}

Auswahlbedingung kunden(int art, int liste, int index, const QString& eintrag) {
    if (liste == 0) return {gleich("Kunden.OPKontoArt", buchstabe("KLBVS", index)), {}};
    // Kind 600 ends at entry 5, so the birthday conditions apply to kind 2 alone.
    if (liste != 1 || (art == 600 && index > 5)) return {};
    switch (index) {
    case 1: return {"Kunden.Umsatz > 0", "Kunden.Umsatz"};
    case 2: return {"Kunden.Umsatz > 0", "Kunden.LetzterUmsatz"};
    case 3: return {"Kunden.Mahnstufe > 0", {}};
    case 4:
    case 5: return {"Kunden." + eintrag + " = TRUE", {}};
    case 6: return {"ISDate(Kunden.Geburtstag)", {}};
    case 7:
        return {"ISDate(Kunden.Geburtstag) And Month(Kunden.Geburtstag) = Month(Now) And Day(Kunden.Geburtstag) = "
                "Day(Now)",
                {}};
    case 8: return {"ISDate(Kunden.Geburtstag) And Month(Kunden.Geburtstag) = Month(Now)", {}};
    default: return {};
    }
}

QString vorgangStatus(int index, const QDate& heute) {
    switch (index) {
    case 1: return "Vorgang.Aktiv = TRUE";
    case 2: return "Vorgang.Aktiv = FALSE";
    // The day of a date is at least 1 and that of Null is Null, so this keeps the rows that have a
    // WVDatum.
    case 3: return "Day( Vorgang.WVDatum ) > 0";
    case 4: return "Vorgang.WVDatum = " + jet::sql::dateLiteral(heute);
    // The year is compared too, or the same month of other years would match.
    case 5: return "Month( Vorgang.WVDatum ) = Month( Date() ) AND Year( Vorgang.WVDatum ) = Year( Date() )";
    case 6: return "Vorgang.Vorgangsdatum >= " + jet::sql::dateLiteral(heute);
    // A lower bound without an upper one: with `heute` on 1 May it keeps 30 April, 1 May and any
    // later date.
    case 7: return "Vorgang.Vorgangsdatum >= " + jet::sql::dateLiteral(heute.addDays(-1));
    case 8:
        return "Month( Vorgang.VorgangsDatum ) = Month( Date() ) AND Year( Vorgang.VorgangsDatum ) = Year( Date() )";
    case 9: return "Vorgang.Verbucht = TRUE";
    case 10: return "Vorgang.Verbucht = FALSE";
    default: return {};
    }
}

QString journal(int art, int liste, int index, const QString& eintrag) {
    if (liste == 0) return index == 1 ? "Rechnungsbuch.Export = FALSE" : index == 2 ? "Rechnungsbuch.Export = TRUE" : "";
    if (liste == 2) return gleich("Rechnungsbuch.Währung", eintrag);
    // Reached for list 1. Entry 5 filters for kind 5 and adds nothing for kind 201.
    switch (index) {
    case 1: return "Rechnungsbuch.Rest <> 0";
    case 2: return "Rechnungsbuch.Rest = 0";
    case 3: return "Rechnungsbuch.Mahnstufe > 0";
    case 4: return "Rechnungsbuch.Mahnsperre = TRUE";
    case 5: return art == 5 ? "Rechnungsbuch.Gutschrift = TRUE" : "";
    default: return {};
    }
}

QString zugang(int liste, int index) {
    if (liste == 0) return index == 1 ? "Artikelzugang.Verbucht = FALSE" : index == 2 ? "Artikelzugang.Verbucht = TRUE" : "";
    if (liste != 1) return {};
    switch (index) {
    case 1: return "LEN(Artikelzugang.SerienNr) > 0";
    case 2: return "Artikelzugang.Veränderung > 0";
    case 3: return "Artikelzugang.Veränderung < 0";
    default: return {};
    }
}

} // namespace

Auswahlbedingung AuswahlbedingungFür(int art, int liste, int index, const QString& eintrag, const QDate& heute,
                                     bool provisionMitAufträgen) {
    // Covers -1, the usual index for no selection, as well as 0.
    if (index < 1) return {};
    switch (art) {
    case 1: return artikel(liste, index, eintrag);
    case 2:
    case 600: return kunden(art, liste, index, eintrag);
    case 3:
    case 6:
        if (liste == 0) {
            // Two conditions would clash here: index 1 would ask for 'R' while
            // ProvisionsFestBedingung(1) asks for 'A', and no row has both.
            if (art == 6 && provisionMitAufträgen) return {};
            return {gleich("Vorgang.Vorgangsart", buchstabe("RNALGB", index)), {}};
        }
        if (liste == 1) return {vorgangStatus(index, heute), {}};
        if (liste == 2) return {gleich("Vorgang.Währung", eintrag), {}};
        return {};
    case 4: return {liste == 0 ? gleich("Textbausteine.Textart", buchstabe("ABVTZS+-E", index)) : QString(), {}};
    case 5:
    case 201: return {journal(art, liste, index, eintrag), {}};
    case 500: return {zugang(liste, index), {}};
    case 601: return {liste == 0 && index == 1 ? QStringLiteral("Rechnungsbuch.Gutschrift = FALSE") : QString(), {}};
    default: return {};
    }
}

// Unlike the other lists, index 0 does restrict here. Rows without a VertreterNr drop out whether
// it is Null, empty or blanks: Trim reduces blanks to '', and Null makes the comparison Null,
// which does not select the row.
QString ProvisionsFestBedingung(int index) {
    if (index == 0)
        return "(Vorgang.GesamtProvision <> 0 AND Vorgang.Vorgangsart IN ('R', 'G') AND Trim('' + Vorgang.VertreterNr) "
               "<> '')";
    if (index == 1)
        return "(Vorgang.GesamtProvision <> 0 AND Vorgang.Vorgangsart IN ('A') AND Trim('' + Vorgang.VertreterNr) <> '')";
    return {};
}

QString SerienEmailFestBedingung(bool serienEmail) {
    // The same Trim comparison leaves out accounts whose Btx is Null, empty or blank.
    return serienEmail ? QStringLiteral("Trim('' + Kunden.Btx) <> ''") : QString();
}

} // namespace zarfin
