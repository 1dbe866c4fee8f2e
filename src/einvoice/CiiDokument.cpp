// The CII document from the declaration through the delivery; the settlement
// is CiiAbrechnung.cpp. The frame is written byte for byte as the receivers'
// tools have always seen it: one line, the namespaces in this order (the
// qualified data types twice), a blank after the context's start tag and
// around the guideline's ID.
#include "einvoice/CiiAufbau.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/Feldbereiche.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/KaeuferPartei.h"
#include "einvoice/XmlText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/system/FileName.h"
#include "platform/system/SaveFile.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/KundeUebernehmen.h"
#include "transactions/VorgangSpeichern.h"
#include "transactions/VorgangWerkzeuge.h"

#include <QFile>
#include <cmath>

namespace zarfin {

using jet::Currency;

namespace {

// Opens the root element and leaves it open; ZUGFeRDXmlText appends the parts and the closing tag.
// The prefixes `a` and `qdt` are bound to the same namespace.
const QByteArray kopf =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"
    "<rsm:CrossIndustryInvoice xmlns:a=\"urn:un:unece:uncefact:data:standard:QualifiedDataType:100\" "
    "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
    "xmlns:qdt=\"urn:un:unece:uncefact:data:standard:QualifiedDataType:100\" "
    "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">";

// An unlisted version gives an empty ID, and kontext then leaves the guideline parameter out
// altogether instead of writing an empty one.
QByteArray richtlinie(const QString& version) {
    if (version == ERechnungsprofil::ZUGFeRD20) return "urn:cen.eu:en16931:2017#compliant#urn:zugferd.de:2p0:basic";
    if (version == ERechnungsprofil::ZUGFeRD21) return "urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic";
    if (version == ERechnungsprofil::EN16931) return "urn:cen.eu:en16931:2017";
    if (version == ERechnungsprofil::XRechnung30)
        return "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0";
    return {};
}

Currency geld(const std::optional<Currency>& wert) { return wert.value_or(Currency()); }

// The rate a key is written with: the current one while it reproduces the
// stored VAT within the document's rounding, else the one the stored amounts
// give (amounts from before a change of rate).
Currency satzWählen(int k, Currency netto, Currency ust) {
    // `k` indexes the configured rates and has to be 0 to 4, the keys ZUGFeRDXmlText loops over.
    const Currency aktuell = Currency::fromDouble(double(UStSätze[std::size_t(k)]));
    // Without a net there is nothing to derive a rate from, and the division in the last line
    // would have a zero divisor.
    if (netto == Currency()) return aktuell;
    const Currency erwartet = Currency::fromDouble(netto.toDouble() * aktuell.toDouble() / 100).roundHalfUp(2);
    // Jet's Currency counts ten-thousandths, so the stored VAT may differ from the computed one by
    // 0.05 with five-cent rounding and by 0.02 otherwise.
    const Currency toleranz = Currency::fromUnits(Rundung05Aktiv ? 500 : 200);
    if ((erwartet - ust).abs() <= toleranz) return aktuell;
    // Net 10.01 with VAT 1.60 under a current rate of 19: 1.90 is expected, 0.30 is beyond the
    // tolerance, and 1.60 / 10.01 gives 15.98, written as 16. Rounding to one decimal removes the
    // noise that cent amounts bring into the quotient.
    return Currency::fromDouble(ust.toDouble() / netto.toDouble() * 100).roundHalfUp(1);
}

// The number of decimals is a setting: 3 gives the format "0.000", 0 gives "0". A quantity can
// therefore lose digits here, which is why zeilenwerte calculates with the text read back and not
// with the stored number.
QByteArray mengenText(double menge) {
    return ZUGFeRDBetragFormat(menge, MengenDezimalstellen > 0 ? "0." + QString(MengenDezimalstellen, u'0') : "0");
}

Currency wertVon(const QByteArray& text) { return Currency::fromString(QString::fromLatin1(text)); }

// The texts exactly as position writes them. An empty `basis` means the price is for one unit, and
// no BasisQuantity is written.
struct Zeilenwerte {
    QByteArray menge, preis, basis, summe;
};

// Quantity, net price, price unit and total of one item: the price is never
// negative (the quantity takes the sign), and with the rounding check a price
// whose two decimals miss the total by what rounding explains, or the factor
// of the line's formula, gets four, from the total itself. A total that bills
// other pieces than the line names keeps the price the line holds.
Zeilenwerte zeilenwerte(const Vorgangszeile& z, const QString& art, bool rundungsprüfung) {
    // A missing total counts as 0. It is rounded to cents first, because the sign test and the
    // price check below compare against the amount that is written.
    const Currency summe = geld(z.GesamtPreisNetto).roundHalfUp(2);
    const double liefermenge = z.Liefermenge.value_or(0.0);
    double menge = art == Zeilenarten::Abschlag ? -liefermenge : liefermenge;
    // A text line can carry an amount without a quantity; 0 times a price could not lead to its
    // total, so it counts as one piece.
    if (art == Zeilenarten::Text && menge == 0 && summe != Currency()) menge = 1;
    Currency preis = geld(z.EinzelPreisNetto);
    const bool prozent = art == Zeilenarten::Aufschlag || art == Zeilenarten::Abschlag;
    // A surcharge or discount line without a unit price gets one from its total. A discount of
    // -10.00 with quantity 1 becomes price 10.00 and quantity -1.
    if (prozent && preis == Currency() && liefermenge != 0)
        preis = Currency::fromDouble(summe.toDouble() / liefermenge).abs();
    // Moving the sign from price to quantity leaves the product unchanged: 2 × -5.00 becomes -2 ×
    // 5.00.
    if (preis < Currency()) {
        preis = -preis;
        menge = -menge;
    }
    Zeilenwerte w;
    w.menge = mengenText(menge);
    const double geschrieben = wertVon(w.menge).toDouble();
    // The price is not negative by now, so the quantity alone carries the sign, and the total
    // decides it. A discount stored with quantity -1 and total -10.00 was turned to 1 above and
    // goes back to -1 here. The written quantity is tested because one that rounds to 0 has no
    // sign to correct.
    if (geschrieben != 0 && summe != Currency() && (geschrieben < 0) != (summe < Currency())) {
        menge = -menge;
        w.menge = mengenText(menge);
    }
    // A missing price unit, 0 or anything up to 1 counts as 1, so the divisions by `basis` below
    // cannot meet a zero.
    const double basis = z.PreisProMenge.value_or(0.0) > 1 ? *z.PreisProMenge : 1.0;
    if (basis != 1.0) w.basis = mengenText(basis);
    w.summe = CiiBetrag(summe);
    w.preis = ZUGFeRDBetragFormat(preis.toDouble(), "0.00");
    // Read again because the sign may have been turned since `geschrieben` was taken. The check
    // has to use the digits a receiver will multiply.
    const double q = wertVon(w.menge).toDouble();
    if (rundungsprüfung && q != 0) {
        // Quantity 3, price 3.333 and total 10.00: the price is written 3.33 and yields 9.99. The
        // cent of difference lies within 0.03 plus the total's own tolerance, so the price becomes
        // 10.00 / 3 = 3.3333, which yields 10.00 again.
        const Currency ergibt = Currency::fromDouble(q * wertVon(w.preis).toDouble() / basis).roundHalfUp(2);
        // A cent per unit for the two roundings of the price, and the total's own.
        const Currency rundung = Currency::fromDouble(0.01 * std::abs(q) / basis) +
                                 Currency::fromUnits(Rundung05Aktiv ? 500 : 100);
        // A formula on the line is enough by itself, whatever the size of the difference; its
        // content is not evaluated. With quantity 2, price 5.00 and a formula that led to a total
        // of 30.00, the price is written as 15.0000.
        const bool erklärt = !z.Formel.trimmed().isEmpty() || (ergibt - summe).abs() <= rundung;
        if (ergibt != summe && erklärt)
            w.preis = ZUGFeRDBetragFormat(std::abs(summe.toDouble() * basis / q), "0.0000");
    }
    return w;
}

QByteArray position(const CiiKontext& K, const Vorgangszeile& z, const Zeilenwerte& w,
                    const QString& einheit, const QString& freitextFeld) {
    // Category and rate come from the key table in `K`, which CiiAbrechnung is given too, so lines
    // and VAT breakdown draw on the same values. The key is used as an index unchecked and has to
    // be 0 to 4.
    const CiiSchlüssel& s = K.Schlüssel[std::size_t(ZeilenSchlüssel(z))];
    const QByteArray code = XmlZeichenUmwandeln(einheit);
    QString name = z.Bezeichnung;
    if (name.trimmed().isEmpty()) name = z.ArtikelNr.trimmed();
    if (name.isEmpty()) name = "Position" + QString::number(z.ZeilenNr);
    QByteArray x = "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>" +
                   QByteArray::number(z.ZeilenNr) + "</ram:LineID>";
    // The article's free text goes out with the two EN 16931 versions, for article lines, and when
    // a field is configured; positionen passes an empty field name when the setting is off.
    if (K.En16931 && z.Zeilenart == Zeilenarten::Artikel && !freitextFeld.isEmpty())
        x += ZUGFeRDArtikelFeldElement(z.ArtikelNr, freitextFeld, "<ram:IncludedNote><ram:Content>",
                                       "</ram:Content></ram:IncludedNote>");
    x += "</ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct>";
    x += ZUGFeRDTextElement(name, "<ram:Name>", "</ram:Name>");
    x += "</ram:SpecifiedTradeProduct><ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>" +
         w.preis + "</ram:ChargeAmount>";
    // With a basis of 100, a price of 10.00 means 10.00 per hundred units. Basis and billed
    // quantity carry the same unit code, since the one is divided by the other.
    if (!w.basis.isEmpty()) x += "<ram:BasisQuantity unitCode=\"" + code + "\">" + w.basis + "</ram:BasisQuantity>";
    x += "</ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement><ram:SpecifiedLineTradeDelivery>"
         "<ram:BilledQuantity unitCode=\"" + code + "\">" + w.menge + "</ram:BilledQuantity>"
         "</ram:SpecifiedLineTradeDelivery><ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax>"
         "<ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>" + XmlZeichenUmwandeln(s.Kategorie) +
         "</ram:CategoryCode><ram:RateApplicablePercent>" + CiiSatzText(s.Satz) +
         "</ram:RateApplicablePercent></ram:ApplicableTradeTax><ram:SpecifiedTradeSettlementLineMonetarySummation>"
         "<ram:LineTotalAmount>" + w.summe + "</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>"
         "</ram:SpecifiedLineTradeSettlement></ram:IncludedSupplyChainTradeLineItem>";
    return x;
}

QByteArray positionen(const CiiKontext& K) {
    // The settings and the unit list are fetched once for the document, before the loop. The price
    // check is on unless the setting holds something other than "1".
    const bool rundungsprüfung = EinstellungLesen("ERgRabattRundungsdifferenz", "1") == QLatin1String("1");
    QString freitextFeld = EinstellungLesen("ERgArtikelzeilenFreitextFeld");
    // The setting's word for "off" is turned into an empty name, which is what position tests for.
    if (freitextFeld == QLatin1String("ausgeschaltet")) freitextFeld.clear();
    const ZUGFeRDEinheitenliste einheiten = ZUGFeRDEinheitenListe();
    QByteArray x;
    for (const Vorgangszeile& z : K.Daten.Zeilen) {
        // Lines that are no positions get no element. `K.Summen` was built from the same `Zeilen`,
        // so a change to what is skipped here has to keep the two in agreement.
        if (!ZeileIstPosition(z)) continue;
        const Zeilenwerte w = zeilenwerte(z, ZeilenartGroß(z), rundungsprüfung);
        x += position(K, z, w, ZUGFeRDUnitCodeErmitteln(z.Mengeneinheit, einheiten), freitextFeld);
    }
    return x;
}

QByteArray kontext(const CiiKontext& K) {
    QByteArray x = "<rsm:ExchangedDocumentContext> ";
    // The test indicator comes from the configuration and is limited to the two EN 16931 versions.
    if (K.En16931)
        x += ZUGFeRDVariableElement("TestIndicator", "<ram:TestIndicator><udt:Indicator>",
                                    "</udt:Indicator></ram:TestIndicator>");
    if (K.XRechnung) {
        const QByteArray auf = "<ram:BusinessProcessSpecifiedDocumentContextParameter><ram:ID>",
                         zu = "</ram:ID></ram:BusinessProcessSpecifiedDocumentContextParameter>";
        const QByteArray prozess = ZUGFeRDKundenFeldElement(K.Daten.Kunde, "Geschäftsprozesstyp", {}, auf, zu);
        // XRechnung requires a business process: without the customer's own, the process of plain invoicing.
        x += prozess.isEmpty() ? auf + "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0" + zu : prozess;
    }
    const QByteArray id = richtlinie(K.Version);
    if (!id.isEmpty())
        x += "<ram:GuidelineSpecifiedDocumentContextParameter> <ram:ID>" + id +
             "</ram:ID> </ram:GuidelineSpecifiedDocumentContextParameter>";
    return x + "</rsm:ExchangedDocumentContext>";
}

QByteArray dokument(const CiiKontext& K) {
    const Feldwerte& v = K.Daten.Vorgang;
    QByteArray x = "<rsm:ExchangedDocument>";
    x += ZUGFeRDFeldElement(v, "IdentNr", "<ram:ID>", "</ram:ID>");
    // The type code is empty for anything but an invoice or a credit note; ZUGFeRDXmlErzeugen
    // turns such documents away before it comes to this.
    x += "<ram:TypeCode>" + ERechnungTypcode(v.text("Vorgangsart")) + "</ram:TypeCode>";
    // Format 102 is year, month and day without separators, such as 20240131.
    x += ZUGFeRDFeldElement(v, "VorgangsDatum", "<ram:IssueDateTime><udt:DateTimeString format=\"102\">",
                            "</udt:DateTimeString></ram:IssueDateTime>", true);
    const QByteArray auf = "<ram:IncludedNote><ram:Content>", zu = "</ram:Content></ram:IncludedNote>";
    for (const char* feld : {"Betreff", "Versand"}) x += ZUGFeRDFeldElement(v, feld, auf, zu);
    // Taken from CiiZahlungshinweis and not from the stored field, so that the note agrees with
    // the payment means in the settlement.
    x += ZUGFeRDTextElement(CiiZahlungshinweis(K.Daten), auf, zu);
    x += ZUGFeRDVariableElement("ZusatzangabenLieferant1", auf, zu);
    x += ZUGFeRDVariableElement("ZusatzangabenLieferant2", auf, zu);
    return x + "</rsm:ExchangedDocument>";
}

QByteArray vereinbarung(const CiiKontext& K) {
    QByteArray x = "<ram:ApplicableHeaderTradeAgreement>";
    if (K.XRechnung)
        x += ZUGFeRDKundenFeldElement(K.Daten.Kunde, "Referenz", {}, "<ram:BuyerReference>", "</ram:BuyerReference>");
    x += "<ram:SellerTradeParty>";
    x += ZUGFeRDVariableElement("Name", "<ram:Name>", "</ram:Name>");
    if (K.XRechnung) {
        // The contact's parts are collected first, so that a supplier without any of them gets no
        // empty DefinedTradeContact element.
        const QByteArray kontakt =
            ZUGFeRDVariableElement("Ansprechpartner", "<ram:PersonName>", "</ram:PersonName>") +
            ZUGFeRDVariableElement("Telefon", "<ram:TelephoneUniversalCommunication><ram:CompleteNumber>",
                                   "</ram:CompleteNumber></ram:TelephoneUniversalCommunication>") +
            ZUGFeRDVariableElement("EMail", "<ram:EmailURIUniversalCommunication><ram:URIID>",
                                   "</ram:URIID></ram:EmailURIUniversalCommunication>");
        if (!kontakt.isEmpty()) x += "<ram:DefinedTradeContact>" + kontakt + "</ram:DefinedTradeContact>";
    }
    x += "<ram:PostalTradeAddress>";
    x += ZUGFeRDVariableElement("PLZ", "<ram:PostcodeCode>", "</ram:PostcodeCode>");
    x += ZUGFeRDVariableElement("Adresse1", "<ram:LineOne>", "</ram:LineOne>");
    x += ZUGFeRDVariableElement("Adresse2", "<ram:LineTwo>", "</ram:LineTwo>");
    x += ZUGFeRDVariableElement("Stadt", "<ram:CityName>", "</ram:CityName>");
    x += ZUGFeRDVariableElement("Land", "<ram:CountryID>", "</ram:CountryID>");
    x += "</ram:PostalTradeAddress>";
    // The address already given in the contact is written a second time, as the seller's
    // electronic address; the scheme "EM" marks it as e-mail.
    if (K.XRechnung)
        x += ZUGFeRDVariableElement("EMail", "<ram:URIUniversalCommunication><ram:URIID schemeID=\"EM\">",
                                    "</ram:URIID></ram:URIUniversalCommunication>");
    // Scheme "FC" marks the tax number, "VA" the VAT identification number.
    x += ZUGFeRDVariableElement("SteuerNr", "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\">",
                                "</ram:ID></ram:SpecifiedTaxRegistration>");
    x += ZUGFeRDVariableElement("UStIdNr", "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">",
                                "</ram:ID></ram:SpecifiedTaxRegistration>");
    x += "</ram:SellerTradeParty>";
    x += ZUGFeRDKaeuferParteiErzeugen(K.Daten.Kunde, K.Daten.Vorgang.text("Rechnungsanschrift"), K.Version);
    return x + "</ram:ApplicableHeaderTradeAgreement>";
}

// An intra-community supply names where the goods went: the customer's own
// address, not an invoice address (a head office, a post-office box).
QByteArray lieferung(const CiiKontext& K) {
    QByteArray x = "<ram:ApplicableHeaderTradeDelivery>";
    bool innergemeinschaftlich = false;
    // A key merely configured with category "K" is not enough: the document has to use it. The
    // comparison relies on the upper case that ZUGFeRDXmlText gives the categories.
    for (std::size_t k = 0; k < 5; ++k)
        innergemeinschaftlich = innergemeinschaftlich ||
                                (K.Schlüssel[k].Kategorie == QLatin1String("K") && CiiSchlüsselVerwendet(K, k));
    if (innergemeinschaftlich) {
        const Käuferanschrift a = KäuferanschriftErmitteln(K.Daten.Kunde, {});
        x += "<ram:ShipToTradeParty>" + ZUGFeRDTextElement(a.Name, "<ram:Name>", "</ram:Name>") +
             "<ram:PostalTradeAddress>" + ZUGFeRDTextElement(a.PLZ, "<ram:PostcodeCode>", "</ram:PostcodeCode>") +
             ZUGFeRDTextElement(a.Ort, "<ram:CityName>", "</ram:CityName>") +
             ZUGFeRDTextElement(a.Land, "<ram:CountryID>", "</ram:CountryID>") +
             "</ram:PostalTradeAddress></ram:ShipToTradeParty>";
    }
    // The date is built first, so that a document without one gets no empty delivery event. The
    // enclosing delivery element is written even when nothing goes into it.
    const QByteArray datum = ZUGFeRDFeldElement(K.Daten.Vorgang, "Lieferdatum",
                                                "<udt:DateTimeString format=\"102\">", "</udt:DateTimeString>", true);
    if (!datum.isEmpty())
        x += "<ram:ActualDeliverySupplyChainEvent><ram:OccurrenceDateTime>" + datum +
             "</ram:OccurrenceDateTime></ram:ActualDeliverySupplyChainEvent>";
    return x + "</ram:ApplicableHeaderTradeDelivery>";
}

// A receiver books a credit note's positive amounts as owed to the buyer;
// the database keeps them negative, as the print shows them. A credit note
// saved with positive amounts against that rule never gets here (GutschriftMitPositivemBetrag).
ERechnungsdaten gutschriftBeträge(const ERechnungsdaten& daten) {
    // Works on a copy, so the caller's data keep the signs of the database.
    ERechnungsdaten g = daten;
    // The document's own amounts and the net and VAT of the five keys are turned together, since
    // the totals have to match the breakdown. An amount field the writer starts to use has to be
    // added here.
    QStringList felder{"GesamtNetto", "GesamtUSt", "GesamtBrutto", "Anzahlung", "Rest", "VersandNetto"};
    for (int k = 0; k < 5; ++k) felder << "Netto" + QString::number(k) << "USt" + QString::number(k);
    // An empty field stays empty; negating it would turn "not stored" into a stored 0.
    for (const QString& feld : felder)
        if (const QVariant wert = g.Vorgang.wert(feld); !wert.isNull()) g.Vorgang.setzen(feld, -wert.toDouble());
    // Quantity and total change sign, the unit price does not: -2 × 50.00 = -100.00 becomes 2 ×
    // 50.00 = 100.00. Turning just one of them would make zeilenwerte reverse the quantity again.
    for (Vorgangszeile& z : g.Zeilen) {
        if (z.Liefermenge) z.Liefermenge = -*z.Liefermenge;
        if (z.GesamtPreisNetto) z.GesamtPreisNetto = -*z.GesamtPreisNetto;
    }
    return g;
}

std::vector<Vorgangszeile> zeilenLesen(const QVariant& nummer) {
    std::vector<Vorgangszeile> zeilen;
    // The number passes through an integer, so nothing but digits and a sign can enter the SQL.
    // The sort order fixes the order of the items in the XML.
    jet::Recordset satz = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgangszeilen WHERE VorgangNr = " + QString::number(nummer.toLongLong()) + " ORDER BY ZeilenNr",
        jet::dbOpenSnapshot, jet::dbReadOnly);
    if (!satz.Eof()) {
        const Zeilenleser leser(satz);
        for (; !satz.Eof(); satz.MoveNext()) zeilen.push_back(leser.lesen(satz));
    }
    satz.Close();
    return zeilen;
}

QString jetFehler(const QString& was, const jet::JetError& fehler) {
    return jet::errorMessage(was, fehler, QStringLiteral("\r"), QStringLiteral("Nr: "), QStringLiteral(" Beschreibung: "));
}

// An empty path means there is nothing to remove and counts as success.
ERechnungsergebnis entfernen(const QString& pfad) {
    if (QString grund; !pfad.isEmpty() && system::removeName(pfad, &grund) != 0)
        return {ERechnungsergebnis::Art::Fehlgeschlagen,
                "Die alte E-Rechnung (ZUGFeRD-XML-Datei) konnte nicht gelöscht werden.\rDatei: " + pfad};
    return {};
}

// Written in place and removed when it fails: a file that the engine embeds at
// once needs no flush to the disk, which would cost more than the writing.
bool arbeitsdateiSchreiben(const QString& pfad, const QByteArray& text, QString& grund) {
    QFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate) && system::writeWhole(datei, text) &&
        system::flushWhole(datei))
        return true;
    // The reason is taken before close(), which can reset it, and the file is closed before the
    // removal, because Windows generally refuses to delete an open file.
    grund = datei.errorString();
    datei.close();
    entfernen(pfad);
    return false;
}

} // namespace

