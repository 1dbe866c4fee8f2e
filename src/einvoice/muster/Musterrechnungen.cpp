/*
 * Fills a new company with seller settings, customers, articles and sample documents, and prints
 * them on request. fälle() describes the documents as data; fallAnlegen has the program's own
 * calculation work out lines and totals before it stores them. MusterfirmaAnlegen must run first,
 * since the documents rely on its customers and rates; BruttosummenAnlegen adds more to the same
 * company. Settings that concern a single case are returned beside its number, and the caller
 * holds a Mustereinstellungen object while writing that case.
 */
#include "einvoice/muster/Musterrechnungen.h"

#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "einvoice/CiiAufbau.h"
#include "einvoice/ERechnung.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportAusgeben.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/VorgangBerechnenRecSet.h"
#include "transactions/VorgangDaten.h"

#include <QDate>
#include <array>
#include <optional>

namespace zarfin {

using jet::Currency;

namespace {

// The digit in "USt0:" to "USt4:" and in ZUGFeRDUStKategorie0 to 4 is the VAT key that the lines
// carry. Keys 0 and 3 are both 0 % and differ in category only (E exempt, Z zero-rated); keys 1
// and 4 are both 19 %. The cases depend on this, so a changed rate changes what they show.
const QList<QPair<QString, QString>> firmenEinstellungen{
    {"ZUGFeRDDatenAufbereiten", "1"},
    {"ZUGFeRDVariableName", "Muster Handel GmbH"},
    {"ZUGFeRDVariableAdresse1", "Industriestraße 12"},
    {"ZUGFeRDVariableAdresse2", "Gebäude B"},
    {"ZUGFeRDVariablePLZ", "10115"},
    {"ZUGFeRDVariableStadt", "Berlin"},
    {"ZUGFeRDVariableLand", "DE"},
    {"ZUGFeRDVariableSteuerNr", "30/123/45678"},
    {"ZUGFeRDVariableUStIdNr", "DE123456789"},
    {"ZUGFeRDVariableZusatzangabenLieferant1", "Geschäftsführerin: Erika Muster"},
    {"ZUGFeRDVariableZusatzangabenLieferant2", "Amtsgericht Berlin-Charlottenburg HRB 12345 B"},
    {"ZUGFeRDVariableZahlungsreferenz", "Rechnung {Vorgang.IdentNr}"},
    {"ZUGFeRDVariableIBAN", "DE02120300000000202051"},
    {"ZUGFeRDVariableBIC", "BYLADEM1001"},
    {"ZUGFeRDVariableHinweisSteuerbefreit", "Steuerfreie Leistung nach § 4 Nr. 21 UStG"},
    {"ZUGFeRDVariableHinweisEGLieferung", "Steuerfreie innergemeinschaftliche Lieferung nach § 4 Nr. 1b UStG"},
    {"ZUGFeRDVariableHinweisReverseCharge", "Steuerschuldnerschaft des Leistungsempfängers nach § 13b UStG"},
    {"ZUGFeRDVariableHinweisSteuerbefreiterExport", "Steuerfreie Ausfuhrlieferung nach § 4 Nr. 1a UStG"},
    {"ZUGFeRDVariableHinweisNullSteuersatz", "Nullsteuersatz nach § 12 Abs. 3 UStG"},
    {"ZUGFeRDVariableSEPALastschriftInfotext", "Der Betrag wird zum Fälligkeitstag per SEPA-Lastschrift eingezogen."},
    {"ZUGFeRDVariableSEPALastschriftGläubigerID", "DE98ZZZ09999999999"},
    {"ZUGFeRDVariableZahlungsbedingungWennLeer", "Zahlbar innerhalb von 14 Tagen ohne Abzug"},
    {"ZUGFeRDVariableSuchwortZahlungsbedingungSEPAEinzug", "Lastschrift"},
    {"ZUGFeRDVariableSuchwortZahlungsbedingungSEPAÜberweisung", "Überweisung"},
    {"ZUGFeRDVariableSuchwortZahlungsbedingungKreditkarte", "Kreditkarte"},
    {"ZUGFeRDVariableAnsprechpartner", "Erika Muster"},
    {"ZUGFeRDVariableTelefon", "+49 30 1234567"},
    {"ZUGFeRDVariableEMail", "rechnung@muster-handel.de"},
    {"ZUGFeRDKundenFeldAlternativReferenz", "{Kunden.Variofeld1}"},
    {"ZUGFeRDKundenFeldAlternativGeschäftsprozesstyp", "{Kunden.Variofeld2}"},
    {"ERgArtikelzeilenFreitextFeld", "Bemerkung"},
    {"USt0:", "0"},
    {"USt1:", "19"},
    {"USt2:", "7"},
    {"USt3:", "0"},
    {"USt4:", "19"},
    {"ZUGFeRDUStKategorie0", "E"},
    {"ZUGFeRDUStKategorie1", "S"},
    {"ZUGFeRDUStKategorie2", "S"},
    {"ZUGFeRDUStKategorie3", "Z"},
    {"ZUGFeRDUStKategorie4", "S"},
};

// Codes of the UN/ECE unit lists: MTK square metre, H87 piece, LS lump sum, XCT carton. Units such
// as "Stück", "Stunden" or "Kilogramm", which some cases use, have no entry here.
const char* const einheiten = "m²;MTK\r\nStk;H87\r\nPauschale;LS\r\nKarton;XCT";

// The addresses start at Adresse2 because kundenAnlegen writes the fixed word "Firma" into
// Adresse1. The texts are UTF-8 and have to pass through QString::fromUtf8.
struct Kunde {
    const char* nummer;
    const char* adressen[4]; // Adresse2 .. Adresse5
    const char* mail;
    const char* ustId;
};
// The cases choose a customer by number. The postcode lines cover a German one with and one
// without a country prefix, an Austrian and a Swiss one.
const Kunde kunden[] = {
    {"10001", {"Muster Einkauf AG", "Lindenallee 7", "Wareneingang Tor 3", "D-80331 München"}, "einkauf@muster-einkauf.de",
     "DE987654321"},
    {"10002", {"Bau & Technik GmbH", "Gewerbering 3", "Halle 2", "50667 Köln"}, "buchhaltung@bau-technik.de",
     "DE811223344"},
    {"20001", {"Wiener Handels GmbH", "Kärntner Straße 1", "Top 4", "AT-1010 Wien"}, "office@wiener-handel.at",
     "ATU12345678"},
    {"30001", {"Zürcher Optik AG", "Bahnhofstrasse 10", "Postfach", "CH-8001 Zürich"}, "info@zuercher-optik.ch",
     "CHE123456789"},
};

void kundenAnlegen() {
    // The eleven values follow the question marks in column order, so a new column needs its value
    // at the same place. Variofeld1 (such as "04011000-10001-67") and Variofeld2 are the fields to
    // which the two ZUGFeRDKundenFeldAlternativ settings above refer.
    for (const Kunde& k : kunden)
        HauptDatenbank.Execute(
            "INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, Adresse2, Adresse3, Adresse4, Adresse5, BTX, UStIdNr, "
            "Variofeld1, Variofeld2, BankIBAN, KreditkartenNr, SEPALastschriftMandatReferenz, VorgabeFaelligTage) "
            "VALUES (?, ?, 'Firma', ?, ?, ?, ?, ?, ?, ?, ?, 'DE89370400440532013000', '4111111111111111', ?, 14)",
            jet::dbFailOnError,
            {k.nummer, QString::fromUtf8(k.adressen[0]).left(20).toUpper(), QString::fromUtf8(k.adressen[0]),
             QString::fromUtf8(k.adressen[1]), QString::fromUtf8(k.adressen[2]), QString::fromUtf8(k.adressen[3]),
             k.mail, k.ustId, "04011000-" + QString::fromLatin1(k.nummer) + "-67",
             "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0", "MANDAT-" + QString::fromLatin1(k.nummer)});
}

// The third text of each row goes into Bemerkung, the field that the setting
// ERgArtikelzeilenFreitextFeld names. The numbers are those the cases use in their lines.
void artikelAnlegen() {
    const char* const artikel[][3] = {{"ART-100", "Bürostuhl Komfort", "Lordosenstütze, Armlehnen 4D"},
                                      {"ART-200", "Fachbuch Buchhaltung", "3. Auflage 2026"},
                                      {"ART-300", "Schreibtischlampe LED", "Warmweiß, dimmbar"}};
    // Capitals first, then the cut: "ß" grows to "SS", so the other order could exceed 20
    // characters.
    for (const auto& a : artikel)
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Mengeneinheit, Bemerkung) VALUES (?, ?, 'Stück', ?)",
                               jet::dbFailOnError,
                               {a[0], QString::fromUtf8(a[1]).toUpper().left(20), QString::fromUtf8(a[2])});
}

