#include "platform/grid/windows/TDBGrid.h"

#include "platform/grid/windows/GridView.h"
#include "platform/grid/windows/TDBDropDown.h"

#include "platform/grid/LayoutFile.h"
#include "platform/grid/RowSource.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/Bereichsmeldungen.h"
#include "platform/input/NumberText.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace zarfin::grid {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kButtonWidth = 16;
constexpr int kSelectorWidth = 12;
// The value an open cell editor was last given, and whether it was given one.
constexpr const char* kShownValue = "zellwert";
constexpr const char* kShownValueSet = "zellwertGesetzt";

QColor colour(const QVariant& v) { return QColor::fromRgb(QRgb(v.toLongLong() & 0xFFFFFF)); }

} // namespace

// While a refusal waits to be told, notes the release of a click: what that click set off (a tool
// runs its command queued once its release is delivered) comes before the refusal.
class ClickEnd final : public QObject {
public:
    explicit ClickEnd(TDBGrid* grid) : QObject(grid), grid_(grid) {}
    void watch() {
        released = waiting = false;
        qApp->installEventFilter(this);
    }
    void stop() { qApp->removeEventFilter(this); }
    bool released = false;  // a click ended since the refusal was queued
    bool waiting = false;   // the refusal waits for the button held to be released

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && QGuiApplication::mouseButtons() == Qt::NoButton) {
            released = true;
            if (std::exchange(waiting, false)) QMetaObject::invokeMethod(grid_, &TDBGrid::refusalDue, Qt::QueuedConnection);
        }
        return false;
    }

private:
    TDBGrid* grid_;
};

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The grid's handlers see the keys typed into a cell editor too.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) editor->installEventFilter(grid_);
        auto* line = qobject_cast<QLineEdit*>(editor);
        // What the user types anew is checked and told anew.
        if (line) connect(line, &QLineEdit::textEdited, grid_, [grid = grid_] { grid->reopened_ = {}; });
        const QList<Column>& columns = grid_->columnSet().columns;
        if (line && index.column() < columns.size() && columns[index.column()].dataWidth > 0)
            line->setMaxLength(columns[index.column()].dataWidth);
        if (line && grid_->columnButton(index.column())) {
            QAction* button = line->addAction(grid_->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
            connect(button, &QAction::triggered, grid_, &TDBGrid::pressColumnButton);
        }
        return editor;
    }

    // Columns laid out again (widths, styles) repaint every cell: an open editor keeps what
    // was typed unless its cell's value itself changed.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant value = index.data(Qt::EditRole);
        if (editor->property(kShownValueSet).toBool() && editor->property(kShownValue) == value) return;
        editor->setProperty(kShownValue, value);
        editor->setProperty(kShownValueSet, true);
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // The current cell may carry a solid border and, in a column with a drop-down list, its button.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QModelIndex current = grid_->view()->currentIndex();
        if (grid_->marqueeStyle() == TDBGrid::Marquee::DottedRowBorder && current.isValid() && index.row() == current.row()) {
            // Top and bottom of every cell of the row, the sides at the row's ends.
            const QList<int> order = grid_->columnSet().displayOrder();
            int first = -1, last = -1;
            for (int c : order)
                if (!grid_->view()->isColumnHidden(c)) {
                    if (first < 0) first = c;
                    last = c;
                }
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine));
            const QRect r = option.rect.adjusted(0, 0, -1, -1);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            if (index.column() == first) painter->drawLine(r.topLeft(), r.bottomLeft());
            if (index.column() == last) painter->drawLine(r.topRight(), r.bottomRight());
            painter->restore();
        }
        if (index != current) return;
        if (grid_->marqueeStyle() == TDBGrid::Marquee::SolidCellBorder ||
            grid_->marqueeStyle() == TDBGrid::Marquee::DottedCellBorder) {
            const bool solid = grid_->marqueeStyle() == TDBGrid::Marquee::SolidCellBorder;
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::WindowText), solid ? 2 : 1, solid ? Qt::SolidLine : Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(solid ? QRectF(option.rect).adjusted(1, 1, -1, -1) : QRectF(option.rect).adjusted(0, 0, -1, -1));
            painter->restore();
        }
        const QRect button = grid_->dropDownButton();
        if (button.isEmpty()) return;
        QStyleOption arrow;
        arrow.rect = button;
        arrow.palette = option.palette;
        arrow.state = QStyle::State_Enabled;
        grid_->style()->drawPrimitive(QStyle::PE_PanelButtonTool, &arrow, painter);
        grid_->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter);
    }

    bool eventFilter(QObject* editor, QEvent* event) override {
        // A modified Enter in a bordered cell goes to the grid's key handlers with the editor still open.
        if (event->type() == QEvent::KeyPress && grid_->marqueeStyle() == TDBGrid::Marquee::SolidCellBorder) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
                return false;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        QVariant back = index.data(BackColorRole), fore = index.data(ForeColorRole);
        if (grid_->isSelected(index.row())) {
            const Style* s = grid_->columnSet().style(styles::HighlightRow);
            option->backgroundBrush = s && s->backColor != kNoColour ? colour(s->backColor) : option->palette.highlight().color();
            option->palette.setColor(QPalette::Text, s && s->foreColor != kNoColour ? colour(s->foreColor)
                                                                                   : option->palette.highlightedText().color());
        } else if (grid_->isColumnSelected(index.column())) {
            option->backgroundBrush = option->palette.highlight().color();
            option->palette.setColor(QPalette::Text, option->palette.highlightedText().color());
        } else if (back.isValid()) {
            option->backgroundBrush = colour(back);
        }
        if (fore.isValid()) {
            option->palette.setColor(QPalette::Text, colour(fore));
            option->palette.setColor(QPalette::HighlightedText, colour(fore));
        }
        option->font.setBold(index.data(BoldRole).toBool());
        option->font.setItalic(index.data(ItalicRole).toBool());
        // A merged cell shows its text once, on its first row.
        if (grid_->model()->mergedWithAbove(index.row(), index.column())) option->text.clear();
        // The marquee styles draw the current cell themselves.
        if (grid_->marqueeStyle() != TDBGrid::Marquee::FloatingEditor) option->state &= ~QStyle::State_HasFocus;
        const QList<Column>& columns = grid_->columnSet().columns;
        if (index.column() < columns.size() && !columns[index.column()].allowFocus) option->state &= ~QStyle::State_HasFocus;
    }

private:
    TDBGrid* grid_;
};