// An empty result doubles as the test for "no e-invoice for this kind of document" in
// ZUGFeRDXmlErzeugen.
QByteArray ERechnungTypcode(const QString& Vorgangsart) {
    if (Vorgangsart == QLatin1String("R")) return "380";
    if (Vorgangsart == QLatin1String("G")) return "381";
    return {};
}

QString ERechnungKeineRechnungText(const QString& Vorgangsart, const QString& IdentNr) {
    const QString art = VorgangsartName(Vorgangsart);
    return (art.isEmpty() ? QStringLiteral("Vorgang") : art) + " " + IdentNr +
           ": E-Rechnungsdaten (ZUGFeRD/XRechnung) erhalten nur Rechnungen und Gutschriften.\r"
           "Das Dokument wird ohne E-Rechnungsdaten ausgegeben.";
}

QByteArray CiiSatzText(Currency Satz) { return Satz.toString().toLatin1(); }

QByteArray CiiBetrag(Currency Betrag) { return ZUGFeRDBetragFormat(Betrag.toDouble(), "##########0.00"); }

// A customer that is not found gives an empty set of fields, not an error.
Feldwerte ERechnungKunde(const QString& KundenNr) {
    return KundeLesen(HauptDatenbank, KundenNr).value_or(Feldwerte());
}

