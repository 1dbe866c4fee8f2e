#include "reports/windows/ReportBefehle.h"

#include "reports/windows/DruckLL.h"
#include "ui/Befehlsregister.h"

#include <QApplication>

namespace zarfin {

void ReportBefehleRegistrieren() {
    BefehlRegistrieren("DruckdialogListe", [](const Befehlsaufruf& aufruf) {
        bool abgebrochen = true;
        DruckdialogListe(aufruf.text, abgebrochen, QApplication::font(), QApplication::activeWindow());
    });
}

} // namespace zarfin