// A document line before calculation. The type is "A" for an article, "T" for text, "Z" for a
// subtotal and "+" or "-" for a percentage, whose rate stands in menge. A proMenge or rabatt of 0
// and an absent preis leave the corresponding field of the Vorgangszeile untouched.
struct Zeile {
    QString art = "A";
    QString artikel;
    QString text;
    double menge = 0;
    QString einheit = "Stück";
    std::optional<double> preis; // net, or gross in gross mode
    std::optional<int> schlüssel = 1; // none: a collective invoice's text line
    double proMenge = 0;
    float rabatt = 0;
};

// A sample document as data. The defaults describe an invoice to customer 10001, payable by bank
// transfer, so a case states only what differs. The name becomes part of the output file names and
// has to be unique.
struct Fall {
    Fall(QString name_, QList<Zeile> zeilen_, QString kunde_ = QStringLiteral("10001"))
        : name(std::move(name_)), zeilen(std::move(zeilen_)), kunde(std::move(kunde_)) {}
    QString name;
    QList<Zeile> zeilen;
    QString kunde;
    QString art = "R";
    QString zahlung = "Zahlbar per Überweisung innerhalb von 14 Tagen";
    QString betreff;
    bool brutto = false;
    // Indexed by VAT key; without a value the company's current rates apply.
    std::optional<std::array<float, 5>> sätze; // the rates when the document was made
    double versand = 0;
    bool tolvu = false;
    double anzahlung = 0;
    QDate datum = QDate(2026, 11, 16);
    // Not stored with the document: these settings hold only while a Mustereinstellungen object
    // for the case exists.
    QList<QPair<QString, QString>> einstellungen;
};

