#include "einvoice/KaeuferPartei.h"

#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/Feldwerte.h"
#include "einvoice/XmlText.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace zarfin {

namespace {

// The first run of digits and the trimmed text behind it; both empty without a digit.
struct Ziffernlauf {
    QString ziffern, rest;
    bool gefunden = false;
};

Ziffernlauf ersterZiffernlauf(const QString& text) {
    Ziffernlauf lauf;
    qsizetype anfang = 0;
    while (anfang < text.size() && !text[anfang].isDigit()) ++anfang;
    if (anfang == text.size()) return lauf;
    qsizetype ende = anfang;
    while (ende < text.size() && text[ende].isDigit()) ++ende;
    lauf.ziffern = text.mid(anfang, ende - anfang);
    lauf.rest = text.mid(ende).trimmed();
    lauf.gefunden = true;
    return lauf;
}

bool hatZiffer(const QString& text) {
    for (const QChar c : text)
        if (c.isDigit()) return true;
    return false;
}

// Postal prefixes in front of a postcode, as letters on a German envelope write them.
const QHash<QString, QString>& postPräfixe() {
    static const QHash<QString, QString> präfixe{
        {"D", "DE"},   {"A", "AT"},   {"CH", "CH"},  {"F", "FR"},   {"I", "IT"},   {"B", "BE"},  {"NL", "NL"},
        {"L", "LU"},   {"DK", "DK"},  {"S", "SE"},   {"N", "NO"},   {"FL", "LI"},  {"E", "ES"},  {"P", "PT"},
        {"PL", "PL"},  {"CZ", "CZ"},  {"H", "HU"},   {"SK", "SK"},  {"SLO", "SI"}, {"HR", "HR"}, {"GB", "GB"},
        {"IRL", "IE"}, {"FIN", "FI"}, {"GR", "GR"},  {"EST", "EE"}, {"LV", "LV"},  {"LT", "LT"}, {"RO", "RO"},
        {"BG", "BG"},  {"M", "MT"},   {"CY", "CY"},  {"MC", "MC"},  {"RSM", "SM"}, {"V", "VA"},  {"AND", "AD"},
        {"IS", "IS"},  {"TR", "TR"},  {"USA", "US"}, {"SRB", "RS"}, {"BIH", "BA"}, {"MNE", "ME"}, {"AL", "AL"},
        {"NMK", "MK"}, {"UA", "UA"},  {"MD", "MD"},  {"RUS", "RU"}, {"BY", "BY"}};
    return präfixe;
}

// A first address line that only greets: the name follows on the second line.
bool istAnrede(const QString& zeile) {
    static const QRegularExpression anrede(
        QStringLiteral("^(firma|fa\\.?|herrn?|frau|familie|fam\\.|eheleute|herrn? und frau|frau und herrn?|"
                       "an( die| den| das)?)( (dr|prof)\\.)*$"),
        QRegularExpression::CaseInsensitiveOption);
    return anrede.match(zeile.simplified()).hasMatch();
}

} // namespace

bool IsoLandcode(const QString& Land) {
    if (Land.size() != 2 || Land != Land.toUpper()) return false;
    return QLocale::codeToTerritory(Land) != QLocale::AnyTerritory;
}

QString LandAusText(const QString& Text) {
    if (Text.isEmpty()) return {};
    if (Text[0].isDigit()) return QStringLiteral("DE");
    const qsizetype strich = Text.indexOf(u'-');
    if (strich > 0) {
        const QString präfix = Text.left(strich).toUpper();
        bool buchstaben = true;
        for (const QChar c : präfix) buchstaben = buchstaben && c.isLetter();
        if (buchstaben) {
            const auto it = postPräfixe().constFind(präfix);
            if (it != postPräfixe().constEnd()) return *it;
            if (IsoLandcode(präfix)) return präfix;
        }
    }
    return Text.left(2);
}

QString Käuferanschrift::Zusammenfassung() const {
    return "Name:" + Name + ";Adresse1:" + Adresse1 + ";Adresse2:" + Adresse2 + ";Land:" + Land + ";PLZ:" + PLZ +
           ";Ort:" + Ort;
}

