/*
 * Ties the pricing commands to their windows. The two calculation commands build a modal window on
 * the stack, give it the lines of the calling transaction and return its ActionFlag, copied out
 * before the window is destroyed.
 */
#include "pricing/windows/PreisBefehle.h"

#include "pricing/windows/ArtikelInfo.h"
#include "pricing/windows/Kalkulation.h"
#include "pricing/windows/Kalkulationsblatt.h"
#include "pricing/windows/ProvSchluesselDialog.h"
#include "transactions/Beleg.h"
#include "transactions/Kalkulationsaufruf.h"
#include "ui/Befehlsregister.h"

#include <QApplication>

namespace zarfin {

void PreisBefehleRegistrieren() {
    ArtikelInfoBefehleRegistrieren();
    ProvisionsBefehleRegistrieren();
    // Each call starts with a new window, owned by the window that called.
    BefehlRegistrieren<Kalkulationsergebnis, Kalkulationsaufruf>(KalkulationBefehl, [](const Kalkulationsaufruf& aufruf) {
        Kalkulation fenster(QApplication::activeWindow());
        // The dialog changes these lines in place, so beleg must be set and stay alive until exec
        // returns; it is used here without a test.
        fenster.setDaten(aufruf.beleg->zeilen);
        fenster.exec();
        return Kalkulationsergebnis{fenster.ActionFlag()};
    });
    BefehlRegistrieren<Kalkulationsergebnis, Kalkulationsaufruf>(
        KalkulationsblattBefehl, [](const Kalkulationsaufruf& aufruf) {
            Kalkulationsblatt fenster(QApplication::activeWindow());
            fenster.setDaten(aufruf.beleg->zeilen, aufruf.beleg->Nummer(), aufruf.Hinweistext);
            fenster.exec();
            return Kalkulationsergebnis{fenster.ActionFlag()};
        });
}

} // namespace zarfin
