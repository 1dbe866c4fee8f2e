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

} // namespace

QStringList splitAddresses(const QString& text) {
    QStringList adressen;
    for (QString teil : text.split(QRegularExpression("[;,]"))) {
        teil = teil.trimmed();
        if (!teil.isEmpty()) adressen << teil;
    }
    return adressen;
}

QString sendSmtp(const Account& account, const Message& message) {
    if (account.server.trimmed().isEmpty())
        return QStringLiteral("Es ist kein SMTP-Server für den E-Mail-Versand eingetragen.");
    if (message.to.isEmpty() && message.bcc.isEmpty()) return QStringLiteral("Die E-Mail hat keinen Empfänger.");
    for (const QString& a : message.attachments)
        if (!QFileInfo(a).isFile()) return "Der Dateianhang " + a + " wurde nicht gefunden.";

    std::unique_ptr<CURL, CurlLöschen> curl(curl_easy_init());
    if (!curl) return QStringLiteral("Der E-Mail-Versand konnte nicht gestartet werden.");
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
    for (const QString& a : message.to + message.bcc)
        empfänger.reset(curl_slist_append(empfänger.release(), ("<" + a.toUtf8() + ">").constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, empfänger.get());

    std::unique_ptr<curl_slist, CurlLöschen> kopf;
    auto zeile = [&](const QByteArray& z) { kopf.reset(curl_slist_append(kopf.release(), z.constData())); };
    zeile("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    zeile("From: " + absender);
    if (!message.to.isEmpty()) zeile("To: " + message.to.join(", ").toUtf8());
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
    if (r == CURLE_OK) return {};
    return "Der SMTP-Server " + account.server + " hat die E-Mail nicht angenommen: " +
           QString::fromUtf8(fehler[0] ? fehler : curl_easy_strerror(r));
}

} // namespace zarfin::mail