Käuferanschrift KäuferanschriftErmitteln(const Feldwerte& Kunde) {
    Käuferanschrift a;
    const auto zeile = [&](int n) { return Kunde.text("Adresse" + QString::number(n)).trimmed(); };
    // Stored addresses greet on line 1 ("Firma", "Herrn") and name on line 2;
    // others name on line 1.
    const int nameZeile = zeile(1).isEmpty() || istAnrede(zeile(1)) ? 2 : 1;
    int n = !zeile(5).isEmpty() ? 5 : !zeile(4).isEmpty() ? 4 : 3;
    if (!hatZiffer(zeile(n))) --n;
    // The name never gives the postcode, nor the postcode line the street.
    const bool plzZeileDa = n > nameZeile;
    const QString plzZeile = plzZeileDa ? zeile(n) : QString();
    a.Land = LandAusText(plzZeile);
    const Ziffernlauf lauf = ersterZiffernlauf(plzZeile);
    a.PLZ = lauf.ziffern;
    a.Ort = lauf.rest;
    a.Name = zeile(nameZeile);
    QStringList straße;
    for (int i = nameZeile + 1; i < (plzZeileDa ? n : 6); ++i)
        if (!zeile(i).isEmpty()) straße << zeile(i);
    a.Adresse1 = straße.value(0);
    a.Adresse2 = straße.mid(1).join(QStringLiteral(", "));

    const auto alternativ = [&](const QString& name) { return ZUGFeRDKundenFeldWert(Kunde, name, {}, true); };
    if (const QString w = alternativ("Name"); !w.isEmpty()) a.Name = w;
    if (const QString w = alternativ("Adresse1"); !w.isEmpty()) a.Adresse1 = w;
    if (const QString w = alternativ("Adresse2"); !w.isEmpty()) a.Adresse2 = w;
    // A mapped postcode or city without digits is taken whole.
    if (const QString w = alternativ("PLZ"); !w.isEmpty()) {
        const Ziffernlauf l = ersterZiffernlauf(w);
        a.PLZ = l.gefunden ? l.ziffern : w.trimmed();
    }
    if (const QString w = alternativ("Ort"); !w.isEmpty()) {
        const Ziffernlauf l = ersterZiffernlauf(w);
        a.Ort = l.gefunden ? l.rest : w.trimmed();
    }
    if (const QString w = alternativ("Land"); !w.isEmpty()) a.Land = LandAusText(w);
    return a;
}

QByteArray ZUGFeRDKaeuferParteiErzeugen(const Feldwerte& Kunde, const QString& Version) {
    const Käuferanschrift a = KäuferanschriftErmitteln(Kunde);
    QByteArray x = "<ram:BuyerTradeParty>";
    x += ZUGFeRDTextElement(a.Name, "<ram:Name>", "</ram:Name>");
    x += "<ram:PostalTradeAddress>";
    x += ZUGFeRDTextElement(a.PLZ, "<ram:PostcodeCode>", "</ram:PostcodeCode>");
    x += ZUGFeRDTextElement(a.Adresse1, "<ram:LineOne>", "</ram:LineOne>");
    x += ZUGFeRDTextElement(a.Adresse2, "<ram:LineTwo>", "</ram:LineTwo>");
    x += ZUGFeRDTextElement(a.Ort, "<ram:CityName>", "</ram:CityName>");
    x += ZUGFeRDTextElement(a.Land, "<ram:CountryID>", "</ram:CountryID>");
    x += "</ram:PostalTradeAddress>";
    if (Version == QLatin1String("2.1 XRECHNUNG 3.0"))
        x += ZUGFeRDKundenFeldElement(Kunde, "Email", "BTX", "<ram:URIUniversalCommunication><ram:URIID schemeID=\"EM\">",
                                      "</ram:URIID></ram:URIUniversalCommunication>");
    x += ZUGFeRDKundenFeldElement(Kunde, "UStIdNr", "UStIdNr", "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">",
                                  "</ram:ID></ram:SpecifiedTaxRegistration>");
    x += "</ram:BuyerTradeParty>";
    return x;
}

} // namespace zarfin
