// The web update: the update component looks for a new version and downloads
// it, the updater program "RAZuviriz.exe" in the program folder replaces the
// program after it has ended. What the component found comes back only through
// the INI section "WebUpdate".
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace zarfin {

// The section of ZARFIN.INI that holds the update's settings.
inline const QString WebUpdateAbschnitt = QStringLiteral("WebUpdate");

// What the program hands to the update component.
struct WebUpdateAufruf {
    QString programmOrdner; // with a trailing separator
    QString programmDatei;  // the running program's file name without extension
    int hauptversion = 0;
    int revision = 0;
    QString versionsDatei; // "Zarfin" + major version + ".Txt"
};

// The running program as the update sees it.
WebUpdateAufruf WebUpdateAufrufDesProgramms();

// Runs the component; it returns when the user has finished with it, with the
// SHA-256 of the download it accepted (empty when none).
using WebUpdateKomponenteStarten = std::function<QByteArray(const WebUpdateAufruf&)>;
// Starts a program without waiting for it: program, its arguments one by one, working folder.
using ProgrammStarter = std::function<void(const QString&, const QStringList&, const QString&)>;

// The updater's switches: "/Download:<file>", "/Prog:zarfin.exe" and
// "/ProgBackup:<program>V<major>R<revision>.exe", each one argument.
QStringList UpdaterArgumente(const QString& download, const WebUpdateAufruf& aufruf);

// Clears the download key, runs the component and, when it left a download and
// the updater exists, starts the updater: only where neither lies where another
// user may change it, and only with the download the component accepted (its
// SHA-256 checked again); otherwise it says why. True when the updater was
// started: the caller then closes the main window.
bool WebUpdateAusführen(const WebUpdateAufruf& aufruf, const WebUpdateKomponenteStarten& komponente,
                        const ProgrammStarter& starter);

// The start-up prompt: asks when automatic checking is on ("AutoPrüfung" at
// least 1) and the last check ("Zuletztgeprüftam") lies that many days or more
// before heute. True when the user wants to look for an update now.
bool WebUpdateBeimStartFragen(const QDate& heute);

// The date of a stored check date text ("dd.MM.yyyy" or ISO "yyyy-MM-dd",
// either optionally followed by a blank and a time); invalid when it does not
// read as a date.
QDate WebUpdateDatum(const QString& text);

} // namespace zarfin
