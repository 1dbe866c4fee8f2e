/*
 * Works out what a line, a header amount or a back order becomes when one document feeds another,
 * and updates the links and customer balances that depend on it. Currencies take one path:
 * KopfWährung reads them from a header, mitnahmeKurs makes a rate of them, and BetragInWährung
 * converts by way of the main currency for ZeileMitnehmen and KopfbeträgeMitnehmen. ZeileMitnehmen
 * fills the link fields that the back-order functions later sum up. Nothing is kept between calls,
 * but the global main currency, the posting switch and the main database are used throughout.
 */
#include "transactions/Zeilenmitnahme.h"

#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Schema.h"
#include "platform/format/Format.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "transactions/Betragsrundung.h"

namespace zarfin {

namespace {

// The callable hides where the fields come from, so a map and a recordset are read by the same
// rule.
Vorgangswährung mitnahmeWährungAus(const std::function<QVariant(const QString&)>& wert) {
    const auto kurs = [&](const QString& feld) {
        const double w = wert(feld).toDouble();
        // A missing, Null or unreadable number arrives as 0 and becomes 1, so that an unstated
        // unit or rate leaves amounts as they are.
        return w == 0 ? 1.0 : w;
    };
    return {WertAlsText(wert(QStringLiteral("Währung"))).trimmed(), kurs(QStringLiteral("Währungseinheit")),
            kurs(QStringLiteral("Währungkurs"))};
}

// The rate by the one rule posting converts with.
Belegkurs mitnahmeKurs(const Vorgangswährung& w) {
    return BelegkursAus(w.Code.trimmed(), w.Einheit, w.Kurs, AktuelleHauptwährung.trimmed());
}

bool mitnahmeInHauptwährung(const Vorgangswährung& w) { return !mitnahmeKurs(w).fremd; }

// The factor that turns an amount of the document into the main currency, unrounded:
// unit prices keep their four decimals.
double mitnahmeFaktor(const Vorgangswährung& w) {
    const Belegkurs k = mitnahmeKurs(w);
    // With a rate of 85 for a unit of 100 the factor is 0.85, so 200 becomes 170.
    return k.kurs / k.einheit;
}

// Whatever counts as the main currency gets the same code here, so an empty code and the main
// currency's own code compare as equal.
QString mitnahmeCode(const Vorgangswährung& w) { return mitnahmeInHauptwährung(w) ? AktuelleHauptwährung.trimmed() : w.Code.trimmed(); }

// An absent amount stays absent rather than becoming zero.
void mitnahmeUmrechnen(std::optional<jet::Currency>& betrag, const Vorgangswährung& von, const Vorgangswährung& nach, int stellen) {
    if (betrag) *betrag = BetragInWährung(*betrag, von, nach).roundHalfUp(stellen);
}

// Compares capitals only; ZeileMitnehmen passes the kind already in upper case.
bool mitnahmeBerechnet(const QString& art) { return art == u"R" || art == u"G"; }

} // namespace

Vorgangswährung KopfWährung(const QVariantMap& kopf) {
    return mitnahmeWährungAus([&](const QString& feld) { return kopf.value(feld); });
}

Vorgangswährung KopfWährung(const jet::Recordset& kopf) {
    return mitnahmeWährungAus([&](const QString& feld) { return kopf.value(feld); });
}

// Only the codes are compared, not the rates: two documents in the same foreign currency at
// different rates count as no change, and amounts pass between them unconverted.
bool WährungWechselt(const Vorgangswährung& von, const Vorgangswährung& nach) { return mitnahmeCode(von) != mitnahmeCode(nach); }

jet::Currency BetragInWährung(jet::Currency betrag, const Vorgangswährung& von, const Vorgangswährung& nach) {
    if (!WährungWechselt(von, nach)) return betrag;
    // Into the main currency by the source's factor, then out of it by the target's: 100 at 0.85
    // into a currency at 0.5 gives 170.
    return jet::Currency::fromDouble(betrag.toDouble() * mitnahmeFaktor(von) / mitnahmeFaktor(nach));
}

QString UmrechnungsHinweis(const Vorgangswährung& von, const Vorgangswährung& nach) {
    return "Die Beträge der übernommenen Zeilen wurden von " + mitnahmeCode(von) + " in " + mitnahmeCode(nach) +
           " umgerechnet, zum Kurs dieses Vorgangs.";
}

Vorgangszeile ZeileMitnehmen(const Vorgangszeile& quelle, const Mitnahme& m) {
    Vorgangszeile z = quelle;
    const QString quellart = m.quellart.toUpper();
    const QString zielart = m.zielart.toUpper();
    // These ways bill a delivery that may already be posted, so the mark is left as the source has
    // it; every other way clears it.
    const bool lieferungBerechnet = m.weg == Mitnahmeweg::Sammelrechnung || m.weg == Mitnahmeweg::Lieferscheineinfügung ||
                                    (m.weg == Mitnahmeweg::Umwandlung && quellart == u"L" && zielart == u"R");
    if (!lieferungBerechnet) z.ZeileVerbucht = false;
    if (WährungWechselt(m.quellwährung, m.zielwährung)) {
        // Unit prices keep four decimals; the amounts are cents.
        for (std::optional<jet::Currency>* preis : {&z.EinzelPreisNetto, &z.EinzelPreisBrutto, &z.EK, &z.EKMittel})
            mitnahmeUmrechnen(*preis, m.quellwährung, m.zielwährung, 4);
        for (std::optional<jet::Currency>* betrag : {&z.GesamtPreisNetto, &z.GesamtPreisBrutto})
            mitnahmeUmrechnen(*betrag, m.quellwährung, m.zielwährung, 2);
    }
    // The copy brought the source's own link along. Left in place, it would make GenommenSQL count
    // the same pieces a second time, so it goes before the switch sets a new one.
    z.RückstandVorgangNr.reset();
    z.RückstandZeilenNr.reset();
    z.RückstandMenge.reset();
    switch (m.weg) {
    case Mitnahmeweg::Rückstandsübernahme:
        z.RückstandVorgangNr = m.quellVorgangNr;
        z.RückstandZeilenNr = quelle.ZeilenNr;
        z.RückstandMenge = m.rückstand;
        // Ordered and delivered are made equal, so the new line owes nothing itself; the pieces
        // count only through its link.
        z.Bestellmenge = z.Liefermenge = m.rückstand;
        z.RückstandBeiQuelle = false;
        break;
    case Mitnahmeweg::Kopie:
    case Mitnahmeweg::Serienrechnung: z.RückstandBeiQuelle = false; break;
    // A mark already set on the source survives here, whatever the target's kind.
    default: z.RückstandBeiQuelle = quelle.RückstandBeiQuelle || mitnahmeBerechnet(zielart); break;
    }
    return z;
}

namespace {

// The name is spliced in as text and must not be "Übernahme", the subquery's own alias. Nz is
// needed because the sum over no take-overs is Null, which would make the whole difference Null.
QString GenommenSQL(const QString& zeilen) {
    // A subquery of the row, not a grouped join: the list stays keyed on its lines, and the
    // sum reads only the taking lines' index.
    return "Nz((SELECT Sum(Übernahme.RückstandMenge) FROM Vorgangszeilen AS Übernahme WHERE Übernahme.RückstandVorgangNr = " +
           zeilen + ".VorgangNr AND Übernahme.RückstandZeilenNr = " + zeilen + ".ZeilenNr), 0)";
}

} // namespace

// Ordered 10, delivered 4 and taken over 5 leaves 1. The expression alone can go below zero;
// RückstandsbedingungSQL is what limits rows to those still owing.
QString OffenerRückstandSQL(const QString& zeilen) {
    return "(" + zeilen + ".Bestellmenge - " + zeilen + ".Liefermenge - " + GenommenSQL(zeilen) + ")";
}

QString RückstandsbedingungSQL(const QString& zeilen) {
    return database::backOrderLines(zeilen) + " AND (" + zeilen + ".RückstandBeiQuelle Is Null OR " + zeilen +
           ".RückstandBeiQuelle = False) AND " + zeilen + ".Bestellmenge - " + zeilen + ".Liefermenge > " + GenommenSQL(zeilen);
}

double OffenerRückstand(qint32 vorgangNr, std::int16_t zeilenNr) {
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT " + OffenerRückstandSQL(QStringLiteral("Vorgangszeilen")) + " FROM Vorgangszeilen WHERE " +
            RückstandsbedingungSQL(QStringLiteral("Vorgangszeilen")) +
            QStringLiteral(" AND Vorgangszeilen.VorgangNr = %1 AND Vorgangszeilen.ZeilenNr = %2").arg(vorgangNr).arg(zeilenNr),
        jet::dbOpenSnapshot);
    // No row means that the line is gone or fails the condition; both read as 0.
    return rs.Eof() ? 0 : rs.value(0).toDouble();
}

