// The business chart window and its options dialog offscreen: what a table
// draws as, the switches and the category list, what is kept per title and
// for all charts, and the options dialog's OK, cancel and reset.
#include "core/Ini.h"
#include "core/TextHilfen.h"
#include "platform/input/windows/TDBNumber.h"
#include "statistics/windows/Grafik1.h"
#include "statistics/windows/GrafikAufbau.h"
#include "statistics/windows/GrafikKreise.h"
#include "statistics/windows/GrafikLegende.h"
#include "statistics/windows/OptionenGrafik.h"
#include "support/OffeneFirma.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCandlestickSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTest>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSet>
#include <QTimer>

namespace zarfin {
namespace {

// Three months (categories) by two articles (series).
GrafikDaten tabelle(const QString& titel = "Umsatz 2024") {
    GrafikDaten d;
    d.Werte.assign(4, std::vector<QVariant>(3));
    d.Werte[0][1] = "A1";
    d.Werte[0][2] = "A2";
    const char* monate[3] = {"Januar", "Februar", "März"};
    for (int r = 1; r <= 3; ++r) {
        d.Werte[r][0] = QString::fromUtf8(monate[r - 1]);
        // The value spells its place: row 3, column 2 gives 32, so a test that finds 32 knows it
        // has März of A2.
        for (int j = 1; j <= 2; ++j) d.Werte[r][j] = float(r * 10 + j);
    }
    d.SpeicherTitelText = d.Titel = titel;
    return d;
}

struct Grafik : test::OffeneFirma {
    std::unique_ptr<Grafik1> f;
    // The new window is built before the assignment destroys the previous one, so a reference from
    // an earlier call is dead afterwards. The table goes in before show().
    Grafik1& öffnen(const GrafikDaten& d) {
        f = std::make_unique<Grafik1>();
        f->daten(d);
        f->resize(900, 600);
        f->show();
        return *f;
    }
    QChart* chart() const { return f->VtChart1->chart(); }
    // Null when the chart has no series or its first one is not a bar series, as with the line and
    // pie styles. Fetch it again after a switch or a change of style, since a rebuild may replace
    // the series.
    QBarSeries* säulen() const {
        return chart()->series().isEmpty() ? nullptr : qobject_cast<QBarSeries*>(chart()->series().first());
    }
};

TEST_F(Grafik, TableDrawsCategoriesBySeriesWithLabelsAndValues) {
    Grafik1& w = öffnen(tabelle());
    EXPECT_EQ(w.windowTitle(), "Grafik: Umsatz 2024");
    EXPECT_EQ(chart()->title(), "Umsatz 2024");
    QBarSeries* s = säulen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count(), 2);
    EXPECT_EQ(s->barSets().at(1)->label(), "A2");
    ASSERT_EQ(s->barSets().at(1)->count(), 3);
    // Both indexes count from 0: the second set is A2, its third value März, hence 32.
    EXPECT_EQ(s->barSets().at(1)->at(2), 32);
    auto* achse = qobject_cast<QCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(achse, nullptr);
    EXPECT_EQ(achse->categoriesLabels(), QStringList({"Januar", "Februar", "März"}));
    EXPECT_EQ(achse->labelsAngle(), 0);
    EXPECT_TRUE(achse->labelsVisible());
    // The labels run category by category, both articles of Januar first, with a decimal comma and
    // two places.
    EXPECT_EQ(GrafikWertbeschriftungen(*chart()), QStringList({"11,00", "12,00", "21,00", "22,00", "31,00", "32,00"}));
    EXPECT_EQ(GrafikLegendentexte(*chart()), QStringList({"A1", "A2"}));

    // The three switches start on, so one click turns each off. The names and labels go, while the
    // values in the bar sets stay, as the 32 below shows.
    w.SchalterLabel->click();
    w.SchalterWertanzeige->click();
    w.SchalterLegend->click();
    s = säulen();
    EXPECT_EQ(s->barSets().at(1)->label(), "");
    EXPECT_EQ(s->barSets().at(1)->at(2), 32);
    EXPECT_FALSE(chart()->axes(Qt::Horizontal).value(0)->labelsVisible());
    EXPECT_TRUE(GrafikWertbeschriftungen(*chart()).isEmpty());
    EXPECT_TRUE(GrafikLegendentexte(*chart()).isEmpty());
    EXPECT_FALSE(w.Combo1[0]->isVisible());

