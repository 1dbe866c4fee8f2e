#include "shell/windows/HilfeAufrufen.h"

#include "platform/system/windows/OpenDocument.h"
#include "shell/Programmstart.h"

namespace zarfin {

void HilfeAufrufen(int befehl, int kontext) {
    if (HilfeDatei.isEmpty()) return;
    if (HilfeAnzeigeZiel) HilfeAnzeigeZiel(HilfeDatei, befehl, kontext);
    else system::openDocument(HilfeDatei);
}

} // namespace zarfin
