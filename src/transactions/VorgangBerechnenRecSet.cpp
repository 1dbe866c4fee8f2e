#include "transactions/VorgangBerechnenRecSet.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"
#include "transactions/Zeilenmitnahme.h"

#include <QByteArray>
#include <vector>

namespace zarfin {

using jet::Currency;

Vorgangssummen VorgangBerechnenRecSet(jet::Recordset& zeilen, const Versandangaben& versand,
                                      const Berechnungseinstellungen& einstellungen, bool ZeilenNeuNummerieren,
                                      const ZeileInBearbeitung* bearbeitung) {
    std::vector<Vorgangszeile> gelesen;
    std::vector<QByteArray> lesezeichen;
    jet::Recordset zweiter = zeilen.Clone();
    if (!(zweiter.Bof() && zweiter.Eof())) {
        const Zeilenleser leser(zweiter);
        for (zweiter.MoveFirst(); !zweiter.Eof(); zweiter.MoveNext()) {
            gelesen.push_back(leser.lesen(zweiter));
            lesezeichen.push_back(zweiter.Bookmark());
        }
    }
    // The pass renumbers `gelesen` in place: the stored numbers are kept apart.
    std::vector<std::int16_t> nummern;
    for (const Vorgangszeile& z : gelesen) nummern.push_back(z.ZeilenNr);
    std::vector<std::pair<std::int16_t, std::int16_t>> umnummeriert;
    const auto speichern = [&](std::size_t i, const Vorgangszeile& zeile) {
        try {
            zweiter.setBookmark(lesezeichen[i]);
            zweiter.Edit();
            BerechneteFelderSchreiben(zweiter, zeile);
            zweiter.Update();
            if (nummern[i] != zeile.ZeilenNr) umnummeriert.emplace_back(nummern[i], zeile.ZeilenNr);
            return true;
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("VorgangBerechnenRecSet"), fehler);
            if (zweiter.EditMode() != jet::dbEditNone) zweiter.CancelUpdate();
            return false;
        }
    };
    const Vorgangsberechnung ergebnis =
        VorgangBerechnen(gelesen, versand, einstellungen, ZeilenNeuNummerieren, bearbeitung, speichern);
    zweiter.Close();
    if (!gelesen.empty()) RückstandsverweiseUmnummerieren(gelesen.front().VorgangNr, umnummeriert);
    return ergebnis.summen;
}

Versandangaben VersandangabenLesen(const jet::Recordset& kopf) {
    Versandangaben v;
    v.VorgabeUSt = std::int16_t(kopf.value(QStringLiteral("VorgabeUSt")).toInt());
    v.VersandNetto = Currency::fromVariant(kopf.value(QStringLiteral("VersandNetto")));
    v.VersandBrutto = Currency::fromVariant(kopf.value(QStringLiteral("VersandBrutto")));
    v.Gutschrift = WertAlsText(kopf.value(QStringLiteral("Vorgangsart"))).toUpper() == u"G";
    v.Kurs = BelegkursAus([&kopf](const QString& feld) { return kopf.value(feld); });
    const QString kunde = WertAlsText(kopf.value(QStringLiteral("KundenNr")));
    if (kunde.isEmpty()) return v;
    jet::Recordset kunden = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT VersandBisNetto, VersandKosten FROM Kunden WHERE OPKontoNr = %1").arg(jet::sql::quoted(kunde)),
        jet::dbOpenSnapshot, jet::dbReadOnly);
    if (!kunden.Eof()) {
        v.VersandBisNetto = Currency::fromVariant(kunden.value(QStringLiteral("VersandBisNetto")));
        v.VersandKosten = Currency::fromVariant(kunden.value(QStringLiteral("VersandKosten")));
    }
    kunden.Close();
    return v;
}

void VorgangssummenSchreiben(jet::Recordset& kopf, const Vorgangssummen& s) {
    for (const auto& [feld, wert] : Summenfelder(s)) kopf.setValue(feld, wert);
}

} // namespace zarfin
