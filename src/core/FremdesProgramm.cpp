#include "core/FremdesProgramm.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/system/FileAccess.h"
#include "platform/system/Machine.h"
#include "platform/system/OwnFolder.h"
#include "platform/system/Permissions.h"
#include "platform/system/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin {

namespace {

// Generous for a list of confirmed programs; a larger file is none of ours.
constexpr qint64 kFreigabenGrenze = 1 << 20;

// One confirmation: this workstation, the program's owner and its path.
QByteArray freigabeZeile(const QString& pfad, uid_t eigentümer) {
    return (system::computerName() + u'\t' + QString::number(eigentümer) + u'\t' + pfad).toUtf8();
}

QList<QByteArray> freigaben() {
    QByteArray text;
    QString grund;
    if (!system::readWhole(ProgrammfreigabenDatei(), kFreigabenGrenze, &text, &grund)) return {};
    return text.split('\n');
}

// The document types the desktop shows rather than runs: nothing that holds script
// (web pages, SVG) or that a launcher starts.
bool istDokumentart(const QMimeType& art) {
    static const QStringList dokumente{
        "application/pdf", "text/plain", "text/csv", "application/xml", "application/rtf",
        "image/png", "image/jpeg", "image/gif", "image/bmp", "image/tiff", "image/webp",
        "application/msword", "application/vnd.ms-excel", "application/vnd.ms-powerpoint",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
        "application/vnd.openxmlformats-officedocument.presentationml.presentation",
        "application/vnd.oasis.opendocument.text", "application/vnd.oasis.opendocument.spreadsheet",
        "application/vnd.oasis.opendocument.presentation"};
    return dokumente.contains(art.name());
}

// Office types whose documents may carry macros ("…macroEnabled.12"), which their program may run.
bool mitMakros(const QMimeType& art) { return art.name().contains(u"macroenabled", Qt::CaseInsensitive); }

// Word, Excel and PowerPoint keep their binary documents in an OLE2 container, which
// the type database may know only as such.
bool istOleDokumentart(const QMimeType& art) {
    static const QStringList ole{"application/msword", "application/vnd.ms-excel", "application/vnd.ms-powerpoint"};
    return ole.contains(art.name());
}

// What in an XML file makes a browser show it as a picture or a page that runs script:
// an element of SVG or XHTML wherever it stands, a style sheet that makes it one, or
// entities that may hide either; empty where none is.
QString xmlSeite(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return " lässt sich nicht lesen (" + datei.errorString() + ")";
    QXmlStreamReader xml(&datei);
    const auto zeile = [&] { return QString::number(xml.lineNumber()); };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!xml.entityDeclarations().isEmpty())
                return " erklärt in Zeile " + zeile() + " Entitäten, hinter denen Markup stehen kann";
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget().compare(u"xml-stylesheet", Qt::CaseInsensitive) == 0)
                return " nennt in Zeile " + zeile() + " ein Stylesheet, das es als Web-Seite zeigt";
            break;
        case QXmlStreamReader::StartElement:
            if (xml.namespaceUri() == u"http://www.w3.org/2000/svg" || xml.name().compare(u"svg", Qt::CaseInsensitive) == 0)
                return " ist dem Inhalt nach ein SVG-Bild (Element „" + xml.qualifiedName().toString() + "“ in Zeile " + zeile() + ")";
            if (xml.namespaceUri() == u"http://www.w3.org/1999/xhtml" || xml.name().compare(u"html", Qt::CaseInsensitive) == 0)
                return " ist dem Inhalt nach eine Web-Seite (Element „" + xml.qualifiedName().toString() + "“ in Zeile " + zeile() + ")";
            break;
        default: break;
        }
    }
    if (xml.hasError()) return " ist kein gültiges XML (Zeile " + zeile() + ": " + xml.errorString() + ")";
    return {};
}

bool freigabeMerken(const QByteArray& zeile, QString* grund) {
    const QString datei = ProgrammfreigabenDatei();
    if (!QDir().mkpath(QFileInfo(datei).path())) {
        *grund = "Der Ordner " + QFileInfo(datei).path() + " kann nicht angelegt werden.";
        return false;
    }
    QList<QByteArray> zeilen = freigaben();
    zeilen.removeAll(QByteArray());
    zeilen << zeile;
    return system::saveWhole(datei, zeilen.join('\n') + '\n', grund);
}

} // namespace

QString ProgrammfreigabenDatei() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Zarfin/Programmfreigaben";
}

