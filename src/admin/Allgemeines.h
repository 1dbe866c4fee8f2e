// The page "Allgemeines" of the general settings dialog and the two options below
// the pages, as values: read from the shared variables and settings when the
// dialog loads, handed back step by step when "OK" saves. Workstation options
// change only their variables (ZARFIN.INI takes them at program end); company
// settings are written at once, a switch as "1" or "0".
#pragma once

#include "admin/OptAllgSchritte.h"
#include "core/ArbeitsplatzOptionen.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarfin {

struct AllgemeinesWerte {
    // Group "Haupt-/Arbeitsfenster"
    bool statuszeileAusblenden = false;
    bool variableSchriftgröße = false;
    bool arbeitsfensterMaximieren = false;
    bool ohneZebramuster = false;
    bool pfeiltastenVerlassen = false;
    bool modaleFensterPositionen = false;
    // Group "Stammdaten"
    bool maskenGeneratorSperre = false;
    bool globaleFunktionenSperre = false;
    bool löschSperre = false;
    bool löschAbfrage = false;
    bool protokollierung = false;
    // Group "Benutzerverwaltung / Passwörter"; an empty password keeps the stored one.
    bool benutzerverwaltung = false;
    QString hauptPasswort;
    QString optionsPasswort;
    // Group "Drucken / E-Rechnung"
    bool druckKopienManuell = false;
    bool eMailDruckMitDialog = false;
    bool zeilenAbstandGenauer = false;
    bool reportdateiSperre = false;
    bool etikettenKopienSpeziell = false;
    bool summenTeilzeilen = false;
    bool vorschauSofortAnzeige = false;
    bool vorschauKomprimiert = false;
    int mailProvider = 0;              // index into MailProviderTexte
    std::optional<QDate> reportDatum;  // none: the report date stays
    bool xmlBeiPdfExport = false;
    bool xmlBeiMailPdfExport = false;
    Schrift bildschirmSchrift;
    Schrift symbolleistenSchrift;
    // Below the pages
    bool sicherungBeimBeenden = false;
    bool geburtstagePrüfen = false;
};

// The five items of the mail-provider list and the value each stores.
QStringList MailProviderTexte();
QString MailProviderWert(int index);
// The item of a stored value: exact match, letter case included; anything else 0.
int MailProviderIndex(const QString& wert);

// The whole point size the font choice is offered: halves to the even number.
int SchriftgrößeGerundet(double punkte);

// The current values; statuszeileSichtbar is the main window's status band.
AllgemeinesWerte AllgemeinesLaden(bool statuszeileSichtbar);

// Whether "Benutzer..." may be used: user management ticked and an administrator logged in.
bool BenutzerKnopfFrei(bool benutzerverwaltungAngehakt);

// The page's part of one save step. The status band and the toolbar font of
// step Schriften are the window's; the rest is here.
void AllgemeinesSpeichern(const AllgemeinesWerte& werte, Speicherschritt schritt);

// Removes stored password 1 (main) or 2 (options) after the user confirmed;
// false when it was not asked for or could not be removed.
bool PasswortEntfernenFragen(int nummer);

} // namespace zarfin
