// Sending a message with attachments through an SMTP server (libcurl): plain
// or STARTTLS on any port, TLS from the start on port 465, login when a user
// is given. Copies are named in the header; Bcc recipients get the message
// without a header naming them.
#pragma once

#include "platform/log/Ergebnis.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarfin::mail {

struct Account {
    QString server;
    int port = 25;
    bool tls = false;
    QString user;
    QString password;
    QString sender;
};

struct Message {
    QStringList to, cc, bcc;
    QString subject, body;
    QStringList attachments;   // file paths
};

// The most a file that goes with a mail may hold: no mail server takes more.
constexpr qint64 kAttachmentLimit = qint64(64) << 20;

// The files that go with a mail, each opened once as a name in a folder that others
// may write in is opened (a link only of this user's or root's, never a pipe, at most
// kAttachmentLimit bytes): what goes out is the file that stood there then, whatever
// takes its name later. They are read in pieces as the mail goes out, never whole.
class Attachments {
public:
    Attachments() = default;
    ~Attachments();
    Attachments(const Attachments&) = delete;
    Attachments& operator=(const Attachments&) = delete;

    // Failed, naming the file and why, where one cannot be opened.
    Ergebnis open(const QStringList& paths);
    qsizetype count() const { return qsizetype(files_.size()); }
    int fd(qsizetype i) const { return files_[std::size_t(i)].fd; }
    qint64 size(qsizetype i) const { return files_[std::size_t(i)].size; }

private:
    struct File {
        int fd;
        qint64 size;
    };
    std::vector<File> files_;
};

// Done, or failed with a German reason and libcurl's text as detail.
Ergebnis sendSmtp(const Account& account, const Message& message);

// A recipient text as the program keeps it: addresses separated by ";" or ",".
QStringList splitAddresses(const QString& text);

// Whether the entry (a display name before it aside) is one mail address: a local part
// and a domain, nothing another program could take for an option, a second address or
// the end of the value it stands in (no quotes, "=", backquotes or backslashes).
bool isOneAddress(const QString& entry);
// Failed, naming each recipient of `message` that is not one mail address; done otherwise.
// A recipient comes from a customer's record, which a colleague may have written.
Ergebnis checkRecipients(const Message& message);

} // namespace zarfin::mail
