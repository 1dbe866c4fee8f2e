/*
 * Moves the workstation options between the INI section and global variables. One table ties a
 * key, a default text and a storage form to the address of a variable, and loading and saving both
 * walk it, so a new plain option needs one row there. Fonts, folders, the window's position and
 * the recent list don't fit a row and have code of their own. Loading must fix the length of the
 * recent list before it reads that list, because the length bounds the loop. Between loading and
 * saving, the list changes in memory only.
 */
#include "core/ArbeitsplatzOptionen.h"

#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "platform/profile/Profile.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace zarfin {

namespace {

const QString kAbschnitt = QStringLiteral("Window State");
// The prefix of numbered keys: the first entry stands under "HistorieDatei1".
const QString kHistorie = QStringLiteral("HistorieDatei");
// Limits both the length a user can set and the key numbers that saving may delete.
constexpr int kHistorieHöchstens = 99;

// How an option is stored: flags as 1/0 or as flag words.
enum class Form { Eins, Schalter, Zahl, Text };

// The pointer's type decides how a value is read, the form how it is written, so the two must
// agree: a row with Form::Eins and a number's address would load, but std::get would throw on
// saving. The default is a text because it takes the same conversion as a value from the file.
// Resetting the state assigns into the same global object, so the addresses in the table stay
// valid.
struct Option {
    const char16_t* schlüssel;
    const char16_t* vorgabe;
    Form form;
    std::variant<bool*, std::int16_t*, std::int32_t*, QString*> variable;
};

// In the order the options are read.
const Option kOptionen[] = {
    {u"Child State", u"1", Form::Eins, &KindFensterMaximiert},
    {u"ErweiterteBuchenstabenSuche", u"0", Form::Schalter, &ErweiterteBuchstabenSucheAktiv},
    {u"LöschSperre", u"0", Form::Schalter, &LöschSperreAktiv},
    {u"LöschAbfrage", u"0", Form::Schalter, &LöschAbfrageAktiv},
    {u"GlobaleFunktionenSperre", u"0", Form::Schalter, &GlobaleFunktionenSperre},
    {u"Grafikanzeige", u"11", Form::Zahl, &Grafikanzeige},
    {u"WVPrüfen", u"0", Form::Schalter, &WVPrüfen},
    {u"VorgangSperre", u"0", Form::Eins, &VorgangSperreAktiv},
    {u"KreditLimitPrüfungMitDruckErlauben", u"0", Form::Eins, &KreditLimitPrüfungMitDruckErlauben},
    {u"DruckKopienManuell", u"0", Form::Eins, &DruckKopienManuell},
    {u"EtikettenKopienSpeziellBehandeln", u"0", Form::Eins, &EtikettenKopienSpeziellBehandeln},
    {u"VariableFontGröße", u"0", Form::Eins, &VariableSchriftgröße},
    {u"EingabeFelderMitPfeilVerlassen", u"1", Form::Eins, &PfeiltastenVerlassen},
    {u"TabellenOhneZebramuster", u"0", Form::Eins, &OhneZebramuster},
    {u"EMailDruckMitDialog", u"0", Form::Schalter, &EMailDruckMitDialog},
    {u"IconHauptToolbarKlein", u"0", Form::Schalter, &IconHauptToolbarKlein},
    {u"IconHauptToolbarTextanzeige", u"4", Form::Zahl, &IconHauptToolbarTextanzeige},
    {u"IconFensterToolbarKlein", u"0", Form::Schalter, &IconFensterToolbarKlein},
    {u"IconFensterToolbarTextanzeige", u"4", Form::Zahl, &IconFensterToolbarTextanzeige},
    {u"ZeileninSuchlisten", u"12", Form::Zahl, &SuchlistenZeilen},
    {u"InfoAnzeigeMahnstufe", u"0", Form::Schalter, &InfoAnzeigeMahnstufe},
    {u"ModaleFensterPositionen", u"0", Form::Schalter, &ModaleFensterPositionenAktiv},
    {u"IconFensterBefehleEntfernbar", u"0", Form::Schalter, &IconFensterBefehleEntfernbar},
    {u"IconFensterLeisteSchliessbar", u"0", Form::Schalter, &IconFensterLeisteSchliessbar},
    {u"IconFensterFixierenAktuell", u"0", Form::Schalter, &IconFensterFixierenAktuell},
    {u"IconFensterFixierenKomplett", u"1", Form::Schalter, &IconFensterFixierenKomplett},
    {u"ReportdateiNichtÄnderbar", u"0", Form::Eins, &ReportdateiNichtÄnderbar},
    {u"SperreMaskenGenerator", u"0", Form::Schalter, &SperreMaskenGenerator},
    {u"VorschauSofortAnzeigeform", u"1", Form::Zahl, &VorschauSofortAnzeigeform},
    {u"VorschaumitKomprimierung", u"0", Form::Schalter, &VorschaumitKomprimierung},
    {u"SummenZeilenSofortBerechnen", u"-1", Form::Schalter, &SummenZeilenSofortBerechnen},
    {u"ZeilenAbstandGenauer", u"0", Form::Schalter, &ZeilenAbstandGenauer},
    {u"ErweitertesSicherheitskonzept", u"0", Form::Schalter, &ErweiterteSicherungAktiv},
    {u"SicherheitskopieTage", u"30", Form::Zahl, &SicherungsTage},
    {u"VerzögerungVideoleisten", u"0", Form::Zahl, &NavigatorVerzögerung},
    {u"VideoleisteFarbeHintergrund", u"16711680", Form::Zahl, &VideoleisteFarbeHintergrund},
    {u"VideoleisteFarbeText", u"16777215", Form::Zahl, &VideoleisteFarbeText},
    {u"SeparateProvisionsDialogeAnzeigen", u"0", Form::Schalter, &SeparateProvisionsDialogeAnzeigen},
    {u"SEPAVerwendenStattDTA", u"-1", Form::Schalter, &SEPAVerwendenStattDTA},
    {u"EmailVorgabeProvider", u"", Form::Text, &EmailVorgabeProvider},
    {u"VGDruckVorgabenErweiterteSpeicherung", u"0", Form::Schalter, &VGDruckVorgabenErweiterteSpeicherung},
    {u"GeburtstagPrüfenProgStart", u"0", Form::Schalter, &GeburtstagPrüfenProgStart},
};

QString lesen(const char16_t* schlüssel, const char16_t* vorgabe) {
    return IniLesen(kAbschnitt, QString::fromUtf16(schlüssel), QString::fromUtf16(vorgabe));
}

// Reads by the default locale, so "10,5" gives 10.5 under a German one. An empty text gives no
// value.
std::optional<double> dezimal(const QString& text) {
    bool ok = false;
    const double zahl = QLocale().toDouble(text.trimmed(), &ok);
    if (ok) return zahl;
    return std::nullopt;
}

// A whole number as the program converts one: decimals are rounded, values out
// of the variable's range do not convert.
template <class T>
void ganzzahlLesen(const QString& text, T& ziel) {
    const std::optional<double> zahl = dezimal(text);
    if (!zahl) return;
    // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes
    // 4.
    const double gerundet = std::nearbyint(*zahl);
    // The range is checked after rounding and before the cast, which would be undefined for a
    // number that doesn't fit: for 16 bits, 32767.4 is stored as 32767, while 32767.5 rounds to
    // 32768 and is dropped.
    if (gerundet < std::numeric_limits<T>::min() || gerundet > std::numeric_limits<T>::max()) return;
    ziel = static_cast<T>(gerundet);
}

// Dispatches on the variable's type and ignores the form. A value that can't be converted does not
// fall back to the row's default; the variable keeps what it held.
void optionLesen(const Option& option) {
    const QString wert = lesen(option.schlüssel, option.vorgabe);
    std::visit(
        [&wert](auto* variable) {
            using T = std::remove_pointer_t<decltype(variable)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (const std::optional<bool> an = TextAlsSchalter(wert)) *variable = *an;
            } else if constexpr (std::is_same_v<T, QString>) {
                *variable = wert;
            } else {
                // The target's type sets the range: the colour 16777215 fits the 32-bit variables
                // but would be dropped for a 16-bit one.
                ganzzahlLesen(wert, *variable);
            }
        },
        option.variable);
}

