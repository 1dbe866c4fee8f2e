/*
 * Pairs a line edit and an arrow button with a popup grid, and keeps the chosen value apart from
 * the text that shows it. Clicks, Enter, typed text, bookmarks and assigned values that find a row
 * all end in chooseRow, which moves the grid's current row, stores the bound value, fills the edit
 * and emits ItemChange. rowOf does the searching, over whatever source the grid's model holds. The
 * bound and list field names are read at each lookup, so they must be set before a value is
 * assigned that should find its row.
 */
#include "platform/grid/windows/TDBCombo.h"

#include "platform/grid/DatenArray.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

namespace zarfin::grid {

TDBCombo::TDBCombo(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)), list_(new TDBGrid) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    edit_->setObjectName("Eingabe");
    button_->setArrowType(Qt::DownArrow);
    // A click on the arrow leaves the focus in the edit, so it does not by itself end the editing
    // and run commit.
    button_->setFocusPolicy(Qt::NoFocus);
    list_->setObjectName("Liste");
    list_->setWindowFlags(Qt::Popup);
    list_->changeColumns([](ColumnSet& s) { s.recordSelectors = false; });
    setFocusProxy(edit_);
    connect(button_, &QToolButton::clicked, this, [this] { IsOpen() ? CloseCombo() : OpenCombo(); });
    connect(list_->view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        chooseRow(index.row());
        CloseCombo();
    });
    connect(list_, &TDBGrid::MouseUp, this, &TDBCombo::MouseUp);
    // Qt emits editingFinished on Enter as well as on loss of focus, so commit runs for both.
    connect(edit_, &QLineEdit::editingFinished, this, &TDBCombo::commit);
    edit_->installEventFilter(this);
    list_->installEventFilter(this);
}

// The grid was created without a parent, so Qt does not delete it with the combo. items_ goes only
// after this body, so the array outlives the grid that was given its pointer.
TDBCombo::~TDBCombo() { delete list_; }

void TDBCombo::setRecordset(const jet::Recordset& recordset) {
    list_->setRecordset(recordset);
    // A value set earlier is looked up again in the new rows; if none holds it, value and text
    // stay as they were.
    if (!boundText_.toString().isEmpty()) setBoundText(boundText_);
}

void TDBCombo::setItems(const QStringList& columns, const QList<QStringList>& rows) {
    auto array = std::make_unique<DatenArray>(0, qint64(rows.size()) - 1, 0, int(columns.size()) - 1);
    array->setColumnNames(columns);
    // A row shorter than the column list is filled up with empty strings, because QList::value
    // returns a default past the end; surplus entries are dropped.
    for (qint64 r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) array->setValue(r, c, rows[r].value(c));
    // The order matters: the grid gets the new array first, clearFields then builds the columns
    // from its names, and only the move into items_ frees the array shown before.
    list_->setArray(array.get());
    list_->clearFields();
    items_ = std::move(array);
    if (!boundText_.toString().isEmpty()) setBoundText(boundText_);
}

QList<QStringList> TDBCombo::items() const {
    QList<QStringList> rows;
    if (!items_) return rows;
    for (qint64 r = 0; r < items_->Count(1); ++r) {
        QStringList row;
        for (int c = 0; c < items_->Count(2); ++c) row.append(items_->Value(r, c).toString());
        rows.append(row);
    }
    return rows;
}

QString TDBCombo::text() const { return edit_->text(); }
void TDBCombo::setText(const QString& text) { edit_->setText(text); }

