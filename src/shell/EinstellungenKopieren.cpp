/*
 * Replaces company settings in the open database and then closes and reopens it, so that the new
 * rows are read. Copying takes whole tables from another database file, each in its own
 * transaction; resetting only empties `Einstellungen`. Both commands run the close-all guard
 * before they change a row, because the reopening must not meet open work windows.
 */
#include "shell/EinstellungenKopieren.h"

#include "core/Nachschlagen.h"
#include "core/RechtPrüfen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {
namespace {

void neuÖffnen() {
    DatenbankSchließen();
    DatenbankÖffnen(true);
}

// True for every answer but Yes, so a dismissed question counts as a refusal.
bool frageNein(const QString& text) {
    return dialogs::current().messageBox(text, dialogs::programTitle(), dialogs::Buttons::YesNo,
                                         dialogs::Icon::Question, dialogs::Answer::No) != dialogs::Answer::Yes;
}

} // namespace

void TabelleAusDatenbankKopieren(const QString& tabelle, const QString& quelle) {
    const QString name = jet::sql::name(tabelle);
    // Spans the deletion and the insertion: an error in either leaves before commit(), and the old
    // rows stay. dbFailOnError is needed for this, since without it rows that could not be written
    // would be dropped silently and the rest committed.
    database::Transaktion transaktion;
    HauptDatenbank.Execute("DELETE * FROM " + name, jet::dbFailOnError);
    // Source and target table have the same name; the clause from inFile makes the SELECT read
    // from the other file.
    HauptDatenbank.Execute("INSERT INTO " + name + " SELECT " + name + ".* FROM " + name + ' ' + jet::sql::inFile(quelle),
                           jet::dbFailOnError);
    transaktion.commit();
}

void EinstellungenAusDatenbankKopieren(const std::function<bool(long)>& wächter) {
    // The right is tested first, so a user without it does not have windows closed by the guard.
    if (!RechtPrüfen(5) || !wächter(-1)) return;
    const QString quelle = ImportDatenbankWählen(QStringLiteral("Einstellungen/Formulartexte"));
    if (quelle.isEmpty()) return;
    if (frageNein("Möchten Sie für die aktuelle Datenbank:\n\n" + DatenbankPfad +
                  "\n\ndie mandantenbezogenen Einstellungen aus dieser Datenbank: \n\n" + quelle +
                  "\n\nkopieren?\n\nEs können die allgemeinen Einstellungen und die Formulartexte kopiert werden,\n"
                  "die jeweils nochmals separat abgefragt werden.\n"
                  "Die bestehenden Einstellungen/Formulartexte werden zuerst gelöscht und dann\n"
                  "aus der gewählten Zarfin-Datenbank importiert/kopiert."))
        return;
    // The two tables are asked about and committed separately: if the second copy fails, the first
    // one stays.
    try {
        if (dialogs::askYesNo(QStringLiteral("Möchten Sie die allgemeinen Einstellungen kopieren?"), true,
                              dialogs::programTitle()))
            TabelleAusDatenbankKopieren(QStringLiteral("Einstellungen"), quelle);
        if (dialogs::askYesNo(QStringLiteral("Möchten Sie die Formulartexte kopieren?"), true,
                              dialogs::programTitle()))
            TabelleAusDatenbankKopieren(QStringLiteral("Formulartexte"), quelle);
    } catch (const jet::JetError& fehler) {
        dialogs::message(jet::errorMessage("Beim Kopieren der Einstellungen ist ein Fehler aufgetreten!", fehler, "\n"),
                         dialogs::Icon::None);
        return;
    }
    // Also reached when both questions were declined; the database is then reopened unchanged.
    neuÖffnen();
}

void GrundeinstellungVornehmen(const std::function<bool()>& optionsPasswortGeprüft,
                               const std::function<bool(long)>& wächter) {
    if (BenutzerverwaltungAktiv) {
        dialogs::message(QStringLiteral("Bei eingeschalteter Benutzerverwaltung ist diese Funktion gesperrt.\n"
                                        "Bitte schalten Sie zuerst die Benutzerverwaltung als Administrator aus."),
                         dialogs::Icon::Information);
        return;
    }
    if (!optionsPasswortGeprüft()) return;
    // The guard comes last, after password and question, so windows are closed only once the user
    // has said Yes.
    if (frageNein("Möchten Sie für die aktuelle Datenbank:\n\n" + DatenbankPfad +
                  "\n\njetzt Grundwerte für alle mandantenbezogenen Einstellungen vornehmen?") ||
        !wächter(-1))
        return;
    try {
        // Nothing here writes default values; the table is only emptied before the reopening.
        HauptDatenbank.Execute(QStringLiteral("DELETE * FROM Einstellungen"), jet::dbFailOnError);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Grundeinstellung"), fehler);
        // A failed delete still reopens, as the command always does.
    }
    neuÖffnen();
}

} // namespace zarfin
