/*
 * Turns an open sales result into column sums, a previous-year table and the texts of footers and
 * computed cells. SpaltensummenErmitteln and VorjahresTabelleFüllen walk the recordset themselves,
 * while UmsatzZelle works from one row's values and a grand total handed to it. Nothing is kept
 * between calls. Sums and the tests of a difference against zero use Currency; values become
 * double where they are formatted, stored in the table or divided for a cell.
 */
#include "statistics/Umsatztabelle.h"

#include "core/TextHilfen.h"
#include "core/ZahlenFormate.h"
#include "platform/format/Format.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"

namespace zarfin {

namespace {

using jet::Currency;

QString betrag(Currency wert) { return format::formatNumber(wert.toDouble(), ZahlenFormate[0]); }
QString prozent(double wert) { return format::formatNumber(wert, kProzentFormat); }

// A missing field yields zero, just like a field without sales; `gefunden` lets the caller tell
// the two apart. The second bound covers a row with fewer values than there are field names.
Currency feldwert(const QVariantList& werte, const QStringList& felder, const QString& name, bool* gefunden = nullptr) {
    const qsizetype i = felder.indexOf(name);
    if (gefunden) *gefunden = i >= 0 && i < werte.size();
    if (i < 0 || i >= werte.size()) return {};
    return Currency::fromVariant(LeerZuNull(werte.at(i)));
}

Currency monatssumme(const QVariantList& werte, const QStringList& felder) {
    Currency s;
    for (int m = 1; m <= 12; ++m) s += feldwert(werte, felder, QString::number(m));
    return s;
}

Currency zelle(const grid::DatenArray& t, int zeile, int spalte) {
    return Currency::fromVariant(LeerZuNull(t.Value(zeile, spalte)));
}

} // namespace

// The range test relies on the order of the Jet type numbers: Byte lies below dbInteger and Date
// above dbDouble, so neither is summed.
bool UmsatzZahlenfeld(int jetTyp) { return jetTyp >= jet::dbInteger && jetTyp <= jet::dbDouble; }

Spaltensummen SpaltensummenErmitteln(jet::Recordset& ergebnis) {
    Spaltensummen s;
    const auto felder = ergebnis.Fields();
    QList<int> zahlen;
    for (int i = 0; i < felder.Count(); ++i) {
        // Text fields get an entry too, so that a position in `summe` is the field's position in
        // the result.
        s.summe << Currency();
        if (UmsatzZahlenfeld(felder[i].Type())) zahlen << i;
    }
    // The callback receives the requested columns alone, so value k belongs to field zahlen[k].
    ergebnis.ScanColumns(zahlen, [&](const QVariantList& werte) {
        for (qsizetype k = 0; k < zahlen.size(); ++k) {
            const Currency wert = Currency::fromVariant(werte[k]);
            s.summe[zahlen[k]] += wert;
            s.gesamt += wert;
        }
    });
    return s;
}

QString SummenFuß(Currency summe) { return summe == Currency() ? QString() : betrag(summe); }

VergleichsFuß VergleichsFußZeile(Currency vorjahr, Currency jahr) {
    VergleichsFuß fuß;
    const Currency d = jahr - vorjahr;
    if (d == Currency()) return fuß;
    fuß.änderung = betrag(d);
    // With either year at zero the amount stands alone. Otherwise 200 and 250 give 50 and the
    // ratio 0.25.
    if (vorjahr == Currency() || jahr == Currency()) return fuß;
    const Currency q = d / vorjahr;
    if (q != Currency()) fuß.prozent = prozent(q.toDouble());
    return fuß;
}

void VorjahresTabelleFüllen(grid::DatenArray& t, jet::Recordset& ergebnis, std::optional<int> vorjahr) {
    t.Clear();
    if (vorjahr && ergebnis.RecordCount() > 0)
        for (ergebnis.MoveFirst(); !ergebnis.Eof(); ergebnis.MoveNext()) {
            const int jahr = ergebnis.value(0).toInt();
            // With 2023 as `vorjahr`, 2022 goes to row 0 and 2023 to row 1; other years are
            // skipped.
            const int zeile = jahr == *vorjahr - 1 ? 0 : jahr == *vorjahr ? 1 : -1;
            if (zeile < 0) continue;
            for (int m = 1; m <= 12 && m < ergebnis.Fields().Count(); ++m) t.setValue(zeile, m, ergebnis.value(m));
        }
    // Without a year the two year rows stay unlabelled.
    if (vorjahr) {
        t.setValue(0, 0, *vorjahr - 1);
        t.setValue(1, 0, *vorjahr);
    }
    t.setValue(2, 0, QStringLiteral("Änderung"));
    t.setValue(3, 0, QStringLiteral("in %"));
    Currency summe[2];
    // Column 13 has to come last: it stores the totals gathered from the twelve months, and the
    // lines below then treat it like a month. The percent row holds numbers already multiplied by
    // 100, so 200 and 250 give 50 and 25.
    for (int m = 1; m <= 13; ++m) {
        if (m <= 12) {
            summe[0] += zelle(t, 0, m);
            summe[1] += zelle(t, 1, m);
        } else {
            t.setValue(0, 13, summe[0].toDouble());
            t.setValue(1, 13, summe[1].toDouble());
        }
        const Currency vor = zelle(t, 0, m);
        const Currency d = zelle(t, 1, m) - vor;
        t.setValue(2, m, d.toDouble());
        // A month without sales in the earlier year has no change in percent.
        if (d != Currency() && vor != Currency()) t.setValue(3, m, d.toDouble() / vor.toDouble() * 100.0);
    }
    // Blanking waits until the arithmetic is done. Column 0 is left out because a label such as
    // "in %" converts to 0 and would be erased.
    for (int zeile = 0; zeile <= 3; ++zeile)
        for (int m = 1; m <= 13; ++m)
            if (LeerZuNull(t.Value(zeile, m)).toDouble() == 0.0) t.setValue(zeile, m, QString());
}

std::optional<QString> UmsatzZelle(const QString& spalte, const QVariantList& werte, const QStringList& felder,
                                   Currency gesamtSumme, std::optional<int> vorjahr) {
    if (spalte == u"Gesamt") return betrag(monatssumme(werte, felder));
    if (spalte == u"Anteil%") {
        const Currency s = monatssumme(werte, felder);
        // Without a grand total there is nothing to divide by, so the row's own sum is shown as a
        // plain number.
        if (gesamtSumme == Currency()) return format::generalNumber(s.toDouble());
        return prozent(s.toDouble() / gesamtSumme.toDouble());
    }
    const bool änderung = spalte == u"Änderung";
    if (!änderung && spalte != u"in %") return std::nullopt;
    if (!vorjahr) return std::nullopt;
    if (felder.size() < 3) return QString();
    bool mitJahr = false, mitVorjahr = false;
    const Currency jahr = feldwert(werte, felder, QString::number(*vorjahr), &mitJahr);
    const Currency vor = feldwert(werte, felder, QString::number(*vorjahr - 1), &mitVorjahr);
    // Both year columns must be in the result; an absent one would count as zero and make the
    // whole amount look like a change.
    if (!mitJahr || !mitVorjahr) return QString();
    const Currency d = jahr - vor;
    if (d == Currency()) return QString();
    if (änderung) return betrag(d);
    if (vor == Currency()) return QString();
    return prozent(d.toDouble() / vor.toDouble());
}

} // namespace zarfin
