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

// The bytes of each file of `paths`, each read once as a name in a folder that others
// may write in is read (a link only of this user's or root's, never a pipe, at most
// kAttachmentLimit bytes): what goes out is what stood there then, whatever takes its
// name later. Failed, naming the file and why, where one cannot be read.
Ergebnis readAttachments(const QStringList& paths, QList<QByteArray>* contents);

// Done, or failed with a German reason and libcurl's text as detail.
Ergebnis sendSmtp(const Account& account, const Message& message);

// A recipient text as the program keeps it: addresses separated by ";" or ",".
QStringList splitAddresses(const QString& text);

} // namespace zarfin::mail
