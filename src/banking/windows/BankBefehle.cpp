/*
 * Registers callbacks through which other areas open the banking dialogs without knowing their
 * classes. Each callback builds its dialog on the stack, passes the data in before exec, and reads
 * the result after exec while the dialog still exists.
 */
#include "banking/windows/BankBefehle.h"

#include "banking/Lastschriftaufruf.h"
#include "banking/windows/DTADirektExport.h"
#include "banking/windows/DTADirektExportSEPA.h"
#include "banking/windows/IBANBICUmwandlung.h"
#include "core/Iban.h"
#include "ui/Befehlsregister.h"

#include <QApplication>

namespace zarfin {

void BankBefehleRegistrieren() {
    IbanUmrechnungsDialogSetzen([](const QString& blz, const QString& konto) -> std::optional<IbanUmrechnung> {
        IBANBICUmwandlung fenster(QApplication::activeWindow());
        fenster.daten(blz, konto);
        fenster.exec();
        // Cancelling gives nullopt, so the caller can tell it from a conversion that returned
        // empty texts.
        if (fenster.RückAbbruch()) return std::nullopt;
        return IbanUmrechnung{fenster.RückBIC(), fenster.RückIBAN(), fenster.RückKonvertHinweis()};
    });
    BefehlRegistrieren<bool, Lastschriftaufruf>(LastschriftBefehl, [](const Lastschriftaufruf& aufruf) {
        if (aufruf.sepa) {
            DTADirektExportSEPA fenster(QApplication::activeWindow());
            fenster.daten(aufruf.vorgang);
            fenster.exec();
            return fenster.exportiert();
        }
        DTADirektExport fenster(QApplication::activeWindow());
        fenster.daten(aufruf.vorgang);
        fenster.exec();
        return fenster.exportiert();
    });
}

} // namespace zarfin
