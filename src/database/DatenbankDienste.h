// What the opening and closing of the company database call in the areas above
// it (settings, number formats, exchange rates, passwords and login, the main
// window's menus and status band). Each area installs its functions at start-up;
// one that is not installed is skipped.
#pragma once

#include "platform/system/SharedState.h"

#include <QString>
#include <functional>

namespace zarfin {

class Fortschritt;

// What the status band shows about the active database.
struct DatenbankStatus {
    QString datenbankText;  // caption of the tool `AktiveMDB`
    QString datenbankTipp;  // its tooltip
    QString währungText;    // caption of the tool "Hauptwährung"
};

struct DatenbankDienste {
    // Company settings on `EinstellungenSatz`: value or default, and write.
    std::function<QString(const QString& schlüssel, const QString& vorgabe)> einstellungLesen;
    std::function<void(const QString& schlüssel, const QString& wert)> einstellungSchreiben;
    std::function<void()> versandkostenTabelleLaden;
    std::function<void()> zahlenformateEinrichten;
    std::function<void()> wechselkurseLaden;
    std::function<void()> zuletztGeöffneteAktualisieren;

    // Asks for the main password when one is stored; false when the user typed a
    // wrong one (already told). Stored passwords are hashes: nothing reads them.
    std::function<bool()> hauptPasswortAbfragen;
    // The login of a user into `AngemeldeterBenutzer`.
    std::function<void()> benutzerAnmelden;

    // Enables the main window's menus and toolbars for an open database or not.
    std::function<void(bool geöffnet)> menüsSchalten;
    std::function<void(const DatenbankStatus& status)> statusAnzeigen;
    // The main window's status help text.
    std::function<void(const QString& text)> hilfeSetzen;
    std::function<QString()> hilfeLesen;
    // A status text that stays until the user's next key or mouse press: the
    // focus help of the window that gets the focus back does not replace it.
    std::function<void(const QString& text)> hilfeHalten;
    // Where the opening and its backup let the main window paint between steps.
    Fortschritt* fortschritt = nullptr;
};

// The functions installed for this process.
DatenbankDienste& Dienste();
// Back to none installed.
inline void DatenbankDiensteZurücksetzen() { Dienste() = {}; }
inline const bool datenbankDiensteAngemeldet = system::registerStateReset(DatenbankDiensteZurücksetzen);

// Shows a text as the main window's status help, when a window is there.
void HilfeZeigen(const QString& text);
// Shows a text as the main window's status help until the user's next input.
void HilfeHalten(const QString& text);

// The installed progress display, or one that shows nothing.
Fortschritt& DatenbankFortschritt();

} // namespace zarfin
