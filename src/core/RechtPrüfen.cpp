/*
 * Decides whether a numbered action may run, from the rights list of the logged-in user or the
 * guest, and shows the refusal message itself, so a caller only has to stop on false.
 */
#include "core/RechtPrüfen.h"

#include "core/Benutzer.h"
#include "platform/dialogs/Dialogs.h"

namespace zarfin {

bool RechtPrüfen(long Nr) {
    // Valid numbers run from 0 to AnzahlRechte - 1; others are let through before a list is read.
    if (!BenutzerverwaltungAktiv || Nr < 0 || Nr >= AnzahlRechte) return true;
    // An empty rights list stands for "nobody logged in"; the guest's rights are then read anew on
    // each such check.
    const QList<bool> rechte =
        AngemeldeterBenutzer.Rechte.isEmpty() ? BenutzerRechteLesen(BenutzerGast) : AngemeldeterBenutzer.Rechte;
    if (rechte.value(Nr, true)) return true;
    dialogs::message(QStringLiteral("Diese Aktion ist über die Benutzerverwaltung für den angemeldeten Benutzer "
                                    "nicht erlaubt.\n\n"
                                    "Zur Änderung der Benutzerrechte steht die folgende Funktion zur Verfügung:\n"
                                    "'Datei / Allgemeine Einstellungen / Benutzer'.\n"
                                    "Die Änderung der Benutzerrechte ist nur für einen als Administrator "
                                    "angemeldeten Benutzer möglich.\n\n"
                                    "Die Anmeldung als Benutzer oder das Wechseln des aktuellen Benutzers "
                                    "erfolgt über\n"
                                    "'? / Benutzeranmeldung' oder über die Tastenkombination 'Strg+Umschalt+B'."),
                    dialogs::Icon::None);
    return false;
}

} // namespace zarfin
