// The fixed left pane of a TDBGrid and the selection of columns by their headings.
// The pane is a second view on the same model and selection, showing only the
// fixed columns while the scrolling view hides them; it follows the scrolling
// view's rows and gives the keyboard focus to it.
#include "platform/grid/windows/GridView.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace zarfin::grid {

namespace {

// A row heading lays out a section for every row at each new list, a million
// for the full article list: the hidden pane's heading follows no rows.
void followRows(QTableView* pane, QAbstractItemModel* model, QItemSelectionModel* selection, bool shown) {
    // QTableView hands its model on to its row heading, so this has to run after the pane's
    // setModel(). The test leaves early when the heading is already in the wanted state, which
    // makes repeated calls cheap.
    QHeaderView* rows = pane->verticalHeader();
    if (shown == (rows->model() == model)) return;
    rows->setModel(shown ? model : nullptr);
    // setModel() gives a view a fresh selection model of its own, so the shared one must be set
    // after it.
    if (shown) rows->setSelectionModel(selection);
}

} // namespace

// Copies view_'s selection model, modes and row height as they are at the call, so view_ must have
// its model and settings by then. It also makes the connections, so a second call would double
// them.
void TDBGrid::setUpFixedPane() {
    fixedView_->setObjectName("FesteSpalten");
    fixedView_->setModel(model_);
    fixedView_->setSelectionModel(view_->selectionModel());
    fixedView_->setSelectionBehavior(view_->selectionBehavior());
    fixedView_->setSelectionMode(view_->selectionMode());
    fixedView_->setEditTriggers(view_->editTriggers());
    fixedView_->setCornerButtonEnabled(false);
    fixedView_->setWordWrap(false);
    fixedView_->setFocusProxy(view_);
    // The bars are only hidden: their values still scroll the pane and carry the row position
    // between both views.
    fixedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixedView_->verticalHeader()->setDefaultSectionSize(view_->verticalHeader()->defaultSectionSize());
    fixedView_->verticalHeader()->setMinimumWidth(view_->verticalHeader()->minimumWidth());
    // The pane starts hidden, so the row heading that setModel() attached above is detached until
    // setFixedColumns() asks for it.
    followRows(fixedView_, model_, view_->selectionModel(), false);
    QHeaderView* header = fixedView_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);

    // The rows of both panes scroll together.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, fixedView_->verticalScrollBar(), &QScrollBar::setValue);
    // The two connections don't run in a circle, because setValue() emits nothing when the value
    // stays the same.
    connect(fixedView_->verticalScrollBar(), &QScrollBar::valueChanged, view_->verticalScrollBar(), &QScrollBar::setValue);
    connect(view_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeFixedPane(); });
    // A width set on the pane's heading goes to the same section of view_ before the strips are
    // placed. applying_ is held only around that copy; resizes that arrive while it is set are
    // dropped, so they raise no ColResize.
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (applying_) return;
        applying_ = true;
        view_->horizontalHeader()->resizeSection(logical, size);
        applying_ = false;
        syncFromHeader();
        placeStrips();
        emit ColResize(logical);
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { emit HeadClick(logical); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { placeStrips(); });
    connect(fixedView_->verticalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::recordSelectorClicked);
    connect(view_->horizontalHeader(), &QHeaderView::sectionPressed, this, &TDBGrid::headingPressed);
    // sectionEntered comes while the left button is held, which is what makes dragging over the
    // headings extend the range.
    connect(view_->horizontalHeader(), &QHeaderView::sectionEntered, this, &TDBGrid::headingEntered);
    for (QObject* o : {static_cast<QObject*>(fixedView_), static_cast<QObject*>(fixedView_->viewport()),
                       static_cast<QObject*>(header), static_cast<QObject*>(header->viewport()),
                       static_cast<QObject*>(fixedView_->verticalHeader()),
                       static_cast<QObject*>(fixedView_->verticalHeader()->viewport()),
                       static_cast<QObject*>(view_->horizontalScrollBar())})
        o->installEventFilter(this);
}

QTableView* TDBGrid::fixedView() const { return fixedView_; }

// A negative count is taken as 0, and a count above the number of columns fixes them all. The row
// heading is attached before the box shows, and the scroll position is copied last, since the
// linked bars report only changes.
void TDBGrid::setFixedColumns(int count) {
    fixedColumns_ = std::max(0, count);
    followRows(fixedView_, model_, view_->selectionModel(), fixedColumns_ > 0);
    fixedBox_->setVisible(fixedColumns_ > 0);
    applyColumns();
    if (fixedColumns_ > 0) fixedView_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value());
}

