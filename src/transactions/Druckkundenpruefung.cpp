/*
 * Decides whether a transaction may be printed for its customer, asking or telling the user on the
 * way. KundeFinden puts the shared KundenSatz on the customer's row, and the later checks read
 * from that row, so the lookup has to come first. The delivery block ends the check at once, the
 * credit limit may end it, and the dunning level only informs. The caller reads the outcome from
 * Abbrechen.
 */
#include "transactions/Druckkundenpruefung.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/format/Format.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

namespace zarfin {

DruckKunde DruckKundenprüfung(const QString& KundenNr, jet::Currency Brutto, const QString& BruttoText,
                              bool Verbucht, const QString& Betragsformat, const Belegkurs& Kurs) {
    DruckKunde k;
    if (KundenNr.isEmpty()) return k;
    try {
        k.Gefunden = KundeFinden(KundenNr);
    } catch (const std::exception& fehler) {
        // A failed lookup is logged and then treated like an unknown customer: Abbrechen stays
        // false, so it does not stop the printing.
        jet::logIgnored(QStringLiteral("DruckKundenprüfung"), fehler);
        k.Gefunden = false;
    }
    if (!k.Gefunden) return k;
    const auto betrag = [&](const char* feld) {
        return jet::Currency::fromVariant(NzWert(KundenSatz.value(feld)));
    };
    const auto betragText = [&](const char* feld) {
        // A Null field shows as empty text here, while betrag counts it as 0.
        const QVariant wert = KundenSatz.value(feld);
        return wert.isNull() ? QString() : format::formatNumber(wert.toDouble(), Betragsformat);
    };
    const QVariant sperre = KundenSatz.value("Liefersperre");
    if (!sperre.isNull() && sperre.toBool()) {
        dialogs::message(
            "Für den Kunden besteht eine Liefersperre!\rEin Ausdruck ist für diesen Vorgang nicht möglich.",
            dialogs::Icon::Warning);
        k.Abbrechen = true;
        return k;
    }
    const jet::Currency limit = betrag("KreditLimit");
    // A posted transaction adds 0, so only the open amount is compared with the limit.
    const jet::Currency vorgang = Verbucht ? jet::Currency() : Kurs.inHauptwährung(Brutto);
    // A limit of 0 means none is set. Reaching the limit exactly is allowed: with 1000 and 800
    // open, a transaction of 200 passes and one of 200.01 does not.
    if (limit > jet::Currency() && betrag("OPBetrag") + vorgang > limit) {
        const QString umgerechnet =
            Kurs.fremd ? " (" + format::formatNumber(Kurs.inHauptwährung(Brutto).toDouble(), Betragsformat) + " " +
                             HauptwährungZeichen() + ")"
                       : QString();
        const QString text = "Achtung! Das Kreditlimit wird oder ist überschritten.\r\rKreditlimit: \t" +
                             betragText("KreditLimit") + "\rOP-Betrag: \t" + betragText("OPBetrag") +
                             "\rVorgangsbetrag: \t" + BruttoText + umgerechnet + "\r\r";
        if (KreditLimitPrüfungMitDruckErlauben) {
            // No is the preset answer, and anything but Yes cancels the printing.
            k.Abbrechen = dialogs::current().messageBox(text + "Wollen Sie trotzdem ausdrucken?",
                                                        dialogs::programTitle(), dialogs::Buttons::YesNo,
                                                        dialogs::Icon::Warning,
                                                        dialogs::Answer::No) != dialogs::Answer::Yes;
        } else {
            dialogs::message(text + "Ein Ausdruck ist für diesen Vorgang nicht möglich.",
                             dialogs::Icon::Warning);
            k.Abbrechen = true;
        }
        if (k.Abbrechen) return k;
    }
    if (InfoAnzeigeMahnstufe &&
        jet::Currency::fromVariant(NzWert(KundenSatz.value("Mahnstufe"))) > jet::Currency())
        dialogs::message("Achtung! Bei dem Kunden ist folgende Mahnstufe eingetragen: " +
                             WertAlsText(KundenSatz.value("Mahnstufe")),
                         dialogs::Icon::Information);
    // Filled in only when printing may go on; the earlier returns leave both texts empty.
    k.BTX = WertAlsText(KundenSatz.value("BTX"));
    k.Suchname = WertAlsText(KundenSatz.value("Suchname"));
    return k;
}

} // namespace zarfin
