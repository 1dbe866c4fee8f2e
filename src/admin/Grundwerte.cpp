/*
 * Puts stored state back to its defaults by removing it: an INI value is emptied, files are
 * deleted, table rows are wiped. Each reset stands alone and takes the same path: ask, leave with
 * nothing changed on an answer other than Yes, then act. The two that return a list carry on after
 * a single failure, log it and report just what succeeded, so what is absent from the list has to
 * be looked up in the error log.
 */
#include "admin/Grundwerte.h"

#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileName.h"

#include <QDir>
#include <QFile>

namespace zarfin {

namespace {

// Deletes the files of the folder that match one of the patterns, in pattern order.
void dateienLöschen(const QString& ordner, const QStringList& muster, QStringList& gelöscht) {
    const QDir verzeichnis(DateisystemPfad(ordner));
    // The expression is anchored and must fit the whole name: "*.LBV" takes "rechnung.lbv" but not
    // "rechnung.lbv.bak".
    for (const QString& m : muster) {
        // Names compare without regard to case, as the folders of Windows did.
        const QRegularExpression passt(QRegularExpression::wildcardToRegularExpression(m),
                                       QRegularExpression::CaseInsensitiveOption);
        // The names are collected before the first deletion, so the loop does not walk a folder
        // that is changing. Hidden files are requested too, because QDir::Files alone leaves them
        // out and they would outlast the reset.
        const QStringList passend = verzeichnis.entryList(QDir::Files | QDir::Hidden).filter(passt);
        for (const QString& name : passend) {
            const QString pfad = verzeichnis.filePath(name);
            // Only a result of 0 counts as deleted; otherwise the reason filled in by removeName
            // is logged and the next name follows.
            if (QString grund; system::removeName(pfad, &grund) == 0) gelöscht << pfad;
            else errorlog::record(QStringLiteral("Grundwerte Reportdruck"), 0, grund);
        }
    }
}

} // namespace

// After Yes the result is that of IniSchreiben, so false does not by itself mean that the user
// declined.
bool TabellendruckZurücksetzen() {
    if (!dialogs::askYesNo(QStringLiteral("Soll der Tabellendruck jetzt mit Grundwerten eingestellt werden?")))
        return false;
    return IniSchreiben(QStringLiteral("Window State"), QStringLiteral("TabellenDruckSeitenaufbau"), QString(""));
}

QStringList ReportdruckZurücksetzen() {
    const QString frage = QStringList{
        "Soll die Reportausgabe auf Grundwerte zurückgesetzt werden?",
        "",
        "Das wird erreicht durch Löschen der folgenden Dateien:",
        "- Druckerdefinitionsdateien (*.LBP, *.CRP und *.LSP)",
        "- Dateidialog-Skizzendateien (*.LBV, *.CRV und *.LSV).",
        "",
        "Beachten Sie bitte, dass dadurch alle von Ihnen vorgenommenen",
        "Druckerzuordnungen auf den Standard-Drucker zurückgesetzt werden.",
    }.join(u'\r');
    // An empty list is returned here as well as when no file was deleted; the caller cannot tell
    // the two apart.
    if (dialogs::current().messageBox(frage, dialogs::programTitle(), dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                      dialogs::Answer::Yes) != dialogs::Answer::Yes)
        return {};
    QStringList gelöscht;
    // Both calls append to the same list, so sketch files stand before printer files in the
    // result.
    dateienLöschen(ReportOrdner, {"*.LBV", "*.CRV", "*.LSV"}, gelöscht);
    dateienLöschen(DruckerOrdner, {"*.LBP", "*.CRP", "*.LSP"}, gelöscht);
    return gelöscht;
}

QStringList ProtokollZurücksetzen() {
    const QString frage = QStringList{
        "Möchten Sie die Protokoll-Daten zurücksetzen?",
        "",
        "Damit werden die aktuell vorhandenen protokollierten",
        "Änderungen und Löschungen komplett gelöscht.",
        "",
        "Diese Aktion sollte nur nach vorheriger Datensicherung",
        "vorgenommen werden, da ansonsten die bisherigen",
        "Protokollierungen verlorengehen.",
        "",
        "Bitte bestätigen Sie mit der Auswahl von JA,",
        "oder Sie die brechen mit NEIN jetzt ab.",
    }.join(u'\r');
    if (dialogs::current().messageBox(frage, dialogs::programTitle(), dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                      dialogs::Answer::No) != dialogs::Answer::Yes)
        return {};
    QStringList geleert;
    for (const char* tabelle : {"Kunden", "Artikel", "Textbausteine"}) {
        const QString name = QStringLiteral("Protokoll") + QLatin1String(tabelle);
        try {
            // With dbFailOnError a statement that fails raises an error instead of passing
            // silently, so a name reaches the list only after its table was emptied. The try sits
            // inside the loop: if ProtokollArtikel fails, ProtokollKunden and
            // ProtokollTextbausteine are still returned.
            HauptDatenbank.Execute(QStringLiteral("DELETE * FROM ") + name, jet::dbFailOnError);
            geleert << name;
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("Protokoll zurücksetzen: ") + name, fehler);
        }
    }
    return geleert;
}

} // namespace zarfin