// An article line. Whether preis is net or gross is decided later by the brutto switch of the
// case.
Zeile a(const QString& text, double menge, double preis, int schlüssel = 1, const QString& einheit = "Stück",
        const QString& artikel = {}) {
    Zeile z;
    z.text = text;
    z.menge = menge;
    z.preis = preis;
    z.schlüssel = schlüssel;
    z.einheit = einheit;
    z.artikel = artikel;
    return z;
}

// A surcharge or discount line: satz is in percent (10 for 10 %) and goes into menge, while price
// and unit stay empty.
Zeile prozent(const QString& art, const QString& text, double satz) {
    Zeile z;
    z.art = art;
    z.text = text;
    z.menge = satz;
    z.einheit.clear();
    return z;
}

// The position in this list becomes the running number in IdentNr. Appending a case keeps the
// existing numbers, inserting one shifts all that follow.
QList<Fall> fälle() {
    QList<Fall> f;
    Fall zwei{"zwei_saetze",
              {a("Bürostuhl Komfort", 2, 189.00, 1, "Stück", "ART-100"), a("Fachbuch Buchhaltung", 3, 24.90, 2, "Stück", "ART-200")}};
    Zeile hinweis;
    hinweis.art = "T";
    hinweis.text = "Lieferung frei Haus";
    hinweis.einheit.clear();
    zwei.zeilen.append(hinweis);
    // A second bank account that only this case has; the company settings name just one.
    zwei.einstellungen = {{"ZUGFeRDVariableIBAN2", "DE75512108001245126199"}, {"ZUGFeRDVariableBIC2", "SOGEDEFFXXX"}};
    f << zwei;

    Fall gutschrift{"gutschrift", {a("Bürostuhl Komfort, Rücknahme", -1, 189.00, 1, "Stück", "ART-100"),
                                   a("Schreibtischlampe LED, Rücknahme", -2, 39.95, 1, "Stück", "ART-300")}};
    // Quantities are negative and prices positive: -1 × 189.00 and -2 × 39.95 make -268.90 net.
    gutschrift.art = "G";
    gutschrift.zahlung = "Der Betrag wird per Überweisung erstattet";
    gutschrift.betreff = "Gutschrift zur Rechnung 2026-0001";
    f << gutschrift;

    Zeile summe;
    summe.art = "Z";
    summe.einheit.clear();
    f << Fall{"auf_und_abschlag",
              {a("Kopierpapier A4, 500 Blatt", 10, 33.33, 1, "Karton"), summe,
               prozent("-", "Mengenrabatt 10 %", 10), a("Toner schwarz", 1, 100.50),
               prozent("+", "Mindermengenzuschlag 3 %", 3)}};

    Zeile schrauben = a("Schrauben M6 verzinkt, 10 % Rabatt", 2500, 4.05, 1, "Stk");
    // Prices per hundred: 2500 screws at 4.05 come to 101.25, and 10 % off leaves 91.125, so a
    // half cent has to be rounded. The 250 dowels at 7.20 make 18.00.
    schrauben.proMenge = 100;
    schrauben.rabatt = 10;
    Zeile dübel = a("Dübel 8 mm", 250, 7.20, 1, "Stk");
    dübel.proMenge = 100;
    f << Fall{"rabatt_preiseinheit", {schrauben, dübel}};

    Fall versand{"versand", {a("Druckerpatrone schwarz", 4, 25.00)}};
    // Any amount other than 0 also switches on the manual shipping costs in fallAnlegen.
    versand.versand = 5.90;
    f << versand;

    Fall brutto{"brutto", {a("Kaffeebecher", 3, 9.99), a("Milchkännchen", 1, 4.99),
                           a("Kaffee, ganze Bohne", 2, 14.99, 2, "Kilogramm")}};
    // From here the prices count as gross: 34.96 at 19 % and 29.98 at 7 %.
    brutto.brutto = true;
    f << brutto;

    // Keys 1 and 4 have the same rate, so two VAT keys meet in one percentage.
    f << Fall{"gleicher_satz", {a("Bürostuhl Komfort", 1, 189.00, 1), a("Wartungsvertrag", 1, 120.00, 4, "Jahre")}};
    f << Fall{"nullsatz", {a("Solarmodul 400 W", 10, 129.00, 3), a("Montagematerial", 1, 45.00, 1)}};

    Zeile leer;
    leer.art = "T";
    leer.text = "Unterlagen folgen per Post";
    // The text line carries key 2 while the only priced line has key 0, so the 7 % key occurs
    // without an amount.
    leer.schlüssel = 2;
    leer.einheit.clear();
    f << Fall{"steuerfrei", {a("Erste-Hilfe-Kurs, steuerfrei", 1, 450.00, 0, "Tag"), leer}};

    Fall eg{"innergemeinschaftlich", {a("Schreibtischlampe LED", 5, 80.00, 3, "Stück", "ART-300")}, "20001"};
    // Key 3 keeps its rate of 0 % and changes only its category for this case: K stands for an
    // intra-community supply, AE below for reverse charge and G for an export outside the EU.
    eg.einstellungen = {{"ZUGFeRDUStKategorie3", "K"}};
    f << eg;
    Fall reverse{"reverse_charge", {a("Montageleistung Photovoltaik", 8, 65.00, 3, "Stunden")}, "10002"};
    reverse.einstellungen = {{"ZUGFeRDUStKategorie3", "AE"}};
    f << reverse;
    Fall ausfuhr{"ausfuhr", {a("Bürostuhl Komfort", 2, 450.00, 3, "Stück", "ART-100")}, "30001"};
    ausfuhr.einstellungen = {{"ZUGFeRDUStKategorie3", "G"}};
    f << ausfuhr;

    Fall suchwort{"lastschrift_suchwort", {a("Wartungsvertrag", 1, 240.00, 1, "Jahre")}};
    // Contains the search word "Lastschrift" from the company settings. The next case keeps the
    // bank transfer text and sets the export flag instead, and the one after it contains
    // "Kreditkarte".
    suchwort.zahlung = "Der Betrag wird per SEPA-Lastschrift eingezogen";
    f << suchwort;
    Fall export_{"lastschrift_export", {a("Wartungsvertrag", 1, 240.00, 1, "Jahre")}};
    export_.tolvu = true;
    f << export_;
    Fall karte{"kreditkarte", {a("Druckerpatrone schwarz", 2, 19.90)}};
    karte.zahlung = "Bezahlt mit Kreditkarte";
    f << karte;
    Fall anzahlung{"anzahlung", {a("Einbauküche nach Aufmaß", 1, 5000.00, 1, "Pauschale")}};
    // 5000.00 net is 5950.00 gross at 19 %, so fallAnlegen stores a Rest of 4950.00.
    anzahlung.anzahlung = 1000;
    f << anzahlung;

    Fall zeichen{"sonderzeichen", {a("Fliesen 30×30 cm, Farbe „Sand“", 12.5, 24.90, 1, "m²"),
                                   a("Verlegung <inkl. Kleber> & Fugen – pauschal", 1, 250.00, 1, "Pauschale")},
                 "10002"};
    // "<" and "&" must be escaped in the XML, while the typographic quotes, the dash and the euro
    // sign stay as UTF-8.
    zeichen.betreff = "Angebot „Sommer“ – Preise < 100 € & mehr";
    f << zeichen;

    // This line has an article number but no text. The one after it has neither, yet a price,
    // which vorgangszeile calculates for type "T" as it does for "A".
    Zeile ohneText = a({}, 1, 189.00, 1, "Stück", "ART-100");
    Zeile ganzOhne;
    ganzOhne.art = "T";
    ganzOhne.menge = 1;
    ganzOhne.preis = 15.00;
    ganzOhne.einheit.clear();
    f << Fall{"ohne_bezeichnung", {ohneText, ganzOhne}};

    // 25.00 less 7.50 leaves 17.50 net: a line may be negative while the document total stays
    // positive.
    f << Fall{"negativer_preis", {a("Getränkekiste", 2, 12.50), a("Pfandrückgabe", 3, -2.50)}};

    Fall alt{"alter_steuersatz", {a("Bürostuhl Komfort", 1, 189.00, 1), a("Fachbuch Buchhaltung", 2, 24.90, 2)}};
    // The reduced German rates of the second half of 2020, to which the document date belongs. The
    // company itself stays at 19 % and 7 %.
    alt.sätze = std::array<float, 5>{0, 16, 5, 0, 16};
    alt.datum = QDate(2020, 11, 16);
    f << alt;

    // Eleven gross prices whose nets add up to 2 cents less than the net of their total.
    Fall rundung{"brutto_rundung", QList<Zeile>(11, a("Teelicht", 1, 0.99))};
    // 0.99 holds 0.83 net, eleven times that is 9.13; the total of 10.89 holds 9.15.
    rundung.brutto = true;
    f << rundung;
    Fall versandZwei{"versand_zwei_saetze", {a("Bürostuhl Komfort", 1, 150.00, 1, "Stück", "ART-100"),
                                             a("Fachbuch Buchhaltung", 2, 25.00, 2, "Stück", "ART-200")}};
    // Freight on a document with two rates, whose goods stand at 150.00 to 50.00 net.
    versandZwei.versand = 9.90;
    f << versandZwei;
    // A collective invoice names each delivery note in a text line without a VAT key.
    const auto lieferschein = [](const QString& text) {
        Zeile z;
        z.art = "T";
        z.text = text;
        // The default would be key 1, so it has to be removed explicitly.
        z.schlüssel.reset();
        z.einheit.clear();
        return z;
    };
    f << Fall{"sammelrechnung", {lieferschein("Lieferschein 2026-0101 vom 02.11.2026"),
                                 a("Druckerpatrone schwarz", 4, 25.00),
                                 lieferschein("Lieferschein 2026-0102 vom 09.11.2026"),
                                 a("Bürostuhl Komfort", 1, 189.00, 1, "Stück", "ART-100")}};
    // Gross 400,00 at 19 % holds 336,13 net and 63,87 VAT, 1,15 at 7 % 1,07 and 0,08:
    // neither VAT is its net times the rate.
    QList<Zeile> leuchten(4, a("Tischleuchte", 1, 100.00));
    leuchten << a("Postkarte", 1, 1.15, 2);
    Fall ohneAufteilung{"brutto_ohne_aufteilung", leuchten};
    ohneAufteilung.brutto = true;
    f << ohneAufteilung;
    return f;
}

