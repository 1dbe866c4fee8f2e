/*
 * Edits a mask held in MaskenZustand and derives the names and texts the designer shows for it.
 * The functions share two conventions: MaskenElemente keeps entry 0 as a filler, so elements run
 * from 1 to MaskenElementAnzahl, and the tab titles live in one string separated by "|". Page
 * functions split that string, change the list, join it again and then bring the elements' page
 * numbers or the page arrays into line. Element functions convert between lines of text and the
 * table. The rest are pure functions without state.
 */
#include "masks/Maskengestaltung.h"

#include "core/DateiHilfen.h"
#include "core/Hochzaehlen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"

#include <QDir>

namespace zarfin {

namespace {

// Used for both joining and splitting, so text from ElementZeilen can be read back by
// ElementeAusZeilen.
const QString kElementzeilenTrenner = QStringLiteral("\r\n");

QString namensanfang(const QString& stammName) { return QStringLiteral("Maske") + stammName; }

// Page arrays of indexes 0 to n; new entries 0, entries kept at their indexes.
void seitenGröße(MaskenKopfSatz& k, int n) {
    // One entry more than there are pages, because index 0 belongs to the area outside the tabs.
    // When n shrinks, the entries at the end are dropped.
    k.SeitenFarbe.resize(n + 1);
    k.SeitenPosition.resize(n + 1);
    k.SeitenAusrichtung.resize(n + 1);
    k.SeitenEffekt.resize(n + 1);
}

// Splitting an empty string would yield one empty title and so count one page; the test makes it
// zero pages.
QStringList titelListe(const QString& seitenTitel) {
    return seitenTitel.isEmpty() ? QStringList() : seitenTitel.split(u'|');
}

} // namespace

QStringList Maskendateien(const QString& stammName) {
    QDir ordner(GlobalerOrdner);
    ordner.setNameFilters({namensanfang(stammName) + QStringLiteral("*.TXT")});
    ordner.setFilter(QDir::Files);
    // Windows matches file masks without regard to case.
    ordner.setSorting(QDir::Name | QDir::IgnoreCase);
    return ordner.entryList();
}

// Only finds a name and creates nothing, so a second call before the file is written gives the
// same name again.
QString NeuerMaskenname(const QString& stammName) {
    QVariant name = namensanfang(stammName) + QStringLiteral("0001");
    while (DateiVorhanden(GlobalerOrdner + name.toString() + QStringLiteral(".TXT"))) WertHochzählen(name, false);
    return name.toString() + QStringLiteral(".TXT");
}

QString MaskenNamensteil(const QString& dateiname, const QString& stammName) {
    QString teil = dateiname;
    TextErsetzen(teil, namensanfang(stammName), QString());
    TextErsetzen(teil, QStringLiteral(".TXT"), QString());
    return teil;
}

QString ElementZeilen(const MaskenZustand& m) {
    QStringList zeilen;
    // Starts at 1 to leave out the filler entry.
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e) zeilen.append(MaskenElementZeile(m.MaskenElemente[e]));
    return zeilen.join(kElementzeilenTrenner);
}

void ElementeAusZeilen(MaskenZustand& m, const QString& zeilen) {
    // One default element fills index 0, so the first line read lands at index 1.
    m.MaskenElemente = QList<MaskenElementSatz>(1);
    m.MaskenElementAnzahl = 0;
    if (zeilen.isEmpty()) return;
    for (const QString& zeile : TextZerlegen(zeilen, kElementzeilenTrenner)) {
        // Blank lines get no index: "A", "" and "B" become elements 1 and 2.
        if (zeile.isEmpty()) continue;
        MaskenElementSatz element;
        MaskenElementZerlegen(element, zeile);
        m.MaskenElemente.append(element);
        ++m.MaskenElementAnzahl;
    }
}

void ElementAnhängen(MaskenZustand& m, const QString& zeile) {
    MaskenElementSatz element;
    MaskenElementZerlegen(element, zeile);
    // Position and size from the line are overwritten; its page, class and texts stay.
    element.Left = 0;
    element.Top = 0;
    element.Width = 20;
    element.Height = 10;
    // Cuts or fills the list to the filler plus the counted elements, so that the append lands
    // exactly at MaskenElementAnzahl + 1, even if the list was still empty.
    m.MaskenElemente.resize(m.MaskenElementAnzahl + 1);
    m.MaskenElemente.append(element);
    ++m.MaskenElementAnzahl;
}

QString FelderDerKlasse(const MaskenZustand& m, const QString& klasse) {
    QString felder;
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e)
        if (m.MaskenElemente[e].Klasse.compare(klasse, Qt::CaseInsensitive) == 0)
            felder += m.MaskenElemente[e].Feld + u';';
    return felder;
}

// The title must not contain "|", which would be read back as a page boundary. SeitenAnzahl is
// taken from the list, not incremented, so it follows the title string.
void KarteiseiteHinzufügen(MaskenZustand& m, const QString& titel) {
    QStringList titel_ = titelListe(m.MaskenKopf.SeitenTitel);
    titel_.append(titel);
    m.MaskenKopf.SeitenTitel = titel_.join(u'|');
    m.SeitenAnzahl = int(titel_.size());
    seitenGröße(m.MaskenKopf, m.SeitenAnzahl);
}