    // Every style draws something from the table.
    for (int stil = 0; stil < 27; ++stil) {
        w.Combo1[1]->setCurrentIndex(stil);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test asks for the rebuild itself.
        w.GrafikAufbauen();
        // The pies are not among the chart's series but are found through GrafikKreiseVon, so
        // either of the two counts as drawn. The streamed number names the style that failed.
        EXPECT_TRUE(!chart()->series().isEmpty() || GrafikKreiseVon(*chart())) << stil;
    }
    w.Combo1[1]->setCurrentIndex(3);
    w.GrafikAufbauen();
    ASSERT_EQ(chart()->series().size(), 2);
    EXPECT_EQ(qobject_cast<QLineSeries*>(chart()->series().at(0))->count(), 3);
    // Style 14 makes one pie per article with one slice per month, so Werte is indexed by series
    // first and category second. The switches are still off from above, hence the empty names and
    // the missing legend.
    w.Combo1[1]->setCurrentIndex(14);
    w.GrafikAufbauen();
    const GrafikKreise* kreise = GrafikKreiseVon(*chart());
    ASSERT_NE(kreise, nullptr);
    ASSERT_EQ(kreise->Werte.size(), 2);
    EXPECT_EQ(kreise->Werte.at(1).at(2), 32);
    EXPECT_EQ(kreise->Reihen, QStringList({"", ""}));
    EXPECT_FALSE(kreise->Legende);
    EXPECT_TRUE(GrafikWertbeschriftungen(*chart()).isEmpty());
    // Turns the three switches on again. The pies are then looked up anew, because the pointer
    // from before the clicks may belong to a chart that has been rebuilt.
    w.SchalterLegend->click();
    w.SchalterWertanzeige->click();
    w.SchalterLabel->click();
    kreise = GrafikKreiseVon(*chart());
    EXPECT_TRUE(kreise->Legende);
    EXPECT_FALSE(chart()->legend()->isVisible()) << "the pies draw their own legend, naming each month once";
    EXPECT_EQ(kreise->Kategorien, QStringList({"Januar", "Februar", "März"}));
    EXPECT_EQ(kreise->Reihen, QStringList({"A1", "A2"}));
    // Two pies of three slices give six labels, and with the names switched on a label puts its
    // category before the value.
    EXPECT_EQ(GrafikWertbeschriftungen(*chart()).size(), 6);
    EXPECT_EQ(GrafikWertbeschriftungen(*chart()).first(), "Januar 11,00");

    // The slices are drawn in their category's colour, the darkest (März) covering about half of each pie.
    const QImage bild = f->VtChart1->grab().toImage();
    const QRgb märz = KreisFarbe(2, 3).rgb();
    qint64 anzahl = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) anzahl += bild.pixel(x, y) == märz;
    // März takes 31 of 63 in A1 and 32 of 66 in A2, nearly half of each pie. A twentieth of the
    // picture is a low bar that leaves room for margins, legend and smoothed edges.
    EXPECT_GT(anzahl, bild.width() * bild.height() / 20);
}

TEST_F(Grafik, EscClosesTheWindowButInAnOpenListOnlyTheList) {
    Grafik1& w = öffnen(tabelle());
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Combo1[1]->setFocus();
    w.Combo1[1]->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // While the list is open the key goes to whatever has the focus. The second Esc below is sent
    // to the closed combo box and has to reach the window from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.Combo1[1], Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Grafik, ManyCategoriesShowTheLabelsThatFitInFull) {
    GrafikDaten d;
    d.Werte.assign(109, std::vector<QVariant>(3));
    d.Werte[0][1] = "A1";
    d.Werte[0][2] = "A2";
    QStringList kategorien;
    for (int r = 1; r <= 108; ++r) {
        // Nine categories per month: r = 1 to 9 give month 1, r = 10 gives 9 / 9 + 1 = month 2
        // with the ending 10000, and r = 108 gives month 12 with 10008. No two texts are equal.
        kategorien << QStringLiteral("%1 2024 1000%2").arg(Monatsname((r - 1) / 9 + 1)).arg((r - 1) % 9);
        d.Werte[r][0] = kategorien.last();
        d.Werte[r][1] = d.Werte[r][2] = float(r);
    }
    d.SpeicherTitelText = d.Titel = "Viele";
    // The axis labels the chart shows: none cut to "...", each a whole category.
    const auto gezeigt = [&] {
        // Lets pending layout work finish, since the labels are placed anew after a rebuild or a
        // resize.
        QCoreApplication::processEvents();
        QStringList texte;
        for (QGraphicsItem* item : chart()->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible() && item->parentItem() != nullptr) {
                // Zero-width spaces can stand in a drawn label without being seen. They are taken
                // out so that the text can equal its category.
                const QString t = text->toPlainText().remove(QChar(0x200B));
                EXPECT_FALSE(t.endsWith("...")) << t.toStdString();
                if (kategorien.contains(t)) texte << t;
            }
        return texte;
    };
    for (int stil : {1, 3, 11}) {
        SCOPED_TRACE(stil);
        Grafik1& w = öffnen(d);
        w.Combo1[1]->setCurrentIndex(stil);
        w.GrafikAufbauen();
        const qsizetype normal = gezeigt().size();
        // Some labels have to be left out at 900 by 600, but more than a handful must remain. At
        // twice the width and height more of them fit, so the count has to grow.
        EXPECT_GT(normal, 5);
        EXPECT_LT(normal, 108);
        w.resize(1800, 1200);
        EXPECT_GT(gezeigt().size(), normal);
    }
}

