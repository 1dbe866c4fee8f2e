#include "admin/windows/AdminBefehle.h"

#include "admin/windows/DatenGDPdU.h"
#include "admin/windows/Dateneinauslagern.h"
#include "admin/windows/EMailEinstellungen.h"
#include "admin/windows/GlobalesLöschen.h"
#include "admin/windows/GlobalesÄndern.h"
#include "admin/windows/OptAllg.h"
#include "admin/windows/Protokollierung.h"
#include "admin/windows/Strukturen.h"
#include "admin/windows/WährungEinstellen.h"
#include "core/windows/AnmeldungZeigen.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankZustand.h"
#include "ui/Befehlsregister.h"

#include <QApplication>

namespace zarfin {

void AdminBefehleRegistrieren() {
    WährungBefehlRegistrieren();
    DatenAuslagernBefehlRegistrieren();
    StrukturenBefehlRegistrieren();
    ProtokollBefehlRegistrieren();
    // The dispatcher has checked right 25 or 24 and closed the other windows.
    BefehlRegistrieren(QStringLiteral("GlobalesLöschen"), [](const Befehlsaufruf&) {
        GlobalesLöschen dialog(Hauptfenster);
        dialog.exec();
    });
    BefehlRegistrieren(QStringLiteral("GlobalesÄndern"), [](const Befehlsaufruf&) {
        GlobalesÄndern dialog(Hauptfenster);
        dialog.exec();
    });
    // The dispatcher has checked right 4 and the options password.
    BefehlRegistrieren(QStringLiteral("AllgemeineEinstellungen"), [](const Befehlsaufruf&) {
        const bool vorher = BenutzerverwaltungAktiv;
        {
            OptAllg dialog(Hauptfenster);
            dialog.exec();
        }
        // Switched on just now: somebody has to log in.
        if (!vorher && BenutzerverwaltungAktiv) BenutzerAnmeldungZeigen(Hauptfenster);
    });
    // The dispatcher has checked right 9 and closed the other windows.
    BefehlRegistrieren(QStringLiteral("DatenGDPdU"), [](const Befehlsaufruf&) {
        DatenGDPdU dialog(Hauptfenster);
        dialog.exec();
    });
    // The mail composer's "Konfigurieren...": the workstation's SMTP account.
    BefehlRegistrieren(QStringLiteral("EMailKonfigurieren"), [](const Befehlsaufruf&) {
        EMailEinstellungen dialog(QApplication::activeWindow() ? QApplication::activeWindow() : Hauptfenster);
        dialog.exec();
    });
}

} // namespace zarfin
