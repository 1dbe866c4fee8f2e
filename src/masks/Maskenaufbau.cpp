// The builder's decisions per element. Every rule that the window carries out
// is decided here, so that a test can check a whole mask without widgets.
#include "masks/Maskenaufbau.h"

#include "core/TextHilfen.h"
#include "core/ZahlenFormate.h"
#include "database/Feldbereiche.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Schema.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace zarfin {

// Copies the fields in table order into plain records, so that the planning code and its tests can
// work from a list instead of an open table. An empty source table or source field name is filled
// with the table's or field's own name, independently of each other.
Tabellenfelder TabellenfelderLesen(const jet::TableDef& tabelle) {
    Tabellenfelder felder;
    const auto fields = tabelle.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const jet::Field f = fields[i];
        QString quelle = f.SourceTable();
        QString quellFeld = f.SourceField();
        // A field of the company's own table is its own source.
        if (quelle.isEmpty()) quelle = tabelle.Name();
        if (quellFeld.isEmpty()) quellFeld = f.Name();
        felder.append({f.Name(), f.Type(), f.Size(), quelle, quellFeld});
    }
    return felder;
}

// Returns the first field whose name matches without regard to case, or null. The pointer leads
// into the caller's list, so it holds only while that list lives unchanged; MaskePlanen keeps it
// for the span of one element.
const MaskenFeld* FeldSuchen(const Tabellenfelder& felder, const QString& name) {
    for (const MaskenFeld& f : felder)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// Several kinds share one name, so the name cannot be turned back into a kind: MskInp and MskText
// both give TDBText, and MskCB and the two input combos give TDBCombo. PflichtfeldPrüfbar compares
// against these very strings, so a changed spelling has to be changed there too.
QString SteuerelementTypName(Steuerelement art) {
    switch (art) {
    case Steuerelement::MskInp:
    case Steuerelement::MskText: return QStringLiteral("TDBText");
    case Steuerelement::MskZahl: return QStringLiteral("TDBNumber");
    case Steuerelement::MskDate: return QStringLiteral("TDBDate");
    case Steuerelement::MskMask: return QStringLiteral("TDBMask");
    case Steuerelement::MskCheck: return QStringLiteral("CheckBox");
    case Steuerelement::MskInpComboFix:
    case Steuerelement::MskInpComboVariabel:
    case Steuerelement::MskCB: return QStringLiteral("TDBCombo");
    case Steuerelement::MskLabel:
    case Steuerelement::MskGrafik:
    case Steuerelement::MskGrafikDatei: return QStringLiteral("C1Elastic");
    case Steuerelement::MskDBOptSet: return QStringLiteral("SSDBOptSet");
    case Steuerelement::MskCommand: return QStringLiteral("SSDBCommand");
    case Steuerelement::MskGrid: return QStringLiteral("TDBGrid");
    case Steuerelement::SSDBData1: return QStringLiteral("SSDBData");
    case Steuerelement::Keins: break;
    }
    return {};
}

// MaskePlanen numbers a kind with true by its own counter, while a kind with false keeps the fixed
// number from its rule. A new kind falls under default and counts as loaded unless it is listed
// here.
bool WirdGeladen(Steuerelement art) {
    switch (art) {
    case Steuerelement::Keins:
    case Steuerelement::MskCB:
    case Steuerelement::MskGrid:
    case Steuerelement::MskGrafik:
    case Steuerelement::MskGrafikDatei:
    case Steuerelement::SSDBData1: return false;
    default: return true;
    }
}

// Puts flags back to false and indices and detail grid pages to -1. The kept VKPreisanzeigeIndex
// may stem from the mask before, which is why it means nothing until HatVKPreisanzeige is set
// again.
void SonderelementeZurücksetzen(SonderelementZustand& zustand) {
    const int vkPreisanzeige = zustand.VKPreisanzeigeIndex;
    zustand = {};
    zustand.VKPreisanzeigeIndex = vkPreisanzeige;
}

// Position, alignment and effect are stored one higher than their meaning, with 0 for not set. A
// stored position 2 becomes 1 (above), and an alignment 0 becomes 7, which is column 2, row 1. The
// page number must not be negative.
SeitenDarstellung SeitenDarstellungVon(const MaskenKopfSatz& kopf, int seite) {
    // A list too short for the page reads as 0, so the page gets the same defaults as one with
    // nothing set.
    const auto wert = [seite](const auto& liste) { return seite < liste.size() ? int(liste[seite]) : 0; };
    SeitenDarstellung d;
    const int position = wert(kopf.SeitenPosition);
    const int ausrichtung = wert(kopf.SeitenAusrichtung);
    const int effekt = wert(kopf.SeitenEffekt);
    d.Beschriftungsposition = position == 0 ? 0 : position - 1;
    d.Beschriftungsausrichtung = ausrichtung == 0 ? 7 : ausrichtung - 1;
    d.Effekt = effekt == 0 ? 0 : effekt - 1;
    d.Farbe = seite < kopf.SeitenFarbe.size() ? kopf.SeitenFarbe[seite] : 0;
    return d;
}

namespace {

using Flagge = bool SonderelementZustand::*;
using Index = int SonderelementZustand::*;

// One composite element: its control, what it binds and shows, what it records.
struct Sonderregel {
    // Compared in upper case with the element's Feld. It is read as UTF-8, which the umlauts in
    // the names depend on.
    const char* name;
    Steuerelement art;
    // Fixed number of a single combo or detail grid. For the loaded kinds MaskePlanen overwrites
    // it with the running index, so their entries leave it at 0.
    int nummer = 0;
    // Member of the state that is set to true when the element gets its control; null records
    // nothing.
    Flagge flagge = nullptr;
    // Member of the state that receives the control's index; null records nothing.
    Index index = nullptr;
    const char* caption = "";
    const char* hilfe = "";
    const char* bild = "";
};

// The table is built once, at the first call, and searched from the front. Grid numbers 0 to 3
// each serve two elements, for example 1 for EinkaufsPreise and Rechnungsanschriften. A grid
// number also indexes UntertabellenSeite and so has to stay below its size of 8; a combo number
// picks the case in sonderCombo.
const QList<Sonderregel>& sonderregeln() {
    using S = SonderelementZustand;
    using E = Steuerelement;
    static const QList<Sonderregel> regeln{
        {"Videoleiste", E::SSDBData1},
        {"Grafikanzeige", E::MskGrafik, 0, &S::HatGrafikanzeige},
        {"Grafikdateianzeige", E::MskGrafikDatei, 0, &S::HatGrafikdateianzeige},
        {"VK-Preisanzeige", E::MskZahl, 0, &S::HatVKPreisanzeige, &S::VKPreisanzeigeIndex},
        {"VKBruttoWährung", E::MskZahl, 0, nullptr, &S::VKBruttoWährungIndex},
        {"VKNettoWährung", E::MskZahl, 0, nullptr, &S::VKNettoWährungIndex},
        {"GewinnAlsBetrag", E::MskZahl, 0, nullptr, &S::GewinnAlsBetragIndex},
        {"GewinnAlsProzent", E::MskZahl, 0, nullptr, &S::GewinnAlsProzentIndex},
        {"ZielGewinnProzent", E::MskZahl, 0, nullptr, &S::ZielGewinnProzentIndex},
        {"Währung", E::MskCB, 0, &S::HatWährungsElement},
        {"Zahlungskonditionen", E::MskCB, 1, &S::HatZahlungskonditionen},
        {"Versandkonditionen", E::MskCB, 2, &S::HatVersandkonditionen},
        {"Kundenart", E::MskCB, 3},
        {"Kalkulationsart", E::MskCB, 4},
        {"WarnhinweisVorgangNeu", E::MskCB, 5, &S::HatWarnhinweisVorgangNeu},
        {"SEPALastschriftMandatArt", E::MskCB, 6},
        {"IBANMaske", E::MskMask},
        {"Stücklisten", E::MskGrid, 0, &S::HatStückliste, nullptr, "Stückliste"},
        {"EinkaufsPreise", E::MskGrid, 1, &S::HatEinkaufspreise, nullptr, "Einkaufspreise"},
        {"MengenPreise", E::MskGrid, 2, &S::HatMengenpreise, nullptr, "Mengenpreise"},
        {"Preisgruppen", E::MskGrid, 3, &S::HatPreisgruppen, nullptr, "Preisgruppen"},
        {"SerienNummern", E::MskGrid, 4, &S::HatSeriennummern, nullptr, "Seriennummern"},
        {"SonderPreise", E::MskGrid, 0, &S::HatSonderpreise, nullptr, "Artikel-Sonderpreise"},
        {"Rechnungsanschriften", E::MskGrid, 1, &S::HatRechnungsanschriften, nullptr, "Alternative Rechnungsanschriften"},
        {"Lieferanschriften", E::MskGrid, 2, &S::HatLieferanschriften, nullptr, "Alternative Lieferanschriften"},
        {"AlternativeFibuKonten", E::MskGrid, 3, &S::HatAlternativeFiBuKonten, nullptr, "Alternative FiBu-Konten pro USt-Kürzel"},
        {"KundenVarioTabelle", E::MskGrid, 5, &S::HatKundenVariotabelle, nullptr, "Kunden-Variotabelle"},
        {"KundenKontakte", E::MskGrid, 6, &S::HatKundenKontakte, nullptr, "Kunden-Kontakte"},
        {"KundenLieferantenRabatte", E::MskGrid, 7, &S::HatLieferantenRabatte, nullptr, "Lieferanten Rabatt"},
        {"StücklisteBerechnen", E::MskCommand, 0, nullptr, &S::StücklisteBerechnenIndex, "Berechnen", "Stückliste komplett neu rechnen"},
        {"StücklisteVerschiebenUnten", E::MskCommand, 0, nullptr, &S::StücklisteNachUntenIndex, "", "Stücklistenzeile nach unten verschieben", "Pfeilunten.ico"},
        {"StücklisteVerschiebenOben", E::MskCommand, 0, nullptr, &S::StücklisteNachObenIndex, "", "Stücklistenzeile nach oben verschieben", "Pfeiloben.ico"},
        {"EMailSchalter", E::MskCommand, 0, nullptr, &S::EMailSchalterIndex, "", "Email an gespeicherte Adresse erstellen", "Email32.ico"},
        {"WebSchalter", E::MskCommand, 0, nullptr, &S::WebSchalterIndex, "", "Gespeicherte Webadresse aufrufen", "Internet32.ico"},
        {"TextbausteinArt", E::MskDBOptSet},
    };
    return regeln;
}

// Returns the rule for an element's Feld, ignoring case, or null for an unknown name, which makes
// MaskePlanen drop the element. The pointer stays valid because the table is static.
const Sonderregel* sonderregel(const QString& feld) {
    const QString name = feld.toUpper();
    for (const Sonderregel& r : sonderregeln())
        if (QString::fromUtf8(r.name).toUpper() == name) return &r;
    return nullptr;
}

// The bound inputs whose index the price block and the buttons need.
Index eingabeIndex(const QString& feldGroß) {
    using S = SonderelementZustand;
    // The names must be in upper case, because the caller passes the field name already converted
    // and the comparison is exact.
    static const QList<std::pair<QString, Index>> indizes{
        {"PREIS", &S::PreisIndex},           {"USTSCHLÜSSEL", &S::UStSchlüsselIndex},
        {"EK", &S::EKIndex},                 {"GESAMTEKWERT", &S::GesamtEKWertIndex},
        {"GESAMTEKSTÜCK", &S::GesamtEKStückIndex}, {"EKMITTEL", &S::EKMittelIndex},
        {"BTX", &S::BTXIndex},               {"WEBADRESSE", &S::WebadresseIndex},
    };
    for (const auto& [name, index] : indizes)
        if (name == feldGroß) return index;
    return nullptr;
}

// Chooses the control for a bound input from the field type and, for text fields, from the
// element's switches. Keins makes MaskePlanen skip the element, which happens for a type not
// listed here and for a text field with an Eingabehilfe above 3.
Steuerelement eingabeArt(MaskenElementSatz& e, const MaskenFeld& feld) {
    switch (feld.Typ) {
    case jet::dbInteger:
    case jet::dbLong:
    case jet::dbCurrency:
    case jet::dbSingle:
    case jet::dbDouble: return Steuerelement::MskZahl;
    case jet::dbDate: return Steuerelement::MskDate;
    case jet::dbBoolean: return Steuerelement::MskCheck;
    case jet::dbText:
        // Schalter1 outranks Eingabehilfe: with Schalter1 set and an Eingabehilfe of 2 the result
        // is MskText and not a combo.
        if (e.Schalter1) return Steuerelement::MskText;
        if (e.Eingabehilfe <= 1) return Steuerelement::MskInp;
        if (e.Eingabehilfe == 2) return Steuerelement::MskInpComboFix;
        if (e.Eingabehilfe == 3) return Steuerelement::MskInpComboVariabel;
        return Steuerelement::Keins;
    // The switch is written into the mask's own record, so later readers of the element see it set
    // for a memo whatever the mask file said.
    case jet::dbMemo: e.Schalter1 = true; return Steuerelement::MskText;
    default: return Steuerelement::Keins;
    }
}

// The leading number of a text as Val reads it: a point as decimal separator,
// 0 when the text starts with no number.
double führendeZahl(const QString& text) {
    // Matches only at the start of the text: "12.5 cm" gives 12.5, ".5" gives 0.5, and "2,5" gives
    // 2 because the comma ends the number.
    static const QRegularExpression zahl(QStringLiteral("^\\s*[-+]?\\d*\\.?\\d+"));
    const auto treffer = zahl.match(text);
    return treffer.hasMatch() ? treffer.captured().trimmed().toDouble() : 0;
}

// Gives no value for an empty or unreadable text, so that the caller keeps its default limit.
std::optional<QDate> gültigesDatum(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The first pattern that yields a valid date wins. The locale's short format stands first, so
    // it decides where a text would fit more than one pattern.
    for (const QString& muster : {QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("d.M.yyyy"),
                                  QStringLiteral("d.M.yy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QLocale().toDate(t, muster);
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// The fixed lists of the single combos 3, 4 and 6.
void festeListe(GeplantesSteuerelement& s, int nummer) {
    // The numbers are those of the MskCB rules in sonderregeln. Any other number leaves the
    // control as it is, without binding or entries.
    switch (nummer) {
    case 3:
        s.DataField = QStringLiteral("OPKontoArt");
        s.Einträge = {"Kunde;K", "Lieferant;L", "Beides(K+L);B", "Vertreter;V", "Sonstiges;S"};
        break;
    case 4:
        s.DataField = QStringLiteral("Kalkulationsart");
        s.Einträge = {"ohne;", "Material;M", "Lohn;L", "Fix;F"};
        break;
    case 6:
        s.DataField = QStringLiteral("SEPALastschriftMandatArt");
        s.Einspaltig = true;
        // Equals the number of entries below; a longer or shorter list needs this number adjusted.
        s.DropDownZeilen = 11;
        s.Einträge = {"ohne",
                      "1-Einmaliger Einzug (Basis)",
                      "2-Mehrfach-Einzug Ersteinzug (Basis)",
                      "3-Mehrfach-Einzug Folgeeinzug (Basis)",
                      "4-Mehrfach-Einzug Letzter Einzug (Basis)",
                      "5-Mehrfach-Einzug Automatisch (Basis)",
                      "11-Einmaliger Einzug (Firmen)",
                      "12-Mehrfach-Einzug Ersteinzug (Firmen)",
                      "13-Mehrfach-Einzug Folgeeinzug (Firmen)",
                      "14-Mehrfach-Einzug Letzter Einzug (Firmen)",
                      "15-Mehrfach-Einzug Automatisch (Firmen)"};
        break;
    default: break;
    }
}

// Sets the binding and list of a single combo by its fixed number. This works because WirdGeladen
// is false for MskCB, so the number from the rule is still in Index when MaskePlanen calls this.
void sonderCombo(GeplantesSteuerelement& s, int nummer, int stammArt) {
    switch (nummer) {
    case 0:
        // With stammArt 1 the currency combo stays unbound: it gets its list but no DataField.
        if (stammArt != 1) s.DataField = QStringLiteral("WährungVorgabe");
        s.ListField = s.BoundColumn = QStringLiteral("Währung");
        s.Währungsliste = true;
        break;
    case 1:
    case 2:
    case 5:
        // The three combos differ only in the field they write; the shown and the bound column are
        // "Text" for each of them.
        s.DataField = nummer == 1 ? QStringLiteral("Zahlung")
                      : nummer == 2 ? QStringLiteral("Versand")
                                    : QStringLiteral("WarnhinweisVorgangNeu");
        s.ListField = s.BoundColumn = QStringLiteral("Text");
        break;
    default: festeListe(s, nummer); break;
    }
}

// Entries are "text;value" pairs. The letters marked with & differ from one another, so a new
// option with a shortcut needs a letter not yet taken.
const QStringList textartOptionen{"Z&ahlung;A", "&Betreff;B", "&Versand;V", "&Textzeile;T", "&Zwischensummenzeile;Z",
                                  "Su&mmenzeile;S", "A&ufschlagzeile;+", "Abschla&gzeile;-", "Warnhinweis;W", "EMailtext;E"};

// Step C7: the properties by the control's type.
void eigenschaften(GeplantesSteuerelement& s, const MaskenElementSatz& e, const MaskenFeld* feld, bool bruttoModus) {
    s.Textfarbe = e.Textfarbe;
    s.Hintergrundfarbe = e.Hintergrundfarbe;
    const bool eingabe = e.Klasse.toUpper() == QStringLiteral("EINGABE");
    // Locking and tab stop go together, so that the tab key passes over a locked input. Kinds that
    // do not call this keep the TabStop set before, as the serial number grid does.
    const auto sperre = [&] {
        s.Gesperrt = e.Eingabesperre;
        s.TabStop = !e.Eingabesperre;
    };
    switch (s.Art) {
    case Steuerelement::MskInp:
    case Steuerelement::MskText:
        sperre();
        // The stored alignment is one higher than the planned one, and 0 means not set. Text then
        // defaults to 0 (left), numbers further down to 1 (right); a stored 3 gives 2 (centred).
        s.Ausrichtung = e.Ausrichtung == 0 ? 0 : e.Ausrichtung - 1;
        // Without a field, with size 0 or for a memo, MaxLänge stays 0, which means no limit.
        if (feld && feld->Größe > 0 && feld->Typ != jet::dbMemo) s.MaxLänge = int(feld->Größe);
        if (!e.Wert1.isEmpty()) s.Format = e.Wert1;
        break;
    case Steuerelement::MskZahl: {
        sperre();
        s.Ausrichtung = e.Ausrichtung == 0 ? 1 : e.Ausrichtung - 1;
        s.Negativfarbe = e.Negativfarbe;
        // Text that readNumber cannot read leaves the limit at its wide default, just like an
        // empty one; the same goes for Wert2 and the upper limit.
        if (!e.Wert1.isEmpty())
            if (const auto w = input::readNumber(e.Wert1)) s.MinWert = *w;
        if (!e.Wert2.isEmpty())
            if (const auto w = input::readNumber(e.Wert2)) s.MaxWert = *w;
        // A mask file may allow more than the field holds or means (an older one
        // VAT keys to 9); the input then refuses what saving would fail on.
        if (feld) {
            const Feldbereich b = FeldbereichVon(feld->Name, feld->Typ);
            // Clamping also narrows the wide defaults, so an input without limits of its own takes
            // over the field's range. With a range of 0 to 8, a Wert2 of 9 gives a MaxWert of 8.
            // std::clamp requires b.min not to exceed b.max.
            s.MinWert = std::clamp(s.MinWert, b.min, b.max);
            s.MaxWert = std::clamp(s.MaxWert, b.min, b.max);
        }
        s.Spin = e.Schalter1;
        s.DropDown = e.DropDown;
        // Only a bound input lets its field type take part; a composite number gets its format by
        // name alone.
        const Zahlenformat z = ZahlenformatFür(e, eingabe ? feld : nullptr);
        s.Format = z.Format;
        s.Anzeigeformat = z.Anzeigeformat;
        break;
    }
    case Steuerelement::MskDate:
        sperre();
        s.Spin = e.Schalter1;
        s.DropDown = e.DropDown;
        s.Ausrichtung = e.Ausrichtung == 0 ? 0 : e.Ausrichtung - 1;
        // An empty or unreadable Wert1 or Wert2 keeps the default limits, the years 100 and 9999.
        if (const auto d = gültigesDatum(e.Wert1)) s.MinDatum = *d;
        if (const auto d = gültigesDatum(e.Wert2)) s.MaxDatum = *d;
        s.Format = s.Anzeigeformat = DatumsFormatLang;
        break;
    case Steuerelement::MskMask:
        sperre();
        s.Ausrichtung = e.Ausrichtung == 0 ? 0 : e.Ausrichtung - 1;
        // The binding is set here because MaskePlanen fills DataField only for the class EINGABE,
        // and this control comes from a SONSTIGES rule.
        s.DataField = QStringLiteral("BankIBAN");
        // Eight groups of four and one of two make 34 places, the greatest length of an IBAN.
        s.Format = QStringLiteral("???? ???? ???? ???? ???? ???? ???? ???? ??");
        break;
    case Steuerelement::MskCheck:
        s.HintergrundVorgabe = Standardfarbe::Seite;
        s.Caption = e.Beschriftung.isEmpty() ? e.Feld : e.Beschriftung;
        // The check box shows its caption itself; with the Tag left in place the page would draw
        // it a second time.
        s.Tag.clear();
        break;
    case Steuerelement::MskLabel: {
        s.HintergrundVorgabe = Standardfarbe::Seite;
        // For a label, Feld holds the text to show and not a field name. A | in it starts a new
        // line, so "Name|Ort" takes two lines.
        s.Caption = e.Feld;
        s.Caption.replace('|', QStringLiteral("\r\n"));
        s.WordWrap = e.Schalter1;
        // Columns count 0 left, 1 centred, 2 right, whereas the stored alignment has 2 for right
        // and 3 for centred; hence the swap.
        const int spalte = e.Ausrichtung == 3 ? 1 : e.Ausrichtung == 2 ? 2 : 0;
        const double zeile = führendeZahl(e.Wert1);
        // Three times the column plus the row. Wert1 gives row 0 for 1, row 2 for 2 and row 1 for
        // anything else: alignment 3 with Wert1 "2" gives 3 * 1 + 2 = 5, and a label with neither
        // set gives 1.
        s.CaptionPos = 3 * spalte + (zeile == 1 ? 0 : zeile == 2 ? 2 : 1);
        const double aussehen = führendeZahl(e.Wert2);
        // The range is tested before the fraction is cut off, so "2.7" gives 2, while "0", "7" and
        // an empty text give 3.
        s.Appearance = aussehen >= 1 && aussehen <= 5 ? int(aussehen) : 3;
        break;
    }
    case Steuerelement::SSDBData1:
        s.TextVorgabe = Standardfarbe::Titeltext;
        s.HintergrundVorgabe = Standardfarbe::Blau;
        break;
    case Steuerelement::MskGrid:
        // The element's own caption replaces the one from the rule entirely, including the
        // "(Info-Anzeige)" that MaskePlanen may have appended.
        if (!e.Beschriftung.isEmpty()) s.Caption = e.Beschriftung;
        break;
    case Steuerelement::MskCB:
    case Steuerelement::MskInpComboFix:
    // True for both input combos, since eingabeArt creates them only for an Eingabehilfe of 2 or
    // 3. For MskCB it depends on the record.
    case Steuerelement::MskInpComboVariabel: s.Textvorgaben = e.Eingabehilfe > 1; break;
    default: break;
    }
    // The price numbers name the price they show.
    if (s.Art == Steuerelement::MskZahl && !e.Beschriftung.isEmpty() &&
        ZahlenformatFür(e, eingabe ? feld : nullptr).Preis)
        s.Tag = NettoBruttoEinsetzen(s.Tag, bruttoModus);
}

} // namespace

// The order of the tests matters: a whole-number field is decided by its type before its name is
// looked at. A PREIS field of type dbLong therefore gets ZahlenFormate[1] and no Preis mark, and
// the placeholders in its caption stay as they are.
Zahlenformat ZahlenformatFür(const MaskenElementSatz& element, const MaskenFeld* feld) {
    if (feld && (feld->Typ == jet::dbInteger || feld->Typ == jet::dbLong)) return {ZahlenFormate[1], {}};
    const QString name = element.Feld.toUpper();
    static const QStringList preise{"PREIS", "VK-PREISANZEIGE", "VKBRUTTOWÄHRUNG", "VKNETTOWÄHRUNG", "GEWINNALSBETRAG", "EK"};
    static const QStringList mengen{"BESTAND", "PREISPROMENGE", "GESAMTEKSTÜCK"};
    // The third value sets Preis, which makes eigenschaften fill the net or gross wording into the
    // caption.
    if (preise.contains(name)) return {ZahlenFormate[2], {}, true};
    if (mengen.contains(name)) return {ZahlenFormate[3], {}};
    if (name == QStringLiteral("EINZELGEWICHT")) return {ZahlenFormate[4], QStringLiteral("###,##0.000 Kg")};
    if (name == QStringLiteral("GEWINNALSPROZENT")) return {QStringLiteral("###,##0.00 %"), {}};
    return {ZahlenFormate[0], {}};
}

// The two placeholders give opposite words: in gross mode "{Netto/Brutto}" becomes "Brutto" and
// "{Brutto/Netto}" becomes "Netto". Text without a placeholder comes back unchanged.
QString NettoBruttoEinsetzen(const QString& text, bool bruttoModus) {
    QString t = text;
    TextErsetzen(t, QStringLiteral("{Netto/Brutto}"), bruttoModus ? QStringLiteral("Brutto") : QStringLiteral("Netto"));
    TextErsetzen(t, QStringLiteral("{Brutto/Netto}"), bruttoModus ? QStringLiteral("Netto") : QStringLiteral("Brutto"));
    return t;
}

// On a page of 800 x 600, left 10, top 20, width 50 and height 5 give 80, 120, 400 and 30. The
// arithmetic runs in float and is widened only at the end, so a change to double could shift
// results slightly.
QRectF ProzentRechteck(const QSizeF& seite, float left, float top, float width, float height) {
    const float w = float(seite.width());
    const float h = float(seite.height());
    return {double(w * left / 100), double(h * top / 100), double(w * width / 100), double(h * height / 100)};
}

// Works in three stages: pages, reset of the special elements, then one pass over the elements.
// The page count must be known before the pass, because it limits Seite. An element left by a
// continue has no entry in the plan, and its record keeps the SteuerelementTyp and
// SteuerelementIndex it came with.
Maskenplan MaskePlanen(MaskenZustand& maske, const Tabellenfelder& felder, SonderelementZustand& sonder,
                       bool bruttoModus) {
    Maskenplan plan;
    MaskenKopfSatz& kopf = maske.MaskenKopf;

    // A. The tab strip and the pages.
    if (!kopf.SeitenTitel.isEmpty()) {
        plan.TabStreifenSichtbar = true;
        plan.TabStreifenPositionieren = kopf.TabWidth != 0;
        // Empty parts count as pages too: "Allgemein|Preise" gives two titles, and a | at the end
        // would add a third, empty one.
        plan.Seitentitel = kopf.SeitenTitel.split('|');
        // Below 1 the stored Mehrzeilig is ignored as well, and both values keep the plan's
        // defaults.
        if (kopf.SeitenProZeile >= 1) {
            plan.Mehrzeilig = kopf.Mehrzeilig;
            plan.SeitenProZeile = kopf.SeitenProZeile;
        }
        maske.SeitenAnzahl = int(plan.Seitentitel.size());
    } else {
        maske.SeitenAnzahl = 0;
    }
    // One more than the titles, because page 0 exists even without a tab strip. Two titles make
    // the pages 0 to 2. The resizing below cuts surplus entries and fills new ones with 0, which
    // SeitenDarstellungVon reads as not set.
    const qsizetype seiten = maske.SeitenAnzahl + 1;
    kopf.SeitenFarbe.resize(seiten);
    kopf.SeitenPosition.resize(seiten);
    kopf.SeitenAusrichtung.resize(seiten);
    kopf.SeitenEffekt.resize(seiten);
    for (int i = 0; i < seiten; ++i) plan.Seiten.append(SeitenDarstellungVon(kopf, i));

    // B. The special elements start afresh.
    SonderelementeZurücksetzen(sonder);

    // C. One control per element.
    std::array<int, SteuerelementArten> höchsterIndex{};
    int aufSeite0 = 0;
    // Elements count from 1, so entry 0 of the list is passed over. The second condition guards
    // against a stored count larger than the list.
    for (int k = 1; k <= maske.MaskenElementAnzahl && k < maske.MaskenElemente.size(); ++k) {
        MaskenElementSatz& e = maske.MaskenElemente[k];
        const QString klasse = e.Klasse.toUpper();
        GeplantesSteuerelement s;
        s.Element = k;
        const MaskenFeld* feld = nullptr;
        const Sonderregel* regel = nullptr;
        if (klasse == QStringLiteral("EINGABE")) {
            // An input without a field name, or with one the table lacks, gets no control. The
            // condition also assigns feld, which the later steps use.
            if (e.Feld.isEmpty() || !(feld = FeldSuchen(felder, e.Feld))) continue;
            s.Art = eingabeArt(e, *feld);
        } else if (klasse == QStringLiteral("ANZEIGE")) {
            s.Art = Steuerelement::MskLabel;
        } else if (klasse == QStringLiteral("SONSTIGES")) {
            regel = sonderregel(e.Feld);
            if (!regel) continue;
            s.Art = regel->art;
            s.Index = regel->nummer;
            // A picture element needs its field in the table. Leaving here, before the flags are
            // recorded, keeps HatGrafikanzeige or HatGrafikdateianzeige false.
            if ((s.Art == Steuerelement::MskGrafik && !FeldSuchen(felder, QStringLiteral("Grafik"))) ||
                (s.Art == Steuerelement::MskGrafikDatei && !FeldSuchen(felder, QStringLiteral("GrafikDatei"))))
                continue;
        }
        // Also catches an element whose class is none of the three above, since Art then still has
        // its initial value.
        if (s.Art == Steuerelement::Keins) continue;
        // Counts separately per kind and raises before use, so the first loaded control of a kind
        // has index 1. MskInp and MskText both start at 1 although they share a type name. The
        // array is sized by the last enum member, so SSDBData1 has to stay last.
        if (WirdGeladen(s.Art)) s.Index = ++höchsterIndex[size_t(s.Art)];

        const QString name = e.Feld.toUpper();
        if (regel) {
            // Calculated numbers are locked whatever the record says, except the target profit,
            // which the user enters. This must precede eigenschaften, which derives lock and tab
            // stop from Eingabesperre.
            if (regel->art == Steuerelement::MskZahl) e.Eingabesperre = name != QStringLiteral("ZIELGEWINNPROZENT");
            // Replaces the stored help text before it is copied into ToolTip further down.
            if (regel->art == Steuerelement::MskCommand) e.ElementHilfstext = QString::fromUtf8(regel->hilfe);
        }

        // C2 to C6.
        e.Seite = qint16(e.Seite >= 0 && e.Seite <= maske.SeitenAnzahl ? e.Seite : 0);
        s.Seite = e.Seite;
        if (s.Seite == 0) ++aufSeite0;
        e.SteuerelementTyp = SteuerelementTypName(s.Art);
        e.SteuerelementIndex = qint16(s.Index);
        // Follows the element's place in the mask, starting at 4 for the first one. Skipped
        // elements leave gaps, which do not disturb the order.
        s.TabIndex = k + 3;
        if (klasse == QStringLiteral("EINGABE")) {
            s.DataField = e.Feld;
            // If a mask binds the same field twice, the index of the later input remains.
            if (const Index index = eingabeIndex(name)) sonder.*index = s.Index;
        }
        s.Tag = e.Beschriftung;
        s.ToolTip = e.ElementHilfstext;
        s.Positionieren = e.Width != 0;
        s.Left = e.Left;
        s.Top = e.Top;
        s.Width = e.Width;
        s.Height = e.Height;

        // The composite element's own settings come before the generic ones.
        if (regel) {
            if (regel->flagge) sonder.*(regel->flagge) = true;
            // Index already holds the final number here, for a loaded control the one just
            // counted.
            if (regel->index) sonder.*(regel->index) = s.Index;
            s.Caption = QString::fromUtf8(regel->caption);
            s.Bild = QString::fromUtf8(regel->bild);
            if (s.Art == Steuerelement::MskCB) sonderCombo(s, s.Index, maske.StammArt);
            if (s.Art == Steuerelement::MskGrid) {
                // Where two elements with the same grid number stand in one mask, the page of the
                // later one remains.
                sonder.UntertabellenSeite[size_t(s.Index)] = s.Seite;
                // The serial numbers can be reached with the tab key only for StammArt 1; for any
                // other the grid is marked as information and skipped.
                if (name == QStringLiteral("SERIENNUMMERN")) {
                    if (maske.StammArt != 1) s.Caption += QStringLiteral(" (Info-Anzeige)");
                    s.TabStop = maske.StammArt == 1;
                }
            }
            if (s.Art == Steuerelement::MskDBOptSet) {
                s.DataField = QStringLiteral("Textart");
                s.Einträge = textartOptionen;
            }
        }
        // Has to come last, because it overrides what was set above: it empties the Tag of a check
        // box and replaces a grid's caption.
        eigenschaften(s, e, feld, bruttoModus);
        plan.Steuerelemente.append(s);
    }

    // D1.
    if (aufSeite0 > 0 && maske.SeitenAnzahl > 0) plan.TabStreifenTabIndex = aufSeite0 + 3;
    return plan;
}

QString PflichtfeldMeldung(const MaskenElementSatz& element) {
    return QStringLiteral("Das folgende Masken-Element\r\n\r\n") + element.Klasse + QStringLiteral(" -> ") +
           element.Feld + QStringLiteral("\r\n\r\nenthält noch keinen Inhalt. Bitte korrigieren Sie.");
}

// Relies on the SteuerelementTyp that MaskePlanen writes, so the mask has to be planned first.
// Types not named here, such as check boxes and the IBAN mask, are not tested.
bool PflichtfeldPrüfbar(const MaskenElementSatz& element) {
    const QString& typ = element.SteuerelementTyp;
    if (typ == QStringLiteral("TDBText") || typ == QStringLiteral("TDBNumber") || typ == QStringLiteral("TDBDate"))
        return true;
    if (typ == QStringLiteral("SSDBOptSet")) return element.Feld.toUpper() == QStringLiteral("TEXTBAUSTEINART");
    if (typ != QStringLiteral("TDBCombo")) return false;
    static const QStringList combos{"WÄHRUNG", "ZAHLUNGSKONDITIONEN", "VERSANDKONDITIONEN", "KUNDENART",
                                    "WARNHINWEISVORGANGNEU", "SEPALASTSCHRIFTMANDATART"};
    const QString name = element.Feld.toUpper();
    if (combos.contains(name)) return true;
    // Stands before the last test so that this combo stays exempt even with an Eingabehilfe of 2
    // or 3.
    if (name == QStringLiteral("KALKULATIONSART")) return false;
    return element.Eingabehilfe == 2 || element.Eingabehilfe == 3;
}

// The colon belongs to the key: table "Artikel" and field "Einheit" give
// "Combo_Artikel_Einheit_Textvorgaben:".
QString ComboTextvorgabenSchlüssel(const QString& tabelle, const QString& feld) {
    return QStringLiteral("Combo_") + tabelle + '_' + feld + QStringLiteral("_Textvorgaben:");
}

// An empty setting is handled first because split would turn it into a list with one empty entry.
QStringList ComboTextvorgabenEinträge(const QString& wert) {
    if (wert.isEmpty()) return {};
    return wert.split(QStringLiteral("\r\n"));
}

// Shows as many rows as there are entries, up to 20: 5 entries give 5 rows, 35 give 20.
int ComboTextvorgabenZeilen(int einträge) { return std::min(einträge, 20); }

QList<AdressÄnderung> AdresseKopierenPlan(const QList<AdressEingabe>& eingaben, bool adresseNachLieferadresse) {
    const QString quelle = adresseNachLieferadresse ? QStringLiteral("Adresse") : QStringLiteral("Lieferadresse");
    const QString ziel = adresseNachLieferadresse ? QStringLiteral("Lieferadresse") : QStringLiteral("Adresse");
    // The order is a ranking: where a field appears in several kinds of control, the plain input
    // is asked first, both as source and as target.
    static const std::array arten{Steuerelement::MskInp, Steuerelement::MskInpComboFix,
                                  Steuerelement::MskInpComboVariabel};
    // Compares field names exactly, unlike FeldSuchen, so a different case counts as another
    // field.
    const auto erste = [&](Steuerelement art, const QString& feld) -> int {
        for (int i = 0; i < eingaben.size(); ++i)
            if (eingaben[i].Art == art && eingaben[i].Feld == feld) return i;
        return -1;
    };
    QList<AdressÄnderung> änderungen;
    for (int n = 1; n <= 5; ++n) {
        const QString von = quelle + QString::number(n);
        const QString nach = ziel + QString::number(n);
        QString text;
        for (Steuerelement art : arten) {
            const int i = erste(art, von);
            // An empty source control does not end the search; the next kind may still supply the
            // text.
            if (i >= 0 && !eingaben[i].Text.isEmpty()) {
                text = eingaben[i].Text;
                break;
            }
        }
        // An empty source line leaves its target alone, so copying does not clear existing text.
        if (text.isEmpty()) continue;
        for (Steuerelement art : arten) {
            const int i = erste(art, nach);
            if (i >= 0) {
                änderungen.append({i, text});
                break;
            }
        }
    }
    return änderungen;
}

// Combo 0 goes by its columns, the others by their own width: a column sum of 2000 gives 2350 for
// combo 0, a width of 1000 gives 1850 for the rest.
double CBDropDownBreite(int nummer, double breite, double spaltenSumme) {
    const double grund = nummer == 0 ? spaltenSumme : 1.5 * breite;
    return grund + 350;
}

// An input of 1500 x 300 twips at 15 twips per pixel gives 160 x 160 pixels. Both divisors must be
// other than 0.
QSize KalenderGröße(const QSizeF& eingabeTwips, double twipsProPixelX, double twipsProPixelY) {
    return {int(std::lround(1.6 * eingabeTwips.width() / twipsProPixelX)),
            int(std::lround(8 * eingabeTwips.height() / twipsProPixelY))};
}

// Scales 5.1 times xHöhe by the ratio of the two font sizes: sizes 12 and 8 with an xHöhe of 100
// give about 765. fensterSchrift must not be 0.
double AdressenZeilenhöhe(double panelSchrift, double fensterSchrift, double xHöhe) {
    return panelSchrift / fensterSchrift * 5.1 * xHöhe;
}

// Grid 0 has its drop-down for any stammArt. Number 1 is shared by two elements in sonderregeln,
// so the grid number alone would not be enough there.
int GridDropDownNummer(int stammArt, int grid) {
    if (grid == 0) return 0;
    if (stammArt == 1 && grid == 1) return 1;
    if (stammArt == 1 && grid == 4) return 2;
    return -1;
}

// Yields the column's share in percent: 250 of 1000 gives 25. The test of gesamt also keeps the
// division from running on a zero width.
std::optional<float> SuchlistenBreiteAusSplitter(bool formGeladen, int suchlistenAnzeige, double spalte,
                                                double gesamt) {
    if (!formGeladen || suchlistenAnzeige >= 2 || gesamt <= 0) return std::nullopt;
    return float(100 * spalte / gesamt);
}

} // namespace zarfin