TEST_F(Grafik, FiftySeriesAreNamedInFullBelowThePlot) {
    GrafikDaten d;
    // One heading row and twelve months by one name column and fifty series. The names run from
    // 10001 to 10050, so the last one shows that the legend is complete.
    d.Werte.assign(13, std::vector<QVariant>(51));
    for (int j = 1; j <= 50; ++j) d.Werte[0][std::size_t(j)] = QStringLiteral("%1 Kunde %2 GmbH & Co. KG").arg(10000 + j).arg(j);
    for (int r = 1; r <= 12; ++r) {
        d.Werte[std::size_t(r)][0] = Monatsname(r);
        for (int j = 1; j <= 50; ++j) d.Werte[std::size_t(r)][std::size_t(j)] = float(r * j);
    }
    d.SpeicherTitelText = d.Titel = "Viele Kunden";
    // Style 1 has to come last: the colour check after the loop uses säulen(), which would return
    // null if the line style 3 were the one left showing.
    for (int stil : {3, 5, 1}) {
        SCOPED_TRACE(stil);
        Grafik1& w = öffnen(d);
        w.Combo1[1]->setCurrentIndex(stil);
        w.GrafikAufbauen();
        QCoreApplication::processEvents();
        const QStringList texte = GrafikLegendentexte(*chart());
        ASSERT_EQ(texte.size(), 50);
        EXPECT_EQ(texte.at(49), "10050 Kunde 50 GmbH & Co. KG");
        // The names take several lines under the plot, which keeps room of its own.
        const double höhe = LegendenHöhe({{texte.at(0), {}}}, chart()->legend()->font(), 1000);
        EXPECT_GE(chart()->margins().bottom(), 3 * höhe);
        EXPECT_GT(chart()->plotArea().height(), chart()->size().height() / 3);
        EXPECT_LT(chart()->plotArea().bottom() + 2 * höhe, chart()->size().height());
    }
    // Each series in a colour of its own that shows on white.
    QSet<QRgb> farben;
    for (QBarSet* set : säulen()->barSets()) {
        farben.insert(set->color().rgb());
        EXPECT_LT(set->color().lightness(), 210) << set->label().toStdString();
    }
    // The set drops duplicates, so 50 entries mean that no two series share a colour.
    EXPECT_EQ(farben.size(), 50);
}

// Bubbles, candles and the colour grid, which Qt draws in other ways than the
// rest: each point drawn at its place, each cell labelled with its value.
TEST_F(Grafik, BubblesCandlesAndColourGridShowTheValuesWhereTheyBelong) {
    Grafik1& w = öffnen(tabelle());
    // Sets the style, rebuilds, lets the layout settle and returns a picture of the view. Series
    // pointers from before the call must not be used afterwards.
    const auto zeichnen = [&](int stil) {
        w.Combo1[1]->setCurrentIndex(stil);
        w.GrafikAufbauen();
        QCoreApplication::processEvents();
        return w.VtChart1->grab().toImage();
    };
    // Turns a value of a series into a pixel of the view: first to its place in the chart, then
    // from the scene to the widget, whose coordinates the grabbed picture shares.
    const auto stelle = [&](QAbstractSeries* s, QPointF wert) { return w.VtChart1->mapFromScene(chart()->mapToPosition(wert, s)); };

    QImage bild = zeichnen(19);
    auto* blasen = qobject_cast<QScatterSeries*>(chart()->series().at(0));
    ASSERT_NE(blasen, nullptr);
    // Below the middle of A1's bubble in März (31), clear of its label above.
    EXPECT_EQ(bild.pixelColor(stelle(blasen, {2, 31}) + QPoint(0, 8)), blasen->color());

    bild = zeichnen(20);
    auto* kerzen = qobject_cast<QCandlestickSeries*>(chart()->series().at(0));
    ASSERT_NE(kerzen, nullptr);
    ASSERT_EQ(kerzen->count(), 3);
    // Each category's candle runs from its first series' value (opening) to its last (close).
    const QColor hintergrund = bild.pixelColor(stelle(kerzen, {0, 25}));
    const QRectF plot = chart()->plotArea();
    for (int i = 0; i < 3; ++i) {
        // Under its category's label, the middle of a third of the plot.
        EXPECT_NEAR(chart()->mapToPosition({double(i), 0}, kerzen).x(), plot.left() + (i + 0.5) * plot.width() / 3, 2) << i;
        // The middle of the candle's body: for i = 1 it runs from 21 to 22 and the point lies at
        // 21.5. The closing value is above the opening one, so the rising colour is expected, with
        // a little play in the hue.
        const QColor körper = bild.pixelColor(stelle(kerzen, {double(i), i * 10 + 11.5}));
        EXPECT_NE(körper, hintergrund) << i;
        EXPECT_NEAR(körper.hue(), kerzen->increasingColor().hue(), 4) << i;
    }

    // Three months by two articles make six cells in the grid.
    zeichnen(23);
    EXPECT_EQ(GrafikWertbeschriftungen(*chart()).size(), 6);
    EXPECT_TRUE(GrafikWertbeschriftungen(*chart()).contains("32,00"));
}