// Reads without judging: document type, missing tax rates and the sign of a credit note are
// checked in ZUGFeRDXmlErzeugen, not here.
ERechnungsdaten ERechnungsdatenLesen(const jet::Recordset& VorgangSatz) {
    ERechnungsdaten d;
    d.Vorgang = Feldwerte::aus(VorgangSatz);
    d.Zeilen = zeilenLesen(d.Vorgang.wert("Nummer"));
    d.Kunde = ERechnungKunde(d.Vorgang.text("KundenNr"));
    return d;
}

QByteArray ZUGFeRDXmlText(const ERechnungsdaten& Gelesen, const QString& Version) {
    // The signs are turned before anything is derived, so line sums, keys, rates and texts all
    // start from the same amounts. `K` keeps a reference to this local, which therefore has to
    // outlive it.
    const ERechnungsdaten Daten = CiiGutschrift(Gelesen.Vorgang) ? gutschriftBeträge(Gelesen) : Gelesen;
    CiiKontext K{Daten, Version, false, false, {}, {}};
    K.XRechnung = Version == ERechnungsprofil::XRechnung30;
    K.En16931 = K.XRechnung || Version == ERechnungsprofil::EN16931;
    K.Summen = ZeilensummenBilden(Daten.Zeilen);
    for (int k = 0; k < 5; ++k) {
        CiiSchlüssel& s = K.Schlüssel[std::size_t(k)];
        s.Kategorie = ZUGFeRDKategorien[std::size_t(k)].trimmed().toUpper();
        s.Netto = Currency::fromVariant(Daten.Vorgang.wert("Netto" + QString::number(k)));
        s.USt = Currency::fromVariant(Daten.Vorgang.wert("USt" + QString::number(k)));
        // Needs `Netto` and `USt` of the same key, so it comes after both.
        s.Satz = satzWählen(k, s.Netto, s.USt);
    }
    // From here on the parts read `K`, so flags, sums and keys have to be complete by this line.
    const QByteArray zeilen = positionen(K);
    return kopf + kontext(K) + dokument(K) + "<rsm:SupplyChainTradeTransaction>" + zeilen + vereinbarung(K) +
           lieferung(K) + CiiAbrechnung(K) + "</rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>";
}