TDBGrid::TDBGrid(QWidget* parent)
    : QWidget(parent), model_(new GridModel(this)), view_(new GridView(this)), fixedView_(new GridView(this)),
      fixedBox_(new QWidget(this)), fixedSpacer_(new QWidget(this)), caption_(new QLabel(this)),
      filterStrip_(new QWidget(this)), footerStrip_(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_->setObjectName("Titel");
    caption_->setAlignment(Qt::AlignCenter);
    caption_->hide();
    filterStrip_->setObjectName("Filterzeile");
    // The filter row reads as a row of cells under a heading-coloured band, not as a blank strip.
    filterStrip_->setAutoFillBackground(true);
    filterStrip_->setBackgroundRole(QPalette::Button);
    footerStrip_->setObjectName("Fusszeile");
    filterStrip_->hide();
    footerStrip_->hide();
    layout->addWidget(caption_);
    layout->addWidget(filterStrip_);
    // The fixed pane beside the scrolling one; below it a spacer as high as
    // the other's horizontal scroll bar, so that their rows stay level.
    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    auto* fixedLayout = new QVBoxLayout(fixedBox_);
    fixedLayout->setContentsMargins(0, 0, 0, 0);
    fixedLayout->setSpacing(0);
    fixedLayout->addWidget(fixedView_, 1);
    fixedLayout->addWidget(fixedSpacer_);
    fixedSpacer_->setFixedHeight(0);
    fixedBox_->hide();
    panes->addWidget(fixedBox_);
    panes->addWidget(view_, 1);
    layout->addLayout(panes, 1);
    layout->addWidget(footerStrip_);
    view_->setObjectName("Tabelle");
    view_->setModel(model_);
    view_->setItemDelegate(new GridDelegate(this));
    fixedView_->setItemDelegate(new GridDelegate(this));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model's flags decide which cells open an editor.
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view_->setCornerButtonEnabled(false);
    view_->setWordWrap(false);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->verticalHeader()->setDefaultSectionSize(18);
    // Record selectors show no text; they keep a width that a click can hit.
    view_->verticalHeader()->setMinimumWidth(kSelectorWidth);
    setUpFixedPane();
    // A refused text keeps the cursor in its cell: no other cell of either pane opens an editor
    // (a double click) or takes a click's value, which would go into the row of the refused one.
    for (GridView* v : {view_, fixedView_})
        v->mayEdit = [this](const QModelIndex& cell, const QEvent* event) {
            if (!refused_.cell.isValid() || refused_.cell.row() != model_->editRow() || cell == refused_.cell) return true;
            // The user's try to go there leaves the refused cell, and is told.
            if (event) {
                if (!refusalQueued_) refused_.told = false;
                queueRefusedCellLeft();
            }
            return false;
        };

    QHeaderView* header = view_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this, header](int logical, int oldSize, int size) {
        if (applying_) return;
        // The right column stretched over the rest of the row keeps its own width.
        if (header->stretchLastSection() && !userSizing_ && logical == header->logicalIndex(lastVisiblePosition())) {
            placeStrips();
            return;
        }
        syncFromHeader();
        placeStrips();
        // The header widening a column set narrower than its least width is no resize by the user.
        if (!userSizing_ && size == header->minimumSectionSize() && oldSize < size) return;
        emit ColResize(logical);
    });
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int, int) {
        if (applying_) return;
        syncFromHeader();
        placeStrips();
        emit ColMove();
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { emit HeadClick(logical); });
    connect(view_->verticalHeader(), &QHeaderView::sectionResized, this, [this](int, int, int size) {
        if (applying_) return;
        applying_ = true;
        view_->verticalHeader()->setDefaultSectionSize(size);
        applying_ = false;
        model_->updateColumnSet([size](ColumnSet& s) { s.rowHeight = size * kTwipsPerPixel; });
        emit RowResize();
    });
    connect(view_->verticalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::recordSelectorClicked);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeStrips(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { placeStrips(); });
    connect(view_->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeStrips(); });
    connect(view_->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        QString tip = scrollTip(value);
        if (!tip.isEmpty()) QToolTip::showText(QCursor::pos(), tip, view_);
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDBGrid::currentChanged,
                Qt::UniqueConnection);
    });
    connect(model_, &GridModel::BeforeColUpdate, this, [this](int column, const QVariant& old, bool* cancel) {
        checkTold_ = false;
        checkRange_.reset();
        // The cell keeps the text as typed, whatever value a handler tried in it before refusing.
        const QString typed = model_->value(model_->editRow(), column).toString();
        emit BeforeColUpdate(column, old, cancel);
        const bool told = std::exchange(checkTold_, false);
        const std::optional<jet::NumberRange> range = std::exchange(checkRange_, std::nullopt);
        if (*cancel) refuse(column, typed, told, range);
    });
    connect(model_, &GridModel::ValueRefused, this, [this](int column, const QVariant& typed) {
        refuse(column, typed.toString(), false);
    });
    connect(model_, &GridModel::AfterColUpdate, this, [this](int column) {
        // A value the cell takes afterwards replaces the text it refused.
        if (refused_.cell.column() == column && refused_.cell.row() == model_->editRow()) {
            dropRefusal();
            reopened_ = {};
        }
        emit AfterColUpdate(column);
    });
    connect(model_, &GridModel::BeforeInsert, this, &TDBGrid::BeforeInsert);
    connect(model_, &GridModel::OnAddNew, this, &TDBGrid::OnAddNew);
    connect(model_, &GridModel::BeforeUpdate, this, &TDBGrid::BeforeUpdate);
    connect(model_, &GridModel::AfterUpdate, this, [this] {
        emit AfterUpdate();
        refreshFooters();
    });
    connect(model_, &GridModel::AfterInsert, this, &TDBGrid::AfterInsert);
    connect(model_, &GridModel::BeforeDelete, this, &TDBGrid::BeforeDelete);
    connect(model_, &GridModel::AfterDelete, this, &TDBGrid::AfterDelete);
    connect(model_, &GridModel::Error, this, &TDBGrid::reportError);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDBGrid::currentChanged,
            Qt::UniqueConnection);

    for (QObject* o : {static_cast<QObject*>(view_), static_cast<QObject*>(view_->viewport()),
                       static_cast<QObject*>(header), static_cast<QObject*>(header->viewport()),
                       static_cast<QObject*>(view_->verticalHeader()), static_cast<QObject*>(view_->verticalHeader()->viewport())})
        o->installEventFilter(this);
}