double OffenerRückstand(const Vorgangszeile& zeile, jet::Recordset& übernahmen) {
    if (ZeilenartGroß(zeile) != Zeilenarten::Artikel || zeile.RückstandBeiQuelle) return 0;
    double offen = zeile.Bestellmenge.value_or(0) - zeile.Liefermenge.value_or(0);
    // Lines with nothing open are settled before the index is touched.
    if (!(offen > 0)) return 0;
    const QString vorgang = QStringLiteral("RückstandVorgangNr"), nummer = QStringLiteral("RückstandZeilenNr");
    // Moves the caller's recordset, which must already stand on its index, to the first take-over
    // of this line.
    übernahmen.Seek(QStringLiteral("="), {zeile.VorgangNr, int(zeile.ZeilenNr)});
    for (bool treffer = !übernahmen.NoMatch(); treffer && !übernahmen.Eof(); übernahmen.MoveNext()) {
        // Entries with the same key lie next to each other in the index, so the first one of
        // another line ends the sum.
        if (übernahmen.value(vorgang).toInt() != zeile.VorgangNr || übernahmen.value(nummer).toInt() != zeile.ZeilenNr) break;
        offen -= übernahmen.value(QStringLiteral("RückstandMenge")).toDouble();
    }
    // Ordered 10, delivered 4, taken over 4 and 3 would be -1 and is returned as 0.
    return offen > 0 ? offen : 0;
}

