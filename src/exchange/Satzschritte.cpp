/*
 * Carries out the look-up, opening, field writes and save of one imported record as steps run
 * through schritt, so a refusal reaches the caller as a false result or the stored last error, not
 * as an exception.
 */
#include "exchange/Satzschritte.h"

#include "core/Importbilanz.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/StoredValue.h"

namespace zarfin {

bool Satzschritte::suchen(jet::Recordset& satz, const QString& nummer) {
    // Stays false when Seek itself is refused, so the result alone does not tell that from a
    // missing row.
    bool gefunden = false;
    schritt("Suchen", [&] {
        satz.Seek("=", {nummer});
        gefunden = !satz.NoMatch();
    });
    return gefunden;
}

bool Satzschritte::öffnen(jet::Recordset& satz, bool gefunden) {
    return schritt("Öffnen", [&] { gefunden ? satz.Edit() : satz.AddNew(); });
}

void Satzschritte::setzen(jet::Recordset& satz, const QString& feld, const QVariant& wert) {
    if (wertSchritt("Feld", [&] {
            jet::checkStorable(wert, satz.Fields()[feld].Type());
            satz.setValue(feld, wert);
        }))
        return;
    // Both lines build on what schritt has just stored, so they must follow it.
    letzterFehlertext_ = Importbilanz::Feldgrund(feld, wert.toString(), letzterFehlertext_);
    letzteFehlerart_ = Importbilanz::Feldart(feld, letzteFehlerart_);
}

bool Satzschritte::speichern(jet::Recordset& satz) {
    if (schritt("Speichern", [&] { satz.Update(); })) return true;
    if (satz.EditMode() != jet::dbEditNone) schritt("Verwerfen", [&] { satz.CancelUpdate(); });
    return false;
}

} // namespace zarfin