// Compares as text without regard to case, so the number 5 finds "5", and the first match wins.
// Gives -1 without a source, for an unknown field or when nothing matches. An empty text would
// match an empty cell; setBoundText, showValue and commit sort that out before they search.
qint64 TDBCombo::rowOf(const QString& field, const QVariant& value) const {
    const GridModel* model = list_->model();
    if (!model->source()) return -1;
    const int f = model->source()->fieldOf(field, -1);
    if (f < 0) return -1;
    const QString wanted = value.toString();
    for (qint64 r = 0; r < model->rowCount(); ++r)
        for (const QVariantList& row : model->source()->rows(r, 1))
            if (row.value(f).toString().compare(wanted, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

void TDBCombo::chooseRow(qint64 row) {
    GridModel* model = list_->model();
    // An invalid row changes nothing and emits nothing, so callers may pass the -1 of a failed
    // search.
    if (!model->source() || row < 0 || row >= model->rowCount()) return;
    list_->setCurrentRow(row);
    const QVariantList values = model->source()->rows(row, 1).value(0);
    const int bound = model->source()->fieldOf(boundColumn_, -1);
    // Without a list field the bound column is shown. With bound column "Nr" and list field
    // "Name", the row (7, "Holz") stores 7 and shows "Holz".
    const int shown = model->source()->fieldOf(listField_.isEmpty() ? boundColumn_ : listField_, -1);
    boundText_ = bound >= 0 ? values.value(bound) : QVariant();
    edit_->setText(shown >= 0 ? values.value(shown).toString() : QString());
    emit ItemChange();
}

void TDBCombo::setBoundText(const QVariant& value) {
    if (value.toString().isEmpty()) {
        boundText_ = QVariant();
        unhighlight();
        return;
    }
    qint64 row = rowOf(boundColumn_, value);
    // Unlike showValue, a value that no row holds is ignored here and the earlier choice stays.
    if (row >= 0) chooseRow(row);
}

void TDBCombo::showValue(const QVariant& value) {
    const QString text = value.isNull() ? QString() : value.toString();
    const qint64 row = text.isEmpty() ? -1 : rowOf(boundColumn_.isEmpty() ? listField_ : boundColumn_, value);
    if (row >= 0) {
        chooseRow(row);
        return;
    }
    // No row holds the value, so it stands for itself: 42 is stored and shown as "42". ItemChange
    // is not emitted on this path.
    boundText_ = text.isEmpty() ? QVariant() : value;
    edit_->setText(text);
    unhighlight();
}

// Works from the stored value, not from the edit, so text still being typed does not show up here;
// the current row is not moved either.
QString TDBCombo::valueText() const {
    if (boundText_.isNull()) return {};
    const GridModel* model = list_->model();
    const qint64 row = rowOf(boundColumn_.isEmpty() ? listField_ : boundColumn_, boundText_);
    if (row < 0 || !model->source()) return boundText_.toString();
    const int shown = model->source()->fieldOf(listField_.isEmpty() ? boundColumn_ : listField_, -1);
    return shown >= 0 ? model->source()->rows(row, 1).value(0).value(shown).toString() : boundText_.toString();
}

// A value that no row holds leaves no row of an earlier value for Enter to take.
void TDBCombo::unhighlight() { list_->view()->setCurrentIndex({}); }

void TDBCombo::setBookmark(const QByteArray& bookmark) {
    if (list_->model()->source()) chooseRow(list_->model()->source()->rowOf(bookmark));
}

void TDBCombo::commit() {
    const QString entry = edit_->text().trimmed();
    if (entry.isEmpty()) return;
    // The shown text is tried first, so an entry that is one row's list text and another row's
    // bound value takes the former.
    qint64 row = rowOf(listField_.isEmpty() ? boundColumn_ : listField_, entry);
    // The value itself typed (the letter "R" of "Rechnung") finds its row too.
    if (row < 0 && !listField_.isEmpty()) row = rowOf(boundColumn_, entry);
    // Taking the row also puts its own spelling into the edit: "holz" becomes "Holz".
    if (row >= 0) chooseRow(row);
    else if (LimitToList) emit NotInList(entry);
}

bool TDBCombo::IsOpen() const { return list_->isVisible(); }

void TDBCombo::OpenCombo() {
    const ColumnSet& set = list_->columnSet();
    double width = DropdownWidth;
    if (width <= 0) {
        // Widths are summed in twips and divided by 15 below: visible columns of 1500 and 2250
        // give 4100 twips, so 273 pixels, but never less than the combo's own width.
        width = 350;
        for (const Column& c : set.columns)
            if (c.visible) width += c.width;
    }
    // An empty list still opens one row high; 40 rows with MaxComboItems at 12 open 12 high.
    const int rows = std::max(1, std::min<int>(MaxComboItems, list_->model()->rowCount()));
    const int rowHeight = list_->view()->verticalHeader()->defaultSectionSize();
    // The filter bar's share repeats the strip height that TDBGrid::rebuildStrips sets; change
    // both together.
    const int height = list_->view()->horizontalHeader()->sizeHint().height() + rowHeight * rows + 4 +
                       (set.filterBar ? list_->fontMetrics().height() + 6 : 0);
    list_->resize(std::max(int(width / 15), this->width()), height);
    list_->move(mapToGlobal(QPoint(0, this->height())));
    list_->show();
}

void TDBCombo::CloseCombo() { list_->hide(); }

bool TDBCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::FocusIn) emit GotFocus();
    // Close hangs on the Hide event rather than on CloseCombo, so it also comes when Qt closes the
    // popup after a click elsewhere.
    if (watched == list_ && event->type() == QEvent::Hide) emit Close();
    // Keys in the open list that its rows leave alone: Enter takes the row the arrows went to, Esc closes.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseRow(list_->currentRow());
            CloseCombo();
            return true;
        }
        if (key == Qt::Key_Escape) {
            CloseCombo();
            return true;
        }
    }
    if (watched == edit_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyRelease) {
            emit KeyUp(key->key());
            return false;
        }
        // KeyDown is asked first, and KeyPress follows only for Enter or a key that carries text.
        // A handler that sets consumed keeps the key from the edit. The keypad's Enter is reported
        // to KeyPress as Key_Return.
        bool consumed = false;
        emit KeyDown(key->key(), &consumed);
        if (!consumed && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || !key->text().isEmpty()))
            emit KeyPress(key->key() == Qt::Key_Enter ? Qt::Key_Return : key->key(), &consumed);
        return consumed;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarfin::grid
