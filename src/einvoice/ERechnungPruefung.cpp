// The completeness check of the e-invoice data: one row per empty or unmapped
// item, in a fixed order, each naming where to enter it. Beside the documented
// rows it reports what the official rules also reject: no seller name or
// country (for XRechnung postcode and city), a buyer or seller country that is
// no ISO code, a VAT key in use without an e-invoice category, with a text
// that is no category or with one its rate contradicts, and a line whose key
// has no rate. A row is required
// when the rules of the profile reject an e-invoice without it, for its VAT
// categories and payment means.
#include "einvoice/ERechnung.h"

#include "core/UStKategorien.h"
#include "database/Feldbereiche.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Feldbeschriftungen.h"
#include "einvoice/CiiAufbau.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/KaeuferPartei.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/Zeilensummen.h"

#include <QSet>
#include <array>

namespace zarfin {

namespace {

const QString absender = QStringLiteral(" auf Daten-Grundlagen/Absender eintragen");
const QString empfänger = QStringLiteral(" auf Daten-Grundlagen/Empfänger eintragen");
const QString kundenmaske = QStringLiteral(" in Kundenmaske eintragen");
const QString einheitenOrt =
    QStringLiteral(" als UnitCode eintragen auf Daten-Grundlagen/Positionen/ZUGFeRD-Ersatztexte eintragen");

struct Absenderprüfung {
    const char* bereich;
    const char* name;
    const char* hinweis;
};
const Absenderprüfung absenderprüfungen[] = {
    {"USt-Hinweise Steuerbefreiung", "HinweisSteuerbefreit", "Bei Steuerbefreiung"},
    {"USt-Hinweise Steuerbefreiung", "HinweisSteuerbefreiterExport", "Bei Steuerbefreiung"},
    {"USt-Hinweise Steuerbefreiung", "HinweisEGLieferung", "Bei Steuerbefreiung"},
    {"USt-Hinweise Steuerbefreiung", "HinweisReverseCharge", "Bei Steuerbefreiung"},
    {"USt-Hinweise Steuerbefreiung", "HinweisNullSteuersatz", "Bei Steuerbefreiung"},
    {"Absenderangaben", "ZusatzangabenLieferant1", "Infotext"},
    {"Absenderangaben", "ZusatzangabenLieferant2", "Infotext"},
    {"Absenderangaben", "SteuerNr", "UStIdNr oder SteuerNr"},
    {"Absenderangaben", "UStIdNr", "UStIdNr oder SteuerNr"},
    {"Absenderangaben", "Zahlungsreferenz", "Zahlungsangaben"},
    {"Absenderangaben", "IBAN", "Zahlungsangaben"},
    {"Absenderangaben", "BIC", "Zahlungsangaben"},
    {"Absenderangaben", "SEPALastschriftInfotext", "SEPA-Lastschrift-Angaben"},
    {"Absenderangaben", "SEPALastschriftGläubigerID", "SEPA-Lastschrift-Angaben"},
    {"Absenderangaben", "ZahlungsbedingungWennLeer", "Zahlungsbedingungen"},
    {"Absenderangaben", "SuchwortZahlungsbedingungSEPAEinzug", "Zahlungsbedingungen"},
    {"Absenderangaben", "SuchwortZahlungsbedingungSEPAÜberweisung", "Zahlungsbedingungen"},
    {"Absenderangaben", "SuchwortZahlungsbedingungKreditkarte", "Zahlungsbedingungen"},
    {"Absenderangaben", "Ansprechpartner", "Kommunikationsangaben"},
    {"Absenderangaben", "Telefon", "Kommunikationsangaben"},
    {"Absenderangaben", "EMail", "Kommunikationsangaben"},
};

const QString isoHinweis = QStringLiteral("Ländercode nach ISO 3166 (z. B. DE)");
const QString rechnungsanschrift = QStringLiteral(" in der alternativen Rechnungsanschrift des Vorgangs eintragen");
const QString plzZeileMitLand =
    QStringLiteral("(im Ausland mit Länderkennzeichen, etwa „A-1010 Wien“, oder mit dem Land in der Zeile darunter)");

struct Zeilenangaben {
    QStringList einheiten;       // trimmed, without repeats (any case), in line order
    std::array<bool, 5> schlüssel{};
};

Zeilenangaben zeilenangaben(const std::vector<Vorgangszeile>& zeilen) {
    Zeilenangaben a;
    for (const Vorgangszeile& z : zeilen) {
        if (!ZeileIstPosition(z)) continue;
        const QString einheit = z.Mengeneinheit.trimmed();
        if (!einheit.isEmpty() && !a.einheiten.contains(einheit, Qt::CaseInsensitive)) a.einheiten << einheit;
        const int k = z.UStSchlüssel.value_or(0);
        // A key without a rate is no category's: ERechnungOhneSteuersatz refuses it.
        if (UStSchlüsselGültig(k)) a.schlüssel[std::size_t(k)] = true;
    }
    return a;
}

bool einheitGedeckt(const QString& einheit, const ZUGFeRDEinheitenliste& liste) {
    for (const ZUGFeRDEinheit& e : liste)
        if (e.Einheit.compare(einheit, Qt::CaseInsensitive) == 0 ||
            (!e.Code.isEmpty() && e.Code.compare(einheit, Qt::CaseInsensitive) == 0))
            return true;
    return false;
}

} // namespace

QList<Prüfzeile> ERechnungDatenPrüfen(const jet::Recordset& Vorgang, const QString& Version) {
    const bool xRechnung = Version == ERechnungsprofil::XRechnung30;
    const Feldwerte vorgang = Feldwerte::aus(Vorgang);
    Feldwerte kunde;
    Zeilenangaben angaben;
    std::optional<QString> ohneSatz;
    try {
        kunde = ERechnungKunde(vorgang.text("KundenNr"));
        // The row names the line first: the table cuts a long hint.
        if (const std::optional<Beleg> beleg = BelegLaden(vorgang.wert("Nummer").toInt())) {
            angaben = zeilenangaben(beleg->zeilen);
            ohneSatz = ZeileOhneSteuersatz(beleg->zeilen);
        }
    } catch (const std::exception& fehler) {
        // Without the customer or the lines their rows show what is missing.
        jet::logError(QStringLiteral("ERechnungDatenPrüfen"), fehler);
    }
    QSet<QString> kategorien; // of the VAT keys in use
    for (int k = 0; k < 5; ++k)
        if (angaben.schlüssel[std::size_t(k)] ||
            jet::Currency::fromVariant(vorgang.wert("Netto" + QString::number(k))) != jet::Currency())
            kategorien << ZUGFeRDKategorien[std::size_t(k)].trimmed().toUpper();
    const QString code = CiiZahlungscode({vorgang, {}, kunde});
    // A credit note's transfer goes to the buyer's account: the seller's is not needed.
    const bool überweisung = (code == u"58" || code == u"30") && !CiiGutschrift(vorgang);
    const bool lastschrift = CiiEinzugscode(code);
    const bool karte = CiiKartencode(code);

    // What the rules of the profile require, by the item's name in its area.
    // The seller is identified by the VAT ID (the writer has no other seller
    // identifier), which an invoice not subject to VAT must not carry. A direct
    // debit needs creditor ID and debited account only in XRechnung, which asks
    // the mandate reference for codes 49 and 59.
    const QSet<QString> absenderPflicht = [&] {
        QSet<QString> p;
        if (!kategorien.contains("O")) p << "UStIdNr";
        for (const QString& k : kategorien)
            if (const QString grund = UStKategorieBefreiungsgrund(k); !grund.isEmpty()) p << grund;
        if (überweisung) p << "IBAN";
        if (xRechnung && lastschrift) p << "SEPALastschriftGläubigerID";
        if (xRechnung) p << "Ansprechpartner" << "Telefon" << "EMail" << "PLZ" << "Stadt";
        return p;
    }();
    const QSet<QString> empfängerPflicht = [&] {
        QSet<QString> p{"Name", "Land"};
        if (kategorien.contains("K") || kategorien.contains("AE")) p << "UStIdNr";
        if (xRechnung && lastschrift) p << "BankIBAN";
        if (xRechnung && (code == u"49" || code == u"59")) p << "SEPALastschriftMandatReferenz";
        if (xRechnung) p << "PLZ" << "Ort" << "EMail" << "Referenz";
        if (xRechnung && karte) p << "KreditkartenNr";
        return p;
    }();

    QList<Prüfzeile> zeilen;
    for (const Absenderprüfung& p : absenderprüfungen) {
        const QString name = QString::fromUtf8(p.name);
        if (!ZUGFeRDVariable(name).isEmpty()) continue;
        const bool pflicht = absenderPflicht.contains(name);
        // The rules identify the seller by the VAT ID: the tax number alone does not do.
        const QString hinweis = pflicht && name == u"UStIdNr" ? QStringLiteral("UStIdNr (die SteuerNr allein genügt nicht)")
                                                              : QString::fromUtf8(p.hinweis);
        zeilen.append({QString::fromUtf8(p.bereich), name, hinweis + absender, pflicht});
    }
    if (ZUGFeRDVariable("Name").isEmpty()) zeilen.append({"Absenderangaben", "Name", "Firmenname" + absender, true});
    for (const char* teil : {"PLZ", "Stadt"})
        if (absenderPflicht.contains(QString::fromUtf8(teil)) && ZUGFeRDVariable(teil).isEmpty())
            zeilen.append({"Absenderangaben", teil, "Anschrift" + absender, true});
    if (!IsoLandcode(ZUGFeRDVariable("Land"))) zeilen.append({"Absenderangaben", "Land", isoHinweis + absender, true});

    const Käuferanschrift a = KäuferanschriftErmitteln(kunde, vorgang.text("Rechnungsanschrift"));
    // The invoice address is mended in the transaction, the customer's address in his record.
    const QString wo = a.AusRechnungsanschrift ? rechnungsanschrift : kundenmaske;
    const QString adresshinweis =
        a.AusRechnungsanschrift ? "Adresse" + rechnungsanschrift : "Adresse in Kundenmaske oder Alternativfeld" + empfänger;
    const std::pair<const char*, QString> teile[] = {{"Name", a.Name},   {"Adresse1", a.Adresse1}, {"Adresse2", a.Adresse2},
                                                    {"Land", a.Land},   {"PLZ", a.PLZ},           {"Ort", a.Ort}};
    for (const auto& [name, wert] : teile) {
        if (!wert.trimmed().isEmpty()) continue;
        // The country stays empty also where a postal prefix names none ("XY-1234
        // Irgendwo"), where no line holds postcode and town ("Wien" alone), and
        // where the postcode is none of the seller's country ("1010 Wien"), as
        // the parcel-service file refuses such an address.
        const bool ohnePlzZeile = a.PLZ.isEmpty() && !(a.Name + a.Adresse1).trimmed().isEmpty();
        QString hinweis = adresshinweis;
        if (QLatin1String(name) == "Land") {
            if (a.FremdePostleitzahl)
                hinweis = "„" + a.PLZ + "“ ist keine Postleitzahl des Absenderlandes und die Anschrift nennt kein "
                          "Land: die Zeile mit Postleitzahl und Ort " + plzZeileMitLand + wo;
            else if (ohnePlzZeile)
                hinweis = "ohne Zeile mit Postleitzahl und Ort nicht lesbar: diese Zeile " + plzZeileMitLand + wo;
            else if (a.AusRechnungsanschrift)
                hinweis = "Land in der Zeile unter Postleitzahl und Ort" + rechnungsanschrift;
            else
                hinweis = isoHinweis + " in Kundenmaske oder Alternativfeld" + empfänger;
        }
        zeilen.append(
            {"Empfängerangaben", name, hinweis, empfängerPflicht.contains(QString::fromUtf8(name))});
    }
    // A mapped field that is empty is entered in the customer record, an item
    // without a mapping first gets its customer field.
    const struct { const char* name; const char* vorgabe; const char* spalte; const char* hinweis; } zuordnungen[] = {
        {"Email", "BTX", "EMail", "EMail-Adresse"},
        {"UStIdNr", "UStIdNr", "UStIdNr", "UStIdNr"},
        {"Geschäftsprozesstyp", "", "Geschäftsprozesstyp", "Geschäftsprozesstyp"},
        {"Referenz", "", "Referenz", "Referenz"}};
    for (const auto& z : zuordnungen) {
        const QString name = QString::fromUtf8(z.name), spalte = QString::fromUtf8(z.spalte);
        if (!ZUGFeRDKundenFeldWert(kunde, name, QString::fromUtf8(z.vorgabe), false).isEmpty()) continue;
        const QString feld = ZUGFeRDKundenFeldname(name, QString::fromUtf8(z.vorgabe), false);
        const bool pflicht = empfängerPflicht.contains(spalte);
        const QString hinweis = !pflicht     ? empfänger
                                : feld.isEmpty() ? ": Kundenfeld (z. B. {Kunden.Variofeld1}) als Alternativ-Datenfeld" +
                                                       empfänger + ", den Wert" + kundenmaske
                                                 : " im Feld \"" + Feldbeschriftung("Kunden", feld) + "\"" + kundenmaske;
        zeilen.append({"Empfängerangaben", spalte, QString::fromUtf8(z.hinweis) + hinweis, pflicht});
    }
    for (const char* feld : {"BankIBAN", "KreditkartenNr", "SEPALastschriftMandatReferenz"}) {
        const QString wert = kunde.text(feld);
        // A card number is written by its last six digits only when it is longer.
        const bool fehlt = wert.isEmpty() || (QLatin1String(feld) == "KreditkartenNr" && xRechnung && karte && wert.size() <= 6);
        if (fehlt)
            zeilen.append({"Empfängerangaben", feld, "Angaben je nach Zahlungsart" + kundenmaske,
                           empfängerPflicht.contains(QString::fromUtf8(feld))});
    }

    for (int k = 0; k < 5; ++k) {
        const bool netto = jet::Currency::fromVariant(vorgang.wert("Netto" + QString::number(k))) != jet::Currency();
        if (!angaben.schlüssel[std::size_t(k)] && !netto) continue;
        const QString kategorie = ZUGFeRDKategorien[std::size_t(k)].trimmed();
        if (kategorie.isEmpty())
            zeilen.append({"USt-Kategorien", "USt-Schlüssel " + QString::number(k),
                           QStringLiteral("ZUGFeRD-USt-Kategorie auf Daten-Grundlagen/Positionen eintragen"), true});
        else if (!CiiKategorieBekannt(kategorie.toUpper()))
            zeilen.append({"USt-Kategorien", "USt-Schlüssel " + QString::number(k),
                           "\u201E" + kategorie + "\u201C ist keine ZUGFeRD-USt-Kategorie: Kategorie aus der Liste "
                                                   "auf Daten-Grundlagen/Positionen wählen",
                           true});
        else if (const auto widerspruch = UStKategorieWiderspruch(kategorie.toUpper(), double(UStSätze[std::size_t(k)])))
            zeilen.append({"USt-Kategorien", "USt-Schlüssel " + QString::number(k),
                           *widerspruch + ": passende Kategorie auf Daten-Grundlagen/Positionen wählen", true});
    }
    if (ohneSatz)
        zeilen.append({"USt-Kategorien", "USt-Schlüssel ohne Steuersatz",
                       QString(*ohneSatz).replace(QStringLiteral("\r\r"), QStringLiteral(" ")), true});
    // The XRechnung rules only warn about a unit code outside the official list.
    const ZUGFeRDEinheitenliste liste = ZUGFeRDEinheitenListe();
    for (const QString& einheit : angaben.einheiten)
        if (!einheitGedeckt(einheit, liste))
            zeilen.append({"Mengeneinheit / UnitCode", einheit, "Mengeneinheit" + einheitenOrt, !xRechnung});
    return zeilen;
}

QList<Prüfzeile> ERechnungPflichtangabenPrüfen(const jet::Recordset& Vorgang, const QString& Version) {
    QList<Prüfzeile> pflicht;
    for (const Prüfzeile& z : ERechnungDatenPrüfen(Vorgang, Version))
        if (z.Pflicht) pflicht.append(z);
    return pflicht;
}

void ERechnungDatenPruefen(grid::DatenArray& Tabelle, const jet::Recordset& Vorgang, const QString& Version) {
    Tabelle.ReDim(0, -1, 0, 2);
    for (int s = 0; s < 3; ++s) Tabelle.setColumnType(s, grid::DatenArray::Text);
    for (const Prüfzeile& z : ERechnungDatenPrüfen(Vorgang, Version)) {
        const qint64 zeile = Tabelle.UpperBound(1) + 1;
        Tabelle.InsertRows(zeile);
        Tabelle.setValue(zeile, 0, z.Bereich);
        Tabelle.setValue(zeile, 1, z.Variable);
        Tabelle.setValue(zeile, 2, z.Pflicht ? "PFLICHTANGABE für " + Version + ": " + z.Hinweis : z.Hinweis);
    }
}

} // namespace zarfin
