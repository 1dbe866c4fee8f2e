/*
 * Runs the password window modally for one stored password or for the user login, and registers
 * both with Dienste() as callbacks.
 */
#include "core/windows/AnmeldungZeigen.h"

#include "core/Anmeldung.h"
#include "core/Passwort.h"
#include "core/windows/PasswortEingabe.h"
#include "database/DatenbankDienste.h"

namespace zarfin {

bool PasswortAbfragen(int Nr, QWidget* parent) {
    if (!PasswortVorhanden(Nr)) return true;
    passwort fenster(parent);
    fenster.psw(Nr == 1 ? QStringLiteral("Haupt-Passwort") : QStringLiteral("Options-Passwort"), Nr);
    fenster.exec();
    return fenster.ok();
}

void BenutzerAnmeldungZeigen(QWidget* parent) {
    passwort fenster(parent);
    fenster.BenutzerAnmelden();
    fenster.exec();
    // Runs however the window was closed, since the result of exec() is not looked at.
    fenster.BenutzerZuweisen();
}

void BenutzerverwaltungStarten(bool Interaktiv, QWidget* parent) {
    // BenutzerverwaltungLesen() stands left of the && so that the settings are read in a
    // non-interactive opening too.
    if (BenutzerverwaltungLesen() && Interaktiv) BenutzerAnmeldungZeigen(parent);
}

void AnmeldungDiensteEinrichten() {
    Dienste().hauptPasswortAbfragen = [] { return PasswortAbfragen(1); };
    Dienste().benutzerAnmelden = [] { BenutzerAnmeldungZeigen(); };
}

} // namespace zarfin