TDBGrid::~TDBGrid() {
    // The view's parts announce changes while they are destroyed; nobody listens then.
    for (GridView* v : {fixedView_, view_}) {
        for (QObject* o : {static_cast<QObject*>(v->horizontalHeader()), static_cast<QObject*>(v->verticalHeader()),
                           static_cast<QObject*>(v->horizontalScrollBar()), static_cast<QObject*>(v->verticalScrollBar()),
                           static_cast<QObject*>(v->selectionModel())})
            o->disconnect(this);
    }
    // Nor does the filter hear the events of its parts going (views, open cell
    // editors, filter and footer cells): it would run on a grid half destroyed.
    for (QObject* o : findChildren<QObject*>()) o->removeEventFilter(this);
    model_->disconnect(this);
    delete fixedView_;
    delete view_;
}

QTableView* TDBGrid::view() const { return view_; }

void TDBGrid::setRecordset(const jet::Recordset& recordset) {
    model_->setSource(std::make_unique<RecordsetSource>(recordset));
    if (columnSet().columns.isEmpty()) clearFields();
    selected_.clear();
    selectedSet_.clear();
    applyColumns();
    restoreCurrent();
}

void TDBGrid::setArray(DatenArray* array) {
    model_->setSource(std::make_unique<ArraySource>(array));
    selected_.clear();
    selectedSet_.clear();
    applyColumns();
    restoreCurrent();
}

DatenArray* TDBGrid::array() const {
    const auto* quelle = dynamic_cast<const ArraySource*>(model_->source());
    return quelle ? quelle->array() : nullptr;
}

void TDBGrid::reload() {
    model_->reload();
    restoreCurrent();
    refreshFooters();
}

void TDBGrid::restoreCurrent() {
    if (model_->rowCount() > 0 && lastColumn_ < model_->columnCount()) {
        const bool filter = view_->inFilter;
        view_->setCurrentIndex(model_->index(0, lastColumn_));
        view_->inFilter = filter;
    }
}

void TDBGrid::setColumnSet(const ColumnSet& columns) {
    model_->setColumnSet(columns);
    // A grid never laid out has no width of its own yet to spring from.
    springWidth_ = testAttribute(Qt::WA_Resized) ? width() : 0;
    applyColumns();
}

void TDBGrid::changeColumns(const std::function<void(ColumnSet&)>& change) {
    const auto count = columnSet().columns.size();
    model_->updateColumnSet(change);
    if (columnSet().columns.size() != count) {
        applyColumns();
        return;
    }
    applyColumns();
}

void TDBGrid::clearFields() {
    ColumnSet plain = plainColumns(model_->source() ? model_->source()->fieldNames() : QStringList());
    ColumnSet current = columnSet();
    plain.styles = current.styles;
    setColumnSet(plain);
}

void TDBGrid::applyColumns() {
    applying_ = true;
    const ColumnSet& set = columnSet();
    QHeaderView* header = view_->horizontalHeader();
    QHeaderView* fixedHeader = fixedView_->horizontalHeader();
    header->setSectionsMovable(set.allowColMove);
    const QList<int> order = set.displayOrder();
    for (QHeaderView* h : {header, fixedHeader})
        for (int position = 0; position < order.size(); ++position) {
            int logical = order[position];
            int from = h->visualIndex(logical);
            if (from != position && from >= 0) h->moveSection(from, position);
        }
    int sorted = -1;
    Qt::SortOrder direction = Qt::AscendingOrder;
    for (int c = 0; c < set.columns.size(); ++c) {
        const Column& col = set.columns[c];
        const bool fixed = isFixed(c);
        for (QHeaderView* h : {header, fixedHeader}) h->resizeSection(c, std::max(1, col.width / kTwipsPerPixel));
        header->setSectionHidden(c, !col.visible || fixed);
        fixedHeader->setSectionHidden(c, !col.visible || !fixed);
        if (sorted < 0 && (col.headingStyle == styles::Ascending || col.headingStyle == styles::Descending)) {
            sorted = c;
            direction = col.headingStyle == styles::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
        }
    }
    for (QHeaderView* h : {header, fixedHeader}) {
        h->setSortIndicatorShown(sorted >= 0);
        if (sorted >= 0) h->setSortIndicator(sorted, direction);
        h->setMinimumHeight(h->fontMetrics().height() * std::max(1, set.headLines) + 6);
    }
    header->setStretchLastSection(set.extendRightColumn);
    applyColumnSelect();
    // The record selectors stand at the left of the fixed pane when there is one.
    view_->verticalHeader()->setVisible(set.recordSelectors && fixedColumns_ == 0);
    fixedView_->verticalHeader()->setVisible(set.recordSelectors && fixedColumns_ > 0);
    for (GridView* v : {view_, fixedView_}) v->verticalHeader()->setDefaultSectionSize(std::max(12, set.rowHeight / kTwipsPerPixel));
    caption_->setText(set.caption);
    caption_->setVisible(!set.caption.isEmpty());
    filterStrip_->setVisible(set.filterBar);
    footerStrip_->setVisible(set.columnFooters);
    applying_ = false;
    rebuildStrips();
}

void TDBGrid::syncFromHeader() {
    QHeaderView* header = view_->horizontalHeader();
    QHeaderView* fixedHeader = fixedView_->horizontalHeader();
    model_->updateColumnSet([header, fixedHeader](ColumnSet& set) {
        for (int c = 0; c < set.columns.size(); ++c) {
            set.columns[c].order = header->visualIndex(c);
            for (QHeaderView* h : {header, fixedHeader})
                if (!h->isSectionHidden(c)) set.columns[c].width = h->sectionSize(c) * kTwipsPerPixel;
        }
    });
}

void TDBGrid::rebuildStrips() {
    const ColumnSet& set = columnSet();
    // The cells stay as long as their columns do: a new recordset set while the
    // focus moves (an input's lost-focus handler queries again) must not delete
    // the cell Qt is about to focus. Surplus cells go once the event is over.
    while (filters_.size() > set.columns.size()) {
        for (QWidget* w : std::initializer_list<QWidget*>{filters_.takeLast(), footers_.takeLast()}) {
            w->removeEventFilter(this);
            w->disconnect(this);
            w->hide();
            w->deleteLater();
        }
    }
    for (int c = int(filters_.size()); c < set.columns.size(); ++c) {
        auto* edit = new QLineEdit(filterStrip_);
        edit->setFrame(false);
        edit->setPlaceholderText(QStringLiteral("Filter"));
        edit->setStyleSheet(QStringLiteral("QLineEdit { border: 0; border-right: 1px solid palette(mid); "
                                           "border-bottom: 1px solid palette(mid); }"));
        connect(edit, &QLineEdit::textEdited, this, [this, c] {
            // The cell typed into is the current one, also while the window has no focus.
            view_->inFilter = true;
            if (currentColumn() != c) {
                lastColumn_ = c;
                if (model_->rowCount() > 0) setCurrentColumn(c);
            }
            emit FilterChange();
        });
        edit->installEventFilter(this);
        filters_.append(edit);
        auto* footer = new QLabel(footerStrip_);
        footer->installEventFilter(this);
        footers_.append(footer);
    }
    for (int c = 0; c < set.columns.size(); ++c) {
        filters_[c]->setObjectName("Filter_" + set.columns[c].dataField);
        footers_[c]->setObjectName("Fuss_" + set.columns[c].dataField);
    }
    int height = fontMetrics().height() + 6;
    filterStrip_->setFixedHeight(height);
    footerStrip_->setFixedHeight(height);
    refreshFooters();
    placeStrips();
}

