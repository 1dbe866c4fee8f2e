/*
 * Floats a list grid at the current cell of another grid while the keyboard focus stays with that
 * grid or its cell editor. open remembers owner and editor, picks the row matching the cell's
 * text, places the window and puts a filter on the application. While it is installed, whileOpen
 * passes the list's keys to listKey and closes the list on clicks elsewhere. close removes the
 * filter, forgets the owner and, if asked, writes the current row's data field into the cell. A
 * set owner_ is what makes the event handling act, so it is cleared before anything is written or
 * emitted.
 */
#include "platform/grid/windows/TDBDropDown.h"

#include "platform/grid/RowSource.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTableView>

namespace zarfin::grid {

namespace {
// Column widths are in twips, 15 to a pixel at 96 dpi, as in TDBGrid.
constexpr int kPixelTwips = 15;
constexpr int kDefaultRows = 12;
} // namespace

// Watches the whole application while a list is open, apart from the list's own
// filters on its parts.
class OpenListFilter : public QObject {
public:
    // A separate object, because TDBGrid::eventFilter already serves the grid's own parts and
    // would otherwise be run for events of the whole application.
    explicit OpenListFilter(TDBDropDown* list) : QObject(list), list_(list) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return list_->whileOpen(watched, event); }

private:
    TDBDropDown* list_;
};

TDBDropDown::TDBDropDown(QWidget* parent) : TDBGrid(parent), openFilter_(new OpenListFilter(this)) {
    // A window of its own above the grid that never takes the focus from the cell editor.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A click that moved the focus into the list would make the cell editor close, and the list
    // with it.
    view()->setFocusPolicy(Qt::NoFocus);
    view()->horizontalHeader()->setFocusPolicy(Qt::NoFocus);
    changeColumns([](ColumnSet& s) { s.recordSelectors = false; });
    hide();
    connect(view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        // The row must be current before closing, since close reads the value from the current
        // row.
        setCurrentRow(index.row());
        close(true);
    });
    connect(this, &TDBGrid::RowColChange, this, [this] {
        // RowColChange also comes when only the column changes; lastRow_ filters those out.
        if (currentRow() == lastRow_) return;
        lastRow_ = currentRow();
        emit RowChange();
    });
}

// The filter object is a child and dies only in the QObject destructor; taken off here, it cannot
// call whileOpen on a half destroyed list.
TDBDropDown::~TDBDropDown() { qApp->removeEventFilter(openFilter_); }

qint64 TDBDropDown::rowOfValue(const QString& field, const QVariant& value) const {
    RowSource* source = model()->source();
    if (!source || field.isEmpty() || value.toString().isEmpty()) return -1;
    if (auto* records = dynamic_cast<RecordsetSource*>(source)) {
        try {
            // The search runs on a clone, so the list's own recordset keeps its position.
            // AbsolutePosition counts from 0 and serves directly as the grid row.
            jet::Recordset finder = records->recordset().Clone();
            finder.FindFirst(jet::sql::name(field) + " = " + jet::sql::quoted(value.toString()));
            return finder.NoMatch() ? -1 : finder.AbsolutePosition();
        } catch (const jet::JetError& fehler) {
            // A failed search counts as no match; the list still opens.
            jet::logError(QStringLiteral("TDBDropDown.rowOfValue"), fehler);
            return -1;
        }
    }
    const int f = source->fieldOf(field, -1);
    if (f < 0) return -1;
    const QList<QVariantList> rows = source->rows(0, source->rowCount());
    for (qint64 r = 0; r < rows.size(); ++r)
        if (rows[r].value(f).toString().compare(value.toString(), Qt::CaseInsensitive) == 0) return r;
    return -1;
}

QVariant TDBDropDown::currentValue(const QString& field) const {
    RowSource* source = model()->source();
    const qint64 row = currentRow();
    if (!source || row < 0) return {};
    const int f = source->fieldOf(field, -1);
    return f < 0 ? QVariant() : source->rows(row, 1).value(0).value(f);
}

void TDBDropDown::open(TDBGrid* owner) {
    if (!owner) return;
    // A list still open for another cell is closed without taking a value, so each opening gets
    // its own DropDownClose.
    if (IsOpen()) close(false);
    owner_ = owner;
    editor_ = owner->cellEditor();
    // Emitted with owner_ already set and before the search, so a handler can ask for the owner
    // and fill the list first.
    emit DropDownOpen();
    const auto* line = qobject_cast<QLineEdit*>(editor_.data());
    const qint64 row = rowOfValue(ListField(), line ? QVariant(line->text()) : owner->columnValue(owner->currentColumn()));
    // Without a match the list keeps its earlier row, or starts on row 0 if it had none.
    if (row >= 0 || currentRow() < 0) setCurrentRow(std::max<qint64>(row, 0));
    lastRow_ = currentRow();
    place();
    show();
    raise();
    // An editor that goes away, as when the cell is left, takes the list with it.
    if (editor_) connect(editor_, &QObject::destroyed, this, [this] { close(false); });
    qApp->installEventFilter(openFilter_);
}

