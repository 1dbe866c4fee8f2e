#include "statistics/windows/GrafikAufbau.h"

#include "core/ZahlenFormate.h"
#include "platform/format/Format.h"
#include "statistics/windows/GrafikKreise.h"
#include "statistics/windows/GrafikLegende.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCandlestickSeries>
#include <QCandlestickSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsItem>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QPainter>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>
#include <numeric>

namespace zarfin {

namespace {

enum Stil {
    Bar3D = 0, Bar2D, Line3D, Line2D, Area3D, Area2D, Step3D, Step2D, Kombi3D, Kombi2D, HBar3D, HBar2D, Clustered3D,
    Pie3D, Pie2D, Doughnut, XY, Polar, Radar, Bubble, HiLo, Gantt2D, Gantt3D, Surface3D, Contour2D, Scatter3D, XYZ3D
};

// What is drawn: the categories (all or the one chosen) and the series.
struct Tabelle {
    QStringList kategorien;
    QStringList reihen;
    QList<QList<double>> werte;  // [series][category]
};

double grafikZahl(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The callers hand single-precision values; four decimals are all they hold.
    return ok ? std::round(d * 10000) / 10000 : 0.0;
}

// Bar axes refuse equal categories; equal labels stay apart by invisible marks.
QStringList eindeutig(QStringList texte) {
    for (int i = 0; i < texte.size(); ++i)
        while (texte.indexOf(texte.at(i)) < i) texte[i] += QChar(0x200B);
    return texte;
}

Tabelle tabelleLesen(const GrafikDaten& d, const GrafikZeichnung& z) {
    Tabelle t;
    const int R = int(d.Werte.size()) - 1;
    const int C = R >= 0 ? int(d.Werte.at(0).size()) - 1 : -1;
    if (R < 1 || C < 1) return t;
    QList<int> zeilen;
    if (z.Kategorie >= 1 && z.Kategorie <= R) zeilen << z.Kategorie;
    else for (int r = 1; r <= R; ++r) zeilen << r;
    for (int r : zeilen) t.kategorien << (z.Label ? d.Werte.at(r).at(0).toString() : QString());
    for (int j = 1; j <= C; ++j) {
        t.reihen << (z.Label ? d.Werte.at(0).at(j).toString() : QString());
        QList<double> w;
        for (int r : zeilen) w << grafikZahl(d.Werte.at(r).at(j));
        t.werte << w;
    }
    return t;
}

// Series colours apart from one another: ten hues, each round of ten a shade darker.
// Qt's theme has five and pales the rest until they hardly show on white.
QColor reihenFarbe(int j) {
    static const QRgb farben[10] = {0x4E79A7, 0xF28E2B, 0xE15759, 0x76B7B2, 0x59A14F,
                                    0xEDC948, 0xB07AA1, 0xFF9DA7, 0x9C755F, 0x7F7F7F};
    return QColor::fromRgb(farben[j % 10]).darker(100 + 20 * (j / 10));
}

bool ist3D(int stil) { return GrafikStile().value(stil).startsWith(QLatin1String("3D")); }

// The depth shade: a gradient across each bar, its direction from the rotation,
// its depth from the elevation.
QBrush tiefe(const QColor& farbe, const GrafikVorgaben& v) {
    const double winkel = double(v.Rotationswinkel) * M_PI / 180.0;
    QLinearGradient g(0.5 - 0.5 * std::cos(winkel), 0.5 - 0.5 * std::sin(winkel), 0.5 + 0.5 * std::cos(winkel),
                      0.5 + 0.5 * std::sin(winkel));
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, farbe.lighter(130));
    g.setColorAt(1, farbe.darker(110 + int(std::clamp(double(v.Blickwinkel), 0.0, 90.0))));
    return g;
}

// Value labels drawn in one pass over the plot instead of one text item per
// bar or point: a chart of 3,000 bars laid out and painted its labels ten times
// over. A label stands beside its point or bar end; where labels would cover
// each other the larger value keeps its label.
class Wertbeschriftung : public QGraphicsItem {
public:
    struct Text {
        QAbstractSeries* serie;
        QPointF wert;        // the point or bar end in the series' values
        QString text;
        Qt::Alignment seite; // where the label stands: above, below, right, left of it or centred on it
        QColor farbe;
        double gewicht;      // the value's magnitude
    };

