/*
 * Prints a grid through a preview dialog, with one drawing function for both preview and paper.
 * GridDrucken puts the saved page set-up into the printer, and the preview then asks
 * GridSeitenDrucken for its pages. That function measures the visible columns, lets Druckstreifen
 * divide them over page widths and draws the rows once for each strip. The preview's texts must be
 * set before its print button is rewired, since the button is found by its German text. The set-up
 * is read back from the same printer and saved once the preview has closed.
 */
#include "ui/windows/GridDrucken.h"

#include "core/Ini.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/windows/PrinterJob.h"
#include "ui/GridAllgemein.h"

#include <QAction>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zarfin {

namespace {

const QString kAbschnitt = QStringLiteral("Window State");
const QString kSchlüssel = QStringLiteral("TabellenDruckSeitenaufbau");

constexpr double kTwipsProPunkt = 20.0;
// The smallest print size a table is shrunk to, in points.
constexpr double kKleinsteSchrift = 6.0;

// Works on a copy of the printer's layout and sets it back at the end. What the saved set-up
// leaves open stays as the printer has it: an empty or unknown paper name keeps the paper, and an
// orientation other than 1 (portrait) or 2 (landscape) keeps the orientation.
void SeitenaufbauAnwenden(QPrinter& drucker, const Seitenaufbau& s) {
    QPageLayout layout = drucker.pageLayout();
    if (!s.Papier.isEmpty()) {
        for (int id = 0; id < QPageSize::LastPageSize; ++id)
            if (QPageSize::name(QPageSize::PageSizeId(id)).compare(s.Papier, Qt::CaseInsensitive) == 0)
                layout.setPageSize(QPageSize(QPageSize::PageSizeId(id)));
    }
    if (s.Ausrichtung == 1 || s.Ausrichtung == 2)
        layout.setOrientation(s.Ausrichtung == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // setMargins takes its numbers in the layout's current unit, so the unit is set to points
    // first. A margin of 1440 twips becomes 72 points, one inch.
    layout.setUnits(QPageLayout::Point);
    layout.setMargins(QMarginsF(s.Rand[0] / kTwipsProPunkt, s.Rand[1] / kTwipsProPunkt, s.Rand[2] / kTwipsProPunkt,
                                s.Rand[3] / kTwipsProPunkt));
    drucker.setPageLayout(layout);
}

// The reverse of SeitenaufbauAnwenden: margins go from points back to rounded twips, left, top,
// right, bottom in the same order, so that a saved set-up reads back alike.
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

// Fills a strip from left to right and starts a new one when the next column would overrun the
// page. Widths 30, 40, 50, 60 with one fixed column on a page of 100 give {0,1}, {0,2} and {0,3}:
// 30+40 fits, but 50 more would make 120.
QList<QList<int>> Druckstreifen(const QList<int>& Breiten, int Feste, int Seitenbreite) {
    Feste = std::clamp(Feste, 0, int(Breiten.size()));
    QList<int> fest;
    int festBreite = 0;
    for (int i = 0; i < Feste; ++i) {
        fest.append(i);
        festBreite += Breiten[i];
    }
    QList<QList<int>> streifen;
    QList<int> aktuell = fest;
    int breite = festBreite;
    for (int i = Feste; i < Breiten.size(); ++i) {
        // The first condition lets a strip take one column beyond the fixed ones whatever its
        // width; without it an overwide column would leave a strip of fixed columns alone before
        // it.
        if (aktuell.size() > fest.size() && breite + Breiten[i] > Seitenbreite) {
            streifen.append(aktuell);
            aktuell = fest;
            breite = festBreite;
        }
        aktuell.append(i);
        breite += Breiten[i];
    }
    // When there are only fixed columns, or none at all, the loop adds nothing, yet one strip is
    // still returned.
    if (aktuell.size() > fest.size() || streifen.isEmpty()) streifen.append(aktuell);
    return streifen;
}

int GridSeitenDrucken(QPagedPaintDevice* Gerät, const grid::TDBGrid* Grid, const QString& Titel, const QDate& Reportdatum) {
    QPainter p(Gerät);
    // No pages means the painter could not start on the device; the print button's job passes this
    // on as a failure.
    if (!p.isActive()) return 0;
    const grid::ColumnSet& spalten = Grid->columnSet();
    const grid::GridModel* model = Grid->model();
    const QRect seite = p.viewport();
    // Turns twips into device units, 1440 twips to the inch: at 600 dpi a column of 2880 twips is
    // 1200 units wide.
    const double maß = Gerät->logicalDpiX() / 1440.0;
    // sichtbar, breiten and überschriften share one index, the position among the visible columns.
    // The strips hold such positions, and sichtbar leads from them back to the column in the grid.
    QList<int> sichtbar;
    QList<int> breiten;
    // A heading of two lines (month and article) prints as two, as the grid shows it:
    // joined in one line, its second half was cut off by the column's width.
    QList<QStringList> überschriften;
    int feste = 0;
    const QList<int> folge = spalten.displayOrder();
    for (int i = 0; i < folge.size(); ++i) {
        const grid::Column& c = spalten.columns[folge[i]];
        if (!c.visible) continue;
        sichtbar.append(folge[i]);
        breiten.append(int(c.width * maß));
        überschriften.append(c.caption.split(QStringLiteral("\r\n")));
        // The fixed pane is counted in display positions, hidden columns included, so a hidden one
        // in it uses up a position without adding to feste.
        if (i < Grid->fixedColumns()) ++feste;
    }
    QFont schrift = Grid->font();
    // A smaller font is raised to the smallest print size, which also keeps kleinster below from
    // exceeding 1.
    schrift.setPointSizeF(std::max(kKleinsteSchrift, schrift.pointSizeF()));
    p.setFont(schrift);

    // The columns are made smaller together, text and all, until they fit the
    // page, but not below a readable print; what still does not fit beside
    // them follows on further pages, with the fixed pane's columns again.
    int gesamt = 0;
    for (int b : breiten) gesamt += b;
    const double kleinster = kKleinsteSchrift / schrift.pointSizeF();
    // With a 9 point font the scale stops at 6/9. Columns of 8000 units on a page of 4800 would
    // need 0.6, so 0.667 is used; the page then holds about 7200 units and the rest goes to
    // another strip.
    const double maßstab = gesamt > seite.width() ? std::max(kleinster, double(seite.width()) / gesamt) : 1.0;
    p.scale(maßstab, maßstab);
    // Drawing is scaled from here on, so the page size is divided by the scale to be in the same
    // units as the column widths and the row height.
    const int seitenBreite = int(seite.width() / maßstab);
    const int seitenHöhe = int(seite.height() / maßstab);
    const int zeile = p.fontMetrics().height() + int(Gerät->logicalDpiX() / 48);
    const QString rechts = Reportdatum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" Seite:");
    const bool summen = spalten.columnFooters;

    int seiten = 0;
    for (const QList<int>& streifen : Druckstreifen(breiten, feste, seitenBreite)) {
        int streifenBreite = 0;
        for (int i : streifen) streifenBreite += breiten[i];
        // Only a single column wider than the page is narrowed to it.
        const double faktor = streifenBreite > seitenBreite ? double(seitenBreite) / streifenBreite : 1.0;
        auto breite = [&](int i) { return int(breiten[i] * faktor); };
        // Begins a page with title, date, page number and column headings, and returns the height
        // at which the first row goes. The page number runs on across the strips.
        auto kopf = [&] {
            // The device already stands on its first page when painting starts; a new page here
            // would leave that one blank.
            if (seiten > 0) Gerät->newPage();
            ++seiten;
            int y = 0;
            p.drawText(QRect(0, y, seitenBreite, zeile), Qt::AlignLeft | Qt::AlignVCenter, Titel);
            p.drawText(QRect(0, y, seitenBreite, zeile), Qt::AlignRight | Qt::AlignVCenter, rechts + QString::number(seiten));
            y += zeile * 3 / 2;
            QFont fett = schrift;
            fett.setBold(true);
            p.setFont(fett);
            int zeilen = 1;
            int x = 0;
            for (int i : streifen) {
                const QStringList& titel = überschriften[i];
                zeilen = std::max(zeilen, int(titel.size()));
                for (int k = 0; k < titel.size(); ++k)
                    p.drawText(QRect(x + 2, y + k * zeile, breite(i) - 4, zeile), Qt::AlignLeft | Qt::AlignVCenter, titel.at(k));
                x += breite(i);
            }
            // Back to the normal font, or the rows would print bold as well.
            p.setFont(schrift);
            // Headings of several lines push the rule and the rows down by the extra lines,
            // counted for this strip's tallest heading.
            y += (zeilen - 1) * zeile;
            p.drawLine(0, y + zeile, x, y + zeile);
            return y + zeile + zeile / 4;
        };
        // Drawn before the loop, so a grid without rows still gives a page with its headings.
        int y = kopf();
        for (qint64 r = 0; r < model->recordCount(); ++r) {
            // A row that would cross the lower edge moves whole to a new page.
            if (y + zeile > seitenHöhe) y = kopf();
            int x = 0;
            for (int i : streifen) {
                const int c = sichtbar[i];
                QModelIndex index = model->index(r, c);
                int ausrichtung = model->data(index, Qt::TextAlignmentRole).toInt();
                QVariant farbe = model->data(index, grid::ForeColorRole);
                p.setPen(farbe.isValid() ? QColor::fromRgb(QRgb(farbe.toLongLong())) : QColor(Qt::black));
                p.drawText(QRect(x + 2, y, breite(i) - 4, zeile), Qt::Alignment(ausrichtung), model->displayText(r, c));
                x += breite(i);
            }
            // A cell's colour must not carry over to the rules and the next page's header.
            p.setPen(Qt::black);
            y += zeile;
        }
        // The column sums below the rows, as the grid shows them in its footer.
        if (summen) {
            // The sums need a quarter line more than a row, for the rule above them; if that does
            // not fit, they go on a further page under repeated headings.
            if (y + zeile + zeile / 4 > seitenHöhe) y = kopf();
            int x = 0;
            for (int i : streifen) x += breite(i);
            p.drawLine(0, y, x, y);
            y += zeile / 4;
            x = 0;
            for (int i : streifen) {
                const grid::Column& c = spalten.columns[sichtbar[i]];
                // Left only in a left-aligned column, as in the grid's footer.
                const Qt::Alignment ausrichtung = (c.alignment == grid::AlignLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
                p.drawText(QRect(x + 2, y, breite(i) - 4, zeile), ausrichtung, c.footerText);
                x += breite(i);
            }
        }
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
    // Actions are matched by their exact English text; one that is not in the table keeps its text
    // and tooltip.
    for (QAction* a : Vorschau->findChildren<QAction*>()) {
        auto it = texte.find(a->text());
        if (it == texte.end()) continue;
        a->setText(*it);
        a->setToolTip(*it);
    }
}

namespace {

// The preview's own print button hands the job to Qt's engine, which drops the
// printer's answer; this one tells a job the printer refused and keeps the preview open.
void DruckknopfEinsetzen(QPrintPreviewDialog& vorschau, QPrinter& drucker, const std::function<bool(QPrinter&)>& malen) {
    for (QAction* a : vorschau.findChildren<QAction*>()) {
        if (a->text() != QLatin1String("Drucken")) continue;
        // Removes what was connected to the button before, otherwise a click would also start the
        // preview's own printing.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        // The dialog and the printer are captured by reference and must live as long as the
        // preview can be clicked; malen is copied.
        QObject::connect(a, &QAction::triggered, &vorschau, [&vorschau, &drucker, malen] {
            QPrintDialog dialog(&drucker, &vorschau);
            dialog.setWindowTitle(QStringLiteral("Drucken"));
            if (dialog.exec() != QDialog::Accepted) return;
            // An empty answer means the job went through and closes the preview. Any other text is
            // logged and shown, and the preview stays for another try.
            const QString refused = system::printJob(drucker, malen);
            if (refused.isEmpty()) {
                vorschau.accept();
                return;
            }
            errorlog::record(QStringLiteral("GridDrucken"), 0, refused);
            dialogs::message(refused, dialogs::Icon::Warning, vorschau.windowTitle());
        });
    }
}

} // namespace

void GridDrucken(grid::TDBGrid* Grid, const QString& Titel, const QDate& Reportdatum) {
    QPrinter drucker(QPrinter::HighResolution);
    const QString gespeichert = IniLesen(kAbschnitt, kSchlüssel, QString());
    // Without a readable saved set-up the printer's own page layout stays.
    if (std::optional<Seitenaufbau> s = SeitenaufbauLesen(gespeichert)) SeitenaufbauAnwenden(drucker, *s);
    QPrintPreviewDialog vorschau(&drucker, Grid ? Grid->window() : nullptr);
    vorschau.setObjectName("TabellenDruckVorschau");
    vorschau.setWindowTitle(Titel);
    VorschauTexteSetzen(&vorschau);
    QObject::connect(&vorschau, &QPrintPreviewDialog::paintRequested, &vorschau,
                     [&](QPrinter* p) { GridSeitenDrucken(p, Grid, Titel, Reportdatum); });
    DruckknopfEinsetzen(vorschau, drucker, [&](QPrinter& p) { return GridSeitenDrucken(&p, Grid, Titel, Reportdatum) > 0; });
    vorschau.exec();
    // Saved however the preview was closed, so page settings changed in it are kept even if
    // nothing was printed.
    IniSchreiben(kAbschnitt, kSchlüssel, SeitenaufbauText(SeitenaufbauVon(drucker)));
}

} // namespace zarfin
