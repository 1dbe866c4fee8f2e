/*
 * Settles which database path the start-up uses, by precedence: the switch, the remembered file,
 * then the default in the start folder. An earlier hit returns at once, so the template is copied
 * only on the last way. The result is a path, not an opened database.
 */
#include "shell/Datenbankwahl.h"

#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/log/ErrorLog.h"
#include "shell/Dateioperationen.h"
#include "shell/Programmstart.h"


namespace zarfin {

namespace {
bool fehlendeDatenbankFortsetzen(const QString& zuletzt, const QString& standard) {
    const QString text =
        "Die zuletzt benutzte Datenbank ist nicht vorhanden! Eventuell liegt ein Zugriffsproblem vor.\r"
        "Es handelt sich um diese Datenbank:\r\r" + zuletzt + "\r\r"
        "Es wird jetzt versucht, die Standard-Datenbank zu öffnen bzw. anzulegen.\r"
        "Wenn Sie fortfahren, wird die folgende Datenbank erzeugt oder geöffnet:\r\r" + standard + "\r\r"
        "Wählen Sie <OK> zum fortfahren oder <Abbrechen> um den Programmstart abzubrechen.";
    // Only Ok goes on; any other answer becomes "no value" in DatenbankWählen.
    return dialogs::current().messageBox(text, ProgrammTitel, dialogs::Buttons::OkCancel,
                                         dialogs::Icon::Question, dialogs::Answer::Cancel) == dialogs::Answer::Ok;
}
} // namespace

std::optional<QString> DatenbankWählen(const QString& mdbSchalter, const QString& startOrdner) {
    // The switch is not tested for existence, so a missing file is passed on without a question.
    if (!mdbSchalter.isEmpty()) return mdbSchalter;
    const QString zuletzt = IniLesen("Window State", "MDB-Datei", "");
    if (!zuletzt.isEmpty() && DateiVorhanden(zuletzt)) return zuletzt;
    // The name is appended directly, so `startOrdner` must end with its separator.
    const QString pfad = startOrdner + "ZARFIN.MDB";
    // With no remembered file, as on a first start, the default is taken without asking.
    if (!zuletzt.isEmpty() && !fehlendeDatenbankFortsetzen(zuletzt, pfad)) return std::nullopt;
    const QString vorlage = startOrdner + "ZARF.MDB";
    // Copies only when the default is missing, so existing company data is not overwritten by the
    // template.
    if (!DateiVorhanden(pfad) && DateiVorhanden(vorlage)) {
        // A failed copy leaves no file: the opening then reports the missing database. In a
        // program folder that its group shares, the company is the group's.
        if (const std::optional<Dateifehler> fehler = DateiKopieren(vorlage, pfad))
            errorlog::record(QStringLiteral("DatenbankWählen"), fehler->nummer, fehler->text);
    }
    return pfad;
}

} // namespace zarfin
