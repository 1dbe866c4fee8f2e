/*
 * Connects command names with the print dialogs, so that callers need not call the dialog
 * functions themselves. The list dialog can be run with a plain text or with a typed call, the
 * Vorgang dialog with a typed call that also returns verbuchen.
 */
#include "reports/windows/ReportBefehle.h"

#include "reports/DruckAusgabeParameter.h"
#include "reports/windows/DruckLL.h"
#include "reports/windows/DruckLLVorgang.h"
#include "ui/Befehlsregister.h"

#include <QApplication>

namespace zarfin {

void ReportBefehleRegistrieren() {
    BefehlRegistrieren("DruckdialogListe", [](const Befehlsaufruf& aufruf) {
        bool abgebrochen = true;
        DruckdialogListe(aufruf.text, abgebrochen, QApplication::font(), QApplication::activeWindow());
    });
    BefehlRegistrieren<bool, DruckdialogListeAufruf>(
        DruckdialogListeBefehl, [](const DruckdialogListeAufruf& aufruf) {
            // Starts as cancelled, so the caller is told so unless the dialog clears it.
            bool abgebrochen = true;
            DruckdialogListe(aufruf.Druckkontext, abgebrochen,
                             aufruf.besitzer ? aufruf.besitzer->font() : QApplication::font(),
                             aufruf.besitzer);
            return abgebrochen;
        });
    BefehlRegistrieren<DruckdialogVorgangErgebnis, DruckdialogVorgangAufruf>(
        DruckdialogVorgangBefehl, [](const DruckdialogVorgangAufruf& aufruf) {
            QWidget* besitzer = QApplication::activeWindow();
            DruckdialogVorgangErgebnis ergebnis;
            DruckdialogVorgang(aufruf.Druckkontext, ergebnis.abgebrochen,
                               besitzer ? besitzer->font() : QApplication::font(), besitzer, aufruf.Vorgang,
                               aufruf.Belegname);
            // Verbuchen is read from the shared DruckAusgabeParameter after the dialog returns; a
            // cancelled dialog gives false whatever stands there.
            ergebnis.verbuchen = !ergebnis.abgebrochen && DruckAusgabeParameter.Verbuchen;
            return ergebnis;
        });
}

} // namespace zarfin
