#include "platform/mail/Mail.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <memory>

namespace zarfin::mail {

namespace {

// A header value outside ASCII goes as an RFC 2047 encoded word.
QByteArray kopfText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n')
            return "=?UTF-8?B?" + utf8.toBase64() + "?=";
    return utf8;
}

QByteArray mimeTyp(const QString& datei) {
    const QString endung = QFileInfo(datei).suffix().toLower();
    if (endung == "pdf") return "application/pdf";
    if (endung == "xml") return "application/xml";
    if (endung == "zip") return "application/zip";
    if (endung == "txt") return "text/plain";
    return "application/octet-stream";
}

struct CurlLöschen {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The German reason for libcurl's result; its own text becomes the detail.
QString versandFehler(CURLcode code, const QString& server) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Der SMTP-Server " + server + " wurde nicht gefunden. Bitte prüfen Sie den Servernamen.";
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return "Zum SMTP-Server " + server + " kam keine Verbindung zustande. Bitte prüfen Sie Server und Port.";
    case CURLE_LOGIN_DENIED:
        return "Der SMTP-Server " + server + " hat die Anmeldung abgelehnt. Bitte prüfen Sie Benutzer und Kennwort.";
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return "Die verschlüsselte Verbindung zum SMTP-Server " + server + " kam nicht zustande.";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return "Die Verbindung zum SMTP-Server " + server + " brach ab.";
    case CURLE_READ_ERROR:
        return QStringLiteral("Ein Dateianhang konnte nicht gelesen werden.");
    default:
        return "Der SMTP-Server " + server + " hat die E-Mail nicht angenommen.";
    }
}

} // namespace

QStringList splitAddresses(const QString& text) {
    QStringList adressen;
    for (QString teil : text.split(QRegularExpression("[;,]"))) {
        teil = teil.trimmed();
        if (!teil.isEmpty()) adressen << teil;
    }
    return adressen;
}

Ergebnis sendSmtp(const Account& account, const Message& message) {
    if (account.server.trimmed().isEmpty())
        return Ergebnis::fehlgeschlagen(QStringLiteral("Es ist kein SMTP-Server für den E-Mail-Versand eingetragen."));
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty())
        return Ergebnis::fehlgeschlagen(QStringLiteral("Die E-Mail hat keinen Empfänger."));
    for (const QString& a : message.attachments)
        if (!QFileInfo(a).isFile()) return Ergebnis::fehlgeschlagen("Der Dateianhang " + a + " wurde nicht gefunden.");

    std::unique_ptr<CURL, CurlLöschen> curl(curl_easy_init());
    if (!curl) return Ergebnis::fehlgeschlagen(QStringLiteral("Der E-Mail-Versand konnte nicht gestartet werden."));
    CURL* c = curl.get();
    const bool sofortTls = account.tls && account.port == 465;
    const QByteArray url =
        QString("%1://%2:%3").arg(sofortTls ? "smtps" : "smtp", account.server.trimmed()).arg(account.port).toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, account.tls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    const QByteArray benutzer = account.user.toUtf8(), passwort = account.password.toUtf8();
    if (!account.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, benutzer.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, passwort.constData());
    }
    const QByteArray absender = "<" + account.sender.trimmed().toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, absender.constData());

    std::unique_ptr<curl_slist, CurlLöschen> empfänger;
    for (const QString& a : message.to + message.cc + message.bcc)
        empfänger.reset(curl_slist_append(empfänger.release(), ("<" + a.toUtf8() + ">").constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, empfänger.get());

    std::unique_ptr<curl_slist, CurlLöschen> kopf;
    auto zeile = [&](const QByteArray& z) { kopf.reset(curl_slist_append(kopf.release(), z.constData())); };
    zeile("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    zeile("From: " + absender);
    if (!message.to.isEmpty()) zeile("To: " + message.to.join(", ").toUtf8());
    if (!message.cc.isEmpty()) zeile("Cc: " + message.cc.join(", ").toUtf8());
    zeile("Subject: " + kopfText(message.subject));
    zeile("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@zarfin>");
    zeile("MIME-Version: 1.0");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, kopf.get());

    std::unique_ptr<curl_mime, CurlLöschen> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray inhalt = message.body.toUtf8();
    curl_mime_data(text, inhalt.constData(), size_t(inhalt.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& a : message.attachments) {
        curl_mimepart* teil = curl_mime_addpart(mime.get());
        curl_mime_filedata(teil, QFile::encodeName(a).constData());
        curl_mime_filename(teil, QFileInfo(a).fileName().toUtf8().constData());
        curl_mime_type(teil, mimeTyp(a).constData());
        curl_mime_encoder(teil, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    char fehler[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehler);
    const CURLcode r = curl_easy_perform(c);
    if (r == CURLE_OK) return Ergebnis::erledigt();
    return Ergebnis::fehlgeschlagen(versandFehler(r, account.server.trimmed()),
                                    QString::fromUtf8(fehler[0] ? fehler : curl_easy_strerror(r)));
}

} // namespace zarfin::mail
