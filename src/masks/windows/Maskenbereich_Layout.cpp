// What the area adjusts by hand after a page has realigned or resized its
// children: combo drop-down widths, the page font, date calendars and the
// detail grids' fonts and row heights. Widths in twips as the rules give them.
#include "masks/windows/Maskenbereich.h"

#include "core/ArbeitsplatzOptionen.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"

#include <QLineEdit>
#include <cmath>

namespace zarfin {

namespace {

// Refits controls to the size their page has given them and works out how small the area may
// become. seiteAusgerichtet deals with the combos of one page, seiteGeändert with its font,
// calendars and detail grids; both skip controls whose parent is another page and leave quietly
// when the page does not exist. They read sizes in pixels and hand them on in twips through this
// helper. Mindestgröße goes the opposite way, from the needs of the pages to the size of the whole
// area.
double twips(int pixel) {
    return pixel * TwipsProPixel;
}

// The edit part of a combo fills the combo's height by its layout; it takes the panel font.
void editTeilAnpassen(grid::TDBCombo* combo, const QFont& schrift) { combo->editor()->setFont(schrift); }

} // namespace

// Takes the combo widths as they are now, so the page must have placed its children before this
// runs.
void Maskenbereich::seiteAusgerichtet(int seitenNummer) {
    pages::ElasticPanel* seite = C1ElasticSeite(seitenNummer);
    if (!seite) return;
    for (int i = 0; i < 7; ++i) {
        grid::TDBCombo* combo = cb_[size_t(i)];
        // isHidden asks about the combo's own state, so a combo on a tab page that is not in front
        // is still fitted.
        if (combo->isHidden() || combo->parentWidget() != seite) continue;
        editTeilAnpassen(combo, referenzschrift_);
        const double breite = twips(combo->width());
        double spalten = 0;
        combo->list()->changeColumns([&](grid::ColumnSet& set) {
            // Combos 3 and 4 get two columns, the second half as wide as the first; combo 0 keeps
            // its widths; the others widen their Text column. At 15 twips per pixel a combo of 100
            // pixels gives 1500 and 750, or 2250 for Text.
            if (i == 3 || i == 4) {
                if (set.columns.size() > 0) set.columns[0].width = int(breite);
                if (set.columns.size() > 1) set.columns[1].width = int(0.5 * breite);
            } else if (i != 0) {
                if (grid::Column* text = set.column(QStringLiteral("Text"))) text->width = int(1.5 * breite);
            }
            for (const grid::Column& c : set.columns) spalten += c.width;
        });
        // Must follow the column changes, because spalten is the sum of the new widths.
        combo->DropdownWidth = CBDropDownBreite(i, breite, spalten);
    }
    using S = zarfin::Steuerelement;
    for (S art : {S::MskInpComboFix, S::MskInpComboVariabel}) {
        for (const QPointer<QWidget>& w : arrays_[size_t(art)]) {
            // An empty slot or another widget type gives nullptr from the cast and is passed over.
            auto* combo = qobject_cast<grid::TDBCombo*>(w.data());
            if (!combo || combo->parentWidget() != seite) continue;
            editTeilAnpassen(combo, referenzschrift_);
            const double breite = twips(combo->width());
            // A combo of 100 pixels gets a list 1850 twips wide with a first column of 1500.
            combo->DropdownWidth = breite + 350;
            combo->list()->changeColumns([&](grid::ColumnSet& set) {
                if (!set.columns.isEmpty()) set.columns[0].width = int(breite);
            });
        }
    }
}

void Maskenbereich::seiteGeändert(int seitenNummer) {
    pages::ElasticPanel* seite = C1ElasticSeite(seitenNummer);
    if (!seite) return;
    // Needs a reference font set in points: Qt returns -1 here for one set in pixels.
    const double schrift = referenzschrift_.pointSizeF();
    seite->setBaseFont(referenzschrift_);
    seite->setFontScaling(VariableSchriftgröße);
    if (HöchsterIndex(zarfin::Steuerelement::MskDate) >= 1) {
        for (const QPointer<QWidget>& w : arrays_[size_t(zarfin::Steuerelement::MskDate)]) {
            auto* datum = qobject_cast<input::TDBDate*>(w.data());
            if (!datum || datum->parentWidget() != seite) continue;
            datum->setCalendarSize(
                KalenderGröße(QSizeF(twips(datum->width()), twips(datum->height())), TwipsProPixel, TwipsProPixel));
            // Built from the family and point size alone, so bold or italic of the reference font
            // does not reach the calendar.
            QFont kalender(referenzschrift_.family());
            kalender.setPointSizeF(schrift);
            datum->setCalendarFont(kalender);
        }
    }
    const QFont fensterSchrift = window()->font();
    for (int k = 0; k < 8; ++k) {
        grid::TDBGrid* grid = grids_[size_t(k)];
        if (grid->isHidden() || grid->parentWidget() != seite) continue;
        grid->setFont(referenzschrift_);
        // A grid whose cell editor is open keeps its rows.
        if (zustand_.Maske.StammArt == 2 && (k == 1 || k == 2) && !grid->editActive()) {
            const double xHöhe = twips(QFontMetrics(fensterSchrift).height());
            const double höhe = AdressenZeilenhöhe(schrift, fensterSchrift.pointSizeF(), xHöhe);
            grid->changeColumns([höhe](grid::ColumnSet& set) { set.rowHeight = int(höhe); });
        }
        const int drop = GridDropDownNummer(zustand_.Maske.StammArt, k);
        // A negative number means that the grid has no drop-down to fit, and a grid not yet set up
        // is left out.
        if (drop >= 0 && zustand_.UntertabelleEingerichtet[size_t(k)])
            emit GridDropDownAnpassen(drop, twips(grid->width()), referenzschrift_);
    }
}

// Starts from the need of page 0 and enlarges it until each tab page fits inside the strip's
// share.
QSize Maskenbereich::Mindestgröße() const {
    QSize nötig = neededSize();
    if (!tab_->isVisibleTo(this)) return nötig;
    // A tab page is the tab strip's client area; the strip is its share of page 0.
    const QRectF anteil = fractionsOf(tab_);
    // What the strip needs around its client area; a page gets only the client area, so this is
    // added to its need.
    const QSize rand = tab_->size() - tab_->clientRect().size();
    // Without a share of the area the divisions below would be by zero.
    if (anteil.width() <= 0 || anteil.height() <= 0) return nötig;
    for (int i = 1; i < seiten_.size(); ++i) {
        if (!seiten_[i]) continue;
        // Example: a page needing 600 pixels, a border of 8 and a strip with 0.8 of the width give
        // 608 / 0.8 = 760 pixels. Rounding up keeps the page from falling a pixel short.
        const QSize seite = seiten_[i]->neededSize();
        if (seite.width() > 0)
            nötig.setWidth(std::max(nötig.width(), int(std::ceil((seite.width() + rand.width()) / anteil.width()))));
        if (seite.height() > 0)
            nötig.setHeight(std::max(nötig.height(), int(std::ceil((seite.height() + rand.height()) / anteil.height()))));
    }
    return nötig;
}

} // namespace zarfin