// Translates a case line into the program's own line type. e must already carry the price mode and
// rates of the case, because the price field and the line calculation depend on them.
Vorgangszeile vorgangszeile(const Zeile& z, std::int16_t nr, const Berechnungseinstellungen& e) {
    Vorgangszeile v;
    v.ZeilenNr = nr;
    v.Zeilenart = z.art;
    v.ArtikelNr = z.artikel;
    v.Bezeichnung = z.text;
    v.Mengeneinheit = z.einheit;
    if (z.schlüssel) v.UStSchlüssel = std::int16_t(*z.schlüssel);
    // Subtotal lines take neither quantity nor price.
    if (z.art == u"Z" || z.art == u"S") return v;
    // On "+" and "-" lines this is the percentage, not a count.
    v.Liefermenge = v.Bestellmenge = z.menge;
    if (z.proMenge != 0) v.PreisProMenge = z.proMenge;
    if (z.rabatt != 0) v.Rabatt = z.rabatt;
    if (z.art == u"A" || z.art == u"T") {
        // The price goes into the gross or the net field, and ZeileBerechnen is told that the unit
        // price is the column just entered. Percentage lines skip this and are left to
        // VorgangBerechnen.
        if (z.preis) (e.BruttoModus ? v.EinzelPreisBrutto : v.EinzelPreisNetto) = Currency::fromDouble(*z.preis);
        ZeileBerechnen(v, Zeilenspalte::EinzelPreis, {}, e);
    }
    return v;
}