TEST_F(Grafik, OneCategoryAloneFromTheList) {
    GrafikDaten d = tabelle();
    d.MitWertAuswahlAnzeige = true;
    // The semicolons separate the entries of the list. Alle comes first, so the index of a month
    // is also its row in the table.
    d.WertAuswahlTexte = "Alle;Januar;Februar;März";
    Grafik1& w = öffnen(d);
    ASSERT_TRUE(w.Combo1[0]->isVisible());
    ASSERT_EQ(w.Combo1[0]->count(), 4);
    EXPECT_EQ(säulen()->barSets().at(0)->count(), 3);
    w.Combo1[0]->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
    // choice would send it. Index 2 is Februar, which leaves 21 and 22.
    emit w.Combo1[0]->activated(2);
    ASSERT_EQ(säulen()->barSets().at(0)->count(), 1);
    EXPECT_EQ(säulen()->barSets().at(0)->at(0), 21);
    EXPECT_EQ(säulen()->barSets().at(1)->at(0), 22);
    EXPECT_EQ(GrafikWertbeschriftungen(*chart()), QStringList({"21,00", "22,00"}));
    w.Combo1[0]->setCurrentIndex(0);
    emit w.Combo1[0]->activated(0);
    EXPECT_EQ(säulen()->barSets().at(0)->count(), 3);
}

TEST_F(Grafik, StyleAndSwitchesPerTitleAndVorgabenForAll) {
    // A stored text holds the style and three flags, of which the second belongs to SchalterLabel.
    // Style 26 is the last of the 27 in the list; 27 is one too far and the window opens with
    // style 0, while its flags still count.
    IniSchreiben("Grafik1", "Titel A", "26;0;1;0");
    IniSchreiben("Grafik1", "Titel B", "27;1;0;1");
    Grafik1& a = öffnen(tabelle("Titel A"));
    EXPECT_EQ(a.Combo1[1]->currentIndex(), 26);
    EXPECT_EQ(a.Combo1[1]->currentText(), "3D-XYZ");
    EXPECT_FALSE(a.SchalterWertanzeige->isChecked());
    EXPECT_TRUE(a.SchalterLabel->isChecked());
    EXPECT_FALSE(a.SchalterLegend->isChecked());
    // Closing is what stores the choices: the general Vorgaben appear with their defaults, and the
    // entry of this title comes back unchanged.
    a.close();
    EXPECT_EQ(IniLesen("Grafik1", "Vorgaben", "-"), "16777215;30;60;Falsch;8421504");
    EXPECT_EQ(IniLesen("Grafik1", "Titel A", "-"), "26;0;1;0");

    Grafik1& b = öffnen(tabelle("Titel B"));
    EXPECT_EQ(b.Combo1[1]->currentIndex(), 0);
    EXPECT_FALSE(b.SchalterLabel->isChecked());
    b.Combo1[1]->setCurrentIndex(5);
    b.close();
    EXPECT_EQ(IniLesen("Grafik1", "Titel B", "-"), "5;1;0;1");

    // Windows colours keep red in the lowest byte: 255 is red and 65280, or 0xFF00, is green. With
    // Wahr the backdrop becomes a gradient from the first colour to the second.
    IniSchreiben("Grafik1", "Vorgaben", "255;10;20;Wahr;65280");
    Grafik1& c = öffnen(tabelle("Titel C"));
    EXPECT_EQ(c.Vorgaben.Hintergrundfarbe, 255);
    const QGradient* verlauf = chart()->backgroundBrush().gradient();
    ASSERT_NE(verlauf, nullptr);
    EXPECT_EQ(verlauf->stops().first().second, QColor(255, 0, 0));
    EXPECT_EQ(verlauf->stops().last().second, QColor(0, 255, 0));
}

