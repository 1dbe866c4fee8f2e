#include "platform/mail/Mail.h"

#include "platform/system/FileAccess.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zarfin::mail {

namespace {

// Header lines are kept within this length where a blank allows (RFC 5322).
constexpr qsizetype kZeilenlänge = 78;

bool nurAscii(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x20 && uchar(c) < 0x7F; });
}

// A whole header line folded before blanks, never right after its name.
QByteArray gefaltet(const QByteArray& kopf) {
    const qsizetype name = kopf.indexOf(':') + 1;
    QByteArray aus;
    qsizetype anfang = 0;
    while (kopf.size() - anfang > kZeilenlänge) {
        const qsizetype frühestens = std::max(anfang, name) + 1;
        qsizetype blank = kopf.lastIndexOf(' ', anfang + kZeilenlänge);
        if (blank < frühestens) blank = kopf.indexOf(' ', frühestens);
        if (blank < 0) break;
        aus += kopf.mid(anfang, blank - anfang) + "\r\n";
        anfang = blank;
    }
    return aus + kopf.mid(anfang);
}

// A text outside ASCII as RFC 2047 encoded words of at most 75 characters,
// each holding whole characters, separated by blanks where the line folds.
QByteArray kodierteWörter(const QByteArray& utf8) {
    constexpr qsizetype kBytesProWort = 39; // 52 characters of base64, 64 with the frame
    QByteArray aus;
    for (qsizetype i = 0; i < utf8.size();) {
        qsizetype n = std::min(kBytesProWort, utf8.size() - i);
        while (i + n < utf8.size() && (uchar(utf8[i + n]) & 0xC0) == 0x80) --n;
        if (!aus.isEmpty()) aus += ' ';
        aus += "=?UTF-8?B?" + utf8.mid(i, n).toBase64() + "?=";
        i += n;
    }
    return aus;
}

// The subject on one line: line breaks that placeholders brought become blanks.
QByteArray betreffZeile(QString betreff) {
    betreff.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray utf8 = betreff.toUtf8();
    return gefaltet("Subject: " + (nurAscii(utf8) ? utf8 : kodierteWörter(utf8)));
}

// "Müller GmbH <info@example.org>": the display name and the address; a bare
// address has no name. Line breaks and tabs become blanks: none reaches a header.
struct Postfach {
    QString name, adresse;
};

Postfach postfach(const QString& eintrag) {
    const QString text = eintrag.simplified();
    const qsizetype auf = text.lastIndexOf(u'<');
    if (auf < 0 || !text.endsWith(u'>')) return {{}, text};
    QString name = text.left(auf).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(
            QStringLiteral("\\\\"), QStringLiteral("\\"));
    return {name, text.mid(auf + 1, text.size() - auf - 2).trimmed()};
}

// The envelope's form of an entry: its address alone, in angle brackets.
QByteArray umschlag(const QString& eintrag) { return "<" + postfach(eintrag).adresse.toUtf8() + ">"; }

// The header's form: the display name as it may stand (plain words, in quotes
// where it holds other characters of ASCII, else encoded words) before the address.
QByteArray kopfAdresse(const QString& eintrag) {
    const Postfach p = postfach(eintrag);
    if (p.name.isEmpty()) return p.adresse.toUtf8();
    const QByteArray name = p.name.toUtf8();
    static const QRegularExpression wörter(QStringLiteral("^[A-Za-z0-9!#$%&'*+\\-/=?^_`{|}~ ]+$"));
    QByteArray phrase;
    if (!nurAscii(name))
        phrase = kodierteWörter(name);
    else if (wörter.match(p.name).hasMatch())
        phrase = name;
    else
        phrase = "\"" + QByteArray(name).replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    return phrase + " <" + p.adresse.toUtf8() + ">";
}

// A header naming addresses, folded between them.
QByteArray adresskopf(const QByteArray& name, const QStringList& einträge) {
    QByteArrayList teile;
    for (const QString& e : einträge) teile << kopfAdresse(e);
    return gefaltet(name + ": " + teile.join(", "));
}