    enum { Type = UserType + 69 };

    Wertbeschriftung(QChart& chart, const QFont& schrift) : QGraphicsItem(&chart), chart_(chart), schrift_(schrift) {
        setZValue(1000);
    }
    int type() const override { return Type; }
    void anhängen(Text t) { texte_.push_back(std::move(t)); }
    QStringList texte() const {
        QStringList liste;
        for (const Text& t : texte_) liste << t.text;
        return liste;
    }
    QRectF boundingRect() const override { return chart_.rect(); }
    void paint(QPainter* maler, const QStyleOptionGraphicsItem*, QWidget*) override {
        maler->setFont(schrift_);
        const QFontMetricsF maß(schrift_);
        const double höhe = maß.height();
        std::vector<size_t> folge(texte_.size());
        std::iota(folge.begin(), folge.end(), size_t(0));
        std::stable_sort(folge.begin(), folge.end(), [&](size_t a, size_t b) { return texte_[a].gewicht > texte_[b].gewicht; });
        const QRectF fläche = chart_.plotArea().adjusted(-höhe, -höhe, höhe, höhe);
        QList<QRectF> belegt;
        for (size_t n : folge) {
            const Text& t = texte_[n];
            const double breite = maß.horizontalAdvance(t.text);
            const QPointF p = chart_.mapToPosition(t.wert, t.serie);
            QRectF platz(p.x() - breite / 2, p.y() - höhe / 2, breite, höhe);
            if (t.seite & Qt::AlignTop) platz.moveBottom(p.y() - 2);
            if (t.seite & Qt::AlignBottom) platz.moveTop(p.y() + 2);
            if (t.seite & Qt::AlignRight) platz.moveLeft(p.x() + 3);
            if (t.seite & Qt::AlignLeft) platz.moveRight(p.x() - 3);
            if (!fläche.contains(platz) ||
                std::any_of(belegt.cbegin(), belegt.cend(), [&](const QRectF& r) { return r.intersects(platz); }))
                continue;
            belegt << platz;
            maler->setPen(t.farbe);
            maler->drawText(platz, Qt::AlignCenter, t.text);
        }
    }

private:
    QChart& chart_;
    QFont schrift_;
    std::vector<Text> texte_;
};

// Bubbles, each a circle of its own size at its point, the larger ones below.
class Blasenbild : public QGraphicsItem {
public:
    struct Blase {
        QAbstractSeries* serie;
        QPointF wert;
        double durchmesser;
        QColor farbe;
    };

    explicit Blasenbild(QChart& chart) : QGraphicsItem(&chart), chart_(chart) { setZValue(500); }
    void anhängen(Blase b) { blasen_.push_back(b); }
    QRectF boundingRect() const override { return chart_.rect(); }
    void paint(QPainter* maler, const QStyleOptionGraphicsItem*, QWidget*) override {
        std::vector<const Blase*> folge;
        for (const Blase& b : blasen_) folge.push_back(&b);
        std::stable_sort(folge.begin(), folge.end(), [](const Blase* a, const Blase* b) { return a->durchmesser > b->durchmesser; });
        maler->save();
        maler->setClipRect(chart_.plotArea());
        maler->setRenderHint(QPainter::Antialiasing);
        maler->setPen(QPen(Qt::white, 1));
        for (const Blase* b : folge) {
            maler->setBrush(b->farbe);
            maler->drawEllipse(chart_.mapToPosition(b->wert, b->serie), b->durchmesser / 2, b->durchmesser / 2);
        }
        maler->restore();
    }

private:
    QChart& chart_;
    std::vector<Blase> blasen_;
};

struct Aufbau {
    QChart& chart;
    const Tabelle& t;
    const GrafikZeichnung& z;
    QFont schrift;
    Wertbeschriftung* werte = nullptr;

