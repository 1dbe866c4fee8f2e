/*
 * Holds an optional date and keeps the line's text in step with it. Typed text goes through take,
 * which parses it, checks the limits and hands it to setValue; setValue stores the date, rewrites
 * the text and signals a real change. Spinning, clearing and the calendar go through setValue as
 * well. setValue leaves the data-changed mark alone, so the paths that stand for user input set it
 * themselves.
 */
#include "platform/input/windows/TDBDate.h"

#include "platform/format/Format.h"
#include "platform/input/Bereichsmeldungen.h"
#include "platform/input/DateText.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace zarfin::input {

TDBDate::TDBDate(QWidget* parent) : InputLine(parent) {
    connect(this, &InputLine::dropDownRequested, this, &TDBDate::showCalendar);
}

void TDBDate::spinBy(int step) {
    // Takes over pending text first, so the step starts from what is typed; refused text stops the
    // step.
    if (!commit()) return;
    // An empty input gets today's date whatever the step is.
    const QDate next = value_ ? value_->addDays(step) : QDate::currentDate();
    if (next < minimum_ || next > maximum_) return;
    setValue(next);
    setDataChanged(true);
}

void TDBDate::setValue(std::optional<QDate> value) {
    const bool changed = value != value_;
    value_ = value;
    // Runs even when the value is unchanged, so a short form typed for the same date is still
    // written out in full.
    showValue();
    if (changed) emit valueChanged();
}

QVariant TDBDate::variantValue() const { return value_ ? QVariant(*value_) : QVariant(); }

void TDBDate::setVariantValue(const QVariant& value) {
    const QDate d = value.toDate();
    // A variant that is null or does not convert to a valid date empties the input.
    setValue(value.isNull() || !d.isValid() ? std::nullopt : std::optional<QDate>(d));
}

void TDBDate::setDisplayFormat(const QString& format) {
    displayFormat_ = format;
    showValue();
}

void TDBDate::setEditFormat(const QString& format) {
    editFormat_ = format;
    showValue();
}

// Does not check the present value again; take and spinBy compare with the limits, and both end
// dates are allowed.
void TDBDate::setRange(const QDate& minimum, const QDate& maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void TDBDate::clearValue() {
    setValue(std::nullopt);
    setDataChanged(true);
}

bool TDBDate::commit() { return take(false); }

bool TDBDate::take(bool leaving) {
    bool valid = true;
    const QString text = this->text();
    const std::optional<QDate> typed = parseDate(text, QDate::currentDate(), &valid);
    // Text in a read-only input is not the user's to correct, so the held value is shown again
    // without a message.
    if (!valid && isReadOnly()) {
        showValue();
        return false;
    }
    if (!valid) return refuse(notADateMessage(text, fieldName()), leaving);
    if (typed && (*typed < minimum_ || *typed > maximum_))
        return refuse(DatumsbereichMeldung(minimum_, maximum_, caption()), leaving);
    // Must come before setValue, which overwrites the value compared here.
    if (typed != value_) setDataChanged(true);
    setValue(typed);
    return true;
}

void TDBDate::showValue() {
    const QString& format = hasFocus() ? editFormat_ : displayFormat_;
    setText(value_ ? format::formatDate(value_->startOfDay(), format) : QString());
}

void TDBDate::showCalendar() {
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("kalender"));
    calendar->setWindowFlags(Qt::Popup);
    // Closing deletes the calendar, so each opening builds a new one with the present value, font
    // and size.
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    if (value_) calendar->setSelectedDate(*value_);
    if (calendarFont_) calendar->setFont(*calendarFont_);
    if (!calendarSize_.isEmpty()) calendar->resize(calendarSize_);
    // activated comes with a double click or Enter; a single click just moves the selection and
    // leaves the popup open.
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](QDate date) {
        setValue(date);
        setDataChanged(true);
        calendar->close();
    });
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

void TDBDate::focusOutEvent(QFocusEvent* event) {
    // The calendar popup takes the focus while it is open, the box telling a refusal too; the text stays.
    if (event->reason() != Qt::PopupFocusReason && !telling() && !frameTookFocus(event)) take(true);
    InputLine::focusOutEvent(event);
}

bool TDBDate::handleKey(QKeyEvent* event) {
    // Key code 0 switches the key off. Modifiers are not compared, so Shift with the key matches
    // too.
    if (calendarKey_ != 0 && event->key() == calendarKey_) {
        showCalendar();
        return true;
    }
    // A refused date keeps the focus here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return !commit();
    return false;
}

} // namespace zarfin::input
