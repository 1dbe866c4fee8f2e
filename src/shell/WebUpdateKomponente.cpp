/*
 * Reads a small version text from the configured source, compares it with the running program and,
 * if the user agrees, downloads the file it names. Both transfers go through abrufen(), which
 * blocks and hands each chunk to a function that collects or stores it. The version text supplies
 * the name and the checksum of the download, so it must be accepted before the target file is
 * opened. The stages run strictly in order, and a failure in one is shown to the user and ends the
 * run.
 */
#include "shell/WebUpdateKomponente.h"

#include "core/Ini.h"
#include "core/Ordner.h"
#include "database/Fortschritt.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/system/FileName.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <functional>
#include <memory>

namespace zarfin {

namespace {

const QString kTitel = QStringLiteral("Web-Update");
// Limits what is held in memory for the version text; a source that sends more has its transfer
// ended.
constexpr qint64 kVersionstextHöchstens = 64 * 1024;
constexpr int kZeitlimitSekunden = 60;

void melden(const QString& text, dialogs::Icon icon = dialogs::Icon::Information) {
    dialogs::message(text, icon, kTitel);
}

QString versionText(int version, int revision) {
    return QString::number(version) + "." + QString::number(revision);
}

// Lets a unique_ptr own the curl handle, so every return from abrufen() releases it.
struct CurlLöschen {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// What the two curl callbacks share during one transfer. It holds references only, so the chunk
// function and the progress display must outlive curl_easy_perform().
struct Abruf {
    const std::function<bool(const QByteArray&)>& teil;
    Fortschritt& fortschritt;
    bool abgelehnt = false;
};

// The write callback of curl, whose item size is always 1, so `anzahl` is the number of bytes.
// Returning fewer than were delivered makes curl stop with a write error; `abgelehnt` records that
// the refusal came from the chunk function.
size_t schreiben(char* daten, size_t, size_t anzahl, void* ziel) {
    auto* abruf = static_cast<Abruf*>(ziel);
    if (!abruf->teil(QByteArray(daten, qsizetype(anzahl)))) {
        abruf->abgelehnt = true;
        return 0;
    }
    return anzahl;
}

// The progress callback of curl; a result other than 0 aborts the transfer. The total is 0 while
// the length is unknown and is then left out: 3145728 of 10485760 bytes shows "3072 KB von 10240
// KB", without a total just "3072 KB".
int weiter(void* ziel, curl_off_t gesamt, curl_off_t geladen, curl_off_t, curl_off_t) {
    auto* abruf = static_cast<Abruf*>(ziel);
    if (geladen > 0) {
        const QString stand = QString::number(geladen / 1024) + " KB";
        abruf->fortschritt.melden("Web-Update: " + stand + (gesamt > 0 ? " von " + QString::number(gesamt / 1024) + " KB" : QString()));
    }
    return abruf->fortschritt.abbruchGewünscht() ? 1 : 0;
}

// Fetches the address chunk by chunk, reporting between chunks; `teil` may
// refuse a chunk, which ends the transfer. The error text, empty on success.
// A transfer runs in the calling thread without an event loop: nothing the
// user clicks meanwhile can start a command in the middle of it.
QString abrufen(const QUrl& adresse, const std::function<bool(const QByteArray&)>& teil, Fortschritt& fortschritt) {
    std::unique_ptr<CURL, CurlLöschen> curl(curl_easy_init());
    if (!curl) return QStringLiteral("Die Übertragung konnte nicht gestartet werden.");
    CURL* c = curl.get();
    const QByteArray url = adresse.toEncoded();
    Abruf abruf{teil, fortschritt};
    char fehler[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,file");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    // Narrower than the protocols for the first address: a configured file address is allowed, but
    // a server must not redirect the transfer to a local file.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(kZeitlimitSekunden));
    // A transfer that stalls for the time limit ends.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit above, this ends a transfer that stays below 1 byte per second for
    // 60 seconds. The total time is not limited, so a slow but steady download can finish.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(kZeitlimitSekunden));
    // Turns HTTP answers of 400 and above into errors; without it the server's error page would
    // arrive as version text or as the update.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &schreiben);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &abruf);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &weiter);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &abruf);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehler);
    const CURLcode r = curl_easy_perform(c);
    if (r == CURLE_OK) return {};
    // Asked before curl's own text, since a refused chunk would otherwise show up as a write
    // error. An oversized version text and a failed write to disk get this wording too.
    if (abruf.abgelehnt || r == CURLE_ABORTED_BY_CALLBACK) return QStringLiteral("Die Übertragung wurde abgebrochen.");
    // Not every failure fills the buffer; then the general text for the code is used.
    return QString::fromUtf8(fehler[0] ? fehler : curl_easy_strerror(r));
}

// The name comes from the source and becomes part of both an address and a path on disk. Without
// separators, a leading dot or "..", it stays inside the intended folder: "Zarfin8.exe" passes,
// "../Zarfin8.exe" and an empty name do not.
bool reinerDateiname(const QString& name) {
    static const QRegularExpression erlaubt(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return name.size() <= 200 && erlaubt.match(name).hasMatch() && !name.contains("..");
}

// Resolving replaces whatever follows the last slash of the base: the path "/up/" with "a.txt"
// gives "/up/a.txt", but "/up" would give "/a.txt". The caller therefore makes sure that the base
// ends with a slash.
QUrl neben(const QUrl& basis, const QString& name) {
    QUrl relativ;
    relativ.setPath(name);
    return basis.resolved(relativ);
}

} // namespace

// Reads lines of the form "key = value" in any order and without regard to the case of the key.
// Blank lines, lines starting with ";" and unknown keys are skipped, and a repeated key takes its
// last value. A line without "=" or a number that does not parse rejects the whole text.
std::optional<Versionsangabe> VersionstextLesen(const QByteArray& text) {
    std::optional<int> version, revision;
    Versionsangabe angabe;
    for (QString zeile : QString::fromUtf8(text).split('\n')) {
        zeile = zeile.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(';')) continue;
        const qsizetype gleich = zeile.indexOf('=');
        if (gleich < 0) return std::nullopt;
        const QString schlüssel = zeile.left(gleich).trimmed().toLower();
        const QString wert = zeile.mid(gleich + 1).trimmed();
        bool ok = true;
        if (schlüssel == "version")
            version = wert.toInt(&ok);
        else if (schlüssel == "revision")
            revision = wert.toInt(&ok);
        else if (schlüssel == "datei")
            angabe.datei = wert;
        else if (schlüssel == "sha256")
            angabe.sha256 = QByteArray::fromHex(wert.toLatin1());
        if (!ok) return std::nullopt;
        // fromHex() skips characters that are no hex digits, so the sizes alone prove too little:
        // 64 characters with one "g" leave 63 digits, which still give 32 bytes. Converting back
        // and comparing catches this; toHex() writes lower case, hence toLower().
        if (schlüssel == "sha256" && (wert.size() != 64 || angabe.sha256.size() != 32 ||
                                      angabe.sha256.toHex() != wert.toLower().toLatin1()))
            return std::nullopt;
    }
    // Completeness can be judged only after the last line. A missing checksum has size 0 and fails
    // here.
    if (!version || !revision || *version < 0 || *revision < 0 || !reinerDateiname(angabe.datei) ||
        angabe.sha256.size() != 32)
        return std::nullopt;
    angabe.version = *version;
    angabe.revision = *revision;
    return angabe;
}

QString WebUpdateOrdner() {
    return ProgrammOrdner + "WebUpdate";
}

// Each exit before the last returns an empty checksum and leaves the download key as the caller
// cleared it, so the caller sees no download.
QByteArray WebUpdateKomponente(const WebUpdateAufruf& aufruf, Fortschritt& fortschritt) {
    const QString adresse = IniLesen(WebUpdateAbschnitt, "Adresse", "").trimmed();
    if (adresse.isEmpty()) {
        melden("Für das Web-Update ist keine Update-Quelle eingerichtet.\r\r"
               "Tragen Sie die Adresse der Update-Quelle in der Datei ZARFIN.INI im Abschnitt "
               "\"WebUpdate\" unter \"Adresse\" ein.");
        return {};
    }
    QUrl basis(adresse.endsWith('/') ? adresse : adresse + '/', QUrl::StrictMode);
    const QString schema = basis.scheme().toLower();
    if (!basis.isValid() || (schema != "https" && schema != "file")) {
        melden("Die Adresse der Update-Quelle kann nicht verwendet werden:\r\r" + adresse +
                   "\r\rErlaubt sind Adressen, die mit https:// oder file:// beginnen.",
               dialogs::Icon::Warning);
        return {};
    }

    const QUrl versionsAdresse = neben(basis, aufruf.versionsDatei);
    QByteArray text;
    QString fehler = abrufen(versionsAdresse, [&](const QByteArray& teil) {
        text += teil;
        return text.size() <= kVersionstextHöchstens;
    }, fortschritt);
    if (!fehler.isEmpty()) {
        melden("Die Versionsangaben konnten nicht gelesen werden:\r\r" + versionsAdresse.toDisplayString() +
                   "\r\r" + fehler,
               dialogs::Icon::Warning);
        return {};
    }
    const std::optional<Versionsangabe> angabe = VersionstextLesen(text);
    if (!angabe) {
        melden("Die Versionsangaben sind ungültig:\r\r" + versionsAdresse.toDisplayString(),
               dialogs::Icon::Warning);
        return {};
    }
    // Stored as soon as a valid version text was read, even if nothing newer exists or the user
    // declines; the start-up prompt counts its days from here. A failed check keeps the old date.
    IniSchreiben(WebUpdateAbschnitt, "Zuletztgeprüftam", QDate::currentDate().toString("dd.MM.yyyy"));

    const QString installiert = versionText(aufruf.hauptversion, aufruf.revision);
    // Pairs compare the version first and the revision second, as numbers: with 8.12 installed,
    // 9.0 is newer, while 8.9 and 8.12 itself are not.
    if (std::pair(angabe->version, angabe->revision) <= std::pair(aufruf.hauptversion, aufruf.revision)) {
        melden("Es ist keine neuere Version vorhanden.\r\rInstalliert ist die Version " + installiert + ".");
        return {};
    }
    if (!dialogs::askYesNo(
            "Eine neue Version ist verfügbar: " + versionText(angabe->version, angabe->revision) +
                "\rInstalliert ist die Version " + installiert +
                ".\r\r"
                "Möchten Sie die neue Version jetzt herunterladen und installieren?",
            true, kTitel))
        return {};

    const QString ordner = WebUpdateOrdner();
    const QString ziel = ordner + "/" + angabe->datei;
    if (const QString grund = system::makeFolders(ordner); !grund.isEmpty()) {
        melden(grund, dialogs::Icon::Warning);
        return {};
    }
    // The file appears under its name only once its checksum has been verified.
    system::SharedSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly)) {
        melden("Die Datei " + ziel + " kann nicht angelegt werden:\r\r" + datei.errorString(),
               dialogs::Icon::Warning);
        return {};
    }
    QCryptographicHash prüfsumme(QCryptographicHash::Sha256);
    const QUrl dateiAdresse = neben(basis, angabe->datei);
    fehler = abrufen(dateiAdresse, [&](const QByteArray& teil) {
        // The checksum grows with the chunks as they arrive, so it is ready when the transfer ends
        // and the file need not be read again.
        prüfsumme.addData(teil);
        return system::writeWhole(datei, teil);
    }, fortschritt);
    if (!fehler.isEmpty()) {
        melden("Das Update konnte nicht heruntergeladen werden:\r\r" + dateiAdresse.toDisplayString() +
                   "\r\r" + fehler,
               dialogs::Icon::Warning);
        return {};
    }
    if (prüfsumme.result() != angabe->sha256) {
        melden(
            "Die heruntergeladene Datei stimmt nicht mit der veröffentlichten Prüfsumme (SHA-256) überein. "
            "Sie könnte beschädigt oder verändert worden sein.\r\r"
            "Die Datei wurde gelöscht, das Update wird nicht installiert.",
            dialogs::Icon::Critical);
        return {};
    }
    if (!system::commitComplete(datei)) {
        melden("Die Datei " + ziel + " kann nicht geschrieben werden:\r\r" + datei.errorString(),
               dialogs::Icon::Warning);
        return {};
    }
    // Comes after the commit, so the key never names a file that is not yet in place. The checksum
    // returned equals the computed one and lets the caller test the file again just before the
    // start.
    IniSchreiben(WebUpdateAbschnitt, "WebupdateV4_DateiAktion", ziel);
    return angabe->sha256;
}

} // namespace zarfin