    Wertbeschriftung& beschriftung() {
        if (!werte) werte = new Wertbeschriftung(chart, schrift);
        return *werte;
    }
    // Values in the amount format.
    QString wertText(double w) const {
        return format::formatNumber(w, ZahlenFormate[0].isEmpty() ? QStringLiteral("#,##0.00") : ZahlenFormate[0]);
    }
    QColor textFarbe() const { return chart.titleBrush().color(); }
    // Every point's value above it.
    void punktWerte(QAbstractSeries* s, int j) {
        if (!z.Werte) return;
        const QList<double>& w = t.werte.at(j);
        for (int i = 0; i < w.size(); ++i)
            beschriftung().anhängen({s, QPointF(i, w.at(i)), wertText(w.at(i)), Qt::AlignTop, textFarbe(), std::abs(w.at(i))});
    }

    QCategoryAxis* kategorieAchse(Qt::Alignment lage) {
        auto* achse = new QCategoryAxis;
        achse->setLabelsVisible(z.Label);
        achse->setLabelsFont(schrift);
        chart.addAxis(achse, lage);
        const bool waagerecht = lage & (Qt::AlignTop | Qt::AlignBottom);
        const auto verteilen = [achse, texte = eindeutig(t.kategorien), waagerecht](const QRectF& fläche) {
            KategorienVerteilen(*achse, texte, waagerecht, waagerecht ? fläche.width() : fläche.height());
        };
        verteilen(chart.plotArea());
        QObject::connect(&chart, &QChart::plotAreaChanged, achse, verteilen);
        return achse;
    }
    QValueAxis* wertAchse(Qt::Alignment lage) {
        auto* achse = new QValueAxis;
        achse->setLabelsFont(schrift);
        achse->setLabelFormat(QStringLiteral("%.0f"));
        chart.addAxis(achse, lage);
        return achse;
    }
    // The value axis of lines and points over all values and 0: Qt's own range left values of later series out.
    void wertBereich(QAbstractAxis* achse) {
        double klein = 0, groß = 0;
        for (const QList<double>& w : t.werte)
            for (double v : w) {
                klein = std::min(klein, v);
                groß = std::max(groß, v);
            }
        if (achse) achse->setRange(klein, groß > klein ? groß : klein + 1);
    }
    // `reihe`: the series' place, which gives its colour.
    void anhängen(QAbstractSeries* s, QAbstractAxis* x, QAbstractAxis* y, int reihe = -1) {
        chart.addSeries(s);
        if (x) s->attachAxis(x);
        if (y) s->attachAxis(y);
        if (reihe >= 0) {
            if (auto* fläche = qobject_cast<QAreaSeries*>(s)) {
                fläche->setColor(reihenFarbe(reihe));
                fläche->setBorderColor(reihenFarbe(reihe));
            } else if (auto* punkte = qobject_cast<QXYSeries*>(s)) {
                punkte->setColor(reihenFarbe(reihe));
            }
        }
        // The 3D lines' depth as their width; the pen is the theme's only once the series is in the chart.
        if (auto* linie = qobject_cast<QXYSeries*>(s); linie && ist3D(z.Stil)) {
            QPen stift = linie->pen();
            stift.setWidthF(2.0 + double(z.Vorgaben.Blickwinkel) / 15.0);
            linie->setPen(stift);
        }
    }
    void säulen(QAbstractBarSeries* serie, int bis, bool waagerecht) {
        for (int j = 0; j < bis; ++j) {
            auto* set = new QBarSet(t.reihen.at(j));
            for (double w : t.werte.at(j)) set->append(w);
            serie->append(set);
        }
        QAbstractAxis* k = kategorieAchse(waagerecht ? Qt::AlignLeft : Qt::AlignBottom);
        QAbstractAxis* w = wertAchse(waagerecht ? Qt::AlignBottom : Qt::AlignLeft);
        anhängen(serie, waagerecht ? w : k, waagerecht ? k : w);
        for (int j = 0; j < serie->count(); ++j) {
            QBarSet* set = serie->barSets().at(j);
            set->setColor(reihenFarbe(j));
            // The theme's white border alone would show of a bar narrower than a pixel.
            set->setBorderColor(set->color());
            if (ist3D(z.Stil)) set->setBrush(tiefe(set->color(), z.Vorgaben));
        }
        if (z.Werte) säulenWerte(serie, waagerecht);
    }
    // Each bar's value beyond its end, outwards from 0; a stacked part's in its middle.
    void säulenWerte(QAbstractBarSeries* serie, bool waagerecht) {
        const bool gestapelt = serie->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar;
        const QList<QBarSet*> sets = serie->barSets();
        const double breite = serie->barWidth(), n = double(sets.size());
        for (int i = 0; i < t.kategorien.size(); ++i) {
            double oben = 0, unten = 0;
            for (int j = 0; j < sets.size(); ++j) {
                const double w = sets.at(j)->at(i);
                double ende = w, lage = i;
                Qt::Alignment seite = waagerecht ? (w < 0 ? Qt::AlignLeft : Qt::AlignRight) : (w < 0 ? Qt::AlignBottom : Qt::AlignTop);
                QColor farbe = textFarbe();
                if (gestapelt) {
                    double& basis = w < 0 ? unten : oben;
                    ende = basis + w / 2;
                    basis += w;
                    seite = Qt::AlignCenter;
                    farbe = sets.at(j)->labelColor();
                } else {
                    lage = i - breite / 2 + (j + 0.5) * breite / n;
                }
                beschriftung().anhängen({serie, waagerecht ? QPointF(ende, lage) : QPointF(lage, ende), wertText(w), seite, farbe,
                                         std::abs(w)});
            }
        }
    }
    QXYSeries* punkte(QXYSeries* s, int j, bool stufen) {
        s->setName(t.reihen.at(j));
        const QList<double>& w = t.werte.at(j);
        for (int i = 0; i < w.size(); ++i) {
            if (stufen) {
                s->append(i - 0.5, w.at(i));
                s->append(i + 0.5, w.at(i));
            } else {
                s->append(i, w.at(i));
            }
        }
        return s;
    }
    void linien(bool stufen, bool fläche, bool streuung) {
        QAbstractAxis* x = kategorieAchse(Qt::AlignBottom);
        QAbstractAxis* y = wertAchse(Qt::AlignLeft);
        for (int j = 0; j < t.reihen.size(); ++j) {
            if (fläche) {
                auto* oben = static_cast<QLineSeries*>(punkte(new QLineSeries, j, stufen));
                // The area lies between the values and zero, not the axis' lower end.
                auto* null = new QLineSeries;
                for (const QPointF& p : oben->points()) null->append(p.x(), 0);
                auto* a = new QAreaSeries(oben, null);
                a->setName(t.reihen.at(j));
                a->setOpacity(0.75);
                anhängen(a, x, y, j);
                punktWerte(a, j);
            } else {
                QXYSeries* s = punkte(streuung ? static_cast<QXYSeries*>(new QScatterSeries) : new QLineSeries, j, stufen);
                anhängen(s, x, y, j);
                punktWerte(s, j);
            }
        }
        wertBereich(y);
    }
    void blasen() {
        QAbstractAxis* x = kategorieAchse(Qt::AlignBottom);
        QAbstractAxis* y = wertAchse(Qt::AlignLeft);
        double größter = 0;
        for (const QList<double>& w : t.werte)
            for (double v : w) größter = std::max(größter, std::abs(v));
        // Qt 6.4 draws points of a size of their own away from their place: the bubbles are drawn
        // by one item over the series, whose own points stay too small to be seen.
        auto* bild = new Blasenbild(chart);
        for (int j = 0; j < t.reihen.size(); ++j) {
            auto* s = static_cast<QScatterSeries*>(punkte(new QScatterSeries, j, false));
            s->setMarkerSize(1);
            anhängen(s, x, y, j);
            for (int i = 0; i < s->count(); ++i)
                bild->anhängen({s, s->at(i), größter > 0 ? 8.0 + 32.0 * std::abs(t.werte.at(j).at(i)) / größter : 8.0,
                                s->color()});
            punktWerte(s, j);
        }
        wertBereich(y);
    }
    void kerzen() {
        auto* s = new QCandlestickSeries;
        s->setName(t.reihen.value(0));
        for (int i = 0; i < t.kategorien.size(); ++i) {
            double hoch = t.werte.at(0).at(i), tief = hoch;
            for (const QList<double>& w : t.werte) {
                hoch = std::max(hoch, w.at(i));
                tief = std::min(tief, w.at(i));
            }
            s->append(new QCandlestickSet(t.werte.first().at(i), hoch, tief, t.werte.last().at(i), double(i)));
        }
        // Qt places candles only along a value axis, by their time stamps: a hidden one under
        // the category axis, which keeps the labels, holds them at their categories.
        kategorieAchse(Qt::AlignBottom);
        auto* lage = new QValueAxis;
        lage->setRange(-0.5, double(t.kategorien.size()) - 0.5);
        lage->setVisible(false);
        chart.addAxis(lage, Qt::AlignBottom);
        anhängen(s, lage, wertAchse(Qt::AlignLeft));
    }
    // One pie per series. Every pie colours a category alike, so the legend
    // names the categories once; a slice's label is its category and value.
    void kreise(bool loch) {
        const QString format = ZahlenFormate[0].isEmpty() ? QStringLiteral("#,##0.00") : ZahlenFormate[0];
        const int n = int(t.kategorien.size());
        GrafikKreise k;
        k.Reihen = t.reihen;
        k.Kategorien = t.kategorien;
        k.Werte = t.werte;
        for (const QList<double>& werte : t.werte)
            for (int i = 0; i < n; ++i) {
                QString text = t.kategorien.at(i);
                if (z.Werte) text += (text.isEmpty() ? "" : " ") + format::formatNumber(werte.at(i), format);
                k.Beschriftungen << text;
            }
        for (int i = 0; i < n; ++i)
            k.Pinsel << (ist3D(z.Stil) ? tiefe(KreisFarbe(i, n), z.Vorgaben) : QBrush(KreisFarbe(i, n)));
        k.Legende = z.Legende;
        k.Loch = loch;
        k.Schrift = schrift;
        k.Legendenschrift = chart.legend()->font();
        // The pies draw their own legend.
        chart.legend()->setVisible(false);
        KreiseAnhängen(chart, std::move(k));
    }
    void farbraster() {
        auto* x = kategorieAchse(Qt::AlignBottom);
        auto* y = new QCategoryAxis;
        y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        y->setLabelsFont(schrift);
        y->setRange(-0.5, double(t.reihen.size()) - 0.5);
        for (int j = 0; j < t.reihen.size(); ++j) y->append(t.reihen.at(j) + QString(j, QChar(0x200B)), j);
        y->setLabelsVisible(z.Label);
        chart.addAxis(y, Qt::AlignLeft);
        double klein = 0, groß = 0;
        for (const QList<double>& w : t.werte)
            for (double v : w) {
                klein = std::min(klein, v);
                groß = std::max(groß, v);
            }
        for (int j = 0; j < t.reihen.size(); ++j) {
            auto* s = new QScatterSeries;
            s->setName(t.reihen.at(j));
            s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            s->setMarkerSize(24);
            for (int i = 0; i < t.kategorien.size(); ++i) {
                s->append(i, j);
                const double anteil = groß > klein ? (t.werte.at(j).at(i) - klein) / (groß - klein) : 0.0;
                s->setPointConfiguration(i, QXYSeries::PointConfiguration::Color,
                                         QColor::fromHsvF(float(0.66 * (1.0 - anteil)), 0.8f, 0.95f));
            }
            anhängen(s, x, y);
            // Each cell's value on it (Qt's own point labels would name the row).
            if (z.Werte)
                for (int i = 0; i < t.kategorien.size(); ++i) {
                    const double w = t.werte.at(j).at(i);
                    beschriftung().anhängen({s, QPointF(i, j), wertText(w), Qt::AlignCenter, textFarbe(), std::abs(w)});
                }
        }
    }
    void polar(bool geschlossen) {
        auto* winkel = new QCategoryAxis;
        winkel->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        winkel->setRange(0, std::max<qsizetype>(1, t.kategorien.size()));
        for (int i = 0; i < t.kategorien.size(); ++i) winkel->append(t.kategorien.at(i) + QString(i, QChar(0x200B)), i);
        winkel->setLabelsVisible(z.Label);
        winkel->setLabelsFont(schrift);
        auto& p = static_cast<QPolarChart&>(chart);
        p.addAxis(winkel, QPolarChart::PolarOrientationAngular);
        auto* radius = new QValueAxis;
        radius->setLabelsFont(schrift);
        p.addAxis(radius, QPolarChart::PolarOrientationRadial);
        for (int j = 0; j < t.reihen.size(); ++j) {
            QXYSeries* s = punkte(geschlossen ? static_cast<QXYSeries*>(new QLineSeries) : new QScatterSeries, j, false);
            if (geschlossen && !t.werte.at(j).isEmpty()) s->append(double(t.kategorien.size()), t.werte.at(j).first());
            anhängen(s, winkel, radius, j);
            punktWerte(s, j);
        }
    }
};

} // namespace