QString FremdesProgrammFreigeben(const QString& programm, const QString& herkunft) {
    const QString name = programm.trimmed();
    // A bare name is judged and started as the search path finds it now.
    const QString gesucht = name.contains(u'/') ? name : QStandardPaths::findExecutable(name);
    const QString titel = dialogs::programTitle();
    const auto melden = [&](const QString& grund) {
        dialogs::message("Das Programm „" + name + "“ (" + herkunft + ") wird nicht gestartet.\r\r" + grund,
                         dialogs::Icon::Warning, titel);
        return QString();
    };
    if (name.isEmpty() || gesucht.isEmpty()) return melden("Es ist nicht vorhanden.");
    if (const QString fremd = system::changeableByOthers(gesucht); !fremd.isEmpty())
        return melden(fremd + "\r\rZarfin startet aus den Firmendaten kein Programm, das ein anderer Benutzer "
                              "ändern kann: Das Programm und die Ordner darüber dürfen nur ihrem Eigentümer "
                              "und root beschreibbar sein.");
    QString verweigert;
    const QString pfad = system::trustedTarget(gesucht, &verweigert);
    struct stat info {};
    if (pfad.isEmpty()) return melden(verweigert);
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(QFile::encodeName(pfad).constData(), X_OK) != 0)
        return melden(pfad + " ist kein ausführbares Programm.");
    const QByteArray zeile = freigabeZeile(pfad, info.st_uid);
    if (freigaben().contains(zeile)) return pfad;
    const QString frage = "In den Firmendaten ist " + herkunft + " dieses Programm eingetragen:\r\r" + pfad +
                          "\rEigentümer: „" + system::userNameOf(info.st_uid) + "“\r\rSoll Zarfin es auf diesem "
                          "Arbeitsplatz als Benutzer „" + system::userNameOf(::geteuid()) +
                          "“ starten?\r\rDie Antwort gilt, bis ein anderes Programm eingetragen wird.";
    if (dialogs::current().messageBox(frage, titel, dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                      dialogs::Answer::No) != dialogs::Answer::Yes)
        return {};
    QString grund;
    if (!freigabeMerken(zeile, &grund))
        dialogs::message("Ihre Antwort kann nicht gespeichert werden; Zarfin fragt beim nächsten Mal wieder.\r\r" +
                             grund,
                         dialogs::Icon::Warning, titel);
    return pfad;
}

bool FremdesDokumentFreigeben(const QString& pfad) {
    const auto melden = [&](const QString& grund) {
        dialogs::message("Die Datei „" + pfad + "“ wird nicht geöffnet.\r\r" + grund, dialogs::Icon::Warning, dialogs::programTitle());
        return false;
    };
    QString verweigert;
    const QString ziel = system::trustedTarget(pfad, &verweigert);
    if (ziel.isEmpty()) return melden(verweigert);
    struct stat info {};
    if (::stat(QFile::encodeName(ziel).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return melden(ziel + " ist " + system::describeName(ziel));
    if (info.st_mode & 0111) return melden(ziel + " ist ausführbar: Zarfin übergibt aus den Firmendaten kein Programm als Dokument.");
    // The desktop picks the program by the name and, where that leaves doubt, by the
    // content: both must say "document", and the content must be what the name says.
    const QMimeDatabase arten;
    const QString nurDokumente = QStringLiteral(": Zarfin übergibt aus den Firmendaten nur Dokumente (PDF, Bilder, "
                                                "Office-Dokumente, Text).");
    const auto beschrieben = [](const QMimeType& art) { return art.comment() + " (" + art.name() + ")"; };
    QMimeType genannt;
    for (const QString& name : {pfad, ziel}) {
        genannt = arten.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        if (mitMakros(genannt))
            return melden(name + " ist dem Namen nach " + beschrieben(genannt) +
                          ", ein Dokument, das Makros tragen kann: Zarfin übergibt aus den Firmendaten keine "
                          "Dokumente, deren Programm Makros ausführen kann.");
        if (!istDokumentart(genannt))
            return melden(name + (genannt.isDefault() ? " trägt keine Endung eines Dokuments"
                                                      : " ist dem Namen nach " + beschrieben(genannt)) +
                          nurDokumente);
    }
    const QMimeType inhalt = arten.mimeTypeForFile(ziel, QMimeDatabase::MatchContent);
    // Content the database does not know (or none) leaves the name's word.
    const bool nichtsGesagt = inhalt.isDefault() || inhalt.name() == u"application/x-zerosize";
    const bool oleDokument = inhalt.name() == u"application/x-ole-storage" && istOleDokumentart(genannt);
    if (!nichtsGesagt && !istDokumentart(inhalt) && !genannt.inherits(inhalt.name()) && !oleDokument)
        return melden(ziel + " heißt wie " + beschrieben(genannt) + ", ist dem Inhalt nach aber " + beschrieben(inhalt) +
                      nurDokumente);
    // The type database looks at the start of a file alone; a browser reads XML whole.
    const auto xmlArt = [](const QMimeType& art) { return art.name() == u"application/xml" || art.inherits("application/xml"); };
    if (xmlArt(genannt) || xmlArt(inhalt))
        if (const QString seite = xmlSeite(ziel); !seite.isEmpty()) return melden(ziel + seite + nurDokumente);
    return true;
}

} // namespace zarfin
