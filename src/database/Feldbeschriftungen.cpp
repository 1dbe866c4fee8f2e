/*
 * Turns a database field name into the German caption shown to users. On first use a constant list
 * of pairs is turned into a hash with lower-case keys. Feldbeschriftung splits and cleans the
 * given name, then searches from the specific to the general: with its table, without it, and
 * finally it falls back to the name itself. The hash does not change after it is built, and a
 * lookup has no failure result, so a caller cannot tell an unknown field from a known one.
 */
#include "database/Feldbeschriftungen.h"

#include <QHash>

namespace zarfin {

namespace {

// One row of the list below. Both members point at string literals, so the list is a compile-time
// constant; the texts become QStrings only when the hash is built. Upper and lower case in a key
// do not matter, but otherwise it must match the field name exactly, umlauts and underscores
// included.
struct Eintrag {
    // A name that means different things in different tables needs a qualified row for each:
    // Nummer is "Artikel-Nr" in Artikel, "Text-Nr" in Textbausteine and "Lfd. Nr" in Vorgang. A
    // plain row serves all tables without a qualified row for that field.
    const char* feld; // "Tabelle.Feld" where the table decides, else "Feld"
    const char* beschriftung;
};

// The captions of the built-in masks where they have one, else the words a user
// of the program knows the field by.
constexpr Eintrag kBeschriftungen[] = {
    // Persons' accounts.
    {"OPKontoNr", "Kunden-Nr"}, {"OPKontoArt", "Art"}, {"Suchname", "Suchname"},
    {"Adresse1", "Adresse 1"}, {"Adresse2", "Adresse 2"}, {"Adresse3", "Adresse 3"}, {"Adresse4", "Adresse 4"},
    {"Adresse5", "Adresse 5"}, {"Lieferadresse1", "Lieferadresse 1"}, {"Lieferadresse2", "Lieferadresse 2"},
    {"Lieferadresse3", "Lieferadresse 3"}, {"Lieferadresse4", "Lieferadresse 4"}, {"Lieferadresse5", "Lieferadresse 5"},
    {"Telefon1", "Telefon 1"}, {"Telefon2", "Telefon 2"}, {"Telefax", "Telefax"}, {"BTX", "E-Mail"},
    {"Ansprechpartner", "Ansprechpartner"}, {"Briefanrede", "Briefanrede"}, {"UStPflichtig", "USt-pflichtig"},
    {"UStIdNr", "USt-IdNr"}, {"Liefersperre", "Liefersperre"}, {"Mahnsperre", "Mahnsperre"},
    {"Vertreter", "Vertreter"}, {"Mahnstufe", "Mahnstufe"}, {"OPBetrag", "OP-Betrag"}, {"KreditLimit", "Kreditlimit"},
    {"Umsatz", "Umsatz"}, {"UmsatzVorjahr", "Umsatz Vorjahr"}, {"LetzterUmsatz", "Letzter Umsatz"},
    {"Preisgruppe", "Preisgruppe"}, {"ArtikelRabatt", "Artikel-Rabatt %"}, {"VorgabeFaelligTage", "Ziel in Tagen"},
    {"SktoTage1", "Skonto Tage 1"}, {"SktoTage2", "Skonto Tage 2"}, {"SktoProzent1", "Skonto % 1"},
    {"SktoProzent2", "Skonto % 2"}, {"Zahlung", "Zahlungsbedingung"}, {"Versand", "Versandbedingung"},
    {"VertreterNr", "Vertreter-Nr"}, {"VertreterNr2", "2. Vertreter-Nr"}, {"VorgabeProvision", "Provisionsschlüssel"},
    {"LieferantenKundenNr", "Kunden-Nr beim Lieferanten"}, {"SachktoForderung", "Forderungskonto"},
    {"SachktoVerbindlichkeit", "Verbindlichkeitskonto"}, {"BankName", "Bank"}, {"BankEmpfaenger", "Kontoinhaber"},
    {"BankKontoNr", "Konto-Nr"}, {"BankBLZ", "BLZ"}, {"KreditkartenNr", "Kreditkarten-Nr"},
    {"GültigBis", "Kreditkarte gültig bis"}, {"Bemerkung", "Bemerkung"}, {"Grafik", "Bild"},
    {"WährungVorgabe", "Vorgabewährung"}, {"Webadresse", "Webadresse"},
    {"WarnhinweisVorgangNeu", "Hinweis bei neuem Vorgang"}, {"Geändert_durch", "Geändert durch"},
    {"Geändert_am", "Geändert am"}, {"GrafikDatei", "Bilddatei"}, {"BankIBAN", "IBAN"}, {"BankBIC", "BIC"},
    {"SEPALastschriftMandatReferenz", "Mandat-Referenz"}, {"SEPALastschriftMandatDatum", "Mandat-Datum"},
    {"SEPALastschriftMandatArt", "Mandat-Art"}, {"Geburtstag", "Geburtstag"},
    {"VersandBisNetto", "Versandkosten bis Netto"}, {"VersandKosten", "Versandkosten"},
    {"Variofeld1", "Variofeld 1"}, {"Variofeld2", "Variofeld 2"}, {"Variofeld3", "Variofeld 3"},
    {"Variofeld4", "Variofeld 4"}, {"Variofeld5", "Variofeld 5"}, {"Variofeld6", "Variofeld 6"},
    {"Variofeld7", "Variofeld 7"}, {"Variofeld8", "Variofeld 8"},
    // Articles.
    {"Artikel.Nummer", "Artikel-Nr"}, {"Bezeichnung", "Bezeichnung"}, {"Artikel.Preis", "VK-Preis"},
    {"PreisproMenge", "Preiseinheit"}, {"Mengeneinheit", "Mengeneinheit"}, {"UStSchlüssel", "USt-Schlüssel"},
    {"Provision", "Provisionsschlüssel"}, {"EK", "EK"}, {"EKMittel", "EK-Mittelwert"},
    {"GesamtEKWert", "EK-Gesamtwert"}, {"GesamtEKStück", "EK-Gesamt als Stückzahl"}, {"Bestand", "Bestand"},
    {"MindestBestand", "Mindestbestand"}, {"Lagerartikel", "Lagerartikel"}, {"UmsatzinStück", "Umsatz in Stück"},
    {"StücklisteBenutzen", "Stückliste benutzen"}, {"StücklisteEinsetzen", "Stückliste komplett einsetzen"},
    {"Formel", "Formel"}, {"FiBuKonto", "FiBu-Konto"}, {"LieferantenNrArtikel", "Lieferanten-Nr für Rabatt"},
    {"RabattIntern", "Rabatt intern"}, {"AlternativErlösKonten", "Alternative FiBu-Konten"}, {"RTFText", "Langtext"},
    {"OhneKundenRabatt", "Ohne Kundenrabatt"}, {"Kalkulationsart", "Kalkulationsart"},
    {"EinzelGewicht", "Gewicht"}, {"Warengruppe", "Warengruppe"},
    // Text blocks.
    {"Textbausteine.Nummer", "Text-Nr"}, {"Text", "Text"}, {"Textart", "Textart"},
    // Transactions and their lines.
    {"Vorgang.Nummer", "Lfd. Nr"}, {"IdentNr", "Beleg-Nr"}, {"Vorgangsart", "Vorgangsart"}, {"KundenNr", "Kunden-Nr"},
    {"VorgangsDatum", "Datum"}, {"WVDatum", "Wiedervorlage"}, {"Betreff", "Betreff"}, {"VorgabeUSt", "USt-Vorgabe"},
    {"GesamtNetto", "Gesamt netto"}, {"GesamtUSt", "Gesamt USt"}, {"GesamtBrutto", "Gesamt brutto"},
    {"Anzahlung", "Anzahlung"}, {"Rest", "Rest"}, {"GesamtEK", "Gesamt EK"}, {"GesamtProvision", "Provision"},
    {"GesamtProvision2", "Provision 2. Vertreter"}, {"Provision2", "2. Provisionsschlüssel"}, {"Verbucht", "Verbucht"}, {"Rechnungsanschrift", "Rechnungsanschrift"},
    {"Lieferanschrift", "Lieferanschrift"}, {"Benutzername", "Benutzer"}, {"Lieferdatum", "Lieferdatum"},
    {"GesamtGewicht", "Gesamtgewicht"}, {"Währungseinheit", "Währung"}, {"Währungkurs", "Kurs"},
    {"Kostenstelle", "Kostenstelle"}, {"VersandNetto", "Versand netto"}, {"VersandUSt", "Versand USt"},
    {"VersandBrutto", "Versand brutto"}, {"FälligDatum", "Fällig am"}, {"Zahlungsdatum", "Zahlungsdatum"},
    {"Betrag", "Betrag"}, {"VorgangNr", "Vorgang"}, {"ZeilenNr", "Zeile"}, {"Zeilenart", "Zeilenart"},
    {"ArtikelNr", "Artikel-Nr"}, {"SerienNr", "Serien-Nr"}, {"Bestellmenge", "Bestellmenge"},
    {"Liefermenge", "Liefermenge"}, {"EinzelPreisNetto", "Einzelpreis netto"}, {"EinzelPreisBrutto", "Einzelpreis brutto"},
    {"GesamtPreisNetto", "Gesamtpreis netto"}, {"GesamtPreisBrutto", "Gesamtpreis brutto"}, {"Rabatt", "Rabatt %"},
    {"OrderNr", "Order-Nr"}, {"LfdNr", "Lfd. Nr"}, {"TolvuExport", "Als Lastschrift exportiert"},
    {"RabattVorhanden", "Rabatt vorhanden"}, {"ArtikelPreisNormalVK", "Normal-VK"},
    {"ABUmwandelnInRG", "Auftrag in Rechnung umwandeln"}, {"SystemComputerName", "Arbeitsplatz"},
    {"SystemAnwenderName", "Anwender"}, {"SystemAktuelleZeit", "Erfasst am"},
    {"FormulartexteLfdNr", "Formulartexte-Nr"}, {"LSEinfügung", "Lieferschein eingefügt"},
    {"AnzahlungAus", "Anzahlung aus Vorgang"}, {"EbeneNr", "Ebene"},
    {"ArtikelEinzelGewicht", "Einzelgewicht"}, {"ArtikelGesamtGewicht", "Gesamtgewicht"},
    {"ZeileVerbucht", "Zeile verbucht"}, {"RabattGetippt", "Rabatt getippt"},
    {"RückstandVorgangNr", "Rückstand aus Vorgang"}, {"RückstandZeilenNr", "Rückstand aus Zeile"},
    {"RückstandMenge", "Rückstand übernommen"}, {"RückstandBeiQuelle", "Rückstand bei der Quelle"},
    // The sums per VAT key.
    {"Brutto0", "Brutto bei USt-Schlüssel 0"}, {"Netto0", "Netto bei USt-Schlüssel 0"}, {"USt0", "USt bei USt-Schlüssel 0"},
    {"Brutto1", "Brutto bei USt-Schlüssel 1"}, {"Netto1", "Netto bei USt-Schlüssel 1"}, {"USt1", "USt bei USt-Schlüssel 1"},
    {"Brutto2", "Brutto bei USt-Schlüssel 2"}, {"Netto2", "Netto bei USt-Schlüssel 2"}, {"USt2", "USt bei USt-Schlüssel 2"},
    {"Brutto3", "Brutto bei USt-Schlüssel 3"}, {"Netto3", "Netto bei USt-Schlüssel 3"}, {"USt3", "USt bei USt-Schlüssel 3"},
    {"Brutto4", "Brutto bei USt-Schlüssel 4"}, {"Netto4", "Netto bei USt-Schlüssel 4"}, {"USt4", "USt bei USt-Schlüssel 4"},
};

// Gives the one shared hash by reference, which stays valid for the rest of the program's run.
const QHash<QString, QString>& tabelle() {
    // Initialised by the first call; the language guarantees that this happens once, even when
    // several threads arrive together. Being const afterwards, the hash can be read without a
    // lock.
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        // Keys are lowered here and the search texts in Feldbeschriftung in the same way; changing
        // one side alone would make lookups miss. insert replaces an equal key, so of two rows
        // that differ only in case the later one would win. fromUtf8 is needed for the umlauts in
        // the literals.
        for (const Eintrag& e : kBeschriftungen) h.insert(QString::fromUtf8(e.feld).toLower(), QString::fromUtf8(e.beschriftung));
        return h;
    }();
    return t;
}

} // namespace

