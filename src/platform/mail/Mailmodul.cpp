/*
 * Runs mail jobs and sends each one through SMTP or through the desktop mail program. A job is a
 * set of named options kept under a number; sending turns the options into a message, and the
 * provider option picks the way out. Only the SMTP way asks the review callback and fetches the
 * account. The desktop way checks the recipients, copies the attachments into a fresh folder and
 * starts xdg-email with everything as arguments. Those copies outlive the call, and a later
 * hand-over with attachments clears the old ones.
 */
#include "platform/mail/Mailmodul.h"

#include "platform/log/ErrorLog.h"
#include "platform/system/OwnFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace zarfin::mail {

namespace {

// How long the mail program may take to read the copies of a mail handed to it: its
// compose window may stand open that long. Older copies are removed at the next hand-over.
constexpr qint64 kKopienFristSekunden = 24 * 60 * 60;

// Age is judged by the folder's own modification time, compared in UTC. A folder that cannot be
// removed is only logged, so the new hand-over goes on.
void alteKopienEntfernen(const QString& eigen) {
    const QDateTime grenze = QDateTime::currentDateTimeUtc().addSecs(-kKopienFristSekunden);
    for (const QFileInfo& alt : QDir(eigen).entryInfoList({QStringLiteral("Anhaenge-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (alt.lastModified().toUTC() < grenze && !QDir(alt.filePath()).removeRecursively())
            errorlog::note(QStringLiteral("Dateianhänge aufräumen"), 0,
                           QStringLiteral("Die alten Dateianhänge in %1 konnten nicht entfernt werden.").arg(alt.filePath()));
}

// The bytes of the open file `fd` into `ziel`, in pieces; false with errno.
bool kopieren(int fd, qint64 größe, QFile& ziel) {
    std::vector<char> puffer(std::size_t(1) << 16);
    // The size taken at opening bounds the copy, so bytes appended later are left out. With full
    // reads, 150000 bytes go as 65536, 65536 and 18928.
    for (qint64 stelle = 0; stelle < größe;) {
        const ssize_t n = ::pread(fd, puffer.data(), std::size_t(std::min<qint64>(qint64(puffer.size()), größe - stelle)),
                                  off_t(stelle));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before its recorded size: a shrunken file fails instead of
        // going out cut short.
        if (n <= 0) return false;
        if (ziel.write(puffer.data(), n) != n) return false;
        stelle += n;
    }
    // QFile buffers writes; flushing here lets a full disk show up in the result, which closing in
    // the destructor would not.
    return ziel.flush();
}

// The mail program reads its attachments by name whenever it likes: it gets copies of
// what stood there when the mail was handed over, read as an SMTP mail reads them,
// each under its own name in a folder of this user's that nobody else may enter.
Ergebnis eigeneKopien(const QStringList& pfade, QStringList* kopien) {
    Attachments anhänge;
    // All attachments are opened before any folder is made; without attachments it ends here.
    if (const Ergebnis geöffnet = anhänge.open(pfade); !geöffnet.istErledigt() || pfade.isEmpty()) return geöffnet;
    QString warum;
    const QString eigen = system::ownFolder(&warum);
    if (eigen.isEmpty()) return Ergebnis::fehlgeschlagen(warum);
    alteKopienEntfernen(eigen);
    // mkdtemp writes the final name over the X's in this array, which is read again below. The
    // prefix must match the pattern in alteKopienEntfernen, or old folders stay.
    QByteArray ordner = QFile::encodeName(eigen + QStringLiteral("/Anhaenge-XXXXXX"));
    if (!::mkdtemp(ordner.data()))
        return Ergebnis::fehlgeschlagen("Der Ordner für die Dateianhänge kann in " + eigen + " nicht angelegt werden.",
                                        QString::fromLocal8Bit(std::strerror(errno)));
    for (qsizetype i = 0; i < pfade.size(); ++i) {
        // A numbered subfolder each keeps equal names apart: a/Liste.pdf and b/Liste.pdf become
        // 1/Liste.pdf and 2/Liste.pdf.
        const QString unter = QFile::decodeName(ordner) + u'/' + QString::number(i + 1);
        QFile kopie(unter + u'/' + QFileInfo(pfade[i]).fileName());
        if (!QDir().mkdir(unter) || !kopie.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            !kopieren(anhänge.fd(i), anhänge.size(i), kopie))
            return Ergebnis::fehlgeschlagen("Der Dateianhang " + pfade[i] + " kann nicht nach " + kopie.fileName() +
                                                " kopiert werden.",
                                            kopie.error() != QFileDevice::NoError
                                                ? kopie.errorString()
                                                : QString::fromLocal8Bit(std::strerror(errno)));
        *kopien << kopie.fileName();
    }
    return Ergebnis::erledigt();
}

} // namespace

SmtpMailmodul::SmtpMailmodul(std::function<Account()> konto) : konto_(std::move(konto)) {}

long SmtpMailmodul::jobÖffnen() {
    // Handles start at 1 and are not reused, so a closed one cannot reach a later job.
    const long job = nächster_++;
    // Creates the empty option set that optionSetzen and senden look for.
    jobs_[job];
    return job;
}

void SmtpMailmodul::optionSetzen(long job, const QString& schlüssel, const QString& wert) {
    // An unknown job is ignored; setting a key again replaces its value.
    if (const auto it = jobs_.find(job); it != jobs_.end()) it->second.insert(schlüssel, wert);
}

Message SmtpMailmodul::nachrichtAusOptionen(const QHash<QString, QString>& optionen) {
    Message m;
    m.to = splitAddresses(optionen.value("Export.Mail.To"));
    m.cc = splitAddresses(optionen.value("Export.Mail.CC"));
    m.bcc = splitAddresses(optionen.value("Export.Mail.BCC"));
    m.subject = optionen.value("Export.Mail.Subject");
    m.body = optionen.value("Export.Mail.Body");
    // Only TAB separates, so paths may hold spaces, commas or semicolons; empty pieces are
    // dropped.
    m.attachments = optionen.value("Export.Mail.AttachmentList").split('\t', Qt::SkipEmptyParts);
    return m;
}

Ergebnis SmtpMailmodul::senden(long job, const Prüfung& prüfung) {
    const auto it = jobs_.find(job);
    if (it == jobs_.end())
        return Ergebnis::fehlgeschlagen(QStringLiteral("Fehler beim Initialisieren der EMail-Funktion!"));
    // Built anew on each call: what the review edits goes out but is not written back to the job's
    // options.
    Message mail = nachrichtAusOptionen(it->second);
    // Case and outer blanks don't count, so " smtp " is SMTP; any other non-empty name goes to the
    // mail program.
    const QString provider = it->second.value("Export.Mail.Provider").trimmed().toUpper();
    const bool smtp = provider.isEmpty() || provider == u"SMTP";
    // The desktop mail program shows its own compose window.
    if (!smtp) return anMailprogramm(mail);
    if (prüfung && !prüfung(mail)) return Ergebnis::abgebrochen();
    return sendSmtp(konto_(), mail);
}

void SmtpMailmodul::jobSchließen(long job) { jobs_.erase(job); }

Ergebnis anMailprogramm(const Message& mail) {
    // Checked before copying, so a bad recipient leaves no files behind.
    if (const Ergebnis adressen = checkRecipients(mail); !adressen.istErledigt()) return adressen;
    QStringList kopien;
    if (const Ergebnis kopiert = eigeneKopien(mail.attachments, &kopien); !kopiert.istErledigt()) return kopiert;
    QStringList argumente{QStringLiteral("--utf8")};
    for (const QString& a : mail.cc) argumente << "--cc" << a;
    for (const QString& a : mail.bcc) argumente << "--bcc" << a;
    if (!mail.subject.isEmpty()) argumente << "--subject" << mail.subject;
    if (!mail.body.isEmpty()) argumente << "--body" << mail.body;
    for (const QString& a : kopien) argumente << "--attach" << a;
    // Every text goes as the value of its option, never where xdg-email looks for one.
    for (const QString& a : mail.to) argumente << "--to" << a;
    QProcess programm;
    programm.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments go as a list without a shell, so blanks and quotes in a subject or path arrive
    // unchanged.
    programm.start(QStringLiteral("xdg-email"), argumente);
    const QString grund = QStringLiteral("Die E-Mail konnte nicht an das E-Mail-Programm übergeben werden.");
    if (!programm.waitForStarted(10000)) return Ergebnis::fehlgeschlagen(grund, programm.errorString());
    if (!programm.waitForFinished(60000)) {
        programm.kill();
        // Gives the killed process time to end before its QProcess is destroyed.
        programm.waitForFinished(5000);
        return Ergebnis::fehlgeschlagen(grund, QStringLiteral("xdg-email antwortet nicht."));
    }
    if (programm.exitStatus() != QProcess::NormalExit || programm.exitCode() != 0) {
        const QString ausgabe = QString::fromLocal8Bit(programm.readAll()).trimmed();
        return Ergebnis::fehlgeschlagen(grund, ausgabe.isEmpty() ? "xdg-email: " + QString::number(programm.exitCode())
                                                                 : ausgabe);
    }
    // Done means that xdg-email accepted the mail, not that it was sent; the copies stay for the
    // program to read.
    return Ergebnis::erledigt();
}

} // namespace zarfin::mail
