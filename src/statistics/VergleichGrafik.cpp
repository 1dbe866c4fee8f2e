/*
 * Copies parts of a finished comparison into the value grid of a chart. For the total row or a
 * chosen customer the articles are the series and the months the periods; otherwise the first
 * customers are the series and the article columns the periods. Both ways size the grid with
 * grafikTabelle and read amounts through grafikWert, and nothing in the comparison is changed.
 */
#include "statistics/VergleichGrafik.h"

#include "core/TextHilfen.h"

namespace zarfin {

namespace {

// An empty cell or one that is not a number is charted as 0.
QVariant grafikWert(const grid::DatenArray& t, qint64 zeile, int spalte) {
    bool ok = false;
    const double d = NzWert(t.Value(zeile, spalte)).toDouble(&ok);
    // Double, not single precision: large sums keep their cents in the chart's labels.
    return QVariant(ok ? d : 0.0);
}

// The first index is the period, the second the series. Index 0 of both is kept for the captions,
// hence one more each way.
void grafikTabelle(GrafikDaten& d, qsizetype perioden, qsizetype reihen) {
    d.Werte.assign(std::size_t(perioden + 1), std::vector<QVariant>(std::size_t(reihen + 1)));
}

} // namespace

GrafikDaten VergleichGrafikDaten(const VergleichErgebnis& e, bool NurGesamtsumme, bool MonateHintereinander,
                                 std::optional<qint64> zeile, int höchstens,
                                 const std::function<QString(const QString&)>& suchname) {
    GrafikDaten d;
    d.SpeicherTitelText = d.Titel = e.Titel;
    const int n = int(e.Artikel.size());
    const int y = e.Jahresanzahl;
    const grid::DatenArray& t = e.Tabelle;
    if (NurGesamtsumme || zeile) {
        // A chosen row must exist in the table; it is not checked here. The total row is always
        // row 0.
        const qint64 z = NurGesamtsumme ? 0 : *zeile;
        if (!NurGesamtsumme) d.Titel += " (" + WertAlsText(t.Value(z, 0)) + ")";
        grafikTabelle(d, 12 * y, n);
        for (int s = 1; s <= n; ++s) {
            const QString& nummer = e.Artikel.at(s - 1);
            d.Werte[0][std::size_t(s)] = nummer + " " + suchname(nummer);
        }
        for (int k = 0; k < y; ++k)
            for (int m = 1; m <= 12; ++m) {
                // Periods run on across the years: March of the second year is 12 + 3 = 15.
                const std::size_t c = std::size_t(12 * k + m);
                d.Werte[c][0] = Monatsname(m) + " " + QString::number(e.Anfangsjahr + k);
                for (int s = 1; s <= n; ++s)
                    d.Werte[c][std::size_t(s)] = grafikWert(t, z, VergleichArtikelSpalte(MonateHintereinander, n, k, m, s - 1));
            }
        return d;
    }
    // Both limits hold: 40 customers with at most 12 allowed give 12 series, and a negative limit
    // gives none.
    const qint64 reihen = std::clamp<qint64>(t.Count(1), 0, std::max(0, höchstens));
    QList<int> spalten;
    // Sum columns are left out, since they would repeat the articles' amounts in the chart.
    for (int c = 0; c < e.Spalten.size(); ++c)
        if (e.Spalten.at(c).Art == VergleichSpaltenart::Artikel) spalten << c;
    grafikTabelle(d, spalten.size(), reihen);
    for (qint64 s = 1; s <= reihen; ++s) d.Werte[0][std::size_t(s)] = WertAlsText(t.Value(s - 1, 0));
    for (qsizetype c = 1; c <= spalten.size(); ++c) {
        const VergleichSpalte& sp = e.Spalten.at(spalten.at(c - 1));
        d.Werte[std::size_t(c)][0] =
            Monatsname(sp.Monat) + " " + QString::number(sp.Jahr) + " " + e.Artikel.value(sp.Artikel);
        for (qint64 s = 1; s <= reihen; ++s) d.Werte[std::size_t(c)][std::size_t(s)] = grafikWert(t, s - 1, spalten.at(c - 1));
    }
    return d;
}

} // namespace zarfin