void KategorienVerteilen(QCategoryAxis& achse, const QStringList& texte, bool waagerecht, double länge) {
    const auto n = texte.size();
    const QFontMetricsF maß(achse.labelsFont());
    // Qt gives each label the axis length shared by all labels and one more, less its padding on both sides.
    const auto platz = [&](qsizetype k) { return länge / double(n / k + 1) - 12; };
    double breitester = 0;
    for (const QString& text : texte) breitester = std::max(breitester, maß.horizontalAdvance(text));
    // Side by side while all fit (or before the plot has a size); else one line of height each.
    const bool alle = länge <= 0 || (waagerecht ? breitester : maß.height()) <= platz(1);
    const bool aufrecht = waagerecht && !alle;
    qsizetype k = 1;
    while (!alle && k < n && maß.height() > platz(k)) k += 2;
    const QStringList vorher = achse.categoriesLabels();
    if (achse.labelsAngle() == (aufrecht ? -90 : 0) && vorher.size() == n / k &&
        (vorher.isEmpty() || vorher.first() == texte.value((k - 1) / 2)))
        return;
    for (const QString& text : vorher) achse.remove(text);
    achse.setLabelsAngle(aufrecht ? -90 : 0);
    achse.setRange(-0.5, double(n) - 0.5);
    achse.setStartValue(-0.5);
    // Groups of k categories (k odd), each labelled by its middle one, so that a label stands under its category.
    for (qsizetype g = 0; (g + 1) * k <= n; ++g) achse.append(texte.at(g * k + (k - 1) / 2), double((g + 1) * k) - 0.5);
}