void RückstandsverweiseUmnummerieren(qint32 vorgangNr, const std::vector<std::pair<std::int16_t, std::int16_t>>& alteZuNeu) {
    if (alteZuNeu.empty()) return;
    // Through negative numbers, which no line has, so that a link moved once
    // is not met again by the next pair.
    const QString setzen = QStringLiteral("UPDATE Vorgangszeilen SET RückstandZeilenNr = ? WHERE RückstandVorgangNr = ? AND "
                                          "RückstandZeilenNr = ?");
    for (const auto& [alt, neu] : alteZuNeu)
        if (alt != neu) HauptDatenbank.Execute(setzen, jet::dbFailOnError, {-int(neu), vorgangNr, int(alt)});
    HauptDatenbank.Execute(QStringLiteral("UPDATE Vorgangszeilen SET RückstandZeilenNr = -RückstandZeilenNr WHERE "
                                          "RückstandVorgangNr = ? AND RückstandZeilenNr < 0"),
                           jet::dbFailOnError, {vorgangNr});
}

void KopfbeträgeMitnehmen(QVariantMap& ziel, const QVariantMap& quelle) {
    const Vorgangswährung von = KopfWährung(quelle);
    // The target's currency fields must be filled in before the call, since the conversion is read
    // from them.
    const Vorgangswährung nach = KopfWährung(ziel);
    for (const char* feld : {"Anzahlung", "VersandNetto", "VersandUSt", "VersandBrutto"}) {
        const QString name = QString::fromUtf8(feld);
        const jet::Currency mit = jet::Currency::fromVariant(quelle.value(name));
        // A zero amount leaves the target's field untouched and does not create one.
        if (mit == jet::Currency()) continue;
        // The carried part is rounded to cents before it is added: 100 at factor 0.85 onto 10 in
        // the main currency gives 95.
        const jet::Currency summe = jet::Currency::fromVariant(ziel.value(name)) + BetragInWährung(mit, von, nach).roundHalfUp(2);
        ziel.insert(name, summe.toDouble());
    }
}

jet::Currency AnzahlungsRest(qint32 quelle, const QVariant& anzahlung) {
    const jet::Currency ganz = jet::Currency::fromVariant(anzahlung);
    if (ganz == jet::Currency() || quelle <= 0) return ganz;
    jet::Recordset genommen = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT Sum(Anzahlung) FROM Vorgang WHERE AnzahlungAus = %1").arg(quelle), jet::dbOpenSnapshot);
    // A sum without matching documents still returns one row, holding Null, so Eof alone does not
    // tell whether anything was taken.
    const jet::Currency rest = ganz - jet::Currency::fromVariant(genommen.Eof() ? QVariant() : genommen.value(0));
    // Never more than was paid, nor the other way round.
    return (rest < jet::Currency()) != (ganz < jet::Currency()) ? jet::Currency() : rest;
}

void LieferscheinmarkeBuchen(qint32 schein, bool berechnet) {
    if (!UmsatzVerbuchungAktiv) return;
    // The posted mark and the kind are part of the condition, so any other document yields no row
    // and changes nothing.
    jet::Recordset kopf = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT KundenNr, GesamtBrutto, Anzahlung, Währung, Währungseinheit, Währungkurs FROM Vorgang "
                       "WHERE Nummer = %1 AND Vorgangsart = 'L' AND Verbucht")
            .arg(schein),
        jet::dbOpenSnapshot);
    if (kopf.Eof()) return;
    const Belegkurs kurs = BelegkursAus(kopf.value(QStringLiteral("Währung")), kopf.value(QStringLiteral("Währungseinheit")),
                                        kopf.value(QStringLiteral("Währungkurs")), AktuelleHauptwährung);
    // As posting counted it: the document's total less its down payment.
    const jet::Currency anteil = kurs.inHauptwährung(jet::Currency::fromVariant(kopf.value(QStringLiteral("GesamtBrutto"))) -
                                                     jet::Currency::fromVariant(kopf.value(QStringLiteral("Anzahlung"))));
    // The change is relative, so it must run once per change of the mark. A total of 119 with 19
    // paid down takes 100 off when billed and adds 100 when the mark is withdrawn.
    HauptDatenbank.Execute(QStringLiteral("UPDATE Kunden SET OPBetrag = Nz(OPBetrag, 0) + ? WHERE OPKontoNr = ?"),
                           jet::dbFailOnError,
                           {(berechnet ? -anteil : anteil).toDouble(), kopf.value(QStringLiteral("KundenNr"))});
}

} // namespace zarfin
