/*
 * Builds the start state of a list window's selection panel as a plain value: StandardPanel takes
 * a fresh PanelEinrichtung with the common defaults and changes it in one switch over the list
 * kind. Entries are appended behind the preset "Alle", so an entry's position is its meaning to
 * whoever evaluates the chosen index. The third choice list stays at "Alle" here for every kind;
 * ListenWährungen reads currency names from the database separately.
 */
#include "lists/Auswahlpanel.h"

#include "core/Preise.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"

namespace zarfin {

namespace {

const QStringList kJournalAllgemein = {"Noch nicht exportiert", "Exportiert"};
const QStringList kJournalSpeziell = {"Noch offen", "Bezahlt", "mit Mahnstufe", "mit Mahnsperre"};

// Appends instead of assigning, which keeps "Alle" at index 0 and lets a second call add entries
// behind the first ones.
void füllen(QStringList& liste, const QStringList& einträge) { liste += einträge; }

} // namespace

// Has to stay in step with the case labels of StandardPanel. Of the other kinds, 300, 400, 500,
// 601 and 700 give false.
bool StandardPanelArt(int art) { return (art >= 1 && art <= 6) || art == 201 || art == 600; }

PanelEinrichtung StandardPanel(int art, const QStringList& vorgangsarten, bool provisionMitAufträgen,
                               const QDate& reportDatum) {
    PanelEinrichtung p;
    const QString kundenBereich = QStringLiteral("\\2&Von - Bis KundenNr");
    switch (art) {
    case 1:
        füllen(p.Combo1[0], {"Bestandsartikel", "Mindestbestandsartikel", "Lagerartikel", "Warengruppenartikel", "EK-Liste"});
        füllen(p.Combo1[1], {"Hitliste Umsatz", "Hitliste Umsatzdatum", "Bestellvorschlag"});
        p.NrVonBisFeld = "Artikel.Nummer";
        break;
    case 2:
    case 600:
        p.NrVonBisBeschriftung = kundenBereich;
        p.NrVonBisFeld = "Kunden.OPKontoNr";
        füllen(p.Combo1[0], {"Kunden", "Lieferanten", "Kunden + Lieferanten", "Vertreter", "Sonstiges"});
        // The birthday entries come last, at index 6 to 8, so that index 1 to 5 mean the same for
        // kinds 2 and 600.
        füllen(p.Combo1[1], {"Hitliste Umsatz", "Hitliste Umsatzdatum", "Mahnliste", "Mahnsperre", "Liefersperre"});
        // The serial letters choose no birthdays; they may go out as a serial mail.
        if (art == 2) füllen(p.Combo1[1], {"Geburtstage alle", "Geburtstage heute", "Geburtstage aktueller Monat"});
        p.SerienEmailZeigen = art == 600;
        break;
    case 3:
        füllen(p.Combo1[0], vorgangsarten);
        // With "Alle" at 0, "Mit WV-Datum" is index 3, the value at which ListeAbfrageBauen
        // switches the date range to Vorgang.WVDatum. An entry inserted before it would break
        // that.
        füllen(p.Combo1[1], {"Aktive Vorgänge", "Nicht aktive Vorgänge", "Mit WV-Datum", "WV-Datum Heute",
                             "WV-Datum aktueller Monat", "Vorgangsdatum Heute", "Vorgangsdatum ab Gestern",
                             "Vorgangsdatum aktueller Monat", "Verbuchte Vorgänge", "Nicht verbuchte Vorgänge"});
        p.NrVonBisBeschriftung = kundenBereich;
        p.NrVonBisFeld = "Vorgang.KundenNr";
        p.WährungZeigen = p.DatumZeigen = true;
        p.DatumVonBisFeld = "Vorgang.Vorgangsdatum";
        break;
    case 4:
        p.NrVonBisBeschriftung = "\\2&Von - Bis TextNr";
        p.NrVonBisFeld = "Textbausteine.Nummer";
        füllen(p.Combo1[0], {"Zahlung", "Betreff", "Versand", "Text", "Zwischensumme", "Summe", "Aufschlag", "Abschlag",
                             "EMailtext"});
        break;
    case 6:
        p.NrVonBisBeschriftung = "\\2&Von - Bis VertreterNr";
        p.NrVonBisFeld = "Vorgang.VertreterNr";
        p.WährungZeigen = p.DatumZeigen = true;
        // The range starts as the whole month of the report date: 15 February 2024 gives 1 to 29
        // February 2024.
        p.Datum = {QDate(reportDatum.year(), reportDatum.month(), 1),
                   QDate(reportDatum.year(), reportDatum.month(), reportDatum.daysInMonth())};
        p.DatumVonBisFeld = "Vorgang.Vorgangsdatum";
        p.ProvisionsSchalter = true;
        // Assigned, not appended: "Alle" disappears and index 0 becomes "Rechnungen +
        // Gutschriften", index 1 "Aufträge".
        if (provisionMitAufträgen) p.Combo1[0] = {"Rechnungen + Gutschriften", "Aufträge"};
        break;
    case 5:
    case 201:
        p.Combo1Beschriftung[0] = "\\2&FiBu-Status";
        p.Combo1Beschriftung[1] = "\\2&OP-Status";
        füllen(p.Combo1[0], kJournalAllgemein);
        füllen(p.Combo1[1], kJournalSpeziell);
        p.WährungZeigen = true;
        if (art == 5) {
            p.Combo1[1] << "Nur Gutschriften";
            p.NrVonBisBeschriftung = kundenBereich;
            p.NrVonBisFeld = "Rechnungsbuch.KundenNr";
            p.DatumZeigen = true;
            p.DatumVonBisFeld = "Rechnungsbuch.Vorgangsdatum";
        } else {
            // Preselects "Noch offen", the first entry behind "Alle".
            p.Combo1Index[1] = 1;
            p.NrVonBisZeigen = false;
            p.SelektivDruckZeigen = false;
            p.Zahlungseingabe = true;
        }
        break;
    default:
        break;
    }
    return p;
}

QStringList ListenWährungen() {
    // Runs before the query and outside the try block, so an exception from it reaches the caller.
    WechselkurseLaden();
    QStringList währungen;
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT DISTINCT Währung FROM Wechselkurse ORDER BY Währung",
                                                           jet::dbOpenDynaset, jet::dbReadOnly);
        for (; !satz.Eof(); satz.MoveNext()) währungen << satz.value(0).toString();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ListenWährungen"), fehler);
    }
    return währungen;
}

// Works on a copy, as remove changes the string in place. "\2Spe&zielle Selektion" becomes
// "Spezielle Selektion"; a tag of two characters or fewer gives an empty text.
QString PanelHilfetext(const QString& tag) { return QString(tag).remove('&').mid(2); }

} // namespace zarfin
