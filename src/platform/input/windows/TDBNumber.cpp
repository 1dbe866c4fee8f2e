#include "platform/input/windows/TDBNumber.h"

#include "platform/format/Format.h"
#include "platform/input/Bereichsmeldungen.h"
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

bool TDBNumber::readable(const QString& typed) const {
    // The text shows the edit format while focused, else the display format.
    return isNumberText(typed, locale_, unit(editFormat_)) || isNumberText(typed, locale_, unit(displayFormat_));
}

std::optional<double> TDBNumber::typedValue() const {
    const QString typed = text();
    if (typed == shownText()) return value_;
    if (!readable(typed)) return std::nullopt;
    return parseNumber(typed, locale_);
}

bool TDBNumber::commit() { return take(false); }

bool TDBNumber::take(bool leaving) {
    const QString typed = text();
    const bool zahl = isReadOnly() || readable(typed);
    // Left as shown, the text is the value the input holds: words a format writes for it
    // ("ausgeschaltet" for 0), or a value stored before its limits held, which only what
    // is typed must keep to.
    if (typed == shownText()) return true;
    const std::optional<double> value = zahl ? parseNumber(typed, locale_) : std::nullopt;
    if (!zahl) return refuse(notANumberMessage(typed, fieldName()), leaving);
    if (value && (*value < minimum_ || *value > maximum_))
        return refuse(WertebereichMeldung(minimum_, maximum_, caption()), leaving);
    if (value != value_) setDataChanged(true);
    setValue(value);
    return true;
}

void TDBNumber::spinBy(int step) {
    if (!commit()) return;
    const double next = value_.value_or(0.0) + step;
    if (next < minimum_ || next > maximum_) return;
    setValue(next);
    setDataChanged(true);
}

QString TDBNumber::unit(const QString& format) const {
    // What the format writes behind the digits ("%" of "0.00 %").
    const QString sample = format::formatNumber(1.0, format, locale_, format::Percent::Unit);
    qsizetype last = sample.size();
    while (last > 0 && !sample[last - 1].isDigit()) --last;
    return sample.mid(last).trimmed();
}

QString TDBNumber::shownText() const { return shownText(hasFocus()); }

QString TDBNumber::shownText(bool editing) const {
    const QString& preferred = editing ? editFormat_ : displayFormat_;
    const QString& other = editing ? displayFormat_ : editFormat_;
    return format::formatNumber(value_, preferred.isEmpty() ? other : preferred, locale_, format::Percent::Unit);
}

void TDBNumber::showValue() { setText(shownText()); }

void TDBNumber::focusOutEvent(QFocusEvent* event) {
    // The box telling a refusal takes the focus; the text it tells about is not read again meanwhile.
    if (!telling() && !frameTookFocus(event)) take(true);
    InputLine::focusOutEvent(event);
}

bool TDBNumber::handleKey(QKeyEvent* event) {
    // The first character typed before the focus arrives replaces the value, as
    // typing after entering does, rather than joining the displayed text.
    if (!hasFocus() && !isModified() && !event->text().isEmpty()) {
        setText(shownText(true));
        selectAll();
    }
    // A refused value keeps the focus here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return !commit();
    return false;
}

} // namespace zarfin::input