void TDBDropDown::close(bool take) {
    qApp->removeEventFilter(openFilter_);
    // Already closed, or the owner was destroyed and its QPointer is null: no cell to write to,
    // and no DropDownClose.
    if (!owner_) {
        hide();
        return;
    }
    TDBGrid* owner = owner_;
    QWidget* editor = editor_;
    // Cleared first, so that a close called from a handler during the write below ends in the
    // branch above and DropDownClose is emitted once.
    owner_ = nullptr;
    editor_ = nullptr;
    // Drops the destroyed connection made in open; otherwise each opening on the same editor would
    // add another.
    if (editor) editor->disconnect(this);
    if (take && currentRow() >= 0) {
        // The cell holds the value at once, so that DropDownClose handlers read it.
        const QVariant value = currentValue(DataField());
        owner->setColumnValue(owner->currentColumn(), value);
        // The open editor gets the text too, since it would otherwise commit its old text over the
        // value.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(value.toString());
    }
    hide();
    emit DropDownClose();
}

void TDBDropDown::place() {
    if (!testAttribute(Qt::WA_Resized)) {
        // Not sized by its window: its visible columns and at most a dozen rows.
        int width = 350;
        for (const Column& c : columnSet().columns)
            if (c.visible) width += c.width;
        const int rows = int(std::clamp<qint64>(model()->rowCount(), 1, kDefaultRows));
        resize(width / kPixelTwips, view()->horizontalHeader()->sizeHint().height() +
                                           view()->verticalHeader()->defaultSectionSize() * rows + 2 * view()->frameWidth());
    }
    QTableView* grid = owner_->view();
    const QRect cell = grid->visualRect(grid->currentIndex());
    QPoint at = grid->viewport()->mapToGlobal(cell.bottomLeft());
    if (const QScreen* screen = owner_->screen()) {
        const QRect area = screen->availableGeometry();
        // If the list would pass the screen's bottom it goes above the cell: with the bottom at
        // 1079, a cell from 983 to 1000 and a list 200 high, 1200 is too far and the top becomes
        // 783.
        if (at.y() + height() > area.bottom()) at.setY(grid->viewport()->mapToGlobal(cell.topLeft()).y() - height());
        // The left limit is applied last, so a list wider than the screen keeps its left edge
        // visible.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() - width())));
    }
    move(at);
}

bool TDBDropDown::listKey(int key, Qt::KeyboardModifiers modifiers) {
    // One row less than fits, so a row stays in sight across a page: 216 pixels at 18 per row give
    // 11. The inner max guards against division by zero.
    const qint64 page = std::max(1, view()->viewport()->height() / std::max(1, view()->verticalHeader()->defaultSectionSize()) - 1);
    const qint64 last = model()->rowCount() - 1;
    const bool alt = modifiers & Qt::AltModifier;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt with an arrow closes without taking, so Alt+Down both opens and closes the list.
        if (alt) {
            close(false);
            return true;
        }
        // Stops at the ends instead of wrapping; the key is used up even when the row stays.
        setCurrentRow(std::clamp<qint64>(currentRow() + (key == Qt::Key_Down ? 1 : -1), 0, last));
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        setCurrentRow(std::clamp<qint64>(currentRow() + (key == Qt::Key_PageDown ? page : -page), 0, last));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: close(true); return true;
    case Qt::Key_Escape:
    case Qt::Key_F4: close(false); return true;
    default: return false;
    }
}

bool TDBDropDown::whileOpen(QObject* watched, QEvent* event) {
    if (!owner_) return false;
    // The application filter meets a key at several objects on its way; acting on this one alone
    // handles it once.
    QObject* keyTarget = editor_ ? static_cast<QObject*>(editor_.data()) : static_cast<QObject*>(owner_->view());
    if (watched == keyTarget && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // These must match the cases of listKey: a key handled there but absent here never reaches
        // it.
        static const QList<int> listKeys = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown,
                                            Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_F4};
        if (!listKeys.contains(key->key())) return false;
        // The keys of an open list are the list's, not a shortcut's of the window.
        if (event->type() == QEvent::ShortcutOverride) {
            // Once accepted, the key comes again as a KeyPress and is handled below.
            event->accept();
            return true;
        }
        // The grid's handlers see the key first and may keep it from the list.
        if (owner_->keyDownFromList(key->key(), key->modifiers())) return true;
        // A KeyDown handler may have closed the list; the key is then swallowed.
        return owner_ ? listKey(key->key(), key->modifiers()) : true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // isAncestorOf does not count the widget itself, hence the separate comparisons.
        const bool inside = widget && (widget == this || isAncestorOf(widget) || (editor_ && (widget == editor_ || editor_->isAncestorOf(widget))));
        if (!inside) {
            // A click on the cell button closes the list rather than opening it again.
            const bool button = widget == owner_->view()->viewport() &&
                                owner_->dropDownButton().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The button is tested before this call because close clears owner_. Only a press on
            // the button is swallowed; others go on to their widget.
            close(false);
            return button;
        }
    }
    return false;
}

} // namespace zarfin::grid
