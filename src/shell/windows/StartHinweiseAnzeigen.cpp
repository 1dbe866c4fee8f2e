/*
 * Runs the start-up reminders one after another: cases due today, customers due today, then
 * birthdays. Two option flags switch the checks on, and both blocks also need the main database to
 * be open. Each check first asks whether its query has rows and only then calls BefehlAusführen
 * with a command name; when that returns false, NichtVerfügbar is called instead.
 */
#include "shell/windows/StartHinweiseAnzeigen.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Programmstart.h"
#include "shell/StartHinweise.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"

namespace zarfin {

namespace {
// Without a main window the text is dropped and the checks go on.
void hilfe(const QString& text) {
    if (MDIForm1* h = MDIForm1::Instanz()) h->Hilfe(text);
}
} // namespace

void StartHinweiseAnzeigen() {
    const QDate heute = QDate::currentDate();
    if (WVPrüfen && HauptDatenbank.isOpen()) {
        hilfe("Vorgangs-Wiedervorlage wird überprüft...");
        if (AbfrageHatZeilen(WiedervorlageVorgängeSQL(heute)) &&
            dialogs::askYesNo("Es wurden Vorgänge mit dem heutigen Wiedervorlage-Termin festgestellt!\r"
                              "Möchten Sie die Vorgänge anzeigen lassen?",
                              true, ProgrammTitel)) {
            hilfe("Wiedervorlage wird geladen...");
            if (!BefehlAusführen("Wiedervorlage", {})) NichtVerfügbar("Bearbeiten");
        }
        hilfe("Kunden-Wiedervorlage wird überprüft...");
        // Due contacts open at once, without the question the other two checks ask.
        if (AbfrageHatZeilen(WiedervorlageKontakteSQL(heute))) {
            hilfe("");
            if (!BefehlAusführen("Kontakte", {"Wiedervorlage", "Kontakte", 0, {}})) NichtVerfügbar("Kontakte");
        }
    }
    if (GeburtstagPrüfenProgStart && HauptDatenbank.isOpen()) {
        hilfe("Kunden-Geburtstage werden überprüft...");
        // The order of the chain matters: the right is examined only after a Yes, and a refused
        // right skips both the command and NichtVerfügbar.
        if (AbfrageHatZeilen(GeburtstageSQL()) &&
            dialogs::askYesNo("Es wurden Kunden mit dem heutigen Geburtstag festgestellt!\r"
                              "Möchten Sie die Geburtstagsliste anzeigen lassen?",
                              true, ProgrammTitel) &&
            RechtPrüfen(12) && !BefehlAusführen("Geburtstagsliste", {}))
            NichtVerfügbar("Kunden-Listen");
    }
    // Clears the last progress text, whichever checks ran.
    hilfe("");
}

} // namespace zarfin