void KarteiseiteLöschen(MaskenZustand& m, int k) {
    QStringList titel = titelListe(m.MaskenKopf.SeitenTitel);
    if (k < 1 || k > titel.size()) return;
    // Pages count from 1, list positions from 0.
    titel.removeAt(k - 1);
    m.MaskenKopf.SeitenTitel = titel.join(u'|');
    QList<MaskenElementSatz> bleiben(1);
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e) {
        MaskenElementSatz element = m.MaskenElemente[e];
        if (element.Seite == k) continue;
        // With page 2 deleted, elements of page 3 move to 2, while pages 0 and 1 keep theirs.
        if (element.Seite > k) --element.Seite;
        bleiben.append(element);
    }
    m.MaskenElemente = bleiben;
    // The filler entry is not counted.
    m.MaskenElementAnzahl = int(bleiben.size()) - 1;
    m.SeitenAnzahl = int(titel.size());
    seitenGröße(m.MaskenKopf, m.SeitenAnzahl);
}

void KarteiseitenTauschen(MaskenZustand& m, int c, int k) {
    QStringList titel = titelListe(m.MaskenKopf.SeitenTitel);
    if (c < 1 || k < 1 || c > titel.size() || k > titel.size() || c == k) return;
    titel.swapItemsAt(c - 1, k - 1);
    m.MaskenKopf.SeitenTitel = titel.join(u'|');
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e) {
        // A reference, so the assignment changes the table itself. The second test must stay an
        // "else if": an element just moved from k to c would otherwise be moved straight back.
        qint16& seite = m.MaskenElemente[e].Seite;
        if (seite == k)
            seite = qint16(c);
        else if (seite == c)
            seite = qint16(k);
    }
}

QStringList KarteiseitenAuswahl(const QString& titel, const QString& seitenTitel) {
    QStringList einträge{titel, QString()};
    // Page p ends up at index p + 1, after the title and the empty entry. The loop variable is a
    // copy, so remove touches only the shown text.
    for (QString t : titelListe(seitenTitel)) einträge.append(t.remove(u'&'));
    return einträge;
}

Rahmenschritt RahmenTaste(int keyCode, int shift) {
    Rahmenschritt s;
    if (keyCode < 37 || keyCode > 40) return s;
    // Alt resizes only without Shift and Ctrl; combined with either of them the key moves the
    // frame.
    const bool größe = !(shift & 1) && !(shift & 2) && (shift & 4);
    // Applies to moving only, and Shift wins over Ctrl. Ctrl+Left (37, 2) gives Left = -100, while
    // Alt+Down (40, 4) gives Height = 1.
    const int schritt = (shift & 1) ? 10 : (shift & 2) ? 100 : 1;
    const int richtung = (keyCode == 37 || keyCode == 38) ? -1 : 1;
    const bool waagrecht = keyCode == 37 || keyCode == 39;
    if (größe)
        (waagrecht ? s.Width : s.Height) = richtung;
    else
        (waagrecht ? s.Left : s.Top) = richtung * schritt;
    // Left and Right are held back from the text box; Up and Down still reach it.
    s.Verbraucht = waagrecht;
    return s;
}

QString RahmenText(const MaskenElementSatz& e) {
    const auto oder = [](const QString& t) { return t.isEmpty() ? QStringLiteral("<ohne>") : t; };
    return e.Feld + QStringLiteral(" -> ") + e.Klasse + QStringLiteral("; Beschriftung: ") + oder(e.Beschriftung) +
           QStringLiteral("; Hilfstext: ") + oder(e.ElementHilfstext);
}

// Numbers between the listed ones, such as 2, 9 and 11, fall to Andere.
Feldgruppe FeldgruppeVonTyp(int typ) {
    switch (typ) {
    case 1: return Feldgruppe::Schalter;
    case 3: case 4: case 5: case 6: case 7: return Feldgruppe::Zahl;
    case 8: return Feldgruppe::Datum;
    case 10: case 12: return Feldgruppe::Text;
    default: return Feldgruppe::Andere;
    }
}

QStringList Sonderelementnamen(int stammArt) {
    switch (stammArt) {
    case 1:
        return {"Videoleiste", "Grafikanzeige", "Grafikdateianzeige", "VK-Preisanzeige", "Währung",
                "VKBruttoWährung", "VKNettoWährung", "GewinnAlsBetrag", "GewinnAlsProzent", "ZielGewinnProzent",
                "MengenPreise", "Preisgruppen", "EinkaufsPreise", "Stücklisten", "StücklisteBerechnen",
                "StücklisteVerschiebenUnten", "StücklisteVerschiebenOben", "SerienNummern", "WebSchalter",
                "Kalkulationsart"};
    case 2:
        return {"Videoleiste", "Grafikanzeige", "Grafikdateianzeige", "Kundenart", "Währung", "SonderPreise",
                "Rechnungsanschriften", "Lieferanschriften", "Zahlungskonditionen", "Versandkonditionen",
                "EMailSchalter", "SerienNummern", "AlternativeFibuKonten", "KundenVarioTabelle", "KundenKontakte",
                "WebSchalter", "WarnhinweisVorgangNeu", "SEPALastschriftMandatArt", "IBANMaske",
                "KundenLieferantenRabatte"};
    case 4: return {"Videoleiste", "TextbausteinArt", "WebSchalter", "Kalkulationsart"};
    // Other kinds, 3 among them, offer no special elements.
    default: return {};
    }
}

// The third field is written even when empty, so the check mark stays fourth: an enabled, checked
// entry ends in ";;1".
QString Menüeintrag(const QString& text, const QString& icon, bool gesperrt, bool markiert) {
    return text + u';' + icon + u';' + (gesperrt ? QStringLiteral("1") : QString()) +
           (markiert ? QStringLiteral(";1") : QString());
}

QString UnzulässigesMaskenzeichen(const QString& text) {
    for (const QChar c : text) {
        if (c == u';') return QStringLiteral("\";\" (Semikolon)");
        if (c == u'|') return QStringLiteral("\"|\" (senkrechter Strich)");
        if (c == u'\r' || c == u'\n') return QStringLiteral("Zeilenumbruch");
    }
    return {};
}

} // namespace zarfin
