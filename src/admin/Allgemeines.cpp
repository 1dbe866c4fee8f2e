/*
 * Moves the general options between where they are kept and a plain struct of values, so that the
 * dialog edits a copy. Loading reads shared variables and two stored switches; saving goes back
 * one step at a time, and a step writes just the values belonging to it. User management and
 * logging go to a variable and a stored setting together, the two XML switches to settings alone.
 * Passwords travel one way: loading leaves them empty, and saving takes an empty one as no change.
 */
#include "admin/Allgemeines.h"

#include "admin/OptAllgSeiten.h"
#include "core/Anmeldung.h"
#include "core/Einstellungen.h"
#include "core/Passwort.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/dialogs/Dialogs.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/Druckjob.h"

#include <array>
#include <cmath>

namespace zarfin {

namespace {

struct MailProvider {
    const char* text;
    // Stored text of the choice; empty for the first entry, which stands for no preset.
    const char* wert;
};
// The position in this table is the index that the dialog's list and AllgemeinesWerte use, so
// texts and values must keep a common order.
constexpr std::array<MailProvider, 5> kMailProvider{{
    {"Keine Vorgabe Mail-Provider", ""},
    {"Simple Mapi Standard-Mapi-Client", "MSMAPI"},
    {"Simple Mapi combit-Dialog", "SMAPI"},
    {"Extended Mapi", "XMAPI"},
    {"SMTP", "SMTP"},
}};

// Keys under which the switches are stored; a changed text would no longer find the value saved
// before.
const QString kProtokoll = QStringLiteral("StammdatenProtokollFunktion");
const QString kBenutzerverwaltung = QStringLiteral("FormZustand");
const QString kXmlBeiPdf = QStringLiteral("ERgZusatzdateiXMLbeiPDFExport");
const QString kXmlBeiMail = QStringLiteral("ERgZusatzdateiXMLbeiEMailAusgabeundPDFExport");

// A stored switch read with the default "0" and taken as a number.
bool einstellungAn(const QString& schlüssel) {
    // Goes through a number, so "1" and "-1" both count as on, while "0" or text that is no number
    // gives 0 and counts as off.
    return EinstellungLesen(schlüssel, QStringLiteral("0")).toDouble() != 0;
}

// The print job's options get -1 for on, not 1.
long wahr(bool an) { return an ? -1 : 0; }

QString passwortName(int nummer) {
    return nummer == 1 ? QStringLiteral("Haupt-Passwort") : QStringLiteral("Options-Passwort");
}

// Number 1 is the main password; passwortName treats any other number as the options password. A
// failed save is reported to the user but not returned, so the caller carries on.
void passwortSpeichern(int nummer, const QString& passwort) {
    // An empty field keeps the stored password; "Entfernen" removes it.
    if (passwort.isEmpty() || PasswortSpeichern(nummer, passwort)) return;
    dialogs::message(QStringLiteral("Das %1 konnte nicht gespeichert werden, das bisherige gilt weiter.")
                         .arg(passwortName(nummer)),
                     dialogs::Icon::Warning);
}

} // namespace

QStringList MailProviderTexte() {
    QStringList texte;
    for (const MailProvider& p : kMailProvider) texte << QString::fromUtf8(p.text);
    return texte;
}

// The range is checked before the cast to an unsigned index; -1 or 5 gives an empty string, just
// as entry 0 does.
QString MailProviderWert(int index) {
    return index >= 0 && index < int(kMailProvider.size()) ? QString::fromUtf8(kMailProvider[std::size_t(index)].wert)
                                                            : QString();
}

int MailProviderIndex(const QString& wert) {
    // Starts at 1 because entry 0 is the fallback anyway: "XMAPI" gives 3, while "xmapi" or an
    // empty text gives 0.
    for (std::size_t i = 1; i < kMailProvider.size(); ++i)
        if (wert == QLatin1String(kMailProvider[i].wert)) return int(i);
    return 0;
}

int SchriftgrößeGerundet(double punkte) {
    // Under the default rounding mode 8.5 becomes 8 and 9.5 becomes 10, where std::round would
    // give 9 and 10.
    return int(std::nearbyint(punkte));
}

// Takes a snapshot; later changes to the variables do not reach it. The two password fields are
// left empty on purpose, since a filled one would be stored again on saving.
AllgemeinesWerte AllgemeinesLaden(bool statuszeileSichtbar) {
    AllgemeinesWerte w;
    w.statuszeileAusblenden = !statuszeileSichtbar;
    w.variableSchriftgröße = VariableSchriftgröße;
    w.arbeitsfensterMaximieren = KindFensterMaximiert;
    w.ohneZebramuster = OhneZebramuster;
    w.pfeiltastenVerlassen = PfeiltastenVerlassen;
    w.modaleFensterPositionen = ModaleFensterPositionenAktiv;
    w.maskenGeneratorSperre = SperreMaskenGenerator;
    w.globaleFunktionenSperre = GlobaleFunktionenSperre;
    w.löschSperre = LöschSperreAktiv;
    w.löschAbfrage = LöschAbfrageAktiv;
    w.protokollierung = StammdatenProtokollAktiv;
    w.benutzerverwaltung = BenutzerverwaltungAktiv;
    w.druckKopienManuell = DruckKopienManuell;
    w.eMailDruckMitDialog = EMailDruckMitDialog;
    w.zeilenAbstandGenauer = ZeilenAbstandGenauer;
    w.reportdateiSperre = ReportdateiNichtÄnderbar;
    w.etikettenKopienSpeziell = EtikettenKopienSpeziellBehandeln;
    w.summenTeilzeilen = SummenZeilenSofortBerechnen;
    // The variable is a number, and just the value 1 ticks the box; saving writes back 1 or 0.
    w.vorschauSofortAnzeige = VorschauSofortAnzeigeform == 1;
    w.vorschauKomprimiert = VorschaumitKomprimierung;
    w.mailProvider = MailProviderIndex(EmailVorgabeProvider);
    w.reportDatum = ReportDatum;
    // The XML switches have no shared variable here and are read from the stored settings on each
    // load.
    w.xmlBeiPdfExport = einstellungAn(kXmlBeiPdf);
    w.xmlBeiMailPdfExport = einstellungAn(kXmlBeiMail);
    w.bildschirmSchrift = BildschirmSchrift;
    w.symbolleistenSchrift = SymbolleistenSchrift;
    w.sicherungBeimBeenden = AutoSichernProgEnde;
    w.geburtstagePrüfen = GeburtstagPrüfenProgStart;
    return w;
}

bool BenutzerKnopfFrei(bool benutzerverwaltungAngehakt) {
    return benutzerverwaltungAngehakt && AdministratorAngemeldet;
}

// Handles one step per call, so the caller has to go through the steps to save the whole page.
void AllgemeinesSpeichern(const AllgemeinesWerte& w, Speicherschritt schritt) {
    switch (schritt) {
    case Speicherschritt::Reportoptionen: {
        VorschauSofortAnzeigeform = w.vorschauSofortAnzeige ? 1 : 0;
        ZeilenAbstandGenauer = w.zeilenAbstandGenauer;
        VorschaumitKomprimierung = w.vorschauKomprimiert;
        SummenZeilenSofortBerechnen = w.summenTeilzeilen;
        // The running job takes them at once, as the main window's opening set them.
        Druckmodul& job = AktuellesDruckmodul();
        // The job options are taken from the variables, so the assignments above must come first,
        // or the job would get the previous values.
        job.optionSetzen(LLJobHandle, 135, wahr(VorschauSofortAnzeigeform == 1));
        job.optionSetzen(LLJobHandle, 79, wahr(ZeilenAbstandGenauer));
        job.optionSetzen(LLJobHandle, 31, wahr(VorschaumitKomprimierung));
        job.optionSetzen(LLJobHandle, 107, wahr(SummenZeilenSofortBerechnen));
        break;
    }
    case Speicherschritt::Benutzerverwaltung: {
        ReportdateiNichtÄnderbar = w.reportdateiSperre;
        // Works on a copy because the check below may turn the wish down. In that case the
        // variable becomes false and the setting is stored as off. If user management is already
        // active, no check is made.
        bool an = w.benutzerverwaltung;
        // Switching on needs the administrator's password first, or nobody could be kept out.
        if (an && !BenutzerverwaltungAktiv && !BenutzerverwaltungEinschaltenPrüfen()) an = false;
        BenutzerverwaltungAktiv = an;
        EinstellungSchreiben(kBenutzerverwaltung, SchalterText(an));
        break;
    }
    case Speicherschritt::Symbolleisten:
        SperreMaskenGenerator = w.maskenGeneratorSperre;
        break;
    case Speicherschritt::Protokollierung:
        StammdatenProtokollAktiv = w.protokollierung;
        EinstellungSchreiben(kProtokoll, SchalterText(w.protokollierung));
        // The maximised child windows are saved in this step, although they have nothing to do
        // with logging.
        KindFensterMaximiert = w.arbeitsfensterMaximieren;
        break;
    case Speicherschritt::Schalter:
        PfeiltastenVerlassen = w.pfeiltastenVerlassen;
        LöschSperreAktiv = w.löschSperre;
        GlobaleFunktionenSperre = w.globaleFunktionenSperre;
        LöschAbfrageAktiv = w.löschAbfrage;
        DruckKopienManuell = w.druckKopienManuell;
        EtikettenKopienSpeziellBehandeln = w.etikettenKopienSpeziell;
        VariableSchriftgröße = w.variableSchriftgröße;
        OhneZebramuster = w.ohneZebramuster;
        EMailDruckMitDialog = w.eMailDruckMitDialog;
        ModaleFensterPositionenAktiv = w.modaleFensterPositionen;
        GeburtstagPrüfenProgStart = w.geburtstagePrüfen;
        break;
    case Speicherschritt::Reportdatum:
        // A missing or invalid date leaves the shared report date as it was.
        if (w.reportDatum && w.reportDatum->isValid()) ReportDatum = *w.reportDatum;
        EmailVorgabeProvider = MailProviderWert(w.mailProvider);
        break;
    case Speicherschritt::Schriften:
        // Just name and point size are taken over; whatever else the shared font holds stays
        // untouched.
        BildschirmSchrift.name = w.bildschirmSchrift.name;
        BildschirmSchrift.punkte = w.bildschirmSchrift.punkte;
        SymbolleistenSchrift.name = w.symbolleistenSchrift.name;
        SymbolleistenSchrift.punkte = w.symbolleistenSchrift.punkte;
        break;
    case Speicherschritt::Passwörter:
        // The two passwords are saved independently: if the first fails, the second is still
        // tried.
        passwortSpeichern(1, w.hauptPasswort);
        passwortSpeichern(2, w.optionsPasswort);
        break;
    case Speicherschritt::Sicherung:
        AutoSichernProgEnde = w.sicherungBeimBeenden;
        break;
    case Speicherschritt::ERechnung:
        EinstellungSchreiben(kXmlBeiPdf, SchalterText(w.xmlBeiPdfExport));
        EinstellungSchreiben(kXmlBeiMail, SchalterText(w.xmlBeiMailPdfExport));
        break;
    // Steps with nothing to save on this page end here without effect.
    default:
        break;
    }
}

bool PasswortEntfernenFragen(int nummer) {
    const QString name = passwortName(nummer);
    const QString folge = nummer == 1 ? QStringLiteral("Die Zarfin-Datenbank wird danach ohne Passwort aktiviert.")
                                      : QStringLiteral("Die Allgemeinen Einstellungen öffnen sich danach ohne Passwort.");
    // The consequence is appended after arg() has filled in the name, so it is not searched for
    // placeholders.
    if (!dialogs::askYesNo(QStringLiteral("Möchten Sie das gespeicherte %1 entfernen?\r\r").arg(name) + folge, false))
        return false;
    // Saving an empty password is what removes it, which is why passwortSpeichern must stop empty
    // fields before they get this far.
    return PasswortSpeichern(nummer, QString());
}

} // namespace zarfin
