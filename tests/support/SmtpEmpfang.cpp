/*
 * Runs an SMTP server as a Python child process and hands messages over through the file system:
 * the script writes one numbered folder per message, and nachrichten() reads these folders afresh
 * at each call. The constructor learns the port from the script's first output line; the
 * destructor ends the script by closing its standard input. Folders already in `ordner` at the
 * start would be listed as messages too.
 */
#include "support/SmtpEmpfang.h"

#include <QDir>
#include <QFile>

namespace zarfin::test {

namespace {
// Binding to port 0 lets the system pick a free port, which is printed once the controller runs,
// so whoever reads it can connect. Folders are numbered from 001 with leading zeros, so sorting by
// name gives the order of arrival up to 999. DATA is answered after the writing, so a message
// reported as taken can already be read.
const char* const skript = R"(
import sys, os, socket, email, email.policy
from aiosmtpd.controller import Controller
ordner = sys.argv[1]
class Ablage:
    n = 0
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "abgelehnt" in address:
            return "550 5.1.1 Postfach unbekannt"
        envelope.rcpt_tos.append(address)
        return "250 OK"
    async def handle_DATA(self, server, session, envelope):
        Ablage.n += 1
        ziel = os.path.join(ordner, "%03d" % Ablage.n)
        os.makedirs(ziel)
        m = email.message_from_bytes(envelope.content, policy=email.policy.default)
        open(os.path.join(ziel, "roh"), "wb").write(envelope.original_content)
        open(os.path.join(ziel, "empfaenger"), "w", encoding="utf-8").write("\n".join(envelope.rcpt_tos))
        open(os.path.join(ziel, "betreff"), "w", encoding="utf-8").write(str(m["subject"]))
        open(os.path.join(ziel, "umschlag"), "w", encoding="utf-8").write(envelope.mail_from)
        for kopf in ("from", "to", "cc"):
            open(os.path.join(ziel, kopf), "w", encoding="utf-8").write(str(m[kopf] or ""))
        text = m.get_body(preferencelist=("plain",))
        open(os.path.join(ziel, "text"), "w", encoding="utf-8").write(text.get_content() if text else "")
        os.makedirs(os.path.join(ziel, "anhang"))
        for teil in m.iter_attachments():
            open(os.path.join(ziel, "anhang", teil.get_filename()), "wb").write(teil.get_payload(decode=True))
        return "250 OK"
s = socket.socket(); s.bind(("127.0.0.1", 0)); port = s.getsockname()[1]; s.close()
c = Controller(Ablage(), hostname="127.0.0.1", port=port)
c.start()
print(port, flush=True)
sys.stdin.read()
c.stop()
)";

QString lesen(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

SmtpEmpfang::SmtpEmpfang(const QString& ordner) : ordner_(ordner) {
    QDir().mkpath(ordner_);
    // Debian's interpreter, where python3-aiosmtpd is installed.
    server_.start("/usr/bin/python3", {"-c", skript, ordner_});
    // Waits up to 20 seconds for the port line; without any output port_ keeps its 0.
    if (server_.waitForReadyRead(20000)) port_ = server_.readLine().trimmed().toInt();
}

SmtpEmpfang::~SmtpEmpfang() {
    server_.closeWriteChannel();
    // The closed input ends the script's read(), so it stops by itself; it is killed only after
    // ten seconds.
    if (!server_.waitForFinished(10000)) server_.kill();
    server_.waitForFinished(5000);
}

QList<SmtpEmpfang::Nachricht> SmtpEmpfang::nachrichten() const {
    QList<Nachricht> liste;
    const QDir d(ordner_);
    for (const QString& n : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString o = d.filePath(n);
        Nachricht m{lesen(o + "/empfaenger").split('\n', Qt::SkipEmptyParts), lesen(o + "/betreff"), lesen(o + "/text"), {}, {},
                    lesen(o + "/umschlag"), lesen(o + "/from"), lesen(o + "/to"), lesen(o + "/cc")};
        if (QFile roh(o + "/roh"); roh.open(QIODevice::ReadOnly)) m.roh = roh.readAll();
        for (const QString& a : QDir(o + "/anhang").entryList(QDir::Files, QDir::Name)) m.anhänge << o + "/anhang/" + a;
        liste << m;
    }
    return liste;
}

} // namespace zarfin::test
