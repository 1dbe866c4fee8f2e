// The option set: a set of option buttons, each standing for a stored value;
// the set's value is the value of the chosen button, its index -1 when none.
#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace zarfin::input {

class OptionSet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit OptionSet(QWidget* parent = nullptr);

    // Adds a button with its caption (with access key) and the value it stores.
    void addOption(const QString& caption, const QVariant& value);
    int count() const { return int(values_.size()); }
    QRadioButton* button(int index) const;
    // Buttons are laid out in this many columns (1 by default).
    void setColumns(int columns);

    // The chosen button, -1 for none.
    int index() const;
    void setIndex(int index);
    // The chosen button's value; Null for none. A value no button stands for chooses none.
    QVariant value() const;
    void setValue(const QVariant& value);

signals:
    void valueChanged();

private:
    void relayout();

    QButtonGroup* group_;
    QGridLayout* layout_;
    QList<QVariant> values_;
    int columns_ = 1;
};

} // namespace zarfin::input
