// "EMail prüfen": the mail that the mail module is about to send, filled in
// and editable (recipients, copies, subject, text; the attachments listed),
// for the composer's option "mit EMail-Dialog".
#pragma once

#include "platform/mail/Mail.h"

class QWidget;

namespace zarfin {

// False when the user cancels; the mail then stays unsent.
bool EMailPrüfen(QWidget* eltern, mail::Message& mail);

} // namespace zarfin
