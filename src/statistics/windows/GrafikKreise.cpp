/*
 * Paints one pie or ring per series by hand, as a graphics item laid over the plot area of a
 * QChart. The item keeps its own copy of the data and works out the whole layout afresh at each
 * paint, so the pies follow the current plot area. A paint runs in a fixed order: the legend takes
 * its strip at the top, the rest is divided into cells, then each cell gets its title, slices and
 * labels. The attached data can be read back from the chart, which finds the item by its type
 * number.
 */
#include "statistics/windows/GrafikKreise.h"

#include "statistics/windows/GrafikLegende.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numeric>

namespace zarfin {

namespace {

// An anteil of 0 gives a and 1 gives b; alpha is not mixed, so the result is opaque.
QColor mischen(const QColor& a, const QColor& b, double anteil) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * anteil), float(a.greenF() + (b.greenF() - a.greenF()) * anteil),
                            float(a.blueF() + (b.blueF() - a.blueF()) * anteil));
}

// Where each pie stands: the grid of cells that gives the largest pies.
struct Raster {
    int spalten = 1;
    double zellbreite = 0, zellhöhe = 0, radius = 0;
};

// The chart is the parent item and deletes this one with itself, so the reference to it stays
// valid for the item's life.
class Kreisbild : public QGraphicsItem {
public:
    // GrafikKreiseVon casts on this number alone, so no other child item of the chart may use it.
    enum { Type = UserType + 70 };

    Kreisbild(QChart& chart, GrafikKreise kreise) : QGraphicsItem(&chart), chart_(chart), k_(std::move(kreise)) {
        setZValue(1000);
    }
    int type() const override { return Type; }
    const GrafikKreise& kreise() const { return k_; }
    QRectF boundingRect() const override { return chart_.rect(); }

    void paint(QPainter* maler, const QStyleOptionGraphicsItem*, QWidget*) override {
        QRectF fläche = chart_.plotArea();
        if (k_.Legende) fläche.setTop(legendeZeichnen(maler, fläche));
        const int n = int(k_.Werte.size());
        if (n == 0 || fläche.height() <= 0) return;
        const QFontMetricsF maß(k_.Schrift);
        const double zeile = maß.height();
        const bool titel = std::any_of(k_.Reihen.cbegin(), k_.Reihen.cend(), [](const QString& t) { return !t.isEmpty(); });
        // Room beside a pie: the widest label plus one line height, which covers the pointer of
        // half a line and the small gap before the text.
        double rand = 0;
        for (const QString& b : k_.Beschriftungen)
            if (!b.isEmpty()) rand = std::max(rand, maß.horizontalAdvance(b) + zeile);
        const Raster r = raster(fläche, n, titel ? zeile : 0.0, rand, zeile);
        maler->setFont(k_.Schrift);
        const QPen text(chart_.titleBrush().color());
        for (int j = 0; j < n; ++j) {
            // Cells fill row by row: with 3 columns, pie 4 stands in column 1 of row 1, counted
            // from 0.
            const QRectF zelle(fläche.left() + (j % r.spalten) * r.zellbreite, fläche.top() + (j / r.spalten) * r.zellhöhe,
                               r.zellbreite, r.zellhöhe);
            // The title just above the pie and its labels.
            const QPointF mitte(zelle.center().x(), zelle.center().y() + (titel ? zeile / 2 : 0.0));
            QRectF kopf;
            if (titel) {
                // Two lines above the rim leave exactly one free line between title and pie, where
                // a label at twelve o'clock fits.
                kopf = QRectF(zelle.left(), std::max(zelle.top(), mitte.y() - r.radius - 2 * zeile), zelle.width(), zeile);
                maler->setPen(text);
                maler->drawText(kopf, Qt::AlignCenter, maß.elidedText(k_.Reihen.value(j), Qt::ElideRight, zelle.width()));
            }
            kreisZeichnen(maler, j, zelle, kopf, mitte, r.radius, maß, text);
        }
    }

private:
    // Tries every column count and keeps the largest radius; on a tie the fewer columns stay. For
    // 3 pies in 600 x 300 with rand 50, zeile 15 and no titles, 1, 2 and 3 columns give radii 35,
    // 60 and 50, so 2 columns win. If no radius is positive, the result keeps radius 0 and no pie
    // is drawn.
    static Raster raster(const QRectF& fläche, int n, double titel, double rand, double zeile) {
        Raster best;
        for (int spalten = 1; spalten <= n; ++spalten) {
            const int reihen = (n + spalten - 1) / spalten;
            Raster r{spalten, fläche.width() / spalten, fläche.height() / reihen, 0};
            const double frei = std::min(r.zellbreite, r.zellhöhe - titel);
            // Room for the labels beside and above the pie; where that leaves a pie too small
            // to see, the pie takes the room and the labels that no longer fit are left out.
            r.radius = std::min(r.zellbreite / 2 - rand, (r.zellhöhe - titel) / 2 - zeile);
            if (r.radius < 0.15 * frei) r.radius = 0.3 * frei;
            if (r.radius > best.radius) best = r;
        }
        return best;
    }

    // The legend at the top of the plot; gives the top for the pies.
    double legendeZeichnen(QPainter* maler, const QRectF& fläche) const {
        QList<LegendenEintrag> einträge;
        for (int i = 0; i < k_.Kategorien.size(); ++i) einträge << LegendenEintrag{k_.Kategorien.at(i), k_.Pinsel.value(i)};
        const double unten = LegendeZeichnen(maler, fläche, einträge, k_.Legendenschrift, chart_.titleBrush().color());
        return unten + QFontMetricsF(k_.Legendenschrift).height() / 2;
    }