QStringList GrafikWertbeschriftungen(const QChart& chart) {
    if (const GrafikKreise* kreise = GrafikKreiseVon(chart)) {
        QStringList texte = kreise->Beschriftungen;
        texte.removeAll(QString());
        return texte;
    }
    for (QGraphicsItem* kind : chart.childItems())
        if (kind->type() == Wertbeschriftung::Type) return static_cast<Wertbeschriftung*>(kind)->texte();
    return {};
}

std::unique_ptr<QChart> GrafikErstellen(const GrafikDaten& daten, const GrafikZeichnung& z) {
    const int stil = z.Stil >= 0 && z.Stil < GrafikStile().size() ? z.Stil : 0;
    std::unique_ptr<QChart> chart(stil == Polar || stil == Radar ? new QPolarChart : new QChart);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->setTitle(daten.Titel);
    QFont titel = chart->titleFont();
    titel.setPointSizeF(1.5 * z.Schriftgröße);
    chart->setTitleFont(titel);
    QFont schrift = chart->font();
    schrift.setPointSizeF(z.Schriftgröße);
    QFont legende = schrift;
    legende.setPointSizeF(0.8 * z.Schriftgröße);
    chart->legend()->setFont(legende);
    chart->legend()->setVisible(z.Legende);

    const GrafikVorgaben& v = z.Vorgaben;
    if (v.Farbverlauf) {
        QLinearGradient verlauf(0, 0, 0, 1);
        verlauf.setCoordinateMode(QGradient::ObjectBoundingMode);
        verlauf.setColorAt(0, QColor::fromRgb(WindowsFarbeAlsRgb(v.Hintergrundfarbe)));
        verlauf.setColorAt(1, QColor::fromRgb(WindowsFarbeAlsRgb(v.Verlaufsfarbe)));
        chart->setBackgroundBrush(verlauf);
    } else {
        chart->setBackgroundBrush(QColor::fromRgb(WindowsFarbeAlsRgb(v.Hintergrundfarbe)));
    }

    const Tabelle t = tabelleLesen(daten, z);
    if (t.reihen.isEmpty()) return chart;
    Aufbau a{*chart, t, z, schrift};
    const int C = int(t.reihen.size());
    switch (stil) {
    case Bar3D: case Bar2D: case Clustered3D: a.säulen(new QBarSeries, C, false); break;
    case HBar3D: case HBar2D: a.säulen(new QHorizontalBarSeries, C, true); break;
    case Gantt2D: case Gantt3D: a.säulen(new QHorizontalStackedBarSeries, C, true); break;
    case Kombi3D: case Kombi2D:
        if (C == 1) {
            a.säulen(new QBarSeries, 1, false);
        } else {
            a.säulen(new QBarSeries, C - 1, false);
            QXYSeries* linie = a.punkte(new QLineSeries, C - 1, false);
            a.anhängen(linie, chart->axes(Qt::Horizontal).value(0), chart->axes(Qt::Vertical).value(0), C - 1);
            a.punktWerte(linie, C - 1);
            a.wertBereich(chart->axes(Qt::Vertical).value(0));
        }
        break;
    case Line3D: case Line2D: a.linien(false, false, false); break;
    case Step3D: case Step2D: a.linien(true, false, false); break;
    case Area3D: case Area2D: a.linien(false, true, false); break;
    case XY: case Scatter3D: case XYZ3D: a.linien(false, false, true); break;
    case Bubble: a.blasen(); break;
    case HiLo: a.kerzen(); break;
    case Pie3D: case Pie2D: a.kreise(false); break;
    case Doughnut: a.kreise(true); break;
    case Surface3D: case Contour2D: a.farbraster(); break;
    case Polar: a.polar(false); break;
    case Radar: a.polar(true); break;
    default: break;
    }
    if (z.Legende && !GrafikKreiseVon(*chart)) LegendeAnhängen(*chart);
    // Round steps on the value axes (the range of the values alone gives steps like 794); categories keep theirs.
    // (The candles' hidden axis keeps its range: it lines them up with the categories.)
    for (QAbstractAxis* achse : chart->axes())
        if (auto* werte = qobject_cast<QValueAxis*>(achse); werte && werte->isVisible() && !qobject_cast<QCategoryAxis*>(achse))
            werte->applyNiceNumbers();
    return chart;
}

} // namespace zarfin
