/*
 * Moves the transaction options between the running program's variables, the stored settings and
 * the values of a dialog page. One table ties each switch to its variable and, where it has one,
 * its setting; VorgängeLaden and VorgängeSpeichern both walk through it. Loading fills a
 * VorgängeWerte, saving writes it back in separate steps, so the caller has to run each step for
 * its part to be stored.
 */
#include "admin/Vorgänge.h"

#include "admin/OptAllgSeiten.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"

namespace zarfin {

namespace {

const QString kDruckVerbuchen = QStringLiteral("VorgabeVGDruckVorgangverbuchen");
const QString kSonderpreisBemerkung = QStringLiteral("ArtikelSonderpreisBemerkungHinzufügen");
const QString kSonderpreisAuswahl = QStringLiteral("ArtikelSonderpreisPreisauswahl");

// A list index taken from a variable: outside the list gives 0.
int listenIndex(int wert, int anzahl) { return wert >= 0 && wert < anzahl ? wert : 0; }

} // namespace

// Built on the first call and shared by reference afterwards. The entries hold pointers to the
// live variables, so the table has no values of its own. The leading number is the key in
// VorgängeWerte::schalter and must be unique, or two switches would share one value. A null
// setting name means that saving sets only the variable. Setting names are used exactly as
// written, including a final colon. The last flag decides the saving step.
const QList<VorgangsSchalter>& VorgangsSchalterListe() {
    static const QList<VorgangsSchalter> liste{
        {2, "Bruttoberechnung bei Vorgängen und Artikelpreisen", "", "Bruttoeinstellung:", &BruttoModus, true},
        {17, "Sperre für verbuchte Vorgänge", "Änderungssperre für verbuchte Vorgänge", nullptr, &VorgangSperreAktiv, false},
        {5, "Vorgangsverbuchung nur bei Druckausgabe", "", "VorgangVerbuchungDrucker:", &DruckVerbuchungAktiv, true},
        {38, "Vorgänge nur mit vorhandener Kunden-Nr speichern",
         "Speicherung eines Vorgangs ohne vorhandener Kunden-Nr nicht zulassen", "VorgangNurSpeichernMitKundenNr",
         &NurMitKundenNrSpeichernAktiv, false},
        {3, "Umsatzverbuchung für Kunden u. Artikel plus Rechnungsbuch",
         "Bei Vorbuchung eines Vorgangs den Kunden- und Artikelumsatz mitführen, zusätzlich je nach Vorgang einen "
         "Eintrag im Rechnungsbuch erzeugen",
         "UmsatzVerbuchung:", &UmsatzVerbuchungAktiv, true},
        {12, "Gewinnermittlung anhand EK-Mittelwerte", "", "VorgangGewinnEKMittel:", &GewinnMitEKMittelAktiv, false},
        {54, "Artikel-EK als Netto", "", "ArtikelEKNetto", &ArtikelEKNettoAktiv, false},
        {39, "Artikel-Stücklistenpreise mit Mengenpreis berechnen", "", "StücklistenPreisMitMengenpreis",
         &StücklistenMengenpreisAktiv, false},
        {6, "Bestellungen bei Ausgabe verbuchen", "", "BestellungVerbuchung:", &BestellungVerbuchungAktiv, true},
        {8, "EK-Einsetzung bei Verbuchung einer Bestellung", "", "BestellungmitEK:", &BestellungMitEKAktiv, true},
        {13, "Bestellung mit Liefermenge verbuchen", "", "BestellungmitLiefermenge:", &BestellungMitLiefermengeAktiv, true},
        {10, "Versandkosten nicht automatisch berechnen", "", "VersandKostenManuell", &VersandkostenManuellAktiv, false},
        {7, "Vorgängsbeträge mit 5er-Rundung (Schweiz)", "", "Rundung05:", &Rundung05Aktiv, true},
        {49, "Zahlungsexport nach Pelmox statt Tolvu", "", nullptr, &SEPAVerwendenStattDTA, false},
        {25, "Rechnungen automatisch beim Verbuchen als Zahlung exportieren", "", "VorgangTolvuExportAutomatisch",
         &TolvuExportAutomatischAktiv, false},
        {26, "Zahlungsexport nur bei Zahlungsbedingung *Einzug*", "", "VorgangTolvuExportNurBeiEinzug",
         &TolvuExportNurBeiEinzugAktiv, false},
        {55, "Druckeinstellung speichern mit erweiterter Differenzierung", "", nullptr,
         &VGDruckVorgabenErweiterteSpeicherung, false},
        {27, "Infoanzeige bei Mahnstufe > 0", "", nullptr, &InfoAnzeigeMahnstufe, false},
        {43, "Reduzierte Vorgangs-Kalkulation ", "", "VorgangsKalkulationKlein", &KalkulationKleinAktiv, false},
        {44, "Positions-Nr auch ohne Preis zulassen", "", "PositionsNrOhnePreisZulassen", &PositionsNrOhnePreisAktiv, false},
        {47, "Wiedervorlage beim Start prüfen", "", nullptr, &WVPrüfen, false},
        {4, "Bestandsverbuchung für Artikel", "Bei Verbuchung eines Vorgangs auch die Bestände der Artikel mitverbuchen",
         "BestandsVerbuchung:", &BestandsVerbuchungAktiv, true},
        {46, "Kreditlimit-Prüfung mit Druckabfrage", "", nullptr, &KreditLimitPrüfungMitDruckErlauben, false},
        {19, "Artikel-Sonderpreis als Vorgabe", "", "ArtikelSonderpreisVorgabe:", &SonderpreisVorgabeAktiv, false},
    };
    return liste;
}

// The position of a text is the stored value, 0 to 2, so reordering the list would change the
// meaning of settings already saved. A further text also needs the count 3 raised in VorgängeLaden
// and VorgängeSpeichern.
QStringList SonderpreisBemerkungTexte() {
    return {QStringLiteral("Ohne Bemerkung hinzufügen"), QStringLiteral("Mit Bemerkung am Ende hinzufügen"),
            QStringLiteral("Mit Bemerkung am Beginn hinzufügen")};
}

QStringList SonderpreisAuswahlTexte() {
    return {QStringLiteral("Preisauswahl höchster Preis"), QStringLiteral("Preisauswahl kleinster Preis"),
            QStringLiteral("Preisauswahl zuletzt hinzugefügt")};
}

// Here too the position is the stored value, but the limits are written out as 0 to 2 on loading
// and saving, and -1 stands for no valid choice.
QStringList DruckVerbuchenTexte() {
    return {QStringLiteral("nur im Drucken-Dialog"), QStringLiteral("immer einschalten"),
            QStringLiteral("immer ausschalten")};
}

VorgängeWerte VorgängeLaden() {
    VorgängeWerte w;
    // The switches come from the running variables, not from the settings, so the page shows what
    // is in force.
    for (const VorgangsSchalter& s : VorgangsSchalterListe()) w.schalter[s.index] = *s.variable;
    w.sonderpreisBemerkung = listenIndex(SonderpreisBemerkungModus, 3);
    w.sonderpreisAuswahl = listenIndex(SonderpreisPreisauswahl, 3);
    bool zahl = false;
    const int vorgabe = EinstellungLesen(kDruckVerbuchen, QStringLiteral("0")).toInt(&zahl);
    // This one is read from the settings. "1" gives 1; "7" or a text that is no number gives -1
    // instead of a first entry nobody chose. A setting not yet stored counts as "0".
    w.druckVerbuchen = zahl && vorgabe >= 0 && vorgabe <= 2 ? vorgabe : -1;
    w.versandkosten = VersandkostenTabelle;
    return w;
}

// Writes the part of the values that belongs to one step; steps without a case here do nothing.
// Variables change at once, so the program works with the new switches from then on.
void VorgängeSpeichern(const VorgängeWerte& w, Speicherschritt schritt) {
    switch (schritt) {
    case Speicherschritt::Verbuchung:
    case Speicherschritt::Schalter:
        // Both steps share the loop and divide the table by the flag `buchung`: switch 3 is
        // written in the step Verbuchung, switch 12 in the step Schalter.
        for (const VorgangsSchalter& s : VorgangsSchalterListe()) {
            if (s.buchung != (schritt == Speicherschritt::Verbuchung)) continue;
            const auto it = w.schalter.find(s.index);
            // A switch missing from the values keeps its variable and its stored setting; it is
            // not taken as off.
            if (it == w.schalter.end()) continue;
            *s.variable = it->second;
            if (s.einstellung) EinstellungSchreiben(QString::fromUtf8(s.einstellung), SchalterText(it->second));
            // The e-invoice preparation has no control here; OK writes it again beside the payment export.
            if (s.index == 49) ERechnungAufbereitenSetzen(ZUGFeRDDatenAufbereitenAktiv);
        }
        if (schritt == Speicherschritt::Schalter) {
            // An index outside the list becomes 0, so the narrowing to 16 bits cannot lose
            // anything. The settings are written from the variables afterwards, which keeps both
            // equal.
            SonderpreisBemerkungModus = std::int16_t(listenIndex(w.sonderpreisBemerkung, 3));
            SonderpreisPreisauswahl = std::int16_t(listenIndex(w.sonderpreisAuswahl, 3));
            EinstellungSchreiben(kSonderpreisBemerkung, QString::number(SonderpreisBemerkungModus));
            EinstellungSchreiben(kSonderpreisAuswahl, QString::number(SonderpreisPreisauswahl));
        }
        break;
    case Speicherschritt::Provision:
        // The edited table has to be in the variable before VersandkostenTabelleSpeichern is
        // called, as that function gets no table passed. The loading comes last; before the saving
        // it could replace the edits.
        VersandkostenTabelle = w.versandkosten;
        VersandkostenTabelleSpeichern();
        VersandkostenTabelleLaden();
        break;
    case Speicherschritt::Mahnvorgaben:
        // Values outside 0 to 2 are stored as -1, which VorgängeLaden reads back as -1, so a
        // missing choice survives saving and loading. No variable is set here.
        EinstellungSchreiben(kDruckVerbuchen, QString::number(w.druckVerbuchen >= 0 && w.druckVerbuchen <= 2 ? w.druckVerbuchen : -1));
        break;
    default: break;
    }
}

// Sets variable and setting together, so the two do not drift apart. VorgängeSpeichern calls it
// with the variable's own value, which leaves the variable alone and only writes the setting
// again.
void ERechnungAufbereitenSetzen(bool an) {
    ZUGFeRDDatenAufbereitenAktiv = an;
    EinstellungSchreiben(QStringLiteral("ZUGFeRDDatenAufbereiten"), an ? QStringLiteral("Wahr") : QStringLiteral("Falsch"));
}

} // namespace zarfin