void TDBGrid::placeStrips() {
    placeFixedPane();
    const bool pane = fixedColumns_ > 0;
    // Left edges of the two panes' cells in the grid.
    const auto cellsLeft = [this](GridView* v) {
        return v->mapTo(this, QPoint(0, 0)).x() + v->frameWidth() + (v->verticalHeader()->isVisible() ? v->verticalHeader()->width() : 0);
    };
    const int left = cellsLeft(view_);
    const int fixedLeft = pane ? cellsLeft(fixedView_) : 0;
    const int scrollingFrom = pane ? view_->mapTo(this, QPoint(0, 0)).x() : 0;
    // A column the view's right edge cuts shows its footer only that far, elided as its cells are:
    // cut off at the grid's edge, a sum would show other digits ("300,0").
    const int scrollingTo = view_->viewport()->mapTo(this, QPoint(view_->viewport()->width(), 0)).x();
    for (int c = 0; c < filters_.size(); ++c) {
        const bool fixed = pane && isFixed(c);
        QHeaderView* header = fixed ? fixedView_->horizontalHeader() : view_->horizontalHeader();
        QRect r((fixed ? fixedLeft : left) + header->sectionViewportPosition(c), 0, header->sectionSize(c), filterStrip_->height());
        // A cell scrolled under the fixed pane shows only its part beside it.
        if (pane && !fixed) r = r.intersected(QRect(scrollingFrom, 0, width(), r.height()));
        if (!fixed) r = r.intersected(QRect(0, 0, scrollingTo, r.height()));
        const bool shown = !header->isSectionHidden(c) && !r.isEmpty();
        filters_[c]->setGeometry(r);
        filters_[c]->setVisible(shown);
        footers_[c]->setGeometry(r);
        footers_[c]->setVisible(shown);
        fitFooter(c);
    }
}

void TDBGrid::fitFooter(int c) {
    // A sum wider than its column is elided as its cells are: cut off, it would show other digits.
    // The header may report a new geometry before the strips follow a smaller column set.
    if (c >= columnSet().columns.size()) return;
    QLabel* footer = footers_[c];
    const QString& text = columnSet().columns[c].footerText;
    footer->setText(footer->fontMetrics().elidedText(text, Qt::ElideRight, footer->contentsRect().width()));
}

int TDBGrid::lastVisiblePosition() const {
    QHeaderView* header = view_->horizontalHeader();
    for (int position = header->count() - 1; position >= 0; --position)
        if (!header->isSectionHidden(header->logicalIndex(position))) return position;
    return -1;
}

void TDBGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A grid resized while hidden learns of it on showing, without its old size:
    // the columns spring from the width they were set for.
    if (columnSet().springMode && springWidth_ > 0 && springWidth_ != width()) springColumns(springWidth_);
    springWidth_ = width();
    placeStrips();
}

void TDBGrid::widenToContents(int column) {
    if (column < 0 || column >= columnSet().columns.size()) return;
    const int nötig = view_->sizeHintForColumn(column) * kTwipsPerPixel;
    if (nötig > columnSet().columns[column].width)
        changeColumns([column, nötig](ColumnSet& set) { set.columns[column].width = nötig; });
}

// Spring mode: the columns share a change of the grid's width in proportion to their widths.
void TDBGrid::springColumns(int oldWidth) {
    const int fixed = 2 * view_->frameWidth() + (view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0);
    if (oldWidth <= fixed || width() <= fixed) return;
    const double factor = double(width() - fixed) / double(oldWidth - fixed);
    model_->updateColumnSet([factor](ColumnSet& set) {
        for (Column& c : set.columns)
            if (c.visible) c.width = std::max(kTwipsPerPixel, int(std::lround(c.width * factor)));
    });
    applying_ = true;
    for (int c = 0; c < columnSet().columns.size(); ++c)
        for (GridView* v : {view_, fixedView_})
            v->horizontalHeader()->resizeSection(c, std::max(1, columnSet().columns[c].width / kTwipsPerPixel));
    applying_ = false;
}

