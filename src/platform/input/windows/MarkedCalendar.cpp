/*
 * Keeps two separate records beside the calendar's own state: the value, which follows the
 * selection, and the marks, which follow the clicks. User input arrives through the two
 * connections made in the constructor, program changes through the methods. Changes to the marks
 * go along with a call of paintMarks, so the list and the drawing agree.
 */
#include "platform/input/windows/MarkedCalendar.h"

#include <QTextCharFormat>

namespace zarfin::input {

MarkedCalendar::MarkedCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setLocale(QLocale(QLocale::German, QLocale::Germany));
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        // setSelectedDate emits selectionChanged while setValue still runs; without this guard
        // valueChanged would go out twice.
        if (setting_) return;
        value_ = selectedDate();
        emit valueChanged();
    });
    connect(this, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        const qsizetype i = marks_.indexOf(date);
        if (i >= 0) unmarkAt(int(i));
        else mark(date);
        emit dateClicked();
    });
}

void MarkedCalendar::setValue(const std::optional<QDate>& date) {
    if (date == value_) return;
    value_ = date;
    if (date) {
        setting_ = true;
        setSelectedDate(*date);
        setting_ = false;
    }
    emit valueChanged();
}

void MarkedCalendar::clearMarks() {
    for (const QDate& d : std::as_const(marks_)) paintMarks(d, false);
    marks_.clear();
}

void MarkedCalendar::mark(const QDate& date) {
    // A null date handed on to setDateTextFormat would clear the formats of all dates.
    if (!date.isValid()) return;
    marks_.append(date);
    paintMarks(date, true);
}

void MarkedCalendar::unmarkAt(int position) {
    if (position < 0 || position >= marks_.size()) return;
    const QDate d = marks_.takeAt(position);
    // mark accepts duplicates: unmarking position 0 of A, B, A leaves B, A, so A must stay
    // painted.
    if (!marks_.contains(d)) paintMarks(d, false);
}

void MarkedCalendar::paintMarks(const QDate& date, bool on) {
    QTextCharFormat format;
    if (on) {
        format.setFontWeight(QFont::Bold);
        format.setBackground(QColor(255, 220, 160));
    }
    setDateTextFormat(date, format);
}

} // namespace zarfin::input
