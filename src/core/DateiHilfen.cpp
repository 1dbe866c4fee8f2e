#include "core/DateiHilfen.h"

#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "core/Zeilenenden.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileAccess.h"
#include "platform/system/OpenDatabases.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace zarfin {

namespace {
bool istTrenner(QChar c) { return c == u'\\' || c == u'/'; }

// Writes through a temporary file renamed over the old one; 0 or an error
// number, with the system's reason in `grund` when given.
int schreibFehler(const QString& pfad, const QByteArray& bytes, QString* grund = nullptr) {
    const QString ziel = DateisystemPfad(pfad);
    const QFileInfo info(ziel);
    if (!info.dir().exists()) {
        if (grund) *grund = "Pfad nicht gefunden: " + info.path();
        return 76;
    }
    // The name of a database this process has open (a colleague may have stored it as
    // the name of any file the program writes) keeps its file: one more replaced would
    // take the company file away under the program that works in it.
    struct stat vorhanden {};
    if (::stat(QFile::encodeName(ziel).constData(), &vorhanden) == 0 && system::isOpenDatabase(vorhanden)) {
        if (grund) *grund = ziel + " ist eine Datenbank, die Zarfin gerade geöffnet hat; sie wird nicht ersetzt.";
        return 70;
    }
    system::SharedSaveFile datei(ziel);
    const auto fehler = [&](int nummer) {
        if (grund) *grund = datei.errorString();
        return nummer;
    };
    if (!datei.open(QIODevice::WriteOnly)) return fehler(75);
    if (!system::writeWhole(datei, bytes) || !system::commitComplete(datei)) return fehler(61);
    return 0;
}
} // namespace

QString DateisystemPfad(const QString& pfad) {
    QString p = pfad;
    p.replace(u'\\', u'/');
    return p;
}

bool DateiVorhanden(const QString& pfad) {
    if (pfad.isEmpty()) return false;
    const QFileInfo info(DateisystemPfad(pfad));
    const QString name = info.fileName();
    if (!name.contains(u'*') && !name.contains(u'?')) return info.isFile() && !info.isHidden();
    const QDir ordner = info.dir();
    if (!ordner.exists()) return false;
    return !ordner.entryList(QStringList{name}, QDir::Files).isEmpty(); // name filters ignore case
}

QString OrdnerVonPfad(const QString& pfad) {
    for (qsizetype i = pfad.size() - 1; i >= 0; --i) {
        const QChar c = pfad.at(i);
        if (istTrenner(c)) return pfad.left(i + 1);
        if (c == u':') return pfad.left(i + 1) + u'\\';
    }
    return PfadMitSchrägstrich(ProgrammOrdner);
}

QString DateinameVonPfad(const QString& pfad) {
    for (qsizetype i = pfad.size() - 1; i >= 0; --i)
        if (istTrenner(pfad.at(i))) return pfad.mid(i + 1);
    return {};
}

QString PfadMitSchrägstrich(const QString& pfad) {
    if (!pfad.isEmpty() && istTrenner(pfad.back())) return pfad;
    const bool unixPfad = pfad.contains(u'/') && !pfad.contains(u'\\');
    return pfad + (unixPfad ? u'/' : u'\\');
}

namespace {
// Files beside reports and masks lie in folders others may share: read only where
// a regular file stands, never through a colleague's link nor waiting on a pipe.
bool lesenÖffnen(QFile& datei, const QString& pfad) {
    QString verweigert;
    if (system::openToRead(datei, DateisystemPfad(pfad), &verweigert)) return true;
    if (!verweigert.isEmpty()) errorlog::record(QStringLiteral("Datei lesen"), 0, verweigert);
    return false;
}
} // namespace

QByteArray DateiBytesLesen(const QString& pfad, qint64 grenze) {
    QByteArray bytes;
    QString verweigert;
    if (DateiVorhanden(pfad) && !system::readWhole(DateisystemPfad(pfad), grenze, &bytes, &verweigert) &&
        !verweigert.isEmpty())
        errorlog::record(QStringLiteral("Datei lesen"), 0, verweigert);
    return bytes;
}

bool DateiBytesSchreiben(const QString& pfad, const QByteArray& bytes, QString* Grund) {
    return schreibFehler(pfad, bytes, Grund) == 0;
}

QString DateiLesen(const QString& pfad) { return system::toUnicode(DateiBytesLesen(pfad)); }

QString ImportdateiLesen(const QString& pfad, QString* Fehler) {
    // A file a user brings is read whole up to this size: order lines take megabytes.
    constexpr qint64 kGrenze = qint64(64) << 20;
    QByteArray bytes;
    QString verweigert;
    if (!pfad.isEmpty() && !system::readWhole(DateisystemPfad(pfad), kGrenze, &bytes, &verweigert)) {
        if (Fehler) *Fehler = verweigert;
        return {};
    }
    system::TextFileEncoding kodierung;
    const QString text = system::textFileToUnicode(bytes, &kodierung);
    if (Fehler) *Fehler = system::textFileFault(pfad, kodierung);
    return text;
}

QString AnsiVerlustMeldung(const QString& pfad, const QString& text) {
    system::CodePageLoss verlust;
    const QStringList zeilen = TextZeilen(text);
    for (qsizetype i = 0; i < zeilen.size(); ++i) verlust.noteRow(i + 1, {zeilen[i]});
    return system::codePageLossMessage(pfad, verlust);
}

bool DateiSchreiben(const QString& pfad, const QString& text, QString* Grund) {
    if (const QString verlust = AnsiVerlustMeldung(pfad, text); !verlust.isEmpty()) {
        if (Grund) *Grund = verlust;
        return false;
    }
    return DateiBytesSchreiben(pfad, system::fromUnicode(text), Grund);
}

void TextdateiZeilenLesen(const QString& pfad, QStringList& zeilen) {
    const QString text = DateiLesen(pfad);
    if (text.isEmpty()) return;
    zeilen.clear();
    for (const QString& zeile : TextZeilen(text)) zeilen << OhneRandLeerzeichen(zeile);
}

bool DateiIstUtf8(const QString& pfad) {
    QFile datei;
    if (!lesenÖffnen(datei, pfad) || !datei.seek(2)) return false;
    const QByteArray b = datei.read(3);
    return b == QByteArray("\xBF\x54\x65") || b == QByteArray("\xBF\x5B\x4C") || b == QByteArray("\xBF\x5B\x46") ||
           b == QByteArray("\xEF\xBB\xBF");
}

} // namespace zarfin