void TDBGrid::refreshFooters() {
    const ColumnSet& set = columnSet();
    for (int c = 0; c < footers_.size() && c < set.columns.size(); ++c) {
        fitFooter(c);
        footers_[c]->setAlignment(set.columns[c].alignment == AlignLeft ? Qt::AlignLeft | Qt::AlignVCenter
                                                                        : Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = footers_[c]->palette();
        const Style* style = set.style(styles::Footer);
        qint64 back = set.columns[c].footerBackColor != kNoColour ? set.columns[c].footerBackColor
                                                                   : (style ? style->backColor : kNoColour);
        footers_[c]->setAutoFillBackground(back != kNoColour);
        if (back != kNoColour) p.setColor(QPalette::Window, QColor::fromRgb(QRgb(back)));
        footers_[c]->setPalette(p);
    }
}

bool TDBGrid::layoutsContains(const QString& name) const { return layoutExists(layoutFile_, name); }

bool TDBGrid::loadLayout() {
    std::optional<ColumnSet> layout = grid::loadLayout(layoutFile_, layoutName_);
    if (!layout) return false;
    setColumnSet(*layout);
    return true;
}

namespace {
// The grid keeps what the user did for as long as the window stays open.
bool layoutChanged(bool changed, const QString& name, const QString& why) {
    if (!changed && !why.isEmpty())
        dialogs::message(QStringLiteral("Das Tabellenlayout \u201E%1\u201C konnte nicht gespeichert werden.\r\r%2\r\r"
                                        "Die Tabelle behält ihren Aufbau, bis das Fenster geschlossen wird.")
                             .arg(name, why),
                         dialogs::Icon::Warning);
    return changed;
}
} // namespace

bool TDBGrid::layoutsAdd() {
    ColumnSet set = columnSet();
    set.normaliseOrder();
    QString why;
    return layoutChanged(addLayout(layoutFile_, layoutName_, set, &why), layoutName_, why);
}

bool TDBGrid::layoutsRemove() {
    QString why;
    return layoutChanged(removeLayout(layoutFile_, layoutName_, &why), layoutName_, why);
}

QString TDBGrid::filterText(int column) const { return column >= 0 && column < filters_.size() ? filters_[column]->text() : QString(); }

void TDBGrid::setFilterText(int column, const QString& text) {
    if (column >= 0 && column < filters_.size()) filters_[column]->setText(text);
}

QLineEdit* TDBGrid::filterCell(int column) const { return column >= 0 && column < filters_.size() ? filters_[column] : nullptr; }

bool TDBGrid::filterRowFocus() const { return view_->inFilter; }

void TDBGrid::setFilterRowFocus(bool on) {
    view_->inFilter = on && columnSet().filterBar;
    if (view_->inFilter) {
        if (QLineEdit* cell = filterCell(std::max(0, currentColumn()))) cell->setFocus();
    } else {
        view_->setFocus();
    }
}

int TDBGrid::currentColumn() const {
    if (view_->currentIndex().isValid()) return view_->currentIndex().column();
    return lastColumn_ < model_->columnCount() ? lastColumn_ : -1;
}

void TDBGrid::setCurrentColumn(int column) {
    int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : 0;
    if (model_->rowCount() > 0) view_->setCurrentIndex(model_->index(row, column));
}

qint64 TDBGrid::currentRow() const { return view_->currentIndex().isValid() ? view_->currentIndex().row() : -1; }

void TDBGrid::setCurrentRow(qint64 row) {
    if (row < 0 || row >= model_->rowCount()) return;
    view_->setCurrentIndex(model_->index(int(row), std::max(0, currentColumn())));
}

QByteArray TDBGrid::bookmark() const {
    qint64 row = currentRow();
    return row >= 0 && model_->source() ? model_->source()->bookmark(row) : QByteArray();
}

void TDBGrid::setBookmark(const QByteArray& bookmark) {
    if (model_->source()) setCurrentRow(model_->source()->rowOf(bookmark));
}

QByteArray TDBGrid::previousBookmark() const {
    qint64 row = currentRow();
    return row > 0 && model_->source() ? model_->source()->bookmark(row - 1) : QByteArray();
}

void TDBGrid::clearSelectedRows() {
    selected_.clear();
    selectedSet_.clear();
    view_->viewport()->update();
}

void TDBGrid::addSelectedRow(const QByteArray& bookmark) {
    if (bookmark.isEmpty() || selectedSet_.contains(bookmark)) return;
    selected_.append(bookmark);
    selectedSet_.insert(bookmark);
}

bool TDBGrid::isSelected(qint64 row) const {
    if (selected_.isEmpty() || !model_->source()) return false;
    return selectedSet_.contains(model_->source()->bookmark(row));
}

int TDBGrid::pointRow(const QPoint& point) const {
    for (GridView* v : {fixedView_, view_}) {
        if (v == fixedView_ && fixedColumns_ == 0) continue;
        // Level with the rows: a row's record selector too.
        QPoint p = v->viewport()->mapFrom(this, point);
        if (p.y() >= 0 && p.y() < v->viewport()->height()) return v->rowAt(p.y());
    }
    return -1;
}

int TDBGrid::pointColumn(const QPoint& point) const {
    for (GridView* v : {fixedView_, view_}) {
        if (v == fixedView_ && fixedColumns_ == 0) continue;
        QPoint p = v->viewport()->mapFrom(this, point);
        if (p.x() >= 0 && p.x() < v->viewport()->width()) return v->columnAt(p.x());
    }
    return -1;
}

QString TDBGrid::cellTip(int column, int row) {
    QString text;
    emit FetchCellTips(column, row, &text);
    return text;
}

QString TDBGrid::scrollTip(qint64 row) {
    QString text;
    emit FetchScrollTips(std::max(0, currentColumn()), row, &text);
    return text;
}

void TDBGrid::scrollColumns(int columns) {
    QScrollBar* bar = view_->horizontalScrollBar();
    bar->setValue(bar->value() + columns * std::max(1, bar->singleStep()));
}

void TDBGrid::scrollRows(int rows) {
    QScrollBar* bar = view_->verticalScrollBar();
    bar->setValue(bar->value() + rows);
}

void TDBGrid::postMessage(int message) {
    QMetaObject::invokeMethod(this, [this, message] { emit PostEvent(message); }, Qt::QueuedConnection);
}

void TDBGrid::setMarqueeStyle(Marquee style) {
    if (marquee_ == style) return;
    marquee_ = style;
    view_->viewport()->update();
}

void TDBGrid::setDesignMode(bool on) {
    model_->updateColumnSet([on](ColumnSet& s) {
        s.allowColSelect = on;
        s.allowColMove = on;
    });
    view_->horizontalHeader()->setSectionsMovable(on);
    applyColumnSelect();
}

// In design mode a heading click selects its column; otherwise the current row is marked.
void TDBGrid::applyColumnSelect() {
    const auto behaviour = columnSet().allowColSelect ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectRows;
    if (view_->selectionBehavior() == behaviour) return;
    fixedView_->setSelectionBehavior(behaviour);
    view_->setSelectionBehavior(behaviour);
    view_->clearSelection();
    if (behaviour == QAbstractItemView::SelectRows && view_->currentIndex().isValid())
        view_->selectionModel()->select(view_->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int TDBGrid::focusableColumn(int column, int step) const {
    const QList<Column>& columns = columnSet().columns;
    const QHeaderView* header = view_->horizontalHeader();
    const int count = header->count();
    for (int v = header->visualIndex(column); v >= 0 && v < count; v += step) {
        const int c = header->logicalIndex(v);
        if (c >= 0 && c < columns.size() && columns[c].visible && columns[c].allowFocus && !view_->isColumnHidden(c)) return c;
        if (step == 0) break;
    }
    return -1;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    closeDropDown();
    // A column that refuses the cell cursor passes it on in the direction it came from;
    // when no column takes it, the row moves all the same.
    const QList<Column>& columns = columnSet().columns;
    if (current.isValid() && current.column() < columns.size() && !columns[current.column()].allowFocus) {
        const QHeaderView* header = view_->horizontalHeader();
        const int step = previous.isValid() && header->visualIndex(previous.column()) > header->visualIndex(current.column()) ? -1 : 1;
        int ziel = focusableColumn(current.column(), step);
        if (ziel < 0) ziel = focusableColumn(current.column(), -step);
        if (ziel >= 0 && ziel != current.column()) {
            view_->setCurrentIndex(model_->index(current.row(), ziel));
            return;
        }
    }
    const qint64 editing = model_->editRow();
    // A text refused in the row keeps the user on its cell, told as it is left
    // (again when the user went on from it before).
    if (editing >= 0 && current.isValid() && refused_.cell.isValid() && refused_.cell.row() == editing &&
        current != refused_.cell) {
        if (!refusalQueued_) refused_.told = false;
        queueRefusedCellLeft();
        view_->setCurrentIndex(refused_.cell);
        return;
    }
    if (editing >= 0 && current.isValid() && current.row() != editing) {
        // Leaving the row in edit writes it; a vetoed or refused write keeps the user on the row.
        if (model_->update() != Outcome::Done) {
            view_->setCurrentIndex(model_->index(int(editing), previous.isValid() ? previous.column() : current.column()));
            return;
        }
    }
    if (view_->currentIndex().isValid()) lastColumn_ = view_->currentIndex().column();
    // The empty row for adding has no record to move to.
    if (auto* source = dynamic_cast<RecordsetSource*>(model_->source());
        source && currentRow() >= 0 && currentRow() != model_->addNewRow()) {
        jet::Recordset bound = source->recordset();
        try {
            // While a deleted row's place is handed on, the recordset already lacks it.
            if (bound.isOpen() && currentRow() < bound.RecordCount()) bound.setAbsolutePosition(currentRow());
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("TDBGrid.Zeilenwechsel"), fehler);
            // The row may have gone; the grid keeps showing what it read.
        }
    }
    emit RowColChange();
}

// The row in edit stays the row the columns address until it is written: while
// the cursor moves on, the view has a new current row before the old one is
// written, and the handlers of that write must see and change the old one.
qint64 TDBGrid::valueRow() const { return model_->editRow() >= 0 ? model_->editRow() : currentRow(); }

QVariant TDBGrid::columnValue(int column) const { return model_->value(valueRow(), column); }

QString TDBGrid::columnText(int column) const { return model_->displayText(valueRow(), column); }

QString TDBGrid::currentCellText() const {
    if (const auto* editor = qobject_cast<const QLineEdit*>(cellEditor())) return editor->text();
    return columnText(currentColumn());
}

bool TDBGrid::setColumnValue(int column, const QVariant& value) { return model_->setCellValue(valueRow(), column, value); }

void TDBGrid::refuse(int column, const QString& typed, bool told, const std::optional<jet::NumberRange>& range) {
    const QModelIndex cell = model_->index(int(model_->editRow()), column);
    // Left again as it was told, untouched since, for another input, the text is not told twice:
    // it stays in the cell, and the focus goes where the user sends it.
    const bool nochmals = reopened_.cell.isValid() && reopened_.cell == cell && reopened_.typed == typed;
    refused_ = {cell, typed, told, nochmals, range};
    model_->setRefusedText(cell, typed);
    queueRefusedCellLeft();
}

void TDBGrid::queueRefusedCellLeft() {
    if (std::exchange(refusalQueued_, true)) return;
    if (!clickEnd_) clickEnd_ = new ClickEnd(this);
    clickEnd_->watch();
    // After the event that left the cell, when the focus has gone where the user sent it.
    QMetaObject::invokeMethod(this, &TDBGrid::refusalDue, Qt::QueuedConnection);
}

void TDBGrid::refusalDue() {
    // Left by the press of a click: what the click does comes first (a save tells the cell itself,
    // "Abbruch" drops it). Held, it waits for the release; ended (a press and its release may come
    // in one go), once more after what the release set off.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        clickEnd_->waiting = true;
        return;
    }
    if (std::exchange(clickEnd_->released, false)) {
        QMetaObject::invokeMethod(this, &TDBGrid::refusalDue, Qt::QueuedConnection);
        return;
    }
    clickEnd_->stop();
    refusalQueued_ = false;
    refusedCellLeft();
}

void TDBGrid::dropRefusal() {
    // An editor open on the cell keeps what it holds while the cell shows its own value again.
    auto* line = refused_.cell.isValid() ? qobject_cast<QLineEdit*>(view_->indexWidget(refused_.cell)) : nullptr;
    const QString text = line ? line->text() : QString();
    refused_ = {};
    model_->setRefusedText({}, {});
    if (line && line->text() != text) line->setText(text);
}

void TDBGrid::refusedCellLeft() {
    // Written, dropped or taken up again in the meantime; or its box is showing, after which it opens again.
    if (tellingRefusal_ || !refused_.cell.isValid() || refused_.cell.row() != model_->editRow()) return;
    // Asked before the box, which takes the focus while it shows.
    const QWidget* fokus = QApplication::focusWidget();
    // A window opened from the cell (the calculator, a list) or another program took the focus:
    // the cell was not left, and it stays open with the text; leaving it later, or a save, tells.
    if (!fokus || fokus->window() != window()) {
        reopenRefused();
        return;
    }
    // Within the grid the cell keeps the cursor: the user would type into the row he sees marked.
    const bool imGrid = fokus == this || isAncestorOf(fokus);
    if (!imGrid && refused_.again) return;
    if (!refused_.told) tellRefusal(refused_);
    refused_.told = true;
    if (imGrid) reopenRefused();
}

void TDBGrid::tellRefusal(const RefusedCell& refused) {
    const QScopedValueRollback<bool> box(tellingRefusal_, true);
    const Column c = columnSet().columns.value(refused.cell.column());
    // A heading broken inside a word ("Liefer\nmenge") names it whole, one broken between words with a blank.
    static const QRegularExpression umbruch(QStringLiteral("\\s*\\n\\s*(?=\\p{Ll})"));
    QString name = c.caption.isEmpty() ? c.dataField : c.caption;
    name.replace(umbruch, QString());
    name = name.simplified();
    // A number past what the cell holds is told with its limits.
    const std::optional<double> zahl = input::readNumber(refused.typed);
    if (const auto bereich = refused.range ? refused.range : model_->numberRange(refused.cell.column());
        zahl && bereich && (*zahl < bereich->minimum || *zahl > bereich->maximum)) {
        dialogs::message(input::WertebereichMeldung(bereich->minimum, bereich->maximum, name), dialogs::Icon::Warning);
        return;
    }
    dialogs::message(refused.typed.trimmed().isEmpty()
                         ? QStringLiteral("Die Spalte \u201E%1\u201C darf nicht leer sein.\r\rBitte ergänzen Sie die Eingabe!").arg(name)
                         : QStringLiteral("\u201E%1\u201C passt nicht in die Spalte \u201E%2\u201C.\r\rBitte korrigieren Sie die Eingabe!")
                               .arg(refused.typed.trimmed(), name),
                     dialogs::Icon::Warning);
}

void TDBGrid::reopenRefused() {
    const QModelIndex cell = refused_.cell;
    if (!cell.isValid()) return;
    // The editor another cell opened as this one was left holds nothing typed yet.
    if (QWidget* fokus = QApplication::focusWidget(); fokus && view_->viewport()->isAncestorOf(fokus)) {
        QWidget* editor = fokus;
        while (editor->parentWidget() != view_->viewport()) editor = editor->parentWidget();
        if (view_->indexWidget(cell) != editor) view_->dropEditor(editor);
    }
    view_->setCurrentIndex(cell);
    // A new editor takes the refused text from the cell; one the user opened again keeps what it holds.
    if (!view_->editing()) view_->edit(cell);
    const RefusedCell offen = refused_;
    dropRefusal();
    if (offen.told) reopened_ = offen;
    if (QWidget* editor = cellEditor()) editor->setFocus(Qt::OtherFocusReason);
    // Typing corrects the text as a whole, as in the other inputs that refuse.
    if (auto* line = qobject_cast<QLineEdit*>(cellEditor())) line->selectAll();
}

bool TDBGrid::takeOpenCell() {
    // A save names a refusal, however recently it was told.
    reopened_ = {};
    const bool frisch = refusalQueued_;
    view_->closeOpenEditor(true);

    if (!refused_.cell.isValid()) return true;
    // Its row written or dropped meanwhile: nothing is left of it.
    if (refused_.cell.row() != model_->editRow()) {
        dropRefusal();
        return true;
    }
    // Told as the cell was left a moment ago; a refusal the user went on from is named again.
    if (!refused_.told || (!frisch && !refusalQueued_)) tellRefusal(refused_);
    refused_.told = true;
    // Opened after the box: an editor open under it would give up its text as the box takes the focus.
    reopenRefused();
    return false;
}

Outcome TDBGrid::update() {
    if (!takeOpenCell()) return Outcome::Cancelled;
    return model_->update();
}

void TDBGrid::cancelUpdate() {
    view_->closeOpenEditor(false);
    const bool geändert = model_->hasChanges();
    model_->cancelUpdate();
    dropRefusal();
    reopened_ = {};
    if (geändert) emit UpdateCancelled();
}

bool TDBGrid::editActive() const { return view_->inFilter ? filterEditing_ : view_->editing(); }

void TDBGrid::setEditActive(bool on) {
    if (view_->inFilter) {
        filterEditing_ = on;
        if (QLineEdit* cell = filterCell(currentColumn()); cell && on) cell->end(false);
        return;
    }
    if (!on) {
        view_->closeOpenEditor(true);
    } else if (!editActive() && view_->currentIndex().isValid()) {
        view_->edit(view_->currentIndex());
    }
}

void TDBGrid::discardEdit() {
    view_->closeOpenEditor(false);
    reopened_ = {};
}

Outcome TDBGrid::deleteSelected() {
    if (selected_.size() > 1) {
        reportError(kDataErrorDeleteSelection, QStringLiteral("Es können nicht mehrere Zeilen auf einmal gelöscht werden."));
        return Outcome::Failed;
    }
    const qint64 row = selected_.isEmpty() ? currentRow() : (model_->source() ? model_->source()->rowOf(selected_.first()) : -1);
    if (row < 0) return Outcome::Failed;
    // What was typed into the row going goes with it: committed while the view
    // moves off the removed row, it would land in the row that takes its place.
    for (GridView* v : {view_, fixedView_}) v->closeOpenEditor(v->currentIndex().row() != row);
    const Outcome outcome = model_->deleteRow(row);
    if (outcome == Outcome::Done) {
        clearSelectedRows();
        setCurrentRow(std::min<qint64>(row, model_->recordCount() - 1));
        refreshFooters();
    }
    return outcome;
}

void TDBGrid::reportError(int dataError, const QString& text) {
    errorText_ = text;
    int response = 1;
    emit Error(dataError, &response);
    if (response != 0) dialogs::message(text, dialogs::Icon::Warning);
}

// Keys the grid itself acts on when no handler took them: Del deletes, Esc drops the row's changes,
// Down on a new row that holds typed values stores it and goes on to the empty row below it.
bool TDBGrid::editKey(int key, Qt::KeyboardModifiers modifiers) {
    const qint64 addRow = model_->addNewRow();
    if (key == Qt::Key_Down && modifiers == Qt::NoModifier && addRow >= 0 && currentRow() == addRow &&
        model_->editRow() == addRow) {
        const int column = currentColumn();
        if (update() == Outcome::Done) {
            setCurrentRow(model_->addNewRow());
            setCurrentColumn(column);
        }
        return true;
    }
    if (editActive()) return false;
    if (key == Qt::Key_Delete && modifiers == Qt::NoModifier && columnSet().allowDelete) {
        deleteSelected();
        return true;
    }
    if (key == Qt::Key_Escape && model_->editRow() >= 0) {
        cancelUpdate();
        return true;
    }
    return false;
}

// Keys in a filter cell: Left and Right go to the neighbouring cell unless the cell
// is being edited and the caret can still move; a typed character starts editing.
bool TDBGrid::filterKey(QLineEdit* cell, const QKeyEvent* key) {
    const bool right = key->key() == Qt::Key_Right;
    if ((right || key->key() == Qt::Key_Left) && key->modifiers() == Qt::NoModifier) {
        const bool atEdge = !filterEditing_ || (!cell->hasSelectedText() && cell->cursorPosition() == (right ? cell->text().size() : 0));
        if (!atEdge) return false;
        moveFilterCell(int(filters_.indexOf(cell)), right ? 1 : -1);
        return true;
    }
    if (!key->text().isEmpty() && key->text()[0].unicode() >= 32) filterEditing_ = true;
    return false;
}

void TDBGrid::moveFilterCell(int column, int step) {
    QHeaderView* header = view_->horizontalHeader();
    for (int position = header->visualIndex(column) + step; position >= 0 && position < header->count(); position += step) {
        const int logical = header->logicalIndex(position);
        if (header->isSectionHidden(logical)) continue;
        lastColumn_ = logical;
        if (model_->rowCount() > 0) setCurrentColumn(logical);
        view_->inFilter = true;
        filterEditing_ = false;
        filters_[logical]->setFocus();
        filters_[logical]->selectAll();
        return;
    }
}

void TDBGrid::setColumnDropDown(const QString& dataField, TDBDropDown* dropDown) {
    if (dropDown) dropDowns_.insert(dataField.toLower(), dropDown);
    else dropDowns_.remove(dataField.toLower());
    view_->viewport()->update();
}

TDBDropDown* TDBGrid::columnDropDown(int column) const {
    if (column < 0 || column >= columnSet().columns.size()) return nullptr;
    return dropDowns_.value(columnSet().columns[column].dataField.toLower());
}

bool TDBGrid::openDropDown() {
    TDBDropDown* list = columnDropDown(currentColumn());
    const QModelIndex cell = view_->currentIndex();
    if (!list || view_->inFilter || !cell.isValid() || !(model_->flags(cell) & Qt::ItemIsEditable)) return false;
    if (!view_->editing()) view_->edit(cell);
    list->open(this);
    return true;
}

void TDBGrid::closeDropDown() {
    for (const QPointer<TDBDropDown>& list : std::as_const(dropDowns_))
        if (list && list->owner() == this) list->close(false);
}

bool TDBGrid::dropDownOpen() const {
    const TDBDropDown* list = columnDropDown(currentColumn());
    return list && list->IsOpen() && list->owner() == this;
}

QWidget* TDBGrid::cellEditor() const { return view_->editing() ? view_->indexWidget(view_->currentIndex()) : nullptr; }

bool TDBGrid::columnButton(int column) const {
    return columnDropDown(column) || (column >= 0 && column < columnSet().columns.size() && columnSet().columns[column].button);
}

void TDBGrid::pressColumnButton() {
    if (!columnDropDown(currentColumn())) emit ButtonClick(currentColumn());
    else if (dropDownOpen()) closeDropDown();
    else openDropDown();
}

QRect TDBGrid::dropDownButton() const {
    const QModelIndex cell = view_->currentIndex();
    if (!cell.isValid() || view_->editing() || !columnButton(cell.column()) || !(model_->flags(cell) & Qt::ItemIsEditable)) return {};
    const QRect rect = view_->visualRect(cell);
    return QRect(rect.right() - kButtonWidth + 1, rect.top(), kButtonWidth, rect.height());
}

bool TDBGrid::keyDownFromList(int key, Qt::KeyboardModifiers modifiers) {
    keyModifiers_ = modifiers;
    bool consumed = false;
    emit KeyDown(key, &consumed);
    return consumed;
}

// F4 and Alt+Down open the list of the current column.
bool TDBGrid::dropDownKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool f4 = key == Qt::Key_F4 && modifiers == Qt::NoModifier;
    const bool altDown = key == Qt::Key_Down && modifiers == Qt::AltModifier;
    return (f4 || altDown) && !view_->inFilter && openDropDown();
}

