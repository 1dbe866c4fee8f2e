// A month calendar that keeps an ordered list of marked dates besides its
// value: a click marks the clicked date at the end of the list, or unmarks it
// when it is marked already, and then reports `dateClicked`. Marked dates are drawn
// bold on a coloured ground.
#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QList>
#include <optional>

namespace zarfin::input {

class MarkedCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MarkedCalendar(QWidget* parent = nullptr);

    // The value: the selected date, none when cleared.
    std::optional<QDate> value() const { return value_; }
    void setValue(const std::optional<QDate>& date);
    void clearValue() { setValue(std::nullopt); }

    void clearMarks();
    void mark(const QDate& date);
    int markCount() const { return int(marks_.size()); }
    // The marked date at a position counted from 0.
    QDate markAt(int position) const { return marks_.value(position); }
    void unmarkAt(int position);
    const QList<QDate>& marks() const { return marks_; }

signals:
    // The value changed, by the user or by program.
    void valueChanged();
    // The user clicked a date; the calendar's own marking is done.
    void dateClicked();

private:
    void paintMarks(const QDate& date, bool on);

    QList<QDate> marks_;
    std::optional<QDate> value_;
    bool setting_ = false;
};

} // namespace zarfin::input