// Calculates the document first, then stores header and lines, and returns its number. It opens no
// transaction itself; both callers hold one around their whole loop.
qint32 fallAnlegen(const Fall& fall, int laufnummer) {
    // The case changes only this local object, so its price mode and rates do not carry over to
    // the next document.
    Berechnungseinstellungen e = AktuelleBerechnungseinstellungen();
    e.BruttoModus = fall.brutto;
    if (fall.sätze) e.UStSätze = *fall.sätze;
    e.VersandKostenManuellAktiv = fall.versand != 0;
    std::vector<Vorgangszeile> zeilen;
    // Line numbers start at 1, in the order of the case.
    for (qsizetype i = 0; i < fall.zeilen.size(); ++i)
        zeilen.push_back(vorgangszeile(fall.zeilen[i], std::int16_t(i + 1), e));
    Versandangaben versand;
    versand.VersandNetto = Currency::fromDouble(fall.versand);
    const Vorgangssummen summen = VorgangBerechnen(zeilen, versand, e).summen;

    const qint32 nummer = NeueVorgangNummer(HauptDatenbank);
    // The row is created with its number alone and then opened for editing, so that
    // VorgangssummenSchreiben can write into the same record as the header fields.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer) VALUES (?)", jet::dbFailOnError, {nummer});
    jet::Recordset kopf = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer),
                                                       jet::dbOpenDynaset);
    kopf.Edit();
    kopf.setValue("Vorgangsart", fall.art);
    kopf.setValue("KundenNr", fall.kunde);
    // The year comes from the document date and the number is padded to four digits: the first
    // case becomes "2026-0001", alter_steuersatz, the twentieth, "2020-0020".
    kopf.setValue("IdentNr", QStringLiteral("%1-%2").arg(fall.datum.year()).arg(laufnummer, 4, 10, QChar('0')));
    kopf.setValue("VorgangsDatum", fall.datum);
    kopf.setValue("Lieferdatum", fall.datum.addDays(-3));
    // A missing subject is stored as Null, not as an empty text.
    kopf.setValue("Betreff", fall.betreff.isEmpty() ? QVariant() : QVariant(fall.betreff));
    kopf.setValue("Zahlung", fall.zahlung);
    kopf.setValue("Versand", QStringLiteral("Paketdienst"));
    kopf.setValue("Währung", QStringLiteral("EUR"));
    kopf.setValue("Hauptwährung", QStringLiteral("EUR"));
    kopf.setValue("VorgabeUSt", 1);
    kopf.setValue("TolvuExport", fall.tolvu);
    // Comes before Anzahlung and Rest, so that the two values set below stand whatever the totals
    // routine writes.
    VorgangssummenSchreiben(kopf, summen);
    kopf.setValue("Anzahlung", fall.anzahlung);
    kopf.setValue("Rest", (summen.GesamtBrutto - Currency::fromDouble(fall.anzahlung)).toDouble());
    kopf.Update();
    kopf.Close();

    jet::Recordset zeilensatz = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
    for (Vorgangszeile& z : zeilen) {
        // The lines were calculated before the number was drawn and get it only now.
        z.VorgangNr = nummer;
        zeilensatz.AddNew();
        for (const auto& [feld, wert] : ZeilenWerte(z)) zeilensatz.setValue(feld, wert);
        zeilensatz.Update();
    }
    zeilensatz.Close();
    return nummer;
}

