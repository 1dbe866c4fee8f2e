/*
 * Puts three handlers into the command registry, each running only when its command is called; the
 * two windows live on the handler's stack and last until their modal exec returns.
 */
#include "posting/windows/VerbuchungBefehle.h"

#include "posting/JahresumsatzUmstellen.h"
#include "posting/windows/BelvanVerbindung.h"
#include "posting/windows/Zahlungen.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QGuiApplication>

namespace zarfin {

void VerbuchungBefehleRegistrieren()
{
    BefehlRegistrieren("Jahresumsatz", [](const Befehlsaufruf&) {
        JahresumsatzUmstellen([](bool an) {
            if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe(an ? "Daten werden umgestellt! Bitte warten..." : "");
            if (an) {
                // Qt stacks override cursors, so each call with true needs one with false after
                // it, or the wait cursor stays.
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            } else {
                QGuiApplication::restoreOverrideCursor();
            }
        });
    });
    // The caller checked right 57; its search text limits both lists.
    BefehlRegistrieren("Zahlungen", [](const Befehlsaufruf& aufruf) {
        Zahlungen fenster(QApplication::activeWindow());
        // Must come before exec: it loads the first list with the search text.
        fenster.ZahlungAufruf(QApplication::font(), aufruf.suche, 0);
        fenster.exec();
    });
    // The shell has checked right 6 and closed every window first.
    BefehlRegistrieren("BelvanVerbindung", [](const Befehlsaufruf&) {
        BelvanVerbindung dialog(QApplication::activeWindow());
        dialog.exec();
    });
}

} // namespace zarfin