bool TDBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->horizontalScrollBar()) {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) placeFixedPane();
        return QWidget::eventFilter(watched, event);
    }
    auto* cell = qobject_cast<QLineEdit*>(watched);
    if (cell && filters_.contains(cell) && event->type() == QEvent::FocusIn) {
        view_->inFilter = true;
        filterEditing_ = false;
        int column = int(filters_.indexOf(cell));
        if (model_->rowCount() > 0 && column != currentColumn()) {
            setCurrentColumn(column);
        } else {
            lastColumn_ = column;
            emit RowColChange();
        }
    }
    if (watched == view_ && event->type() == QEvent::FocusIn) view_->inFilter = false;

    if (event->type() == QEvent::MouseButtonPress && watched == view_->viewport() &&
        dropDownButton().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        if (columnDropDown(currentColumn())) openDropDown();
        else emit ButtonClick(currentColumn());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == view_->viewport() || watched == fixedView_->viewport()))
        clearSelectedColumns();
    if (cell && filters_.contains(cell) && event->type() == QEvent::MouseButtonPress) filterEditing_ = true;
    if (watched == view_->horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) userSizing_ = true;
        if (event->type() == QEvent::MouseButtonRelease) userSizing_ = false;
    }
    if ((watched == view_ || (cell && cell == cellEditor())) && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35) {
            keyModifiers_ = key->modifiers();
            bool claimed = false;
            emit ClaimKey(key->key(), &claimed);
            if (claimed) {
                key->accept();
                return true;
            }
        }
    }
    if ((watched == view_ || cell) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool consumed = false;
        keyModifiers_ = key->modifiers();
        emit KeyDown(key->key(), &consumed);
        if (consumed) return true;
        if (watched == view_ && editKey(key->key(), key->modifiers())) return true;
        if ((watched == view_ || cell == cellEditor()) && dropDownKey(key->key(), key->modifiers())) return true;
        if (cell && filters_.contains(cell) && filterKey(cell, key)) return true;
        if (enterMovesOn_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) &&
            (watched == view_ || cell == cellEditor()) && !view_->inFilter && !dropDownOpen()) {
            // The way Tab goes: the cell's text is taken and the next cell's editor opens.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
        if (watched == view_ && !key->text().isEmpty() && key->text()[0].unicode() >= 32) emit KeyPress(key->text()[0].unicode());
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        emit MouseUp(mouse->button(), widget->mapTo(this, mouse->position().toPoint()));
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QPoint p = static_cast<QWidget*>(watched)->mapTo(this, help->pos());
        // Cells by their codes: column -1 the record selector, row -1 the heading, -6 the footer.
        int column = pointColumn(p);
        int row = pointRow(p);
        QString whole;
        if (auto* footer = qobject_cast<QLabel*>(watched); footer && footers_.contains(footer)) {
            column = int(footers_.indexOf(footer));
            row = kFooterRow;
            if (const QString& sum = columnSet().columns[column].footerText; footer->text() != sum) whole = sum;
        } else if (watched == view_->horizontalHeader() || watched == view_->horizontalHeader()->viewport()) {
            column = view_->horizontalHeader()->logicalIndexAt(help->pos());
            row = kHeadingRow;
        } else if (watched == view_->verticalHeader() || watched == view_->verticalHeader()->viewport()) {
            column = kSelectorColumn;
        }
        QString tip = cellTip(column, row);
        // A cell or footer whose text is cut shows it whole.
        if (tip.isEmpty()) tip = whole;
        if (tip.isEmpty() && watched == view_->viewport()) {
            const QModelIndex index = view_->indexAt(help->pos());
            const QString text = index.data(Qt::DisplayRole).toString();
            if (view_->fontMetrics().horizontalAdvance(text) > view_->visualRect(index).width() - 6) tip = text;
        }
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarfin::grid
