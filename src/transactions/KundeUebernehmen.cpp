#include "transactions/KundeUebernehmen.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "transactions/Preisermittlung.h"
#include "platform/jet/sql/Quoting.h"

#include <cmath>

namespace zarfin {

namespace {

QString text(const Feldwerte& kunde, const char* feld) { return kunde.text(QString::fromUtf8(feld)); }

// A missing or empty value counts as 0, as LeerZuNull reads it.
double zahl(const Feldwerte& kunde, const char* feld) {
    return LeerZuNull(kunde.wert(QString::fromUtf8(feld))).toDouble();
}

// The account's own value, else the company default (a Null in the account is
// no value, a 0 is one); stored only from 1 to the field's limit.
QVariant zahlungsfeld(const Feldwerte& kunde, int index) {
    const QVariant eigen = kunde.wert(QString::fromUtf8(Zahlungsfelder[index]));
    double wert = 0;
    if (!eigen.isNull() && !eigen.toString().isEmpty()) {
        wert = eigen.toDouble();
    } else if (index == 0) {
        wert = EinstellungLesen(QStringLiteral("VorgabeFälligTage:"), "0").toInt();
    } else {
        const QString n = QString::number(index <= 2 ? index : index - 2);
        wert = index <= 2 ? EinstellungLesen("VorgabeSkontoTage" + n + ':', "0").toInt()
                          : jet::Currency::fromVariant(EinstellungLesen("VorgabeSkontoProzent" + n + ':', "0")).toDouble();
    }
    const double höchstens = index <= 2 ? 999 : 99;
    const double gerundet = std::nearbyint(wert); // halves to the even number
    if (wert == 0 || gerundet < 0 || gerundet > höchstens) return {};
    return wert;
}

} // namespace

std::optional<Feldwerte> KundeLesen(jet::Database& db, const QString& kundenNr) {
    if (kundenNr.isEmpty()) return std::nullopt;
    // The shared customer table answers on its key at once; a query would be
    // prepared afresh for every number. Not while it is being edited, nor
    // while the customers are attached and would be searched row by row.
    if (&db == &HauptDatenbank && KundenSatz.isOpen() && !KundenVerknüpft && KundenSatz.EditMode() == jet::dbEditNone)
        return KundeFinden(kundenNr) ? std::optional(Feldwerte::aus(KundenSatz)) : std::nullopt;
    jet::Recordset satz = db.OpenRecordset("SELECT * FROM Kunden WHERE OPKontoNr = " + jet::sql::quoted(kundenNr),
                                           jet::dbOpenForwardOnly);
    if (satz.Eof()) return std::nullopt;
    return Feldwerte::aus(satz);
}

QString SuchnameBeschriftung(const QString& text, const QString& listenwert, const QString& suchname) {
    if (text != listenwert) return QStringLiteral("<nicht gespeichert>");
    if (listenwert.isEmpty()) return QStringLiteral("<keine Angabe>");
    return suchname;
}

KundenFormwerte KundenFormwerteLesen(const std::optional<Feldwerte>& kunde) {
    if (!kunde) return {};
    return {jet::Currency::fromVariant(LeerZuNull(kunde->wert("VersandBisNetto"))),
            jet::Currency::fromVariant(LeerZuNull(kunde->wert("VersandKosten"))), int(zahl(*kunde, "Preisgruppe")),
            Rabattsatz(kunde->wert("ArtikelRabatt"))};
}

KundenVorgaben KundenVorgabenErmitteln(const Feldwerte& kunde, const QString& vorgangsart,
                                       const QVariant& vorgabeUStFeld, const QString& hauptwährung) {
    KundenVorgaben v;
    v.warnhinweis = text(kunde, "WarnhinweisVorgangNeu");
    if (kunde.wert("UStPflichtig").toBool()) {
        const int feld = vorgabeUStFeld.toInt();
        v.vorgabeUSt = feld != 0 ? feld : 1;
    }
    if (vorgangsart == u"B") {
        const QString nummer = text(kunde, "LieferantenKundenNr");
        if (!nummer.isEmpty()) v.betreff = "Unsere Kunden-Nr: " + nummer;
    } else {
        v.zahlungsbedingungen = true;
        for (int i = 0; i < int(Zahlungsfelder.size()); ++i) v.zahlungsfelder[i] = zahlungsfeld(kunde, i);
        v.zahlung = text(kunde, "Zahlung");
        v.versand = text(kunde, "Versand");
    }
    v.währung = text(kunde, "WährungVorgabe");
    if (v.währung.isEmpty()) v.währung = hauptwährung;
    v.vertreterNr = text(kunde, "VertreterNr");
    v.vertreterNr2 = text(kunde, "VertreterNr2");
    return v;
}

QVariant VertreterProvision(jet::Database& db, const QString& vertreterNr) {
    const std::optional<Feldwerte> vertreter = KundeLesen(db, vertreterNr);
    return vertreter ? vertreter->wert("VorgabeProvision") : QVariant();
}

} // namespace zarfin
