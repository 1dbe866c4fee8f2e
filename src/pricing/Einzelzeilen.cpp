#include "pricing/Einzelzeilen.h"

#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "transactions/Betragsrundung.h"

namespace zarfin {

using jet::Currency;

std::optional<Currency> EinzelpreisNeu(Einzelzeilenregel regel, Currency alt, Currency ek, double p,
                                       int preisdezimalstellen) {
    // 100 ± p in the currency type, so p counts with four decimals; the rest in double.
    const Currency prozent = Currency::fromDouble(p);
    const Currency hundert = Currency::fromInteger(100);
    switch (regel) {
    case Einzelzeilenregel::VKPlusProzent:
        return GeldAusDouble(alt.toDouble() * ((hundert + prozent).toDouble() / 100), preisdezimalstellen);
    case Einzelzeilenregel::VKMinusProzent:
        return GeldAusDouble(alt.toDouble() * ((hundert - prozent).toDouble() / 100), preisdezimalstellen);
    case Einzelzeilenregel::EKPlusProzent:
        if (ek <= Currency()) return std::nullopt;
        return GeldAusDouble(ek.toDouble() * ((hundert + prozent).toDouble() / 100), preisdezimalstellen);
    }
    return std::nullopt;
}

QString EinzelzeilenKalkulieren(jet::Recordset& zeilen, Einzelzeilenregel regel, double p, bool bruttoModus,
                                int preisdezimalstellen) {
    const QString feld = bruttoModus ? QStringLiteral("EinzelPreisBrutto") : QStringLiteral("EinzelPreisNetto");
    try {
        database::Transaktion transaktion;
        if (!(zeilen.Bof() && zeilen.Eof())) {
            for (zeilen.MoveFirst(); !zeilen.Eof(); zeilen.MoveNext()) {
                const QString art = zeilen.value(QStringLiteral("Zeilenart")).toString();
                if (art != u"A" && art != u"T") continue;
                const QVariant alt = zeilen.value(feld);
                if (alt.isNull()) continue;
                const std::optional<Currency> neu =
                    EinzelpreisNeu(regel, Currency::fromVariant(alt),
                                   Currency::fromVariant(zeilen.value(QStringLiteral("EK"))), p, preisdezimalstellen);
                zeilen.Edit();
                if (neu) zeilen.setValue(feld, neu->toDouble());
                zeilen.Update();
            }
        }
        transaktion.commit();
        return {};
    } catch (const std::exception& fehler) {
        // The guard has rolled back; the line in edit is dropped with it.
        if (zeilen.EditMode() != jet::dbEditNone) {
            try {
                zeilen.CancelUpdate();
            } catch (const std::exception& abbruch) {
                jet::logError(QStringLiteral("EinzelzeilenKalkulieren"), abbruch);
            }
        }
        return jet::errorMessage(QStringLiteral("Fehler beim Aktualisieren der Einzelzeilen!"), fehler);
    }
}

} // namespace zarfin
