#include "platform/mail/Mailmodul.h"

#include <QProcess>

namespace zarfin::mail {

SmtpMailmodul::SmtpMailmodul(std::function<Account()> konto) : konto_(std::move(konto)) {}

long SmtpMailmodul::jobÖffnen() {
    const long job = nächster_++;
    jobs_[job];
    return job;
}

void SmtpMailmodul::optionSetzen(long job, const QString& schlüssel, const QString& wert) {
    if (const auto it = jobs_.find(job); it != jobs_.end()) it->second.insert(schlüssel, wert);
}

Message SmtpMailmodul::nachrichtAusOptionen(const QHash<QString, QString>& optionen) {
    Message m;
    m.to = splitAddresses(optionen.value("Export.Mail.To"));
    m.cc = splitAddresses(optionen.value("Export.Mail.CC"));
    m.bcc = splitAddresses(optionen.value("Export.Mail.BCC"));
    m.subject = optionen.value("Export.Mail.Subject");
    m.body = optionen.value("Export.Mail.Body");
    m.attachments = optionen.value("Export.Mail.AttachmentList").split('\t', Qt::SkipEmptyParts);
    return m;
}

Ergebnis SmtpMailmodul::senden(long job, const Prüfung& prüfung) {
    const auto it = jobs_.find(job);
    if (it == jobs_.end())
        return Ergebnis::fehlgeschlagen(QStringLiteral("Fehler beim Initialisieren der EMail-Funktion!"));
    Message mail = nachrichtAusOptionen(it->second);
    const QString provider = it->second.value("Export.Mail.Provider").trimmed().toUpper();
    const bool smtp = provider.isEmpty() || provider == u"SMTP";
    // The desktop mail program shows its own compose window.
    if (!smtp) return anMailprogramm(mail);
    if (prüfung && !prüfung(mail)) return Ergebnis::abgebrochen();
    return sendSmtp(konto_(), mail);
}

void SmtpMailmodul::jobSchließen(long job) { jobs_.erase(job); }

Ergebnis anMailprogramm(const Message& mail) {
    QStringList argumente{QStringLiteral("--utf8")};
    for (const QString& a : mail.cc) argumente << "--cc" << a;
    for (const QString& a : mail.bcc) argumente << "--bcc" << a;
    if (!mail.subject.isEmpty()) argumente << "--subject" << mail.subject;
    if (!mail.body.isEmpty()) argumente << "--body" << mail.body;
    for (const QString& a : mail.attachments) argumente << "--attach" << a;
    argumente << mail.to;
    QProcess programm;
    programm.setProcessChannelMode(QProcess::MergedChannels);
    programm.start(QStringLiteral("xdg-email"), argumente);
    const QString grund = QStringLiteral("Die E-Mail konnte nicht an das E-Mail-Programm übergeben werden.");
    if (!programm.waitForStarted(10000)) return Ergebnis::fehlgeschlagen(grund, programm.errorString());
    if (!programm.waitForFinished(60000)) {
        programm.kill();
        programm.waitForFinished(5000);
        return Ergebnis::fehlgeschlagen(grund, QStringLiteral("xdg-email antwortet nicht."));
    }
    if (programm.exitStatus() != QProcess::NormalExit || programm.exitCode() != 0) {
        const QString ausgabe = QString::fromLocal8Bit(programm.readAll()).trimmed();
        return Ergebnis::fehlgeschlagen(grund, ausgabe.isEmpty() ? "xdg-email: " + QString::number(programm.exitCode())
                                                                 : ausgabe);
    }
    return Ergebnis::erledigt();
}

} // namespace zarfin::mail