// The file name of an attachment: as it stands in quotes where it is plain
// ASCII, else in RFC 2231's form (UTF-8, percent-encoded), in numbered
// sections on folded lines where it is long.
QByteArray anhangKopf(const QString& datei) {
    const QByteArray utf8 = datei.toUtf8();
    if (nurAscii(utf8) && !utf8.contains('"') && !utf8.contains('\\') && utf8.size() <= 40)
        return "Content-Disposition: attachment;\r\n filename=\"" + utf8 + "\"";
    const QByteArray kodiert = utf8.toPercentEncoding("!#$&+^`|");
    if (kodiert.size() <= 40) return "Content-Disposition: attachment;\r\n filename*=UTF-8''" + kodiert;
    QByteArray aus = "Content-Disposition: attachment";
    for (qsizetype i = 0, teil = 0; i < kodiert.size(); ++teil) {
        qsizetype n = std::min<qsizetype>(teil == 0 ? 50 : 60, kodiert.size() - i);
        // A "%XX" stays whole.
        if (const qsizetype prozent = kodiert.lastIndexOf('%', i + n - 1); prozent > i + n - 3 && prozent >= i) n = prozent - i;
        aus += ";\r\n filename*" + QByteArray::number(teil) + "*=" + (teil == 0 ? "UTF-8''" : "") + kodiert.mid(i, n);
        i += n;
    }
    return aus;
}

// Line ends as a text part carries them: CR LF, whatever the text had.
QByteArray mitCrLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text.toUtf8().replace("\n", "\r\n");
}

// The last command naming an address and the server's answer to it: libcurl
// tells a refused recipient only as "RCPT failed: 550". No other command is
// kept (the login carries the password).
struct Adressbefehl {
    QByteArray befehl, antwort;
    bool wartet = false; // the answer to `befehl` is still to come
};

int mitschreiben(CURL*, curl_infotype art, char* daten, size_t länge, void* ziel) {
    auto& a = *static_cast<Adressbefehl*>(ziel);
    const QByteArrayView text(daten, qsizetype(länge));
    if (art == CURLINFO_HEADER_OUT) {
        // libcurl ends a refused mail with QUIT: that command leaves the last one standing.
        const bool adresse = text.startsWith("RCPT TO:") || text.startsWith("MAIL FROM:");
        a.wartet = adresse;
        if (adresse) {
            a.befehl = text.trimmed().toByteArray();
            a.antwort.clear();
        }
    } else if (art == CURLINFO_HEADER_IN && a.wartet) {
        a.antwort = text.trimmed().toByteArray();
        a.wartet = false;
    }
    return 0;
}

// The German reason for a refused address, naming it; none for other failures.
std::optional<QString> abgelehnteAdresse(const Adressbefehl& a, const QString& server) {
    if (a.antwort.isEmpty() || (a.antwort[0] != '4' && a.antwort[0] != '5')) return std::nullopt;
    const qsizetype auf = a.befehl.indexOf('<'), zu = a.befehl.indexOf('>', auf);
    const QString adresse = QString::fromUtf8(auf >= 0 && zu > auf ? a.befehl.mid(auf + 1, zu - auf - 1) : a.befehl);
    if (a.befehl.startsWith("RCPT TO:"))
        return "Der SMTP-Server " + server + " hat den Empfänger " + adresse +
               " abgelehnt. Bitte prüfen Sie die Adresse; die E-Mail wurde an niemanden gesendet.";
    return "Der SMTP-Server " + server + " hat den Absender " + adresse +
           " abgelehnt. Bitte prüfen Sie die Absenderadresse in den E-Mail-Einstellungen.";
}

QByteArray mimeTyp(const QString& datei) {
    const QString endung = QFileInfo(datei).suffix().toLower();
    if (endung == "pdf") return "application/pdf";
    if (endung == "xml") return "application/xml";
    if (endung == "zip") return "application/zip";
    if (endung == "txt") return "text/plain";
    return "application/octet-stream";
}

// An attachment as the mail carries it: base64 in lines of 76 characters, encoded
// here from its descriptor a large piece at a time (libcurl's own encoder reads and
// sends a few hundred bytes per system call), at most the size the file had when it
// was opened. Only one piece is held at a time.
struct Stückweise {
    int fd;
    qint64 größe;
    qint64 gelesen = 0;  // bytes of the file encoded so far
    QByteArray roh{}, kodiert{};
    qsizetype abgegeben = 0; // of `kodiert`
};

constexpr qint64 kBytesJeZeile = 57; // 76 characters of base64
constexpr qint64 kBytesJeStück = kBytesJeZeile * 1024;

curl_off_t kodierteLänge(qint64 größe) {
    const qint64 rest = größe % kBytesJeZeile;
    return curl_off_t(größe / kBytesJeZeile * 78 + (rest ? (rest + 2) / 3 * 4 + 2 : 0));
}

