#include "platform/input/windows/TDBNumber.h"

#include "platform/format/Format.h"
#include "platform/input/NumberText.h"

#include <QKeyEvent>

namespace zarfin::input {

TDBNumber::TDBNumber(QWidget* parent) : InputLine(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TDBNumber::setValue(std::optional<double> value) {
    const bool changed = value != value_;
    value_ = value;
    showValue();
    if (changed) emit valueChanged();
}

QVariant TDBNumber::variantValue() const { return value_ ? QVariant(*value_) : QVariant(); }

void TDBNumber::setVariantValue(const QVariant& value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    setValue(value.isNull() || !ok ? std::nullopt : std::optional<double>(v));
}

void TDBNumber::setEditFormat(const QString& format) {
    editFormat_ = format;
    showValue();
}

void TDBNumber::setDisplayFormat(const QString& format) {
    displayFormat_ = format;
    showValue();
}

void TDBNumber::setNumberLocale(const QLocale& locale) {
    locale_ = locale;
    showValue();
}

void TDBNumber::setRange(double minimum, double maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void TDBNumber::clearValue() {
    setValue(std::nullopt);
    setDataChanged(true);
}

void TDBNumber::commit() {
    const std::optional<double> typed = parseNumber(text(), locale_);
    if (typed && (*typed < minimum_ || *typed > maximum_)) {
        showValue();
        emit invalidRange();
        return;
    }
    if (typed != value_) setDataChanged(true);
    setValue(typed);
}

void TDBNumber::showValue() {
    const bool editing = hasFocus();
    const QString& preferred = editing ? editFormat_ : displayFormat_;
    const QString& other = editing ? displayFormat_ : editFormat_;
    setText(format::formatNumber(value_, preferred.isEmpty() ? other : preferred, locale_, format::Percent::Unit));
}

void TDBNumber::focusInEvent(QFocusEvent* event) {
    showValue();
    InputLine::focusInEvent(event);
}

void TDBNumber::focusOutEvent(QFocusEvent* event) {
    commit();
    InputLine::focusOutEvent(event);
}

bool TDBNumber::handleKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) commit();
    return false;
}

} // namespace zarfin::input
