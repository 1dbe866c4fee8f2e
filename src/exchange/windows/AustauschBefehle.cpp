#include "exchange/windows/AustauschBefehle.h"

#include "exchange/windows/AllgImp.h"
#include "exchange/windows/ImpDatanorm3.h"
#include "exchange/windows/ImpDatanorm5.h"
#include "ui/Befehlsregister.h"

#include <QApplication>

namespace zarfin {

void AustauschBefehleRegistrieren() {
    // The menu's kind 1 to 4 is the source kind.
    BefehlRegistrieren(QStringLiteral("AllgImp"), [](const Befehlsaufruf& aufruf) {
        AllgImp fenster(aufruf.argument, QApplication::activeWindow());
        fenster.exec();
    });
    BefehlRegistrieren(QStringLiteral("ImpDatanorm3"), [](const Befehlsaufruf&) {
        ImpDatanorm3 fenster(QApplication::activeWindow());
        fenster.exec();
    });
    BefehlRegistrieren(QStringLiteral("ImpDatanorm5"), [](const Befehlsaufruf&) {
        ImpDatanorm5 fenster(QApplication::activeWindow());
        fenster.exec();
    });
}

} // namespace zarfin
