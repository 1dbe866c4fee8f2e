// The drop-down grid of a grid column: a grid of rows from its own recordset
// that opens under the current cell of the grid column it is attached to (F4,
// Alt+Down or the cell button). The cell editor keeps the focus while the list
// is open: Up, Down and the page keys move in the list, Enter takes the row's
// DataField value into the cell, Esc closes the list and leaves the cell as it
// was. Being a grid, it has columns, styles, heading clicks and named layouts.
#pragma once

#include "platform/grid/windows/TDBGrid.h"

#include <QPointer>

namespace zarfin::grid {

class TDBDropDown : public TDBGrid {
    Q_OBJECT
public:
    explicit TDBDropDown(QWidget* parent = nullptr);
    ~TDBDropDown() override;

    // The field whose value goes into the grid cell.
    QString DataField() const { return dataField_; }
    void setDataField(const QString& field) { dataField_ = field; }
    // The field matched against the cell's text when the list opens.
    QString ListField() const { return listField_.isEmpty() ? dataField_ : listField_; }
    void setListField(const QString& field) { listField_ = field; }

    // Open under the current cell of `owner`; the grid calls these.
    bool IsOpen() const { return isVisible(); }
    void open(TDBGrid* owner);
    // Closes the list; `take` writes the current row's DataField value into the cell.
    void close(bool take);
    // The grid the list is open for, nullptr while it is closed.
    TDBGrid* owner() const { return owner_; }

    // The first row whose `field` equals `value` (without regard to case), -1 none.
    qint64 rowOfValue(const QString& field, const QVariant& value) const;
    // The value of `field` in the current row.
    QVariant currentValue(const QString& field) const;

signals:
    void DropDownOpen();
    void DropDownClose();
    // The current row of the list changed.
    void RowChange();

private:
    friend class OpenListFilter;
    // Keys of the cell editor and clicks anywhere while the list is open.
    bool whileOpen(QObject* watched, QEvent* event);
    bool listKey(int key, Qt::KeyboardModifiers modifiers);
    void place();

    QString dataField_, listField_;
    QPointer<TDBGrid> owner_;
    QPointer<QWidget> editor_;
    qint64 lastRow_ = -1;
    QObject* openFilter_;
};

} // namespace zarfin::grid
