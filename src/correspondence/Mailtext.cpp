#include "correspondence/Mailtext.h"

#include "core/Codepages.h"
#include "core/DateiHilfen.h"
#include "core/Suchkriterien.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/mail/Mail.h"
#include "platform/system/FileAccess.h"
#include "platform/system/SharedReaders.h"

#include <QStringList>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace zarfin {

namespace {

// A path in the article data is the word of whoever may change the company file: its
// file goes with the mail only where it is read as a shared name is read and each who
// may change the company file could read it too, so that the path shows nobody a file
// he could not read himself. Why not (German), empty where it goes; *fehlt where
// nothing stands there.
QString nichtMitzusenden(const QString& datei, system::SharedReaders& leser, bool* fehlt) {
    QString verweigert;
    const int fd = system::openToRead(datei, &verweigert, mail::kAttachmentLimit);
    const int fehler = errno;
    *fehlt = fd < 0 && verweigert.isEmpty() && fehler == ENOENT;
    if (fd < 0 && verweigert.isEmpty() && !*fehlt)
        verweigert = QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                         .arg(datei, QString::fromLocal8Bit(std::strerror(fehler)));
    if (fd < 0) return verweigert;
    const QString warum = leser.whyNot(fd, datei);
    ::close(fd);
    return warum;
}

} // namespace

QString MailtoLinkKodieren(const QString& Text, bool ÜberTilde) {
    QString aus;
    for (QChar c : Text) {
        const QByteArray ansi = TextInCodepage(QString(c), 1252);
        const uchar code = ansi.isEmpty() ? uchar('?') : uchar(ansi[0]);
        if (code < 32 || c == u'&' || c == u'%' || c == u'#' || c == u'?' || c == u'"' || (ÜberTilde && code > '~'))
            aus += QStringLiteral("%%1").arg(code, 2, 16, QChar('0')).toUpper();
        else
            aus += c;
    }
    return aus;
}

QString ArtikelDateianhaengeErmitteln(qint64 Nummer, const QString& Feldname) {
    QStringList dateien, ausgelassen;
    std::optional<system::SharedReaders> leser;
    try {
        jet::Recordset r = HauptDatenbank.OpenRecordset(
            "SELECT DISTINCTROW " + SqlNameKlammern(Feldname) + " FROM Artikel, Vorgangszeilen WHERE Vorgangszeilen.Vorgangnr = " +
                QString::number(Nummer) + " AND Vorgangszeilen.Zeilenart = 'A' AND Nummer = Artikelnr",
            jet::dbOpenSnapshot);
        for (; !r.Eof(); r.MoveNext()) {
            const QString datei = WertAlsText(r.value(0)).trimmed();
            if (datei.isEmpty() || !DateiVorhanden(datei)) continue;
            bool fehlt = false;
            // Who may change the company file is looked up once for all the files.
            if (!leser) leser.emplace(HauptDatenbank.Name());
            if (const QString grund = nichtMitzusenden(DateisystemPfad(datei), *leser, &fehlt); !grund.isEmpty())
                ausgelassen << grund;
            else if (!fehlt)
                dateien << datei;
        }
        r.Close();
    } catch (const std::exception& fehler) {
        // No attachments when the field cannot be read.
        jet::logIgnored(QStringLiteral("ArtikelDateianhaengeErmitteln"), fehler);
    }
    if (!ausgelassen.isEmpty())
        dialogs::message("Diese Dateianhänge aus den Artikeldaten werden nicht mitgesendet:\r\r" + ausgelassen.join("\r\r") +
                             "\r\rEine Datei, deren Pfad in den Artikeldaten steht, geht nur mit, wo jeder sie lesen "
                             "darf, der die Firmendatei ändern darf.",
                         dialogs::Icon::Warning);
    return dateien.join('\t');
}

} // namespace zarfin