// Clicks a button of the options dialog as soon as it shows, after `vorher`.
void imDialog(std::function<void(OptionenGrafik&)> vorher, int knopf) {
    // Call this before the dialog is opened: the timer fires in the dialog's own event loop, while
    // the opening call is still waiting. The lambda copies its two values because this function
    // has returned by then.
    QTimer::singleShot(0, [vorher, knopf] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<OptionenGrafik*>(w); dialog && dialog->isVisible()) {
                if (vorher) vorher(*dialog);
                dialog->Command1[knopf]->click();
                return;
            }
    });
}

TEST_F(Grafik, OptionsOkCancelAndReset) {
    IniSchreiben("Window State", "GrafikMaximalDaten", "70");
    Grafik1& w = öffnen(tabelle());
    EXPECT_EQ(chart()->backgroundBrush().color(), QColor(Qt::white));

    QString gesehen;
    // Button 0 cancels: the blue and the 5 entered here must reach neither the chart nor the
    // settings. The third number field shows the stored 70 on opening.
    imDialog([&](OptionenGrafik& o) {
        gesehen = QString::number(*o.TDBNumber1[2]->value());
        o.setFarbe(0, QColor(0, 0, 255));
        o.TDBNumber1[2]->setValue(5);
    }, 0);
    w.ActiveBar21_ToolClick("Optionen");
    EXPECT_EQ(gesehen, "70");
    EXPECT_EQ(w.Vorgaben.Hintergrundfarbe, 16777215);
    EXPECT_EQ(chart()->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_EQ(IniLesen("Window State", "GrafikMaximalDaten", "-"), "70");

    // Button 1 accepts, and the colour and the first number field, the viewing angle, arrive in
    // Vorgaben and on the chart at once.
    imDialog([&](OptionenGrafik& o) {
        o.setFarbe(0, QColor(0, 0, 255));
        o.TDBNumber1[0]->setValue(45);
    }, 1);
    w.ActiveBar21_ToolClick("Optionen");
    EXPECT_EQ(w.Vorgaben.Hintergrundfarbe, 0xFF0000);  // blue as a Windows colour
    EXPECT_EQ(w.Vorgaben.Blickwinkel, 45);
    EXPECT_EQ(chart()->backgroundBrush().color(), QColor(0, 0, 255));
    // A later change of the style keeps the new backdrop.
    w.SchalterLegend->click();
    EXPECT_EQ(chart()->backgroundBrush().color(), QColor(0, 0, 255));

    imDialog([&](OptionenGrafik& o) {
        o.Check1->setChecked(true);
        // Button 2 puts the defaults into the fields and leaves the dialog open. They are stored
        // by the click on button 1 that imDialog makes afterwards, which also brings the limit
        // from 70 to 50.
        o.Command1[2]->click();
        EXPECT_FALSE(o.Check1->isChecked());
        EXPECT_EQ(o.Farbe(1), QColor(128, 128, 128));
        EXPECT_EQ(o.TDBNumber1[1]->value(), 60);
        EXPECT_TRUE(o.isVisible());
    }, 1);
    w.ActiveBar21_ToolClick("Optionen");
    EXPECT_EQ(GrafikVorgabenText(w.Vorgaben), "16777215;30;60;Falsch;8421504");
    EXPECT_EQ(IniLesen("Window State", "GrafikMaximalDaten", "-"), "50");
    EXPECT_EQ(chart()->backgroundBrush().color(), QColor(Qt::white));
}

TEST_F(Grafik, ColourSwatchTakesTheChosenColourOnly) {
    OptionenGrafik o;
    o.setFarbe(0, QColor(1, 2, 3));
    // No value stands for a cancelled colour choice, which must leave the swatch as it was.
    d->answerColour(std::nullopt);
    o.FarbFeld[0]->click();
    EXPECT_EQ(o.Farbe(0), QColor(1, 2, 3));
    // This number is written with red first, as 0x10, 0xff, 0x20, unlike the Windows colours in
    // the stored settings.
    d->answerColour(0x10ff20);
    o.FarbFeld[0]->click();
    EXPECT_EQ(o.Farbe(0), QColor(0x10, 0xff, 0x20));
    EXPECT_TRUE(o.ElasticOne2->text().contains("eingeschaltet wird,sollte auch"));
}

} // namespace
} // namespace zarfin
