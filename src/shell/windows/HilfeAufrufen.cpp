/*
 * Looks for a help file first, then hands command and context to HilfeAnzeigeZiel if that is set;
 * otherwise it opens the file in the desktop's viewer, where both are dropped.
 */
#include "shell/windows/HilfeAufrufen.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/system/windows/OpenDocument.h"
#include "shell/Programmstart.h"

namespace zarfin {

bool HilfeVorhanden() {
    if (!HilfeDatei.isEmpty()) return true;
    dialogs::message("Die Hilfe ist nicht verfügbar: im Programmordner fehlt die Hilfedatei Zarfin.CHM.",
                     dialogs::Icon::Information, ProgrammTitel);
    return false;
}

void HilfeAufrufen(int befehl, int kontext) {
    if (!HilfeVorhanden()) return;
    if (HilfeAnzeigeZiel) HilfeAnzeigeZiel(HilfeDatei, befehl, kontext);
    else system::openDocument(HilfeDatei);
}

} // namespace zarfin
