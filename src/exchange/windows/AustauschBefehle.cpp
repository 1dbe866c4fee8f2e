/*
 * Binds command names to functions that open the import and export dialogs, so a caller needs a
 * name and the call data instead of the dialog's class. Each function builds its dialog on the
 * stack, runs it modally with exec() and destroys it on return.
 */
#include "exchange/windows/AustauschBefehle.h"

#include "exchange/ArtikelzugangImport.h"
#include "exchange/Datenexport.h"
#include "exchange/windows/AllgImp.h"
#include "exchange/windows/Datenexport.h"
#include "exchange/windows/ImpArtZugang.h"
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
    // The data go in before the caller's choice on the Jet formats: rsdaten and GridDaten both set
    // that page's state and would overwrite the choice.
    BefehlRegistrieren<bool, DatenexportAufruf>(DatenexportBefehl, [](const DatenexportAufruf& aufruf) {
        Datenexport dialog(aufruf.besitzer);
        // The dialog looks up the remembered file name under this context when it first shows, so
        // it must be set before exec().
        dialog.SpeicherKontext(aufruf.Kontext);
        if (aufruf.Zeilen) dialog.rsdaten(aufruf.SQL, *aufruf.Zeilen);
        if (aufruf.Grid) dialog.GridDaten(aufruf.Grid);
        if (aufruf.JetFormate) dialog.JetFormateVerfügbar(*aufruf.JetFormate);
        return dialog.exec() == QDialog::Accepted;
    });
    BefehlRegistrieren<bool, ArtikelzugangImportAufruf>(
        ArtikelzugangImportBefehl, [](const ArtikelzugangImportAufruf& aufruf) {
            ImpArtZugang dialog(aufruf.besitzer);
            dialog.ArtZugangAufruf(aufruf.Schrift ? *aufruf.Schrift : QApplication::font(), 0);
            dialog.exec();
            return true;
        });
}

} // namespace zarfin
