/*
 * Works out a document's due date in steps the caller joins: read the customer's days, settle the
 * number of days, add them to the document date.
 */
#include "transactions/Zahlungsziel.h"

#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/LogError.h"
#include "transactions/KundeUebernehmen.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace zarfin {

int Zahlungsziel(const QVariant& vorgangTage, const QVariant& kundenTage) {
    int tage = vorgangTage.toInt();
    if (tage <= 0) tage = kundenTage.toInt();
    // With Null on the document, 0 at the customer and "14,5" in the setting under a German locale
    // this gives 14. A setting that is no number counts as 0, which the minimum below lifts to 1.
    if (tage <= 0) {
        bool ok = false;
        const double vorgabe = QLocale().toDouble(EinstellungLesen("VorgabeFälligTage:"), &ok);
        tage = ok ? int(std::nearbyint(vorgabe)) : 0;
    }
    return std::max(tage, 1);
}

QVariant KundenZahlungsziel(const QString& kundenNr) {
    try {
        const std::optional<Feldwerte> kunde = KundeLesen(HauptDatenbank, kundenNr);
        return kunde ? kunde->wert("VorgabeFaelligTage") : QVariant();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("KundenZahlungsziel"), fehler);
        // Null lets Zahlungsziel go on to the company's default.
        return {};
    }
}

QDate Fälligkeitsdatum(const QVariant& vorgangsDatum, int zahlungsziel) {
    const QDate tag = vorgangsDatum.typeId() == QMetaType::QDateTime ? vorgangsDatum.toDateTime().date()
                                                                      : vorgangsDatum.toDate();
    return tag.isValid() ? tag.addDays(zahlungsziel) : QDate();
}

} // namespace zarfin