// Writes a setting and, for a VAT category, the shared array too: "ZUGFeRDUStKategorie3" updates
// entry 3. That array is otherwise filled when the database opens, so without this step a changed
// category would have no effect during the run.
void einstellungSetzen(const QString& schlüssel, const QString& wert) {
    EinstellungSchreiben(schlüssel, wert);
    if (schlüssel.startsWith(u"ZUGFeRDUStKategorie")) {
        const int k = schlüssel.right(1).toInt();
        if (k >= 0 && k <= 4) ZUGFeRDKategorien[std::size_t(k)] = wert;
    }
}

} // namespace

QList<Musterrechnung> MusterfirmaAnlegen() {
    {
        // The block ends this transaction object before the database is closed and opened again
        // below; the documents get a transaction of their own.
        database::Transaktion firma;
        for (const auto& [schlüssel, wert] : firmenEinstellungen) EinstellungSchreiben(schlüssel, wert);
        EinstellungSchreiben("ZUGFeRDUnitCodes", QString::fromUtf8(einheiten), true);
        kundenAnlegen();
        artikelAnlegen();
        firma.commit();
    }
    // The shared rates and categories come from the settings when the database opens.
    DatenbankSchließen();
    DatenbankÖffnen(false);
    QList<Musterrechnung> rechnungen;
    database::Transaktion belege;
    // Counts through the whole list, so that each IdentNr follows from the position of its case.
    int laufnummer = 1;
    for (const Fall& fall : fälle())
        rechnungen.append({fall.name, fallAnlegen(fall, laufnummer++), fall.einstellungen});
    belege.commit();
    return rechnungen;
}