namespace {
const QString kKeineERechnung = QStringLiteral("Es wird keine E-Rechnung erzeugt.\r\r");
}

std::optional<QString> ERechnungOhneSteuersatz(const jet::Recordset& Vorgang) {
    // Looks at the saved lines by document number, not at lines already read. The caller gets a
    // finished message, or nothing when no line stands in the way.
    const std::optional<QString> zeile = GespeicherteZeileOhneSteuersatz(Vorgang.value("Nummer").toInt());
    if (!zeile) return std::nullopt;
    return kKeineERechnung + *zeile;
}

std::optional<QString> GutschriftMitPositivemBetrag(const Feldwerte& Vorgang) {
    if (!GutschriftFrageNötig(Vorgang.text("Vorgangsart"), Vorgang.wert("GesamtBrutto"))) return std::nullopt;
    // Turned round, its amounts would tell the buyer to pay; kept, they would contradict the type.
    return kKeineERechnung + "Die Gutschrift " + Vorgang.text("IdentNr") +
           " weist einen Betrag größer gleich Null aus.\r"
           "Die Gutschriftsverarbeitung basiert auf negativen Beträgen und negativen Mengenangaben:\r"
           "bitte erfassen Sie die Mengen der Gutschrift negativ und speichern sie erneut.";
}

