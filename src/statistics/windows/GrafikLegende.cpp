/*
 * Breaks legend entries into centred lines and paints them in the chart's bottom margin.
 * LegendeAnhängen copies labels and brushes from the markers, hides the built-in legend and hangs
 * a graphics item on the chart; that item refits the margin when the chart's geometry changes.
 * Measuring and painting both go through zeilenBilden, so the reserved height and the drawn lines
 * agree as long as font and width are the same.
 */
#include "statistics/windows/GrafikLegende.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>

namespace zarfin {

namespace {

// The entries by line and each line's width.
struct Zeilen {
    // Both lists start with one empty line and grow together, so last() is valid from the start
    // and an index into one fits the other.
    QList<QList<int>> einträge{QList<int>()};
    QList<double> breiten{0.0};
};

// Fills lines greedily. With a line height of 20 and texts 84 wide, an entry takes 12 + 4 + 84 =
// 100 and the gap 20: in a width of 230 two entries make 220, the third would make 340 and starts
// a new line. An empty line takes its first entry whatever its width, so an overlong name stands
// alone.
Zeilen zeilenBilden(const QList<LegendenEintrag>& einträge, const QFontMetricsF& maß, double breite) {
    const double zeile = maß.height(), marke = zeile * 0.6, abstand = zeile;
    Zeilen z;
    for (int i = 0; i < einträge.size(); ++i) {
        const double eintrag = marke + 4 + maß.horizontalAdvance(einträge.at(i).Text);
        const double mit = z.breiten.last() + (z.einträge.last().isEmpty() ? 0.0 : abstand) + eintrag;
        if (!z.einträge.last().isEmpty() && mit > breite) {
            z.einträge.append(QList<int>());
            z.breiten.append(0.0);
        }
        z.breiten.last() += (z.einträge.last().isEmpty() ? 0.0 : abstand) + eintrag;
        z.einträge.last().append(i);
    }
    return z;
}

class Legendenbild : public QGraphicsItem {
public:
    // GrafikLegendentexte casts child items by this number, so no other item type on the chart may
    // use it.
    enum { Type = UserType + 71 };

    Legendenbild(QChart& chart, QList<LegendenEintrag> einträge)
        : QGraphicsItem(&chart), chart_(chart), einträge_(std::move(einträge)), schrift_(chart.legend()->font()),
          rand_(chart.margins().bottom()) {
        setZValue(1000);
    }
    int type() const override { return Type; }
    const QList<LegendenEintrag>& einträge() const { return einträge_; }
    QRectF boundingRect() const override { return chart_.rect(); }

    // Makes room below the plot for the lines the chart's width gives.
    void einpassen() {
        const double höhe = LegendenHöhe(einträge_, schrift_, breite());
        QMargins ränder = chart_.margins();
        // rand_ is the margin from before the first fit, so repeated fits do not add up. Rounding
        // up keeps the last line whole: 10 and a height of 35.2 give 46.
        const int unten = rand_ + int(std::ceil(höhe));
        if (ränder.bottom() == unten) return;
        ränder.setBottom(unten);
        chart_.setMargins(ränder);
    }

    void paint(QPainter* maler, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF r = chart_.rect();
        // Half of the original margin stays above the lines and about half below them.
        const QRectF fläche(r.left() + chart_.margins().left(), r.bottom() - chart_.margins().bottom() + rand_ / 2.0,
                            breite(), chart_.margins().bottom());
        LegendeZeichnen(maler, fläche, einträge_, schrift_, chart_.titleBrush().color());
    }

private:
    double breite() const { return chart_.rect().width() - chart_.margins().left() - chart_.margins().right(); }

    QChart& chart_;
    QList<LegendenEintrag> einträge_;
    QFont schrift_;
    int rand_;
};

} // namespace

double LegendenHöhe(const QList<LegendenEintrag>& einträge, const QFont& schrift, double breite) {
    if (einträge.isEmpty()) return 0;
    const QFontMetricsF maß(schrift);
    return double(zeilenBilden(einträge, maß, breite).einträge.size()) * maß.height();
}

double LegendeZeichnen(QPainter* maler, const QRectF& fläche, const QList<LegendenEintrag>& einträge, const QFont& schrift,
                       const QColor& textfarbe) {
    const QFontMetricsF maß(schrift);
    const double zeile = maß.height(), marke = zeile * 0.6, abstand = zeile;
    const Zeilen z = zeilenBilden(einträge, maß, fläche.width());
    maler->setFont(schrift);
    double y = fläche.top();
    for (int n = 0; n < z.einträge.size(); ++n, y += zeile) {
        // A line wider than the area starts at its left edge instead of running out on both sides.
        double x = fläche.center().x() - std::min(z.breiten.at(n), fläche.width()) / 2;
        for (int i : z.einträge.at(n)) {
            maler->setPen(Qt::NoPen);
            maler->setBrush(einträge.at(i).Pinsel);
            maler->drawRect(QRectF(x, y + (zeile - marke) / 2, marke, marke));
            x += marke + 4;
            const double breite = maß.horizontalAdvance(einträge.at(i).Text);
            maler->setPen(textfarbe);
            maler->drawText(QRectF(x, y, breite, zeile), Qt::AlignLeft | Qt::AlignVCenter, einträge.at(i).Text);
            x += breite + abstand;
        }
    }
    return y;
}

void LegendeAnhängen(QChart& chart) {
    QList<LegendenEintrag> einträge;
    for (QLegendMarker* m : chart.legend()->markers()) {
        // A line's marker has no fill of its own: it takes the line's colour.
        const QBrush pinsel = m->brush().style() == Qt::NoBrush ? QBrush(m->pen().color()) : m->brush();
        einträge << LegendenEintrag{m->label(), pinsel};
    }
    chart.legend()->setVisible(false);
    auto* bild = new Legendenbild(chart, std::move(einträge));
    bild->einpassen();
    // The item is no QObject, so the chart is the connection's context; as the item's parent it
    // also deletes it, and the captured pointer is not called after that.
    QObject::connect(&chart, &QGraphicsWidget::geometryChanged, &chart, [bild] { bild->einpassen(); });
}

QStringList GrafikLegendentexte(const QChart& chart) {
    QStringList texte;
    for (QGraphicsItem* kind : chart.childItems())
        if (kind->type() == Legendenbild::Type)
            for (const LegendenEintrag& e : static_cast<Legendenbild*>(kind)->einträge()) texte << e.Text;
    return texte;
}

} // namespace zarfin