void optionSchreiben(const Option& option) {
    const QString schlüssel = QString::fromUtf16(option.schlüssel);
    switch (option.form) {
    case Form::Eins: IniSchreiben(kAbschnitt, schlüssel, *std::get<bool*>(option.variable) ? 1 : 0); break;
    // Passes the bool itself, not 1 or 0 as above, so that IniSchreiben's handling of bool picks
    // the flag word.
    case Form::Schalter: IniSchreiben(kAbschnitt, schlüssel, *std::get<bool*>(option.variable)); break;
    case Form::Zahl:
        std::visit(
            [&schlüssel](auto* variable) {
                // The visitor is compiled for all pointer types of the variant, and a QString has
                // no conversion to int, so that case must be excluded at compile time.
                if constexpr (!std::is_same_v<decltype(variable), QString*>) IniSchreiben(kAbschnitt, schlüssel, int(*variable));
            },
            option.variable);
        break;
    case Form::Text: IniSchreiben(kAbschnitt, schlüssel, *std::get<QString*>(option.variable)); break;
    }
}

// Name and size of a font; an empty name gives "Tahoma", an empty size the
// screen default, a size outside the range the screen default as well.
void schriftLesen(Schrift& schrift, const char16_t* name, const char16_t* punkte, double vorgabe, double größte) {
    schrift.name = lesen(name, u"Tahoma");
    if (schrift.name.isEmpty()) schrift.name = QStringLiteral("Tahoma");
    const QString größe = lesen(punkte, u"10");
    if (größe.isEmpty())
        schrift.punkte = vorgabe;
    else if (const std::optional<double> z = dezimal(größe))
        schrift.punkte = *z;
    // Also catches a size that could not be read on a first load: punkte is still 0 then, below 4,
    // and becomes the default. On a later load an unreadable size leaves the earlier valid one in
    // place.
    if (schrift.punkte < 4 || schrift.punkte > größte) schrift.punkte = vorgabe;
    // Bold has no key in the section, so loading resets it.
    schrift.fett = false;
}