// Table and field may come separately or joined, with or without square brackets, in either case
// of letters. For example "[Vorgang].[Nummer]" is split into Vorgang and Nummer, searched as
// "vorgang.nummer" and returned as "Lfd. Nr".
QString Feldbeschriftung(const QString& tabelle, const QString& feld) {
    QString t = tabelle, f = feld;
    // A table in front of the field takes precedence over the `tabelle` argument. The last dot
    // separates, so whatever stands before it, even several parts, counts as the table.
    if (const qsizetype punkt = f.lastIndexOf(u'.'); punkt >= 0) {
        t = f.left(punkt);
        f = f.mid(punkt + 1);
    }
    // Done after the split, so that both parts lose their own brackets.
    t.remove(u'[').remove(u']');
    f.remove(u'[').remove(u']');
    // Qualified because the parameter `tabelle` hides the function of that name.
    const auto& h = zarfin::tabelle();
    // Without a table the qualified search is left out, as its key would begin with a dot. Nummer
    // alone therefore finds no row and comes back as "Nummer".
    if (!t.isEmpty())
        if (auto it = h.find((t + u'.' + f).toLower()); it != h.end()) return *it;
    // Reached also when the table is given but has no row of its own: Kunden with OPKontoNr misses
    // as "kunden.opkontonr" and is found as "opkontonr".
    if (auto it = h.find(f.toLower()); it != h.end()) return *it;
    // Only the search texts were lowered, so the name keeps its own capitals here; an empty field
    // name gives an empty caption.
    return f.replace(u'_', u' ');
}

} // namespace zarfin
