#include "posting/windows/VerbuchungBefehle.h"

#include "posting/JahresumsatzUmstellen.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"

#include <QGuiApplication>

namespace zarfin {

void VerbuchungBefehleRegistrieren()
{
    BefehlRegistrieren("Jahresumsatz", [](const Befehlsaufruf&) {
        JahresumsatzUmstellen([](bool an) {
            if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe(an ? "Daten werden umgestellt! Bitte warten..." : "");
            if (an) {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            } else {
                QGuiApplication::restoreOverrideCursor();
            }
        });
    });
}

} // namespace zarfin