// The next piece of the file encoded into `s.kodiert`; false where the file shrank
// or cannot be read, which stops the mail.
bool nächstesStück(Stückweise& s) {
    const qint64 n = std::min(kBytesJeStück, s.größe - s.gelesen);
    s.roh.resize(n);
    for (qint64 da = 0; da < n;) {
        const ssize_t r = ::pread(s.fd, s.roh.data() + da, std::size_t(n - da), off_t(s.gelesen + da));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        da += r;
    }
    s.gelesen += n;
    const QByteArray b64 = s.roh.toBase64();
    s.kodiert.resize(b64.size() + (b64.size() + 75) / 76 * 2);
    char* ziel = s.kodiert.data();
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        const qsizetype n = std::min<qsizetype>(76, b64.size() - i);
        std::memcpy(ziel, b64.constData() + i, std::size_t(n));
        ziel[n] = '\r';
        ziel[n + 1] = '\n';
        ziel += n + 2;
    }
    s.abgegeben = 0;
    return true;
}

size_t stückLesen(char* puffer, size_t größe, size_t anzahl, void* daten) {
    auto& s = *static_cast<Stückweise*>(daten);
    const std::size_t platz = größe * anzahl;
    std::size_t geschrieben = 0;
    while (geschrieben < platz) {
        if (s.abgegeben == s.kodiert.size()) {
            if (s.gelesen >= s.größe) break;
            if (!nächstesStück(s)) return CURL_READFUNC_ABORT;
        }
        const std::size_t n = std::min(platz - geschrieben, std::size_t(s.kodiert.size() - s.abgegeben));
        std::memcpy(puffer + geschrieben, s.kodiert.constData() + s.abgegeben, n);
        s.abgegeben += qsizetype(n);
        geschrieben += n;
    }
    return geschrieben;
}

// libcurl rewinds a part only to its start.
int stückSuchen(void* daten, curl_off_t stelle, int woher) {
    auto& s = *static_cast<Stückweise*>(daten);
    if (woher != SEEK_SET || stelle != 0) return CURL_SEEKFUNC_CANTSEEK;
    s.gelesen = 0;
    s.kodiert.resize(0);
    s.abgegeben = 0;
    return CURL_SEEKFUNC_OK;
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
    default:
        return "Der SMTP-Server " + server + " hat die E-Mail nicht angenommen.";
    }
}

} // namespace

QStringList splitAddresses(const QString& text) {
    QStringList adressen;
    QString teil;
    bool zitat = false, klammer = false;
    const auto fertig = [&] {
        if (!teil.trimmed().isEmpty()) adressen << teil.trimmed();
        teil.clear();
    };
    // A separator inside a quoted display name or an address in brackets belongs to it.
    for (const QChar c : text) {
        if (c == u'"' && !klammer) zitat = !zitat;
        else if (c == u'<' && !zitat) klammer = true;
        else if (c == u'>' && !zitat) klammer = false;
        if ((c == u';' || c == u',') && !zitat && !klammer) fertig();
        else teil += c;
    }
    fertig();
    return adressen;
}

bool isOneAddress(const QString& entry) {
    // RFC 5322's dot-atom on both sides, letters outside ASCII too; no leading "-". Not
    // quotes, "=" or backquotes: a mail program's command line carries each recipient
    // inside a quoted key=value ("to='…'"), which they would end or extend.
    static const QRegularExpression adresse(
        QStringLiteral("^(?!-)[\\p{L}\\p{N}!#$%&*+/?^_{|}~-]+(\\.[\\p{L}\\p{N}!#$%&*+/?^_{|}~-]+)*"
                       "@[\\p{L}\\p{N}]([\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?(\\.[\\p{L}\\p{N}]([\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?)*$"));
    // The display name goes along as it stands, its enclosing quotes aside.
    static const QRegularExpression zeichen(QStringLiteral("['\"`=\\\\<>]"));
    const Postfach p = postfach(entry);
    return adresse.match(p.adresse).hasMatch() && !zeichen.match(p.name).hasMatch();
}

Ergebnis checkRecipients(const Message& message) {
    QStringList keine;
    for (const QString& e : message.to + message.cc + message.bcc)
        if (!isOneAddress(e)) keine << "„" + e + "“";
    if (keine.isEmpty()) return Ergebnis::erledigt();
    return Ergebnis::fehlgeschlagen(
        (keine.size() == 1 ? keine[0] + " ist keine E-Mail-Adresse" : keine.join(", ") + " sind keine E-Mail-Adressen") +
        ". Jeder Empfänger zwischen „;“ oder „,“ muss genau eine E-Mail-Adresse sein; die E-Mail wurde an niemanden "
        "gesendet.");
}

Attachments::~Attachments() {
    for (const File& f : files_) ::close(f.fd);
}