void historieLesen() {
    // Without this, a second load would append the entries again.
    ZuletztGeöffneteListe.clear();
    for (int n = 1; n <= HistorieMaximum; ++n) {
        const QString eintrag = IniLesen(kAbschnitt, kHistorie + QString::number(n), QString());
        // Gaps close up: with only keys 1 and 3 filled, the list holds two rows, and the next save
        // numbers them 1 and 2.
        if (eintrag.isEmpty()) continue;
        ZuletztGeöffnet zeile;
        const qsizetype trenner = eintrag.indexOf(u';');
        // An entry without a semicolon still takes a row, with empty fields. Saving writes that
        // row as an empty value, which the next load skips.
        if (trenner >= 0) {
            const QString pfad = eintrag.left(trenner);
            zeile.datei = DateinameVonPfad(pfad);
            zeile.ordner = OrdnerVonPfad(pfad);
            zeile.datum = eintrag.mid(trenner + 1);
        }
        ZuletztGeöffneteListe << zeile;
    }
}

// Saves what the list holds and removes keys of entries that are no longer in it.
void historieSchreiben() {
    // The list may be longer than the limit if the limit was lowered after loading; the surplus is
    // not written.
    const qsizetype anzahl = std::min<qsizetype>(ZuletztGeöffneteListe.size(), HistorieMaximum);
    for (qsizetype n = 0; n < anzahl; ++n) {
        const ZuletztGeöffnet& zeile = ZuletztGeöffneteListe.at(n);
        // The folder ends with a separator, so joining the parts restores the full path that
        // historieLesen splits.
        const QString eintrag = zeile.datei.isEmpty() ? QString() : zeile.ordner + zeile.datei + u';' + zeile.datum;
        IniSchreiben(kAbschnitt, kHistorie + QString::number(n + 1), eintrag);
    }
    const QString datei = DateisystemPfad(IniDatei());
    for (const profile::Entry& eintrag : profile::readSection(datei, kAbschnitt)) {
        if (!eintrag.key.startsWith(kHistorie, Qt::CaseInsensitive)) continue;
        bool ok = false;
        const int n = eintrag.key.mid(kHistorie.size()).toInt(&ok);
        // With three rows saved, keys 4 to 99 go, while "HistorieDatei100" and keys whose rest is
        // no number stay.
        if (ok && n > anzahl && n <= kHistorieHöchstens) profile::deleteKey(datei, kAbschnitt, eintrag.key);
    }
}

} // namespace

