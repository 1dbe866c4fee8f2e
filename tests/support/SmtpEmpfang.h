// A local SMTP server for mail tests (python3-aiosmtpd on 127.0.0.1): every
// message it takes is kept as sent and split by Python's e-mail parser into its
// envelope, headers, subject, text and attachments in a folder of its own. It refuses
// every recipient whose address holds "abgelehnt" (550).
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zarfin::test {

class SmtpEmpfang {
public:
    explicit SmtpEmpfang(const QString& ordner);
    ~SmtpEmpfang();
    int port() const { return port_; }   // 0 when the server did not start

    struct Nachricht {
        QStringList empfänger;
        QString betreff, text;
        QStringList anhänge;   // paths of the saved attachments
        QByteArray roh;        // the message as it came, line ends included
        QString umschlagAbsender; // MAIL FROM's address
        QString von, an, kopie;   // the From, To and Cc headers as the parser decodes them
    };
    // The messages received so far, in order.
    QList<Nachricht> nachrichten() const;

private:
    QString ordner_;
    QProcess server_;
    int port_ = 0;
};

} // namespace zarfin::test
