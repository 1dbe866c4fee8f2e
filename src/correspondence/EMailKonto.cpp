/*
 * Reads and writes the SMTP settings in the INI section "EMail", with the password encrypted on
 * saving and decrypted on reading.
 */
#include "correspondence/EMailKonto.h"

#include "core/Geheimnis.h"
#include "core/Ini.h"

namespace zarfin {

mail::Account EMailKonto() {
    mail::Account konto;
    konto.server = IniLesen("EMail", "SMTPServer", "");
    konto.tls = IniLesen("EMail", "SMTPTLS", "0") != "0";
    // The default port depends on konto.tls, so that must be read first: 587 with TLS, 25 without.
    konto.port = IniLesen("EMail", "SMTPPort", konto.tls ? "587" : "25").toInt();
    konto.user = IniLesen("EMail", "SMTPBenutzer", "");
    konto.password = GeheimnisEntschlüsseln(IniLesen("EMail", "SMTPPasswort", ""));
    konto.sender = IniLesen("EMail", "Absender", "");
    return konto;
}

bool EMailPasswortSpeichern(const QString& Passwort) {
    return IniSchreiben("EMail", "SMTPPasswort", GeheimnisVerschlüsseln(Passwort));
}

// The chain stops at the first failed write; keys before it are already stored.
bool EMailKontoSpeichern(const mail::Account& Konto) {
    return IniSchreiben("EMail", "SMTPServer", Konto.server) && IniSchreiben("EMail", "SMTPTLS", Konto.tls ? 1 : 0) &&
           IniSchreiben("EMail", "SMTPPort", Konto.port) && IniSchreiben("EMail", "SMTPBenutzer", Konto.user) &&
           IniSchreiben("EMail", "Absender", Konto.sender);
}

} // namespace zarfin
