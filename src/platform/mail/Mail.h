// Sending a message with attachments through an SMTP server (libcurl): plain
// or STARTTLS on any port, TLS from the start on port 465, login when a user
// is given. Bcc recipients get the message without a header naming them.
#pragma once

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
    QStringList to, bcc;
    QString subject, body;
    QStringList attachments;   // file paths
};

// Empty on success, else the German reason.
QString sendSmtp(const Account& account, const Message& message);

// A recipient text as the program keeps it: addresses separated by ";" or ",".
QStringList splitAddresses(const QString& text);

} // namespace zarfin::mail
