/*
 * Ties radio buttons to stored values by one number: a button's id in the group is its position in
 * values_. Clicks, setIndex and setValue all end in the button group, which alone holds the
 * choice; value goes back from the checked id to the stored value.
 */
#include "platform/input/windows/OptionSet.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace zarfin::input {

OptionSet::OptionSet(QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), layout_(new QGridLayout(this)) {
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(1);
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // Switching toggles two buttons, one off and one on; reacting to the one turned on gives a
        // single signal.
        if (checked) emit valueChanged();
    });
}

void OptionSet::addOption(const QString& caption, const QVariant& value) {
    auto* b = new QRadioButton(caption, this);
    // The id is taken before the value is appended, so it equals the value's coming position.
    group_->addButton(b, int(values_.size()));
    values_.append(value);
    relayout();
}

QRadioButton* OptionSet::button(int index) const {
    return qobject_cast<QRadioButton*>(group_->button(index));
}

void OptionSet::setColumns(int columns) {
    columns_ = std::max(1, columns);
    relayout();
}

void OptionSet::relayout() {
    // Rounds up and fills column by column: 5 options in 2 columns give (5 + 2 - 1) / 2 = 3 rows,
    // options 0 to 2 in the first column, 3 and 4 in the second.
    const int rows = (count() + columns_ - 1) / columns_;
    for (int i = 0; i < count(); ++i) layout_->addWidget(group_->button(i), i % std::max(1, rows), i / std::max(1, rows));
}

int OptionSet::index() const {
    return group_->checkedId();
}

void OptionSet::setIndex(int index) {
    if (index >= 0 && index < count()) {
        group_->button(index)->setChecked(true);
        return;
    }
    if (QAbstractButton* b = group_->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for this step.
        group_->setExclusive(false);
        b->setChecked(false);
        group_->setExclusive(true);
    }
}

QVariant OptionSet::value() const {
    const int i = index();
    return i >= 0 ? values_[i] : QVariant();
}

void OptionSet::setValue(const QVariant& value) {
    // Compares as text, so the number 1 finds a stored "1"; the first match wins.
    for (int i = 0; i < count(); ++i)
        if (!value.isNull() && values_[i].toString() == value.toString()) {
            setIndex(i);
            return;
        }
    setIndex(-1);
}

} // namespace zarfin::input
