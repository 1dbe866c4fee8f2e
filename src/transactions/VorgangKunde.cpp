/*
 * Looks a customer up by number and copies two of its fields out of the shared KundenSatz, which
 * KundeFinden must have positioned first.
 */
#include "transactions/VorgangKunde.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

namespace zarfin {

VorgangKunde VorgangKundeSuchen(const QString& KundenNr) {
    VorgangKunde kunde;
    if (KundenNr.isEmpty()) return kunde;
    try {
        if (!KundeFinden(KundenNr)) return kunde;
        kunde.Gefunden = true;
        kunde.BTX = WertAlsText(KundenSatz.value("BTX"));
        kunde.Suchname = WertAlsText(KundenSatz.value("Suchname"));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("VorgangKundeSuchen"), fehler);
        // A fresh object, because Gefunden is already true when reading a field throws.
        return {};
    }
    return kunde;
}

} // namespace zarfin