ERechnungsergebnis ZUGFeRDXmlErzeugen(const jet::Recordset& VorgangSatz, const QString& XmlPfad, bool Erzeugen,
                                      const QString& Version, QByteArray* XmlText, ERechnungsdatei Datei) {
    // When no XML is wanted, a file left at the path is removed, and the result tells whether that
    // worked.
    if (!Erzeugen || !ZUGFeRDDatenAufbereitenAktiv) return entfernen(XmlPfad);
    const bool arbeitsdatei = Datei == ERechnungsdatei::Arbeitsdatei;
    ERechnungsdaten daten;
    daten.Vorgang = Feldwerte::aus(VorgangSatz);
    if (const QString art = daten.Vorgang.text("Vorgangsart"); ERechnungTypcode(art).isEmpty()) {
        // A file that could not be removed is reported ahead of the plain notice, as it would
        // otherwise remain beside a document that gets no e-invoice.
        if (const ERechnungsergebnis weg = entfernen(XmlPfad); weg.fehlgeschlagen()) return weg;
        return {ERechnungsergebnis::Art::NichtErzeugt, ERechnungKeineRechnungText(art, daten.Vorgang.text("IdentNr"))};
    }
    std::optional<QString> stopp;
    // The reads stand in one block, so a database error in lines, customer or tax check ends in
    // the same message and nothing is written from partial data.
    try {
        daten.Zeilen = zeilenLesen(daten.Vorgang.wert("Nummer"));
        daten.Kunde = ERechnungKunde(daten.Vorgang.text("KundenNr"));
        stopp = ERechnungOhneSteuersatz(VorgangSatz);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ZUGFeRDXmlErzeugen"), fehler);
        // The engine must not embed the invoice of an earlier run; the user's own file stays.
        if (arbeitsdatei) entfernen(XmlPfad);
        return {ERechnungsergebnis::Art::Fehlgeschlagen,
                jetFehler(QStringLiteral("Fehler beim Aufbereiten der ZUGFeRD-Daten für die Rechnungspositionen!"), fehler)};
    }
    // The sign check runs when the tax check found nothing; one reason is reported at a time.
    if (!stopp) stopp = GutschriftMitPositivemBetrag(daten.Vorgang);
    if (stopp) {
        // The engine must not embed the invoice of an earlier run; the user's own file stays.
        if (arbeitsdatei) entfernen(XmlPfad);
        return {ERechnungsergebnis::Art::NichtErzeugt, *stopp};
    }
    const QByteArray text = ZUGFeRDXmlText(daten, Version);
    QString grund;
    // Both ways fill `grund` for the message. They differ in how the file is written: the working
    // file in place, the user's file through DateiBytesSchreiben.
    if (!(arbeitsdatei ? arbeitsdateiSchreiben(XmlPfad, text, grund) : DateiBytesSchreiben(XmlPfad, text, &grund)))
        return {ERechnungsergebnis::Art::Fehlgeschlagen,
                "Die E-Rechnung (ZUGFeRD-XML-Datei) konnte nicht geschrieben werden.\rDatei: " + XmlPfad +
                    "\rBeschreibung: " + grund};
    // The caller's buffer is filled after a successful write, so it stays untouched on the earlier
    // returns; a null pointer means the text is not wanted.
    if (XmlText) *XmlText = text;
    return {ERechnungsergebnis::Art::Geschrieben, {}};
}

} // namespace zarfin
