/*
 * Reads the e-invoice settings and serves them in two forms: as tables for the dialog, and as
 * single values or unit codes for the check and other readers. Each setting is found under a fixed
 * prefix plus an item name, so the name lists here also decide which keys the dialog shows. Unit
 * lines run through one parser, whether stored or built in, and the combined list puts the stored
 * ones first because the lookup stops at the first match. Only the name lists and the built-in
 * units are kept between calls.
 */
#include "einvoice/ERechnungEinstellungen.h"

#include "core/Einstellungen.h"
#include "core/Feldwerte.h"
#include "core/TextHilfen.h"
#include "platform/grid/DatenArray.h"

namespace zarfin {

// Each name is the tail of a settings key, umlauts included, so a changed spelling no longer finds
// the value stored under the old one. The order is the row order of the dialog's table.
const QStringList& ZUGFeRDVariablenNamen() {
    static const QStringList namen{
        "Name", "Adresse1", "Adresse2", "PLZ", "Stadt", "Land", "SteuerNr", "UStIdNr",
        "ZusatzangabenLieferant1", "ZusatzangabenLieferant2", "Zahlungsreferenz", "IBAN", "BIC", "IBAN2", "BIC2",
        "HinweisSteuerbefreit", "HinweisEGLieferung", "HinweisReverseCharge", "HinweisSteuerbefreiterExport",
        "HinweisNullSteuersatz", "SEPALastschriftInfotext", "SEPALastschriftGläubigerID", "TestIndicator",
        "ZahlungsbedingungWennLeer", "SuchwortZahlungsbedingungSEPAEinzug", "SuchwortZahlungsbedingungSEPAÜberweisung",
        "SuchwortZahlungsbedingungKreditkarte", "SuchwortZahlungsbedingungKreditkarte_54",
        "SuchwortZahlungsbedingungKreditkarte_55", "SuchwortZahlungsbedingungBar", "SuchwortZahlungsbedingungScheck",
        "SuchwortZahlungsbedingungÜberweisungNichtSEPA_30", "SuchwortZahlungsbedingungEinzugNichtSEPA_31",
        "SuchwortZahlungsbedingungEinzugNichtSEPA_49", "SuchwortZahlungsbedingungZahlungaufBankkonto_42",
        "SuchwortZahlungsbedingungDauerauftrag_57", "Ansprechpartner", "Telefon", "EMail"};
    return namen;
}

QString ZUGFeRDVariable(const QString& Name) { return EinstellungLesen("ZUGFeRDVariable" + Name); }

// Standard only fills the dialog's second column. The lookup below never reads it: its fallback is
// the Vorgabe its caller passes, for example "BTX" for Email in the completeness check.
const QList<KundenFeldZuordnung>& ZUGFeRDKundenFelder() {
    static const QList<KundenFeldZuordnung> felder{
        {"Name", "KundenStandardaufbau"},    {"Adresse1", "KundenStandardaufbau"},
        {"Adresse2", "KundenStandardaufbau"}, {"PLZ", "KundenStandardaufbau"},
        {"Ort", "KundenStandardaufbau"},     {"Land", "KundenStandardaufbau"},
        {"Email", "{Kunden.BTX}"},           {"UStIdNr", "{Kunden.UStIDNr}"},
        {"Geschäftsprozesstyp", ""},         {"Referenz", ""}};
    return felder;
}

// With nurAlternativ set, an empty alternative ends the search: neither the standard mapping nor
// Vorgabe is used, and the result is empty.
QString ZUGFeRDKundenFeldname(const QString& Name, const QString& Vorgabe, bool nurAlternativ) {
    QString feld = EinstellungLesen("ZUGFeRDKundenFeldAlternativ" + Name);
    if (feld.isEmpty() && !nurAlternativ) feld = EinstellungLesen("ZUGFeRDKundenFeldStandard" + Name, Vorgabe);
    // "{Kunden.UStIDNr}" is cut behind its first point to "UStIDNr}" and then loses the brace. A
    // plain field name such as "BTX" has no opening brace and passes unchanged.
    if (feld.startsWith(u'{') && feld.contains(u'.')) feld = feld.mid(feld.indexOf(u'.') + 1).remove(u'}');
    return feld;
}

// An item without a mapping gives an empty text before the customer is asked for a field with no
// name.
QString ZUGFeRDKundenFeldWert(const Feldwerte& Kunde, const QString& Name, const QString& Vorgabe, bool nurAlternativ) {
    const QString feld = ZUGFeRDKundenFeldname(Name, Vorgabe, nurAlternativ);
    return feld.isEmpty() ? QString() : Kunde.text(feld);
}

namespace {

// The upper row bound of -1 means no rows, so the first row added by anfügen gets index 0. The
// columns are fixed here; a row must not bring more cells than `spalten`.
void zurücksetzen(grid::DatenArray& tabelle, int spalten) {
    tabelle.ReDim(0, -1, 0, spalten - 1);
    for (int s = 0; s < spalten; ++s) tabelle.setColumnType(s, grid::DatenArray::Text);
}

void anfügen(grid::DatenArray& tabelle, const QStringList& zellen) {
    const qint64 zeile = tabelle.UpperBound(1) + 1;
    tabelle.InsertRows(zeile);
    for (int s = 0; s < zellen.size(); ++s) tabelle.setValue(zeile, s, zellen[s]);
}

QString gespeicherteEinheiten() { return EinstellungLesen("ZUGFeRDUnitCodes", {}, true); }

} // namespace

void ZUGFeRDVariablenVorgabe(grid::DatenArray& Tabelle) {
    zurücksetzen(Tabelle, 2);
    for (const QString& name : ZUGFeRDVariablenNamen()) anfügen(Tabelle, {name, ZUGFeRDVariable(name)});
}

// The third column shows the alternative mapping as stored, braces and table name included,
// because ZUGFeRDKundenFeldname would cut them off.
void ZUGFeRDKundenFelderVorgabe(grid::DatenArray& Tabelle) {
    zurücksetzen(Tabelle, 3);
    for (const KundenFeldZuordnung& f : ZUGFeRDKundenFelder())
        anfügen(Tabelle, {f.Name, f.Standard, EinstellungLesen("ZUGFeRDKundenFeldAlternativ" + f.Name)});
}

void ZUGFeRDEinheitenLaden(grid::DatenArray& Tabelle) {
    zurücksetzen(Tabelle, 2);
    const QString text = gespeicherteEinheiten();
    // Splitting an empty text still yields one empty line, which would appear as a blank row. The
    // table holds the stored lines only, not the built-in ones.
    if (text.isEmpty()) return;
    for (const ZUGFeRDEinheit& e : EinheitenZeilenZerlegen(text)) anfügen(Tabelle, {e.Einheit, e.Code});
}

ZUGFeRDEinheitenliste EinheitenZeilenZerlegen(const QString& Text) {
    ZUGFeRDEinheitenliste liste;
    for (const QString& zeile : Text.split(QStringLiteral("\r\n"))) {
        const QStringList teile = TextZerlegen(zeile, QStringLiteral(";"));
        // value() returns an empty text for a part that is not there, so a line without a code is
        // kept as an entry. A CR LF at the end of the text likewise adds one empty entry.
        liste.append({teile.value(0), teile.value(1)});
    }
    return liste;
}

const ZUGFeRDEinheitenliste& ZUGFeRDEingebauteEinheiten() {
    static const ZUGFeRDEinheitenliste liste = EinheitenZeilenZerlegen(
        "Stück;XPP\r\nStck;XPP\r\nDutzend;DZN\r\nKilogramm;KGM\r\nKG;KGM\r\nKilometer;KTM\r\nStunden;HUR\r\n"
        "Stunde;HUR\r\nMinuten;MIN\r\nMinute;MIN\r\nTage;DAY\r\nTag;DAY\r\nWochen;WEE\r\nWoche;WEE\r\n"
        "Jahren;ANN\r\nJahre;ANN\r\nLiter;LTR\r\nHektar;HAR\r\nKubikmeter;MTQ\r\nQuadratmeter;MTK\r\nMeter;MTR\r\n"
        "Tonne;TNE\r\nQuadratmillimeter;MMK\r\nMillimeter;MMT\r\nZentimeter;CMT\r\nKilowattstunde;KWH");
    return liste;
}

// Duplicates stay in the list. With "Stück;C62" stored, "Stück" gives C62, and the built-in
// "Stück;XPP" behind it is never reached.
ZUGFeRDEinheitenliste ZUGFeRDEinheitenListe() {
    const QString text = gespeicherteEinheiten();
    ZUGFeRDEinheitenliste liste = text.isEmpty() ? ZUGFeRDEinheitenliste() : EinheitenZeilenZerlegen(text);
    liste += ZUGFeRDEingebauteEinheiten();
    return liste;
}

// " kg " is trimmed, matches the built-in "KG" and gives "KGM". A unit that is itself a code, such
// as "KGM", matches no built-in unit name and comes back unchanged through the last return.
QString ZUGFeRDUnitCodeErmitteln(const QString& Mengeneinheit, const ZUGFeRDEinheitenliste& Liste) {
    const QString einheit = Mengeneinheit.trimmed();
    if (einheit.isEmpty()) return QStringLiteral("C62");
    for (const ZUGFeRDEinheit& e : Liste)
        if (e.Einheit.compare(einheit, Qt::CaseInsensitive) == 0) return e.Code;
    return einheit;
}

// Reads and parses the stored units on each call; for many lines, fetch ZUGFeRDEinheitenListe once
// and pass it to the overload above.
QString ZUGFeRDUnitCodeErmitteln(const QString& Mengeneinheit) {
    return ZUGFeRDUnitCodeErmitteln(Mengeneinheit, ZUGFeRDEinheitenListe());
}

} // namespace zarfin
