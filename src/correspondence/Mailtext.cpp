#include "correspondence/Mailtext.h"

#include "core/Codepages.h"
#include "core/DateiHilfen.h"
#include "core/Suchkriterien.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <QStringList>

namespace zarfin {

QString MailtoLinkKodieren(const QString& Text, bool ÜberTilde) {
    QString aus;
    for (QChar c : Text) {
        const QByteArray ansi = TextInCodepage(QString(c), 1252);
        const uchar code = ansi.isEmpty() ? uchar('?') : uchar(ansi[0]);
        if (code < 32 || c == u'&' || c == u'%' || c == u'#' || (ÜberTilde && code > '~'))
            aus += QStringLiteral("%%1").arg(code, 2, 16, QChar('0')).toUpper();
        else
            aus += c;
    }
    return aus;
}

QString ArtikelDateianhaengeErmitteln(qint64 Nummer, const QString& Feldname) {
    QStringList dateien;
    try {
        jet::Recordset r = HauptDatenbank.OpenRecordset(
            "SELECT DISTINCTROW " + SqlNameKlammern(Feldname) + " FROM Artikel, Vorgangszeilen WHERE Vorgangszeilen.Vorgangnr = " +
                QString::number(Nummer) + " AND Vorgangszeilen.Zeilenart = 'A' AND Nummer = Artikelnr",
            jet::dbOpenSnapshot);
        for (; !r.Eof(); r.MoveNext()) {
            const QString datei = WertAlsText(r.value(0)).trimmed();
            if (!datei.isEmpty() && DateiVorhanden(datei)) dateien << datei;
        }
        r.Close();
    } catch (const std::exception& fehler) {
        // No attachments when the field cannot be read.
        jet::logIgnored(QStringLiteral("ArtikelDateianhaengeErmitteln"), fehler);
    }
    return dateien.join('\t');
}

} // namespace zarfin
