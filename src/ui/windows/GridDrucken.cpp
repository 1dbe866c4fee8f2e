#include "ui/windows/GridDrucken.h"

#include "core/Ini.h"
#include "platform/grid/windows/TDBGrid.h"
#include "ui/GridAllgemein.h"

#include <QAction>
#include <QHash>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zarfin {

namespace {

const QString kAbschnitt = QStringLiteral("Window State");
const QString kSchlüssel = QStringLiteral("TabellenDruckSeitenaufbau");

constexpr double kTwipsProPunkt = 20.0;

void SeitenaufbauAnwenden(QPrinter& drucker, const Seitenaufbau& s) {
    QPageLayout layout = drucker.pageLayout();
    if (!s.Papier.isEmpty()) {
        for (int id = 0; id < QPageSize::LastPageSize; ++id)
            if (QPageSize::name(QPageSize::PageSizeId(id)).compare(s.Papier, Qt::CaseInsensitive) == 0)
                layout.setPageSize(QPageSize(QPageSize::PageSizeId(id)));
    }
    if (s.Ausrichtung == 1 || s.Ausrichtung == 2)
        layout.setOrientation(s.Ausrichtung == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setUnits(QPageLayout::Point);
    layout.setMargins(QMarginsF(s.Rand[0] / kTwipsProPunkt, s.Rand[1] / kTwipsProPunkt, s.Rand[2] / kTwipsProPunkt,
                                s.Rand[3] / kTwipsProPunkt));
    drucker.setPageLayout(layout);
}

Seitenaufbau SeitenaufbauVon(const QPrinter& drucker) {
    QPageLayout layout = drucker.pageLayout();
    QMarginsF r = layout.margins(QPageLayout::Point);
    Seitenaufbau s;
    s.Rand[0] = std::int32_t(qRound(r.left() * kTwipsProPunkt));
    s.Rand[1] = std::int32_t(qRound(r.top() * kTwipsProPunkt));
    s.Rand[2] = std::int32_t(qRound(r.right() * kTwipsProPunkt));
    s.Rand[3] = std::int32_t(qRound(r.bottom() * kTwipsProPunkt));
    s.Ausrichtung = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    s.Papier = layout.pageSize().name();
    return s;
}

} // namespace

int GridSeitenDrucken(QPagedPaintDevice* Gerät, const grid::TDBGrid* Grid, const QString& Titel, const QDate& Reportdatum) {
    QPainter p(Gerät);
    if (!p.isActive()) return 0;
    const grid::ColumnSet& spalten = Grid->columnSet();
    const grid::GridModel* model = Grid->model();
    QList<int> sichtbar;
    double summe = 0;
    for (int c : spalten.displayOrder())
        if (spalten.columns[c].visible) {
            sichtbar.append(c);
            summe += spalten.columns[c].width;
        }
    const QRect seite = p.viewport();
    const double dpi = Gerät->logicalDpiX();
    const double maß = std::min(dpi / 1440.0, summe > 0 ? seite.width() / summe : 1.0);
    QFont schrift = Grid->font();
    schrift.setPointSizeF(std::max(6.0, schrift.pointSizeF()));
    p.setFont(schrift);
    const int zeile = p.fontMetrics().height() + int(dpi / 48);
    const QString rechts = Reportdatum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" Seite:");

    int seiten = 1;
    auto kopf = [&](int y) {
        p.drawText(QRect(0, y, seite.width(), zeile), Qt::AlignLeft | Qt::AlignVCenter, Titel);
        p.drawText(QRect(0, y, seite.width(), zeile), Qt::AlignRight | Qt::AlignVCenter, rechts + QString::number(seiten));
        y += zeile * 3 / 2;
        QFont fett = schrift;
        fett.setBold(true);
        p.setFont(fett);
        int x = 0;
        for (int c : sichtbar) {
            int w = int(spalten.columns[c].width * maß);
            QString titel = spalten.columns[c].caption;
            titel.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            p.drawText(QRect(x + 2, y, w - 4, zeile), Qt::AlignLeft | Qt::AlignVCenter, titel);
            x += w;
        }
        p.setFont(schrift);
        p.drawLine(0, y + zeile, x, y + zeile);
        return y + zeile + zeile / 4;
    };
    int y = kopf(0);
    for (qint64 r = 0; r < model->recordCount(); ++r) {
        if (y + zeile > seite.height()) {
            Gerät->newPage();
            ++seiten;
            y = kopf(0);
        }
        int x = 0;
        for (int c : sichtbar) {
            int w = int(spalten.columns[c].width * maß);
            QModelIndex i = model->index(r, c);
            int ausrichtung = model->data(i, Qt::TextAlignmentRole).toInt();
            QVariant farbe = model->data(i, grid::ForeColorRole);
            p.setPen(farbe.isValid() ? QColor::fromRgb(QRgb(farbe.toLongLong())) : QColor(Qt::black));
            p.drawText(QRect(x + 2, y, w - 4, zeile), Qt::Alignment(ausrichtung), model->displayText(r, c));
            x += w;
        }
        p.setPen(Qt::black);
        y += zeile;
    }
    return seiten;
}

void VorschauTexteSetzen(QPrintPreviewDialog* Vorschau) {
    static const QHash<QString, QString> texte = {
        {"Next page", "Nächste Seite"},       {"Previous page", "Vorherige Seite"},
        {"First page", "Erste Seite"},        {"Last page", "Letzte Seite"},
        {"Fit width", "an Fenstergröße anpassen"}, {"Fit page", "an Tabellengröße anpassen"},
        {"Zoom in", "Vergrößern"},            {"Zoom out", "Verkleinern"},
        {"Portrait", "Hochformat"},           {"Landscape", "Querformat"},
        {"Show single page", "Einzelseite"},  {"Show facing pages", "Doppelseite"},
        {"Show overview of all pages", "Alle Seiten"}, {"Print", "Drucken"},
        {"Page setup", "Seite einrichten"},   {"Close", "Schließen"},
    };
    for (QAction* a : Vorschau->findChildren<QAction*>()) {
        auto it = texte.find(a->text());
        if (it == texte.end()) continue;
        a->setText(*it);
        a->setToolTip(*it);
    }
}

void GridDrucken(grid::TDBGrid* Grid, const QString& Titel, const QDate& Reportdatum) {
    QPrinter drucker(QPrinter::HighResolution);
    const QString gespeichert = IniLesen(kAbschnitt, kSchlüssel, QString());
    if (std::optional<Seitenaufbau> s = SeitenaufbauLesen(gespeichert)) SeitenaufbauAnwenden(drucker, *s);
    QPrintPreviewDialog vorschau(&drucker, Grid ? Grid->window() : nullptr);
    vorschau.setObjectName("TabellenDruckVorschau");
    vorschau.setWindowTitle(Titel);
    VorschauTexteSetzen(&vorschau);
    QObject::connect(&vorschau, &QPrintPreviewDialog::paintRequested, &vorschau,
                     [&](QPrinter* p) { GridSeitenDrucken(p, Grid, Titel, Reportdatum); });
    vorschau.exec();
    IniSchreiben(kAbschnitt, kSchlüssel, SeitenaufbauText(SeitenaufbauVon(drucker)));
}

} // namespace zarfin
