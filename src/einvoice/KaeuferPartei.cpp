/*
 * Works out the buyer's address and writes it as XML. ZUGFeRDKaeuferParteiErzeugen first lets
 * KäuferanschriftErmitteln choose between the typed invoice address and the customer's lines, then
 * strings the elements together. Both sources pass through käuferanschrift, so country and
 * foreign-postcode mark are derived alike.
 */
#include "einvoice/KaeuferPartei.h"

#include "core/Feldwerte.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/XmlText.h"

#include <array>

namespace zarfin {

QString Käuferanschrift::Zusammenfassung() const {
    return "Name:" + Name + ";Adresse1:" + Adresse1 + ";Adresse2:" + Adresse2 + ";Land:" + Land + ";PLZ:" + PLZ +
           ";Ort:" + Ort;
}

namespace {

Käuferanschrift käuferanschrift(const Anschrift& z) {
    Käuferanschrift a{z.Name, z.Adresse1, z.Adresse2, z.PLZ, z.Ort, AnschriftLand(z)};
    // OhneLand alone does not set the mark: once AnschriftLand has produced a country, the
    // postcode is no longer in doubt.
    a.FremdePostleitzahl = z.OhneLand && a.Land.isEmpty();
    return a;
}

} // namespace

Käuferanschrift KäuferanschriftErmitteln(const Feldwerte& Kunde, const QString& Rechnungsanschrift) {
    // The page is addressed to the invoice address as typed: no customer field replaces a part of it.
    if (!Rechnungsanschrift.trimmed().isEmpty()) {
        Käuferanschrift a = käuferanschrift(AnschriftAusText(Rechnungsanschrift));
        a.AusRechnungsanschrift = true;
        return a;
    }
    std::array<QString, 5> zeilen;
    for (int n = 1; n <= 5; ++n) zeilen[n - 1] = Kunde.text("Adresse" + QString::number(n));
    Käuferanschrift a = käuferanschrift(AnschriftAusZeilen(zeilen));

    // An empty result leaves the part read from the address lines standing.
    const auto alternativ = [&](const QString& name) { return ZUGFeRDKundenFeldWert(Kunde, name, {}, true); };
    if (const QString w = alternativ("Name"); !w.isEmpty()) a.Name = w;
    if (const QString w = alternativ("Adresse1"); !w.isEmpty()) a.Adresse1 = w;
    if (const QString w = alternativ("Adresse2"); !w.isEmpty()) a.Adresse2 = w;
    // A mapped postcode or city is read as a postcode line; one without digits is taken whole.
    if (const QString w = alternativ("PLZ"); !w.isEmpty()) {
        // a.Land is still the country of the address lines here, because a mapped Land is applied
        // last. Moving that step up would change how postcode and city are read.
        const std::optional<Postleitzahlzeile> l = PostleitzahlwertLesen(w, a.Land);
        a.PLZ = l ? l->PLZ : w.trimmed();
    }
    if (const QString w = alternativ("Ort"); !w.isEmpty()) {
        const std::optional<Postleitzahlzeile> l = PostleitzahlwertLesen(w, a.Land);
        a.Ort = l ? l->Ort : w.trimmed();
    }
    if (const QString w = alternativ("Land"); !w.isEmpty()) a.Land = LandAusText(w);
    // A mapped country settles the question, so the mark can only be dropped here, not newly set.
    a.FremdePostleitzahl = a.FremdePostleitzahl && a.Land.isEmpty();
    return a;
}

QByteArray ZUGFeRDKaeuferParteiErzeugen(const Feldwerte& Kunde, const QString& Rechnungsanschrift,
                                        const QString& Version) {
    const Käuferanschrift a = KäuferanschriftErmitteln(Kunde, Rechnungsanschrift);
    QByteArray x = "<ram:BuyerTradeParty>";
    x += ZUGFeRDTextElement(a.Name, "<ram:Name>", "</ram:Name>");
    x += "<ram:PostalTradeAddress>";
    // The order of the children follows the CII schema: postcode before the street lines, city and
    // country after them.
    x += ZUGFeRDTextElement(a.PLZ, "<ram:PostcodeCode>", "</ram:PostcodeCode>");
    x += ZUGFeRDTextElement(a.Adresse1, "<ram:LineOne>", "</ram:LineOne>");
    x += ZUGFeRDTextElement(a.Adresse2, "<ram:LineTwo>", "</ram:LineTwo>");
    x += ZUGFeRDTextElement(a.Ort, "<ram:CityName>", "</ram:CityName>");
    x += ZUGFeRDTextElement(a.Land, "<ram:CountryID>", "</ram:CountryID>");
    x += "</ram:PostalTradeAddress>";
    // Scheme EM denotes an e-mail address, VA below a VAT number. The schema wants both behind the
    // postal address, in this order.
    if (Version == QLatin1String("2.1 XRECHNUNG 3.0"))
        x += ZUGFeRDKundenFeldElement(Kunde, "Email", "BTX", "<ram:URIUniversalCommunication><ram:URIID schemeID=\"EM\">",
                                      "</ram:URIID></ram:URIUniversalCommunication>");
    x += ZUGFeRDKundenFeldElement(Kunde, "UStIdNr", "UStIdNr", "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">",
                                  "</ram:ID></ram:SpecifiedTaxRegistration>");
    x += "</ram:BuyerTradeParty>";
    return x;
}

} // namespace zarfin
