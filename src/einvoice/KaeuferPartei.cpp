#include "einvoice/KaeuferPartei.h"

#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/Feldwerte.h"
#include "einvoice/XmlText.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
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

// A first address line that only greets, the name following on the second:
// salutations and titles as address books write them, with or without "." or
// ":", in any case, joined by "und", "u." or "&" ("Hr.", "Firma:", "Herrn Dr.",
// "Fam.", "Mr. & Mrs.", "An die").
bool istAnrede(const QString& zeile) {
    static const QSet<QString> anreden{
        "firma", "fa",      "herr", "herrn",    "hr",      "hrn",      "frau",   "fr", "fräulein",
        "frl",   "familie", "fam",  "eheleute", "ehepaar", "herren",   "an",     "dr", "prof",
        "mr",    "mrs",     "ms",   "miss",     "messrs",  "monsieur", "madame", "mme"};
    static const QSet<QString> bindewörter{"und", "u", "&", "+", "die", "den", "das", "damen"};
    static const QRegularExpression trenner(QStringLiteral("[\\s/]+"));
    bool anrede = false;
    for (QString wort : zeile.toLower().split(trenner, Qt::SkipEmptyParts)) {
        while (wort.size() > 1 && (wort.endsWith(u'.') || wort.endsWith(u':') || wort.endsWith(u',')))
            wort.chop(1);
        if (anreden.contains(wort))
            anrede = true;
        else if (!bindewörter.contains(wort))
            return false;
    }
    return anrede;
}

// The start of a line that holds postcode and city: the postcode, or a postal
// prefix and "-" before it ("10115 Berlin", "D-10115 Berlin"); never a street
// that ends with its number.
const QRegularExpression& plzAnfang() {
    static const QRegularExpression anfang(QStringLiteral("^(?:([A-Za-z]{1,3})\\s*-\\s*)?\\d"));
    return anfang;
}

bool istPlzZeile(const QString& zeile) {
    return plzAnfang().match(zeile).hasMatch();
}

// Country names in the languages of the world's locales and in English
// ("Deutschland", "Österreich", "Schweiz", "France"), lower case, with their codes.
const QHash<QString, QString>& landnamen() {
    static const QHash<QString, QString> namen = [] {
        QHash<QString, QString> n;
        for (const QLocale& l :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString code = QLocale::territoryToCode(l.territory());
            if (!IsoLandcode(code)) continue;
            n.insert(l.nativeTerritoryName().toLower(), code);
            n.insert(QLocale::territoryToString(l.territory()).toLower(), code);
        }
        return n;
    }();
    return namen;
}

} // namespace

bool IsoLandcode(const QString& Land) {
    if (Land.size() != 2 || Land != Land.toUpper()) return false;
    return QLocale::codeToTerritory(Land) != QLocale::AnyTerritory;
}

QString LandAusText(const QString& Text) {
    const QString t = Text.trimmed();
    const QRegularExpressionMatch plz = plzAnfang().match(t);
    const QString kürzel = (plz.hasMatch() ? plz.captured(1) : t).toUpper();
    if (kürzel.isEmpty()) return {};
    if (const auto it = postPräfixe().constFind(kürzel); it != postPräfixe().constEnd()) return *it;
    if (IsoLandcode(kürzel)) return kürzel;
    return plz.hasMatch() ? QString() : landnamen().value(t.toLower());
}

QString Käuferanschrift::Zusammenfassung() const {
    return "Name:" + Name + ";Adresse1:" + Adresse1 + ";Adresse2:" + Adresse2 + ";Land:" + Land + ";PLZ:" + PLZ +
           ";Ort:" + Ort;
}

Käuferanschrift KäuferanschriftErmitteln(const Feldwerte& Kunde) {
    Käuferanschrift a;
    const auto zeile = [&](int n) { return Kunde.text("Adresse" + QString::number(n)).trimmed(); };
    // Stored addresses greet on line 1 ("Firma", "Hr.") and name on line 2;
    // others name on line 1.
    const int nameZeile = zeile(1).isEmpty() || istAnrede(zeile(1)) ? 2 : 1;
    int n = 5;
    while (n > nameZeile && zeile(n).isEmpty())
        --n;
    // A last line without a digit below the postcode line names the country.
    QString landZeile;
    if (n > nameZeile + 1 && !hatZiffer(zeile(n)) && istPlzZeile(zeile(n - 1))) landZeile = zeile(n--);
    // The name never gives the postcode, nor the postcode line the street.
    const bool plzZeileDa = n > nameZeile && istPlzZeile(zeile(n));
    const QString plzZeile = plzZeileDa ? zeile(n) : QString();
    const Ziffernlauf lauf = ersterZiffernlauf(plzZeile);
    a.PLZ = lauf.ziffern;
    a.Ort = lauf.rest;
    a.Name = zeile(nameZeile);
    QStringList straße;
    for (int i = nameZeile + 1; i < (plzZeileDa ? n : 6); ++i)
        if (!zeile(i).isEmpty()) straße << zeile(i);
    a.Adresse1 = straße.value(0);
    a.Adresse2 = straße.mid(1).join(QStringLiteral(", "));
    // A foreign address names its country by a line or a postal prefix ("A-1010
    // Wien"), none when it is unknown; any other lies in the seller's country,
    // Germany while the seller has none.
    if (!landZeile.isEmpty()) {
        a.Land = LandAusText(landZeile);
    } else if (plzZeileDa && !plzZeile.front().isDigit()) {
        a.Land = LandAusText(plzZeile);
    } else if (!a.Name.isEmpty() || plzZeileDa || !straße.isEmpty()) {
        a.Land = LandAusText(ZUGFeRDVariable("Land"));
        if (a.Land.isEmpty()) a.Land = QStringLiteral("DE");
    }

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
