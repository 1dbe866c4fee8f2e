/*
 * Ties the password hashing to the settings store: a password number becomes a settings key, and
 * the value under it is read, checked or replaced by the functions of PasswortHash.
 */
#include "core/Passwort.h"

#include "core/Einstellungen.h"
#include "core/PasswortHash.h"

namespace zarfin {

namespace {
QString schlüssel(int Nr) { return QStringLiteral("VGStatus%1:").arg(Nr); }
} // namespace

bool PasswortVorhanden(int Nr) { return !EinstellungLesen(schlüssel(Nr), {}, false, true).isEmpty(); }

bool PasswortPrüfen(int Nr, const QString& Eingabe) {
    // The result of the replacing write is not looked at: a matching entry counts as correct even
    // when its hash could not be stored.
    return GespeichertesPasswortPrüfen(EinstellungLesen(schlüssel(Nr), {}, false, true), Eingabe,
                                       [Nr](const QString& hash) { EinstellungSchreiben(schlüssel(Nr), hash); });
}

bool PasswortSpeichern(int Nr, const QString& Passwort) {
    if (Passwort.size() > PasswortHöchstlänge) return false;
    return EinstellungSchreiben(schlüssel(Nr), PasswortHashBilden(Passwort));
}

QString PasswortEingabeFehler(const QString& Neu, const QString& Wiederholung) {
    if (Neu != Wiederholung)
        return QStringLiteral("Die beiden Eingaben des neuen Passworts stimmen nicht überein.");
    if (Neu.size() > PasswortHöchstlänge) return PasswortZuLangText();
    return {};
}

} // namespace zarfin
