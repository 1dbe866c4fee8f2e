/*
 * Drives an update from the program's side. The component receives a description of the running
 * program and answers in two ways: the path of the download through the INI section, its checksum
 * as the return value. Both must match the file on disk before the updater is started.
 * Independently of this, the start-up prompt works out from the stored interval and date whether a
 * check is due.
 */
#include "shell/WebUpdate.h"

#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/system/FileAccess.h"
#include "platform/system/OwnFolder.h"
#include "shell/Programmstart.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace zarfin {

namespace {
const QString kUpdater = QStringLiteral("RAZuviriz.exe");

// SHA-256 of the file at `pfad`, read as every file of a folder others may share is
// read; empty where it cannot be read.
QByteArray prüfsumme(const QString& pfad) {
    QFile datei;
    QString verweigert;
    if (!system::openToRead(datei, pfad, &verweigert)) return {};
    QCryptographicHash summe(QCryptographicHash::Sha256);
    return summe.addData(&datei) ? summe.result() : QByteArray();
}

// Why the updater may not run with the download, empty where it may: what either
// lies in may be changed by another user, who would then run his program as this
// user, or the download is not the one the component accepted.
QString nichtStartbar(const QString& updater, const QString& download, const QByteArray& geprüft) {
    // The places come before the content: a matching checksum means little if another user could
    // still exchange the file between this check and the start.
    for (const QString& datei : {updater, download})
        if (const QString fremd = system::changeableByOthers(datei); !fremd.isEmpty())
            return fremd + "\r\rZarfin startet nichts, was ein anderer Benutzer ändern kann: Der Programmordner und "
                           "die Ordner darüber dürfen nur ihrem Eigentümer und root beschreibbar sein.";
    // The test for an empty checksum has to stay: prüfsumme() also returns an empty one for a file
    // it cannot read, and the two would compare equal.
    if (geprüft.isEmpty() || prüfsumme(download) != geprüft)
        return "Die Datei " + download + " ist nicht die heruntergeladene Datei mit der veröffentlichten Prüfsumme (SHA-256).";
    return {};
}
} // namespace

WebUpdateAufruf WebUpdateAufrufDesProgramms() {
    WebUpdateAufruf aufruf;
    aufruf.programmOrdner = ProgrammOrdner;
    aufruf.programmDatei = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // The structure version carries both numbers: 812 gives major version 8 and revision 12.
    aufruf.hauptversion = ProgrammStrukturVersion() / 100;
    aufruf.revision = ProgrammStrukturVersion() % 100;
    aufruf.versionsDatei = "Zarfin" + QString::number(aufruf.hauptversion) + ".Txt";
    return aufruf;
}

QStringList UpdaterArgumente(const QString& download, const WebUpdateAufruf& aufruf) {
    // One list element per switch keeps a path with blanks in one piece without quoting. For the
    // program file "zarfin", version 8 and revision 12, the last one is
    // "/ProgBackup:zarfinV8R12.exe".
    return {"/Download:" + download, "/Prog:zarfin.exe",
            "/ProgBackup:" + aufruf.programmDatei + "V" + QString::number(aufruf.hauptversion) + "R" +
                QString::number(aufruf.revision) + ".exe"};
}

bool WebUpdateAusführen(const WebUpdateAufruf& aufruf, const WebUpdateKomponenteStarten& komponente,
                        const ProgrammStarter& starter) {
    IniSchreiben(WebUpdateAbschnitt, "WebupdateV4", "-1");
    // Must be emptied before the component runs; otherwise a path left by an earlier run would
    // pass for a new download when this run brings none.
    IniSchreiben(WebUpdateAbschnitt, "WebupdateV4_DateiAktion", "");
    const QByteArray geprüft = komponente(aufruf);
    const QString download = IniLesen(WebUpdateAbschnitt, "WebupdateV4_DateiAktion", "");
    if (download.isEmpty()) return false;
    const QString updater = aufruf.programmOrdner + kUpdater;
    if (!DateiVorhanden(updater)) {
        dialogs::message("Das Hilfsprogramm RAZuviriz.Exe ist nicht vorhanden.\r"
                         "Sie sollten das Programm erneut installieren und die Update-\r"
                         "Funktion wiederholen.",
                         dialogs::Icon::Information, "Web-Update");
        return false;
    }
    if (const QString grund = nichtStartbar(DateisystemPfad(updater), DateisystemPfad(download), geprüft);
        !grund.isEmpty()) {
        dialogs::message("Das Update wird nicht gestartet.\r\r" + grund, dialogs::Icon::Critical, "Web-Update");
        return false;
    }
    starter(DateisystemPfad(updater), UpdaterArgumente(download, aufruf),
            DateisystemPfad(aufruf.programmOrdner));
    return true;
}

QDate WebUpdateDatum(const QString& text) {
    // Cuts off a time: "5.3.2024 14:20" is read as "5.3.2024". The pattern "d.M.yyyy" takes days
    // and months with or without a leading zero, and ISO is tried only when it fails.
    const QString datum = text.trimmed().section(' ', 0, 0);
    const QDate deutsch = QDate::fromString(datum, "d.M.yyyy");
    return deutsch.isValid() ? deutsch : QDate::fromString(datum, Qt::ISODate);
}

bool WebUpdateBeimStartFragen(const QDate& heute) {
    bool zahl = false;
    const int tage = IniLesen(WebUpdateAbschnitt, "AutoPrüfung", "0").trimmed().toInt(&zahl);
    // A missing entry, a text that is no number, zero and negative values all mean that automatic
    // checking is off.
    if (!zahl || tage < 1) return false;
    const QString zuletzt = IniLesen(WebUpdateAbschnitt, "Zuletztgeprüftam", "");
    const QDate datum = WebUpdateDatum(zuletzt);
    // With an interval of 7 and a last check on 1 March, the question comes from 8 March on. A
    // date in the future gives a negative distance and no question, nor is there one while no
    // readable date is stored.
    if (!datum.isValid() || datum.daysTo(heute) < tage) return false;
    return dialogs::askYesNo("Die automatische Update-Prüfung ist eingeschaltet\r"
                             "und die letzte Prüfung war am: " +
                                 zuletzt +
                                 "\r\r"
                                 "Möchten Sie jetzt nach einem neuen Update suchen?",
                             true, "Zarfin / Web-Update");
}

} // namespace zarfin
