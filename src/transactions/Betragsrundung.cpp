/*
 * Rounds amounts and converts them between a document's currency and the main one. Conversions go
 * through double and come back to jet::Currency rounded once, by way of umgerechnet and
 * GeldAusDouble. BelegkursAus delivers a unit and rate other than 0, which inBelegwährung relies
 * on when it divides by the rate; BetragUmrechnen takes the unit from its caller and checks it
 * itself.
 */
#include "transactions/Betragsrundung.h"

#include "database/FirmenEinstellungen.h"
#include "platform/format/Rounding.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QString>

namespace zarfin {
namespace {

// A converted amount straight from the double to hundredths, not held at four
// decimals first; 0 when no amount holds it (logged).
jet::Currency umgerechnet(double wert) {
    try {
        return GeldAusDouble(wert, 2);
    } catch (const jet::JetError& fehler) {
        jet::logIgnored(QStringLiteral("Betragsrundung"), fehler);
        return {};
    }
}

} // namespace

jet::Currency BetragRunden05(jet::Currency betrag) {
    // Rounding to hundredths comes first, since the last digit decides below: 1.2750 becomes 1.28
    // and then 1.30, where cutting it to 1.27 would give 1.25.
    const jet::Currency hundertstel = betrag.roundHalfUp(2);
    const qint64 cent = hundertstel.units() / 100; // whole hundredths, signed
    // The remainder of a negative number is negative and would match neither branch, so the sign
    // is put back only at the end: -1.28 gives 128, digit 8, 120 + 10 = 130, hence -1.30.
    const qint64 betragCent = cent < 0 ? -cent : cent;
    const qint64 d = betragCent % 10;
    qint64 gerundet = betragCent - d;
    if (d >= 3 && d <= 7)
        gerundet += 5;
    else if (d >= 8)
        gerundet += 10;
    return jet::Currency::fromUnits((cent < 0 ? -gerundet : gerundet) * 100);
}

jet::Currency BetragUmrechnen(jet::Currency wert, bool fremdwährung, double einheit, double kurs) {
    if (!fremdwährung) return wert;
    if (einheit == 0) return {};
    // With a unit of 100 and a rate of 95, an amount of 250 gives 250 x 95 / 100 = 237.50.
    return umgerechnet(wert.toDouble() * kurs / einheit);
}

jet::Currency Belegkurs::inBelegwährung(jet::Currency hauptbetrag) const {
    return fremd ? umgerechnet(hauptbetrag.toDouble() * einheit / kurs) : hauptbetrag;
}

Belegkurs BelegkursAus(const QVariant& währung, const QVariant& einheit, const QVariant& kurs,
                       const QString& hauptwährung) {
    Belegkurs k;
    k.fremd = !währung.isNull() && !währung.toString().trimmed().isEmpty() && währung.toString() != hauptwährung;
    if (!k.fremd) return k;
    const auto zahl = [](const QVariant& wert) { return wert.isNull() ? 0.0 : wert.toDouble(); };
    if (const double e = zahl(einheit); e != 0) k.einheit = e;
    if (const double r = zahl(kurs); r != 0) k.kurs = r;
    return k;
}

Belegkurs BelegkursAus(const std::function<QVariant(const QString&)>& feld) {
    return BelegkursAus(feld(QStringLiteral("Währung")), feld(QStringLiteral("Währungseinheit")),
                        feld(QStringLiteral("Währungkurs")), AktuelleHauptwährung);
}

QString HauptwährungZeichen() {
    return AktuelleHauptwährung.trimmed() == u"EUR" ? QStringLiteral("€") : AktuelleHauptwährung.trimmed();
}

jet::Currency GeldAusDouble(double wert, int dezimalstellen) {
    return jet::Currency::fromDouble(format::roundHalfAway(wert, dezimalstellen));
}

int FormatDezimalstellen(const QString& format, int vorgabe) {
    if (format.isEmpty()) return vorgabe;
    const QString positiv = format.section(u';', 0, 0);
    const qsizetype punkt = positiv.indexOf(u'.');
    if (punkt < 0) return 0;
    int stellen = 0;
    // Counting stops at the first other character, so "0.00 €" still gives 2.
    for (qsizetype i = punkt + 1; i < positiv.size() && (positiv[i] == u'0' || positiv[i] == u'#'); ++i) ++stellen;
    return stellen;
}

} // namespace zarfin
