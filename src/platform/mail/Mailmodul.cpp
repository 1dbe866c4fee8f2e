#include "platform/mail/Mailmodul.h"

#include "platform/system/OwnFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zarfin::mail {

namespace {

// The mail program reads its attachments by name whenever it likes: it gets copies of
// what stood there when the mail was handed over, read as an SMTP mail reads them,
// each under its own name in a folder of this user's that nobody else may enter.
Ergebnis eigeneKopien(const QStringList& pfade, QStringList* kopien) {
    QList<QByteArray> inhalte;
    if (const Ergebnis gelesen = readAttachments(pfade, &inhalte); !gelesen.istErledigt() || pfade.isEmpty())
        return gelesen;
    QString warum;
    const QString eigen = system::ownFolder(&warum);
    if (eigen.isEmpty()) return Ergebnis::fehlgeschlagen(warum);
    QByteArray ordner = QFile::encodeName(eigen + QStringLiteral("/Anhaenge-XXXXXX"));
    if (!::mkdtemp(ordner.data()))
        return Ergebnis::fehlgeschlagen("Der Ordner für die Dateianhänge kann in " + eigen + " nicht angelegt werden.",
                                        QString::fromLocal8Bit(std::strerror(errno)));
    for (qsizetype i = 0; i < pfade.size(); ++i) {
        const QString unter = QFile::decodeName(ordner) + u'/' + QString::number(i + 1);
        QFile kopie(unter + u'/' + QFileInfo(pfade[i]).fileName());
        if (!QDir().mkdir(unter) || !kopie.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            kopie.write(inhalte[i]) != inhalte[i].size() || !kopie.flush())
            return Ergebnis::fehlgeschlagen("Der Dateianhang " + pfade[i] + " kann nicht nach " + kopie.fileName() +
                                                " kopiert werden.",
                                            kopie.errorString());
        *kopien << kopie.fileName();
    }
    return Ergebnis::erledigt();
}

} // namespace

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
    QStringList kopien;
    if (const Ergebnis kopiert = eigeneKopien(mail.attachments, &kopien); !kopiert.istErledigt()) return kopiert;
    QStringList argumente{QStringLiteral("--utf8")};
    for (const QString& a : mail.cc) argumente << "--cc" << a;
    for (const QString& a : mail.bcc) argumente << "--bcc" << a;
    if (!mail.subject.isEmpty()) argumente << "--subject" << mail.subject;
    if (!mail.body.isEmpty()) argumente << "--body" << mail.body;
    for (const QString& a : kopien) argumente << "--attach" << a;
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
