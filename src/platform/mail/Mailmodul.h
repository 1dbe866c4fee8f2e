// The mail module as the composer drives it, one job per mail: open the job,
// set its options by name ("Export.Mail.To", ".CC", ".BCC", ".Subject", ".Body",
// ".AttachmentList" with TAB-separated paths, ".Provider"), send, close.
// The provider "SMTP" or none sends through the workstation's SMTP account;
// "MSMAPI", "SMAPI" and "XMAPI" hand the mail to the desktop mail program
// (xdg-email), whose compose window then shows it.
#pragma once

#include "platform/log/Ergebnis.h"
#include "platform/mail/Mail.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>

namespace zarfin::mail {

// The review before sending: shows the mail for editing; false when the user
// cancels. Sending without one goes out silently.
using Prüfung = std::function<bool(Message& mail)>;

class Mailmodul {
public:
    virtual ~Mailmodul() = default;
    // A job handle; below 1 when the module cannot be used.
    virtual long jobÖffnen() = 0;
    virtual void optionSetzen(long job, const QString& schlüssel, const QString& wert) = 0;
    // Sends the job's mail, after the review when one is given.
    virtual Ergebnis senden(long job, const Prüfung& prüfung) = 0;
    virtual void jobSchließen(long job) = 0;
};

// The module over SMTP and the desktop mail program. The account is read when
// a mail goes out, so a changed configuration counts from the next mail on.
class SmtpMailmodul : public Mailmodul {
public:
    explicit SmtpMailmodul(std::function<Account()> konto);
    long jobÖffnen() override;
    void optionSetzen(long job, const QString& schlüssel, const QString& wert) override;
    Ergebnis senden(long job, const Prüfung& prüfung) override;
    void jobSchließen(long job) override;

    // The mail that the options of a job describe.
    static Message nachrichtAusOptionen(const QHash<QString, QString>& optionen);

private:
    std::function<Account()> konto_;
    std::map<long, QHash<QString, QString>> jobs_;
    long nächster_ = 1;
};

// Hands a mail to the desktop mail program through xdg-email, with copies of its
// attachments in a folder of this user's own (ownFolder()); failed with the
// program's own output when it cannot be started or refuses the mail, and naming
// the file where an attachment cannot be read or copied.
Ergebnis anMailprogramm(const Message& mail);

} // namespace zarfin::mail
