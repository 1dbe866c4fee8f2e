#include "shell/WebUpdate.h"

#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Programmstart.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarfin {

namespace {
const QString kUpdater = QStringLiteral("RAZuviriz.exe");
} // namespace

WebUpdateAufruf WebUpdateAufrufDesProgramms() {
    WebUpdateAufruf aufruf;
    aufruf.programmOrdner = ProgrammOrdner;
    aufruf.programmDatei = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    aufruf.hauptversion = ProgrammStrukturVersion() / 100;
    aufruf.revision = ProgrammStrukturVersion() % 100;
    aufruf.versionsDatei = "Zarfin" + QString::number(aufruf.hauptversion) + ".Txt";
    return aufruf;
}

QStringList UpdaterArgumente(const QString& download, const WebUpdateAufruf& aufruf) {
    return {"/Download:" + download, "/Prog:zarfin.exe",
            "/ProgBackup:" + aufruf.programmDatei + "V" + QString::number(aufruf.hauptversion) + "R" +
                QString::number(aufruf.revision) + ".exe"};
}

bool WebUpdateAusführen(const WebUpdateAufruf& aufruf, const WebUpdateKomponenteStarten& komponente,
                        const ProgrammStarter& starter) {
    IniSchreiben(WebUpdateAbschnitt, "WebupdateV4", "-1");
    IniSchreiben(WebUpdateAbschnitt, "WebupdateV4_DateiAktion", "");
    komponente(aufruf);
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
    starter(DateisystemPfad(updater), UpdaterArgumente(download, aufruf),
            DateisystemPfad(aufruf.programmOrdner));
    return true;
}

QDate WebUpdateDatum(const QString& text) {
    const QString datum = text.trimmed().section(' ', 0, 0);
    const QDate deutsch = QDate::fromString(datum, "d.M.yyyy");
    return deutsch.isValid() ? deutsch : QDate::fromString(datum, Qt::ISODate);
}

bool WebUpdateBeimStartFragen(const QDate& heute) {
    bool zahl = false;
    const int tage = IniLesen(WebUpdateAbschnitt, "AutoPrüfung", "0").trimmed().toInt(&zahl);
    if (!zahl || tage < 1) return false;
    const QString zuletzt = IniLesen(WebUpdateAbschnitt, "Zuletztgeprüftam", "");
    const QDate datum = WebUpdateDatum(zuletzt);
    if (!datum.isValid() || datum.daysTo(heute) < tage) return false;
    return dialogs::askYesNo("Die automatische Update-Prüfung ist eingeschaltet\r"
                             "und die letzte Prüfung war am: " +
                                 zuletzt +
                                 "\r\r"
                                 "Möchten Sie jetzt nach einem neuen Update suchen?",
                             true, "Zarfin / Web-Update");
}

} // namespace zarfin