    // Slices clockwise from twelve o'clock as Qt draws a pie, each labelled outside its middle
    // where the label stays in the pie's place and covers no label drawn before.
    void kreisZeichnen(QPainter* maler, int j, const QRectF& zelle, const QRectF& kopf, const QPointF& mitte, double radius,
                       const QFontMetricsF& maß, const QPen& text) const {
        const QList<double>& werte = k_.Werte.at(j);
        // Negative values count by size: -30 and 70 give slices of 108 and 252 degrees.
        const double summe = std::accumulate(werte.cbegin(), werte.cend(), 0.0, [](double s, double w) { return s + std::abs(w); });
        // Also keeps the divisions by summe below from dividing by zero.
        if (summe <= 0 || radius <= 0) return;
        const QRectF außen(mitte.x() - radius, mitte.y() - radius, 2 * radius, 2 * radius);
        const double innen = k_.Loch ? 0.4 * radius : 0.0;
        const QRectF loch(mitte.x() - innen, mitte.y() - innen, 2 * innen, 2 * innen);
        maler->setPen(QPen(Qt::white, 1));
        double start = 0;
        for (int i = 0; i < werte.size(); ++i) {
            const double spanne = 360.0 * std::abs(werte.at(i)) / summe;
            QPainterPath stück;
            if (k_.Loch) {
                // Qt counts angles anticlockwise from three o'clock, hence 90 - start and the
                // negative sweep. The second arc runs back along the hole, so closing the path
                // gives a ring segment.
                stück.arcMoveTo(außen, 90 - start);
                stück.arcTo(außen, 90 - start, -spanne);
                stück.arcTo(loch, 90 - start - spanne, spanne);
            } else {
                stück.moveTo(mitte);
                stück.arcTo(außen, 90 - start, -spanne);
            }
            stück.closeSubpath();
            maler->setBrush(k_.Pinsel.value(i));
            maler->drawPath(stück);
            start += spanne;
        }
        maler->setPen(text);
        // The title counts as taken from the start; without one, kopf is empty and intersects
        // nothing.
        QList<QRectF> belegt = {kopf};
        const QRectF erlaubt = zelle.adjusted(-1, -1, 1, 1);
        const double höhe = maß.height();
        // The larger slices are labelled first; an empty slice has no label.
        QList<double> mitten;
        // The middle angles are gathered in slice order first, because the labelling below runs by
        // size and can't add up starts on the way.
        start = 0;
        for (double w : werte) {
            mitten << start + 180.0 * std::abs(w) / summe;
            start += 360.0 * std::abs(w) / summe;
        }
        QList<int> folge(werte.size());
        std::iota(folge.begin(), folge.end(), 0);
        std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) { return std::abs(werte.at(a)) > std::abs(werte.at(b)); });
        for (int i : folge) {
            // Labels lie in one flat list, series after series: with 4 categories, series 2 and
            // category 1 is entry 9. The list needs an entry for every value, if only an empty
            // one.
            const QString& beschriftung = k_.Beschriftungen.at(j * werte.size() + i);
            const double winkel = mitten.at(i) * M_PI / 180.0;
            if (beschriftung.isEmpty() || werte.at(i) == 0) continue;
            const QPointF richtung(std::sin(winkel), -std::cos(winkel));
            const QPointF rand = mitte + richtung * radius, arm = mitte + richtung * (radius + höhe / 2);
            const double breite = maß.horizontalAdvance(beschriftung);
            // The text runs away from the pie: to the right of the pointer on the right half,
            // ending before it on the left half.
            const QRectF platz(richtung.x() >= 0 ? arm.x() + 2 : arm.x() - 2 - breite, arm.y() - höhe / 2, breite, höhe);
            if (!erlaubt.contains(platz) ||
                std::any_of(belegt.cbegin(), belegt.cend(), [&](const QRectF& r) { return r.intersects(platz); }))
                continue;
            belegt << platz;
            maler->drawLine(rand, arm);
            maler->drawText(platz, Qt::AlignCenter, beschriftung);
        }
    }

    QChart& chart_;
    GrafikKreise k_;
};

} // namespace

// Slice i of n lies at (i + 1) / n on the scale, so the first is never pure white: with n = 4,
// slice 0 is halfway to the middle colour, slice 1 is that colour and slice 3 the dark one.
QColor KreisFarbe(int i, int n) {
    // Qt's light theme: its first series colour in the middle, white before, a dark shade after.
    const QColor mitte(0x20, 0x9f, 0xdf);
    const QColor dunkel = QColor::fromHsvF(mitte.hsvHueF(), mitte.hsvSaturationF(), 0.25f);
    const double lage = double(i + 1) / std::max(1, n);
    return lage <= 0.5 ? mischen(Qt::white, mitte, lage / 0.5) : mischen(mitte, dunkel, (lage - 0.5) / 0.5);
}

void KreiseAnhängen(QChart& chart, GrafikKreise kreise) { new Kreisbild(chart, std::move(kreise)); }

// The pointer leads into the item and holds only while that item exists; a chart without pies
// gives nullptr.
const GrafikKreise* GrafikKreiseVon(const QChart& chart) {
    for (QGraphicsItem* kind : chart.childItems())
        if (kind->type() == Kreisbild::Type) return &static_cast<Kreisbild*>(kind)->kreise();
    return nullptr;
}

} // namespace zarfin
