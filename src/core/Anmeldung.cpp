/*
 * Decides who is logged in and keeps the result in the shared state `AngemeldeterBenutzer`,
 * `AdministratorAngemeldet` and `BenutzerverwaltungAktiv`. A login goes from the list through the
 * password check to `BenutzerZuweisen`; the check alone changes none of that state.
 */
#include "core/Anmeldung.h"

#include "core/Benutzer.h"
#include "core/Einstellungen.h"
#include "platform/dialogs/Dialogs.h"

namespace zarfin {

QString AnmeldeEintragText(int Nr) {
    const QString name = BenutzerdatenLesen(Nr).Anzeigename;
    return name.isEmpty() ? BenutzerStandardname(Nr) : name + QStringLiteral(" [") + BenutzerStandardname(Nr) + ']';
}

QList<AnmeldeEintrag> AnmeldeListe() {
    QList<AnmeldeEintrag> liste;
    // Guest and administrator are appended below even without a password, so the list is never
    // empty.
    for (int nr = 2; nr < AnzahlBenutzer; ++nr)
        if (BenutzerHatPasswort(nr)) liste.append({AnmeldeEintragText(nr), nr});
    liste.append({AnmeldeEintragText(BenutzerGast), BenutzerGast});
    liste.append({AnmeldeEintragText(BenutzerAdministrator), BenutzerAdministrator});
    return liste;
}

// The guest returned after "No" needs no password, whichever user was chosen.
std::optional<int> AnmeldungPrüfen(int Nr, const QString& Eingabe) {
    if (BenutzerPasswortPrüfen(Nr, Eingabe)) return Nr;
    if (dialogs::askYesNo(QStringLiteral("Leider wurde nicht das richtige Passwort eingegeben!\n"
                                         "Die Benutzeranmeldung kann daher nicht durchgeführt werden.\n\n"
                                         "Ohne das korrekte Passwort erfolgt die Anmeldung als Gast\n"
                                         "mit eingeschränkten Zugriffsrechten.\n\n"
                                         "Möchten Sie das Passwort korrigieren?")))
        return std::nullopt;
    return BenutzerGast;
}

// Sets user and administrator flag together, so that they can't disagree.
void BenutzerZuweisen(int Nr) {
    AngemeldeterBenutzer = {AnmeldeEintragText(Nr), BenutzerRechteLesen(Nr), Nr};
    AdministratorAngemeldet = Nr == BenutzerAdministrator;
}

bool BenutzerverwaltungLesen() {
    // A missing or non-numeric setting reads as 0 and means off; the administrator flag then stays
    // as it was.
    BenutzerverwaltungAktiv = EinstellungLesen(QStringLiteral("FormZustand")).toInt() != 0;
    if (BenutzerverwaltungAktiv) AdministratorAngemeldet = AngemeldeterBenutzer.Nr == BenutzerAdministrator;
    return BenutzerverwaltungAktiv;
}

// Only checks and informs; switching on is left to the caller.
bool BenutzerverwaltungEinschaltenPrüfen() {
    if (BenutzerHatPasswort(BenutzerAdministrator)) return true;
    dialogs::message(QStringLiteral("Die Benutzerverwaltung kann erst eingeschaltet werden, wenn für den "
                                    "Administrator ein Passwort vergeben ist.\n\n"
                                    "Bitte vergeben Sie zuerst über 'Benutzer...' ein Passwort für den "
                                    "Administrator."));
    return false;
}

} // namespace zarfin
