// The multi-column drop-down list: an edit field showing the list field of the
// chosen row and a drop-down grid of rows from a recordset. Its value is the
// bound column of the chosen row (BoundText). With LimitToList a typed text that
// no row shows raises NotInList. The drop-down grid carries the columns, styles
// and the named layout, so the grid services work on it.
#pragma once

#include "platform/grid/windows/TDBGrid.h"

#include <QVariant>
#include <memory>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zarfin::grid {

class TDBCombo : public QWidget {
    Q_OBJECT
public:
    explicit TDBCombo(QWidget* parent = nullptr);
    ~TDBCombo() override;

    void setRecordset(const jet::Recordset& recordset);
    // A fixed list (the items of an unbound combo): columns by name, one row
    // per item; the combo keeps the rows.
    void setItems(const QStringList& columns, const QList<QStringList>& rows);
    QList<QStringList> items() const;
    // The drop-down grid: columns, layout name, heading clicks, moves.
    TDBGrid* list() const { return list_; }
    QLineEdit* editor() const { return edit_; }

    QString text() const;
    void setText(const QString& text);
    QString BoundColumn() const { return boundColumn_; }
    void setBoundColumn(const QString& field) { boundColumn_ = field; }
    QString ListField() const { return listField_; }
    void setListField(const QString& field) { listField_ = field; }
    // The bound column's value of the current row; "" (Null) selects none.
    QVariant BoundText() const { return boundText_; }
    void setBoundText(const QVariant& value);
    // A record's value, whatever was shown before: its row when the list
    // holds it (by the bound column, else by the list field), else the value
    // itself; Null shows empty.
    void showValue(const QVariant& value);
    void setBookmark(const QByteArray& bookmark);
    // Takes what was typed as leaving the input does: the row that shows it.
    void commit();
    // The text the value shows: its row's list field, else the value itself; "" for Null.
    QString valueText() const;
    QByteArray bookmark() const { return list_->bookmark(); }

    bool LimitToList = false;
    // Rows the open drop-down shows.
    int MaxComboItems = 12;
    // Width of the drop-down in twips; 0 gives the sum of the visible columns.
    double DropdownWidth = 0;

    bool IsOpen() const;
    void OpenCombo();
    void CloseCombo();

signals:
    void ItemChange();
    void NotInList(const QString& entry);
    void Close();
    void GotFocus();
    void KeyDown(int key, bool* consumed);
    void KeyPress(int key, bool* consumed);
    void KeyUp(int key);
    void MouseUp(Qt::MouseButton button, const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseRow(qint64 row);
    void unhighlight();
    qint64 rowOf(const QString& field, const QVariant& value) const;

    QLineEdit* edit_;
    QToolButton* button_;
    TDBGrid* list_;
    QString boundColumn_, listField_;
    QVariant boundText_;
    std::unique_ptr<DatenArray> items_;
};

} // namespace zarfin::grid
