#include "core/Anschrift.h"

#include "core/Einstellungen.h"
#include "core/Laender.h"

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

// Letters and digits of a postcode: a run of fewer than three is a house or a floor ("3. OG").
qsizetype zeichenzahl(const QString& plz) {
    qsizetype zeichen = 0;
    for (const QChar c : plz) zeichen += c.isLetterOrNumber();
    return zeichen;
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

// The country of a postal prefix or ISO code ("D", "at"); empty for others.
QString kürzelLand(const QString& kürzel) {
    const QString k = kürzel.toUpper();
    if (const auto it = postPräfixe().constFind(k); it != postPräfixe().constEnd()) return *it;
    return IsoLandcode(k) ? k : QString();
}

// A first address line that only greets, the name following on the second:
// salutations and titles as address books write them, with or without "." or
// ":", in any case, joined by "und", "u." or "&" ("Hr.", "Firma:", "Herrn Dr.",
// "Frau Dr. med.", "Fam.", "Mr. & Mrs.", "An die").
bool istAnrede(const QString& zeile) {
    static const QSet<QString> anreden{
        "firma", "fa",     "herr",   "herrn",  "hr",     "hrn",      "frau",   "fr",  "fräulein", "frl",  "familie",
        "fam",   "eheleute", "ehepaar", "herren", "an",   "dr",       "dres",   "prof", "univ",   "med",  "dent",
        "vet",   "rer",    "nat",    "phil",   "jur",    "oec",      "pol",    "habil", "h.c",    "dipl", "ing",
        "kfm",   "mag",    "mr",     "mrs",    "ms",     "miss",     "messrs", "monsieur", "madame", "mme", "mlle"};
    static const QSet<QString> bindewörter{"und", "u", "&", "+", "die", "den", "das", "damen"};
    // "Dr.-Ing." and "Dipl.-Kfm." are two titles each.
    static const QRegularExpression trenner(QStringLiteral("[\\s/]+|(?<=\\.)-"));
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

// A line that begins with its postcode ("10115 Berlin"), or with a postal prefix
// and "-" before it ("D-10115 Berlin", "GB-SW1A 1AA London"; letters first only
// behind a prefix that names a country), or with a prefix in capitals that names
// a country and a blank ("A 1010 Wien", "PL 00-950 Warszawa"; "VLT 1117" is a
// postcode); never a street that ends with its number.
struct PlzAnfang {
    bool gefunden = false;
    QString präfix;
    qsizetype plz = 0; // where the postcode begins
};

PlzAnfang plzAnfang(const QString& zeile) {
    static const QRegularExpression anfang(
        QStringLiteral("^(?:([A-Za-z]{1,3})\\s*-\\s*|([A-Z]{1,3})\\s+(?=[A-Za-z]{0,3}\\d))?([A-Za-z]{0,3})\\d"));
    const QRegularExpressionMatch m = anfang.match(zeile);
    if (!m.hasMatch()) return {};
    const QString präfix = m.hasCaptured(1) ? m.captured(1) : m.captured(2);
    // Letters before the digits, and a prefix before a blank, only where it names a country.
    if ((!m.captured(3).isEmpty() || m.hasCaptured(2)) && kürzelLand(präfix).isEmpty()) return {};
    return {true, präfix, m.capturedStart(3)};
}

// Postcode and city, each trimmed; both empty when none was found.
struct PlzUndOrt {
    QString plz, ort;
    bool gefunden = false;
};

// A postcode at the start of a line and at its end, for one form of postcodes.
struct PlzMuster {
    QRegularExpression vorn, hinten;
    explicit PlzMuster(const QString& form = {})
        : vorn("^(?:" + form + ")(?=$|[\\s,/;])"), hinten("(?:^|[\\s,])(" + form + ")\\s*$") {}
};

// The forms to try for a country's postcode, each compiled once: the country's
// own where one of their parts holds no digit, then a postcode's words: each
// holds digits, some letters before or behind them ("10115", "00-950", "111 51",
// "SW1A 1AA"), joined by a blank or a hyphen.
QList<const PlzMuster*> plzMuster(const QString& land) {
    static const QHash<QString, PlzMuster> formen = [] {
        QHash<QString, PlzMuster> f;
        for (const Land& l : Laender())
            if (*l.plzForm) f.emplace(QString::fromLatin1(l.code), QString::fromLatin1(l.plzForm));
        return f;
    }();
    static const PlzMuster wörter = [] {
        const QString wort = QStringLiteral("[A-Za-z]{0,3}\\d+(?:[A-Za-z]{1,2}\\d*)?");
        return PlzMuster(wort + "(?:[ -]" + wort + ")*");
    }();
    QList<const PlzMuster*> muster;
    if (const auto it = formen.constFind(land); it != formen.constEnd()) muster << &*it;
    return muster << &wörter;
}

// The postcode at the start of `text` as the country writes it, the city behind it.
PlzUndOrt plzVornAlsForm(const QString& text, const QString& land) {
    for (const PlzMuster* muster : plzMuster(land))
        if (const QRegularExpressionMatch m = muster->vorn.match(text); m.hasMatch())
            return {m.captured(), text.mid(m.capturedEnd()).trimmed(), true};
    return {};
}

// The same, else the first run of digits and the text behind it ("10115/Berlin").
PlzUndOrt plzVorn(const QString& text, const QString& land) {
    if (PlzUndOrt p = plzVornAlsForm(text, land); p.gefunden) return p;
    const Ziffernlauf lauf = ersterZiffernlauf(text);
    return {lauf.ziffern, lauf.rest, lauf.gefunden};
}

// The postcode at the end of a line that begins with the city ("London SW1A 1AA").
PlzUndOrt plzHinten(const QString& text, const QString& land) {
    for (const PlzMuster* muster : plzMuster(land)) {
        if (const QRegularExpressionMatch m = muster->hinten.match(text); m.hasMatch()) {
            QString ort = text.left(m.capturedStart(1)).trimmed();
            while (ort.endsWith(u',')) ort = ort.chopped(1).trimmed();
            return {m.captured(1), ort, true};
        }
    }
    return {};
}

// Above a country line, a line that begins with a postcode of letters and digits
// ("EC1A 1BB London") or ends with one ("London SW1A 1AA", "New York, NY
// 10001"); never a street's number ("Hauptstr. 5"), which is shorter.
PlzUndOrt plzÜberLand(const QString& text, const QString& land) {
    for (const PlzUndOrt& p : {plzVornAlsForm(text, land), plzHinten(text, land)})
        if (zeichenzahl(p.plz) >= 4) return p;
    return {};
}

// Lower case with single blanks, as country names are compared.
QString namensform(const QString& text) { return text.simplified().toLower(); }

// Country names in German and English from the table, and in the languages of
// the world's locales ("Nederland", "Polska"), with their codes.
const QHash<QString, QString>& landnamen() {
    static const QHash<QString, QString> namen = [] {
        QHash<QString, QString> n;
        for (const QLocale& l :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString code = QLocale::territoryToCode(l.territory());
            if (!IsoLandcode(code)) continue;
            n.insert(namensform(l.nativeTerritoryName()), code);
            n.insert(namensform(QLocale::territoryToString(l.territory())), code);
        }
        for (const Land& l : Laender()) {
            QStringList alle{QString::fromUtf8(l.englisch), QString::fromUtf8(l.deutsch)};
            alle += QString::fromUtf8(l.weitere).split(u'|', Qt::SkipEmptyParts);
            for (const QString& name : alle) n.insert(namensform(name), QString::fromLatin1(l.code));
        }
        n.remove(QString()); // a locale without a name of its own
        return n;
    }();
    return namen;
}

// A line that begins with a postcode, read as the country `zeilenLand` writes
// it, else as its prefix's country does.
struct GelesenePlzZeile {
    PlzAnfang anfang;
    PlzUndOrt plz;
};

std::optional<GelesenePlzZeile> plzZeile(const QString& zeile, const QString& zeilenLand) {
    const PlzAnfang anfang = plzAnfang(zeile);
    if (!anfang.gefunden) return {};
    const PlzUndOrt plz = plzVorn(zeile.mid(anfang.plz), zeilenLand.isEmpty() ? kürzelLand(anfang.präfix) : zeilenLand);
    if (zeichenzahl(plz.plz) < 3) return {};
    return GelesenePlzZeile{anfang, plz};
}

} // namespace

bool IsoLandcode(const QString& Land) {
    if (Land.size() != 2 || Land != Land.toUpper()) return false;
    return QLocale::codeToTerritory(Land) != QLocale::AnyTerritory;
}

QString LandAusText(const QString& Text) {
    const QString t = Text.trimmed();
    if (const PlzAnfang plz = plzAnfang(t); plz.gefunden) return kürzelLand(plz.präfix);
    if (const QString land = kürzelLand(t); !land.isEmpty()) return land;
    return landnamen().value(namensform(t));
}

std::optional<Postleitzahlzeile> PostleitzahlwertLesen(const QString& Wert, const QString& Land) {
    const QString w = Wert.trimmed();
    const PlzAnfang anfang = plzAnfang(w);
    const PlzUndOrt p = plzVorn(w.mid(anfang.plz), Land);
    if (!p.gefunden) return {};
    return Postleitzahlzeile{anfang.präfix, Land, p.plz, p.ort};
}

namespace {

// Any number of lines, line 1 first.
Anschrift anschriftLesen(const QStringList& Zeilen) {
    Anschrift a;
    const int anzahl = int(Zeilen.size());
    // Each line read once: the rule looks at most lines several times.
    QStringList zeilen{QString()};
    for (const QString& z : Zeilen) zeilen << z.trimmed();
    static const QString leer;
    const auto zeile = [&](int n) -> const QString& { return n >= 1 && n <= anzahl ? zeilen[n] : leer; };
    // Stored addresses greet on line 1 ("Firma", "Hr.") and name on line 2;
    // others name on line 1.
    const int nameZeile = zeile(1).isEmpty() || istAnrede(zeile(1)) ? 2 : 1;
    int n = anzahl;
    while (n > nameZeile && zeile(n).isEmpty())
        --n;
    // A last line without a digit names the country: below the postcode line by
    // any name or code, below another line by a country's name ("Polen"). Any
    // other line is an address line ("z. Hd. Herrn Meier", "Einkauf").
    QString landZeile;
    if (n > nameZeile + 1 && !hatZiffer(zeile(n)) &&
        (plzZeile(zeile(n - 1), {}) ? !LandAusText(zeile(n)).isEmpty() : landnamen().contains(namensform(zeile(n))))) {
        a.LandZeile = n;
        landZeile = zeile(n--);
    }
    const QString zeilenLand = landZeile.isEmpty() ? QString() : LandAusText(landZeile);
    // The name never gives the postcode, nor the postcode line the street. The
    // last line above a country line may end with the postcode ("London SW1A
    // 1AA"); lines below the postcode line are address lines ("z. Hd. Frau
    // Huber", "3. OG", "Postfach 12 34").
    int plzNr = 0;
    GelesenePlzZeile gelesen;
    for (int i = n; i > nameZeile && plzNr == 0; --i) {
        if (const std::optional<GelesenePlzZeile> z = plzZeile(zeile(i), zeilenLand)) {
            gelesen = *z;
            plzNr = i;
        } else if (i == n && !landZeile.isEmpty() && (gelesen.plz = plzÜberLand(zeile(i), zeilenLand)).gefunden) {
            plzNr = i;
        }
    }
    a.PlzZeile = plzNr;
    a.PLZ = gelesen.plz.plz;
    a.Ort = gelesen.plz.ort;
    a.Name = zeile(nameZeile);
    QStringList straße;
    for (int i = nameZeile + 1; i <= n; ++i)
        if (i != plzNr && !zeile(i).isEmpty()) straße << zeile(i);
    a.Adresse1 = straße.value(0);
    a.Adresse2 = straße.mid(1).join(QStringLiteral(", "));
    // A foreign address names its country by a line or a postal prefix ("A-1010
    // Wien"), none when it is unknown; a postcode line without either lies in
    // the sender's country. Without a postcode line ("Wien") the country would
    // be a guess.
    if (!landZeile.isEmpty() || !gelesen.anfang.präfix.isEmpty())
        a.Land = zeilenLand.isEmpty() ? kürzelLand(gelesen.anfang.präfix) : zeilenLand;
    else
        a.OhneLand = plzNr > 0;
    return a;
}

// The country of the ISO code in the table of countries; none for one it does not know.
const Land* landNachCode(const QString& land) {
    static const QHash<QString, const Land*> länder = [] {
        QHash<QString, const Land*> l;
        for (const Land& x : Laender()) l.insert(QString::fromLatin1(x.code), &x);
        return l;
    }();
    return länder.value(land);
}

// Whether the postcode has as many digits as the country's postcodes all have; true where they differ.
bool ziffernDesLandes(const Anschrift& a, const Land& l) {
    if (*l.plzForm || l.plzZiffern == 0) return true;
    // Digits, a blank or hyphen only between two of them ("00-950", "111 51").
    int anzahl = 0;
    for (qsizetype i = 0; i < a.PLZ.size(); ++i) {
        const QChar c = a.PLZ[i];
        if (c.isDigit()) ++anzahl;
        else if ((c != u' ' && c != u'-') || i == 0 || i + 1 == a.PLZ.size() || !a.PLZ[i + 1].isDigit()) return false;
    }
    return anzahl == l.plzZiffern;
}

// Whether the country writes the address's postcode so: by its form where one
// of its parts holds letters (read here without a country, "1012 LG Amsterdam"
// gives "1012" and "LG Amsterdam"), by its number of digits where all have as
// many; any postcode where the table knows neither.
bool plzDesLandes(const Anschrift& a, const QString& land) {
    const Land* l = landNachCode(land);
    if (!l) return true;
    if (*l->plzForm) return PlzMuster(QString::fromLatin1(l->plzForm)).vorn.match(a.PLZ + " " + a.Ort).hasMatch();
    return ziffernDesLandes(a, *l);
}

} // namespace

Anschrift AnschriftAusZeilen(const std::array<QString, 5>& Zeilen) {
    return anschriftLesen(QStringList(Zeilen.begin(), Zeilen.end()));
}

Anschrift AnschriftAusText(const QString& Text) {
    static const QRegularExpression zeilenende(QStringLiteral("\\r\\n|\\r|\\n"));
    return anschriftLesen(Text.split(zeilenende));
}

QString AnschriftLand(const Anschrift& a) {
    // "D-8033 München" names Germany, but no German postcode (its digits all have five): where it
    // lies would be a guess as well.
    if (!a.OhneLand) {
        const Land* l = landNachCode(a.Land);
        return a.PLZ.isEmpty() || !l || ziffernDesLandes(a, *l) ? a.Land : QString();
    }
    QString land = LandAusText(EinstellungLesen(QStringLiteral("ZUGFeRDVariableLand")).trimmed());
    if (land.isEmpty()) land = QStringLiteral("DE");
    // "1010 Wien" is no German address, and which country it lies in would be a guess.
    return plzDesLandes(a, land) ? land : QString();
}

} // namespace zarfin