namespace {

// The gross totals from 1,00 to 1000,00 whose VAT at key `schlüssel`'s rate is not
// their net times the rate, as the document engine splits them.
QList<double> bruttosummenOhneAufteilung(int schlüssel) {
    Berechnungseinstellungen e = AktuelleBerechnungseinstellungen();
    e.BruttoModus = true;
    const Currency satz = Currency::fromDouble(double(e.UStSätze[std::size_t(schlüssel)]));
    QList<double> summen;
    // Tries every cent amount as a one-line gross document. At 7 %, 1.15 splits into 1.07 and
    // 0.08, but 7 % of 1.07 rounds to 0.07, so 1.15 is kept.
    for (qint64 cent = 100; cent <= 100000; ++cent) {
        std::vector<Vorgangszeile> zeilen{vorgangszeile(a("Ware", 1, double(cent) / 100, schlüssel), 1, e)};
        const Vorgangssummen s = VorgangBerechnen(zeilen, {}, e).summen;
        const auto k = std::size_t(schlüssel);
        if (CiiSteuer(s.Netto[k], satz) != s.USt[k]) summen << double(cent) / 100;
    }
    return summen;
}

} // namespace

QList<Musterrechnung> BruttosummenAnlegen(int anzahl) {
    // Keys 1 and 2, hence the names: 19 % and 7 % as MusterfirmaAnlegen set them. Each call runs
    // the calculation for 99,901 amounts.
    const QList<double> neunzehn = bruttosummenOhneAufteilung(1), sieben = bruttosummenOhneAufteilung(2);
    const auto gewählt = [anzahl](const QList<double>& summen, int i) {
        // Spreads the picks evenly from the first to the last amount: with 20 documents, i = 0
        // takes the first entry and i = 19 the last. A single document takes the first, which
        // avoids dividing by zero, and value() gives 0 for an empty list.
        return summen.value(anzahl > 1 ? qsizetype(i) * (summen.size() - 1) / (anzahl - 1) : 0);
    };
    QList<Musterrechnung> rechnungen;
    database::Transaktion belege;
    for (int i = 0; i < anzahl; ++i) {
        const double a19 = gewählt(neunzehn, i), a7 = gewählt(sieben, i);
        Fall fall{QStringLiteral("brutto_%1_%2").arg(a19, 0, 'f', 2).arg(a7, 0, 'f', 2),
                  {a("Tischleuchte", 1, a19), a("Postkarte", 1, a7, 2)}};
        fall.brutto = true;
        // Running numbers from 1000 on ("2026-1000") keep clear of those MusterfirmaAnlegen gave
        // out.
        rechnungen.append({fall.name, fallAnlegen(fall, 1000 + i), {}});
    }
    belege.commit();
    return rechnungen;
}