void ArbeitsplatzOptionenLaden(int bildschirmHöhe) {
    for (const Option& option : kOptionen) optionLesen(option);

    // A height of 900 gives 10 points, 1080 gives 12 and 1600 gives 13. The toolbar default is
    // nine tenths of that, so 10.8 points at a height of 1200.
    const double bildschirmVorgabe = bildschirmHöhe < 1080 ? 10 : bildschirmHöhe < 1600 ? 12 : 13;
    schriftLesen(BildschirmSchrift, u"Schriftart", u"Schriftpoint", bildschirmVorgabe, 30);
    schriftLesen(SymbolleistenSchrift, u"SymbolleistenSchriftart", u"SymbolleistenSchriftpoint",
                 0.9 * bildschirmVorgabe, 20);

    // ProgrammOrdner must be set before loading, as it is handed over as the fallback for the
    // three folders.
    ReportOrdner = OrdnerOderVorgabe(lesen(u"VerzeichnisZusatzdateienReport", u""), ProgrammOrdner);
    DruckerOrdner = OrdnerOderVorgabe(lesen(u"VerzeichnisZusatzdateienDrucker", u""), ProgrammOrdner);
    GlobalerOrdner = OrdnerOderVorgabe(lesen(u"VerzeichnisZusatzdateienGlobal", u""), ProgrammOrdner);

    if (const std::optional<bool> an = TextAlsSchalter(lesen(u"AutoSichernProgEnde", u"0"))) AutoSichernProgEnde = *an;
    // Unlike the table's numbers, one out of range is clamped, not ignored: 150 becomes 99 and -5
    // becomes 0. This has to precede historieLesen, which reads as many keys as the limit says.
    if (const std::optional<double> z = dezimal(lesen(u"HistorieMaximalAnzahl", u"10")))
        HistorieMaximum = static_cast<std::int16_t>(std::clamp(std::nearbyint(*z), 0.0, double(kHistorieHöchstens)));
    historieLesen();
}

bool ArbeitsplatzOptionenSpeichern(const HauptfensterZustand& fenster, const QString& datenbankPfad) {
    // A file that takes the first key takes the others; one that does not (a read-only folder) takes none.
    if (!IniSchreiben(kAbschnitt, QStringLiteral("State"), fenster.zustand)) return false;
    // A minimised or maximised window leaves the stored position and size alone, so those of the
    // last normal state survive.
    if (fenster.zustand == 0) {
        IniSchreiben(kAbschnitt, QStringLiteral("Top"), fenster.oben);
        IniSchreiben(kAbschnitt, QStringLiteral("Left"), fenster.links);
        IniSchreiben(kAbschnitt, QStringLiteral("Height"), fenster.höhe);
        IniSchreiben(kAbschnitt, QStringLiteral("Width"), fenster.breite);
    }
    for (const Option& option : kOptionen) optionSchreiben(option);
    IniSchreiben(kAbschnitt, QStringLiteral("Schriftart"), BildschirmSchrift.name);
    IniSchreiben(kAbschnitt, QStringLiteral("Schriftpoint"), BildschirmSchrift.punkte);
    IniSchreiben(kAbschnitt, QStringLiteral("SymbolleistenSchriftart"), SymbolleistenSchrift.name);
    IniSchreiben(kAbschnitt, QStringLiteral("SymbolleistenSchriftpoint"), SymbolleistenSchrift.punkte);
    IniSchreiben(kAbschnitt, QStringLiteral("AutoSichernProgEnde"), AutoSichernProgEnde);
    IniSchreiben(kAbschnitt, QStringLiteral("Statuszeile"), fenster.statuszeile);
    IniSchreiben(kAbschnitt, QStringLiteral("MDB-Datei"), datenbankPfad);
    historieSchreiben();
    return true;
}

void ZuletztGeöffneteAktualisieren(const QString& datenbankPfad) {
    const QString heute = KurzesDatum(QDate::currentDate());
    for (qsizetype n = 0; n < ZuletztGeöffneteListe.size(); ++n) {
        ZuletztGeöffnet& zeile = ZuletztGeöffneteListe[n];
        // Ignores case so that one database typed in two spellings doesn't take two rows.
        if (datenbankPfad.compare(zeile.ordner + zeile.datei, Qt::CaseInsensitive) != 0) continue;
        // Set the date before the move: zeile refers to a place in the list, which may hold
        // another row afterwards.
        zeile.datum = heute;
        ZuletztGeöffneteListe.move(n, 0);
        return;
    }
    ZuletztGeöffneteListe.prepend({DateinameVonPfad(datenbankPfad), OrdnerVonPfad(datenbankPfad), heute});
    // A full list is one too long after the insertion, and the oldest row sits at the index equal
    // to the limit: with a limit of 10, index 10 of 11 rows. With a limit of 0 the new row itself
    // goes again.
    if (ZuletztGeöffneteListe.size() > HistorieMaximum) ZuletztGeöffneteListe.removeAt(HistorieMaximum);
}

} // namespace zarfin