bool TDBGrid::isFixed(int column) const {
    if (fixedColumns_ <= 0) return false;
    // Counts by display position, not collection index: with display order 2, 0, 1 and two fixed
    // columns, 2 and 0 are fixed and 1 scrolls. A column missing from the order gives -1 and is
    // not fixed.
    const qsizetype position = columnSet().displayOrder().indexOf(column);
    return position >= 0 && position < fixedColumns_;
}

// The fixed pane is as wide as its columns, and as high as the scrolling pane's cells.
void TDBGrid::placeFixedPane() {
    if (fixedColumns_ <= 0) return;
    const QHeaderView* header = fixedView_->horizontalHeader();
    // For example, a frame of 1, a row heading of 20 and columns of 80 and 60 give 2 + 20 + 140 =
    // 162.
    int wide = 2 * fixedView_->frameWidth() + (fixedView_->verticalHeader()->isVisible() ? fixedView_->verticalHeader()->width() : 0);
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c)) wide += header->sectionSize(c);
    if (fixedBox_->width() != wide) fixedBox_->setFixedWidth(wide);
    const QScrollBar* bar = view_->horizontalScrollBar();
    // The spacer takes the height of the horizontal bar under view_, or 0 without one. If the
    // panes' cells differed in height, their vertical ranges would differ too, and the linked bars
    // could hold each other back at the last rows.
    const int below = bar->isVisibleTo(view_) && bar->minimum() < bar->maximum() ? bar->height() : 0;
    if (fixedSpacer_->height() != below) fixedSpacer_->setFixedHeight(below);
}

void TDBGrid::recordSelectorClicked(int row) {
    QByteArray bm = model_->source() ? model_->source()->bookmark(row) : QByteArray();
    // Without multiSelect the old selection goes before the test below, so a click selects its
    // row; with it, a click toggles the row and leaves the others.
    if (!columnSet().multiSelect) clearSelectedRows();
    if (selectedSet_.contains(bm)) {
        // The list and the set hold the same bookmarks and must change together.
        selected_.removeOne(bm);
        selectedSet_.remove(bm);
    } else {
        addSelectedRow(bm);
    }
    // These rows are kept by bookmark, outside the shared selection model, so neither view
    // repaints by itself.
    for (GridView* v : {view_, fixedView_}) v->viewport()->update();
    emit SelChange();
}

void TDBGrid::setColumnSelection(bool on) {
    columnSelection_ = on;
    if (!on) clearSelectedColumns();
}

void TDBGrid::headingPressed(int column) {
    if (!columnSelection_) return;
    // Shift extends only from an existing anchor. Pressing heading 1 and then Shift+heading 4
    // keeps anchor 1 and moves the end to 4; a further Shift+press moves the end again.
    const bool extend = selectionAnchor_ >= 0 && (QApplication::keyboardModifiers() & Qt::ShiftModifier);
    if (!extend) selectionAnchor_ = column;
    selectionEnd_ = column;
    view_->viewport()->update();
}

void TDBGrid::headingEntered(int column) {
    if (!columnSelection_ || selectionAnchor_ < 0) return;
    selectionEnd_ = column;
    view_->viewport()->update();
}

QList<int> TDBGrid::selectedColumns() const {
    QList<int> columns;
    if (selectionAnchor_ < 0) return columns;
    const QHeaderView* header = view_->horizontalHeader();
    // The range runs over display positions, in either direction. With display order 3, 0, 2, 1,
    // anchor 0 and end 1 stand at positions 1 and 3, which gives 0, 2, 1.
    const int from = std::min(header->visualIndex(selectionAnchor_), header->visualIndex(selectionEnd_));
    const int to = std::max(header->visualIndex(selectionAnchor_), header->visualIndex(selectionEnd_));
    // A column the heading no longer has yields position -1, so the start is held at 0; if both
    // ends are gone, the loop doesn't run.
    for (int position = std::max(0, from); position <= to; ++position) {
        const int column = header->logicalIndex(position);
        if (!header->isSectionHidden(column)) columns << column;
    }
    return columns;
}

bool TDBGrid::isColumnSelected(int column) const {
    // Fixed columns are ruled out first: view_ hides them, but they keep their positions in its
    // heading and could lie within the range.
    if (selectionAnchor_ < 0 || isFixed(column)) return false;
    const QHeaderView* header = view_->horizontalHeader();
    const int position = header->visualIndex(column);
    const int a = header->visualIndex(selectionAnchor_), b = header->visualIndex(selectionEnd_);
    return position >= std::min(a, b) && position <= std::max(a, b);
}

void TDBGrid::clearSelectedColumns() {
    if (selectionAnchor_ < 0) return;
    // An anchor of -1 is what the other methods test for no selection, so both ends are reset
    // together.
    selectionAnchor_ = selectionEnd_ = -1;
    view_->viewport()->update();
}

} // namespace zarfin::grid