Mustereinstellungen::Mustereinstellungen(const Musterrechnung& fall) {
    for (const auto& [schlüssel, wert] : fall.Einstellungen) {
        // The old value has to be read before the new one is written. Both ways go through
        // einstellungSetzen, so the shared categories follow.
        vorher_.append({schlüssel, EinstellungLesen(schlüssel, {}, false, true)});
        einstellungSetzen(schlüssel, wert);
    }
}

Mustereinstellungen::~Mustereinstellungen() {
    // Backwards, so that a key listed twice ends with the value it had before the first change.
    for (auto it = vorher_.crbegin(); it != vorher_.crend(); ++it) einstellungSetzen(it->first, it->second);
}

// Each entry gives the profile, the part it adds to the file name and the profile name for the
// validation script, which the first two share. The list is built once and the reference stays
// valid.
const QList<Musterprofil>& Musterprofile() {
    static const QList<Musterprofil> profile{
        {ERechnungsprofil::ZUGFeRD20, "2.0", "factur-x-basic"},
        {ERechnungsprofil::ZUGFeRD21, "2.1", "factur-x-basic"},
        {ERechnungsprofil::EN16931, "2.1_EN_16931", "en16931"},
        {ERechnungsprofil::XRechnung30, "2.1_XRECHNUNG_3.0", "xrechnung"}};
    return profile;
}

bool RechnungAlsPdfAusgeben(qint32 nummer, const QString& ordner, const QString& datei) {
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer), jet::dbOpenDynaset, jet::dbReadOnly);
    // A reference to the shared print parameters: what is set here remains after the call, and
    // fields not set, such as Designmodus, are passed on as they were.
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.Vorgangsmodus = p.SortierungFest = p.ERechnung = true;
    p.ReportDatei = ReportOrdner + "VGFORM1.LST";
    p.AusgabeZiel = 8;
    p.ReportProjektArt = 2;
    p.KopienAnzahl = 1;
    p.ExportFormat = "PDF";
    p.ExportOrdner = ordner;
    p.ExportDateiname = datei;
    AusgabeVariablen variablen{AusgabeVariable{}};
    // Entry 0 stays empty and the bookmark of the document stands at 1. variablen likewise starts
    // with one blank element.
    const QList<QByteArray> auswahl{QByteArray(), vorgang.Bookmark()};
    const Ausgabeergebnis ergebnis =
        ReportAusgeben(vorgang, p.ReportProjektArt, true, auswahl, p.Designmodus, p.ReportDatei, p.AusgabeZiel,
                       variablen, p.KopienAnzahl, ReportAufrufer{nullptr, "Vorgänge", {}}, nullptr, {});
    vorgang.Close();
    // Any result other than Erledigt counts as a failure for the caller.
    return ergebnis == Ausgabeergebnis::Erledigt;
}

} // namespace zarfin
