// The SMTP account of this workstation, section "EMail" of ZARFIN.INI, through
// which the report outputs and the mail composer send. The password is kept
// encrypted and never shown or logged.
#pragma once

#include "platform/mail/Mail.h"

namespace zarfin {

mail::Account EMailKonto();
// Stores the SMTP password encrypted under "SMTPPasswort".
bool EMailPasswortSpeichern(const QString& Passwort);
// Stores server, port, TLS, user and sender as EMailKonto reads them (the password
// apart, through EMailPasswortSpeichern). False when ZARFIN.INI cannot be written.
bool EMailKontoSpeichern(const mail::Account& Konto);

} // namespace zarfin