Ergebnis Attachments::open(const QStringList& paths) {
    for (const QString& a : paths) {
        QString verweigert;
        const int fd = system::openToRead(a, &verweigert, kAttachmentLimit);
        const int fehler = errno;
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0) {
            files_.push_back({fd, qint64(info.st_size)});
            continue;
        }
        if (fd >= 0) ::close(fd);
        if (!verweigert.isEmpty()) return Ergebnis::fehlgeschlagen("Ein Dateianhang wird nicht gelesen: " + verweigert);
        if (fehler == ENOENT) return Ergebnis::fehlgeschlagen("Der Dateianhang " + a + " wurde nicht gefunden.");
        return Ergebnis::fehlgeschlagen("Der Dateianhang " + a + " kann nicht gelesen werden.",
                                        QString::fromLocal8Bit(std::strerror(fehler)));
    }
    return Ergebnis::erledigt();
}

Ergebnis sendSmtp(const Account& account, const Message& message) {
    if (account.server.trimmed().isEmpty())
        return Ergebnis::fehlgeschlagen(QStringLiteral("Es ist kein SMTP-Server für den E-Mail-Versand eingetragen."));
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty())
        return Ergebnis::fehlgeschlagen(QStringLiteral("Die E-Mail hat keinen Empfänger."));
    if (const Ergebnis adressen = checkRecipients(message); !adressen.istErledigt()) return adressen;
    // The server and the sender go into libcurl's URL and envelope: each must be what it names.
    static const QRegularExpression rechner(QStringLiteral("^([\\p{L}\\p{N}]([\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?\\.?)+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    if (!rechner.match(account.server.trimmed()).hasMatch())
        return Ergebnis::fehlgeschlagen("Der SMTP-Server „" + account.server.trimmed() +
                                        "“ ist kein Rechnername. Bitte prüfen Sie die E-Mail-Einstellungen.");
    if (!account.sender.trimmed().isEmpty() && !isOneAddress(account.sender))
        return Ergebnis::fehlgeschlagen("Die Absenderadresse „" + account.sender +
                                        "“ ist keine E-Mail-Adresse. Bitte prüfen Sie die E-Mail-Einstellungen.");
    Attachments anhänge;
    if (const Ergebnis geöffnet = anhänge.open(message.attachments); !geöffnet.istErledigt()) return geöffnet;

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
    // The envelope takes the addresses alone, the header their display names too.
    const QByteArray absender = umschlag(account.sender);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, absender.constData());

    std::unique_ptr<curl_slist, CurlLöschen> empfänger;
    for (const QString& a : message.to + message.cc + message.bcc)
        empfänger.reset(curl_slist_append(empfänger.release(), umschlag(a).constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, empfänger.get());

    std::unique_ptr<curl_slist, CurlLöschen> kopf;
    auto zeile = [&](const QByteArray& z) { kopf.reset(curl_slist_append(kopf.release(), z.constData())); };
    zeile("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    zeile(postfach(account.sender).name.isEmpty() ? "From: " + absender : adresskopf("From", {account.sender}));
    if (!message.to.isEmpty()) zeile(adresskopf("To", message.to));
    if (!message.cc.isEmpty()) zeile(adresskopf("Cc", message.cc));
    zeile(betreffZeile(message.subject));
    zeile("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@zarfin>");
    zeile("MIME-Version: 1.0");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, kopf.get());

    std::unique_ptr<curl_mime, CurlLöschen> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray inhalt = mitCrLf(message.body);
    curl_mime_data(text, inhalt.constData(), size_t(inhalt.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    // The part's own header names the file; libcurl would write it as raw UTF-8.
    std::vector<Stückweise> lesende;
    lesende.reserve(std::size_t(anhänge.count()));
    for (qsizetype i = 0; i < message.attachments.size(); ++i) {
        const QString& a = message.attachments[i];
        curl_mimepart* teil = curl_mime_addpart(mime.get());
        lesende.push_back({anhänge.fd(i), anhänge.size(i)});
        curl_mime_data_cb(teil, kodierteLänge(anhänge.size(i)), stückLesen, stückSuchen, nullptr, &lesende.back());
        curl_mime_type(teil, mimeTyp(a).constData());
        curl_slist* teilkopf = curl_slist_append(nullptr, anhangKopf(QFileInfo(a).fileName()).constData());
        curl_mime_headers(teil, curl_slist_append(teilkopf, "Content-Transfer-Encoding: base64"), 1);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    Adressbefehl adressbefehl;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, mitschreiben);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &adressbefehl);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    char fehler[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehler);
    const CURLcode r = curl_easy_perform(c);
    if (r == CURLE_OK) return Ergebnis::erledigt();
    const QString server = account.server.trimmed();
    if (const std::optional<QString> adresse = abgelehnteAdresse(adressbefehl, server))
        return Ergebnis::fehlgeschlagen(*adresse, QString::fromUtf8(adressbefehl.antwort));
    return Ergebnis::fehlgeschlagen(versandFehler(r, server), QString::fromUtf8(fehler[0] ? fehler : curl_easy_strerror(r)));
}

} // namespace zarfin::mail
