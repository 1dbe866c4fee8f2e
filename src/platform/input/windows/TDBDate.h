// The nullable date input. It takes German short forms ("1.3.", "010324") and
// shows the date with its display format (program notation, "dd.mm.yyyy");
// F7 or the drop-down button opens a calendar. Text that is no date (31.02.2026) is refused with a
// message that names the input, a date outside the limits with one that names the
// input and its limits; the typed text stays for the user to correct, as in the
// number input.
#pragma once

#include "platform/input/windows/InputLine.h"

#include <QDate>
#include <QFont>
#include <QSize>
#include <QVariant>
#include <optional>

namespace zarfin::input {

class TDBDate : public InputLine {
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ variantValue WRITE setVariantValue NOTIFY valueChanged)
public:
    explicit TDBDate(QWidget* parent = nullptr);

    std::optional<QDate> value() const { return value_; }
    void setValue(std::optional<QDate> value);
    QVariant variantValue() const;
    void setVariantValue(const QVariant& value);

    void setDisplayFormat(const QString& format);
    QString displayFormat() const { return displayFormat_; }
    void setEditFormat(const QString& format);
    QString editFormat() const { return editFormat_; }
    void setRange(const QDate& minimum, const QDate& maximum);
    QDate minimum() const { return minimum_; }
    QDate maximum() const { return maximum_; }
    // The key that opens the calendar; 0 for none.
    void setCalendarKey(int key) { calendarKey_ = key; }
    int calendarKey() const { return calendarKey_; }
    // Size (pixels) and font of the drop-down calendar; an empty size lets it choose.
    void setCalendarSize(const QSize& size) { calendarSize_ = size; }
    QSize calendarSize() const { return calendarSize_; }
    void setCalendarFont(const QFont& font) { calendarFont_ = font; }
    QFont calendarFont() const { return calendarFont_.value_or(font()); }

    void clearValue() override;
    bool commit() override;

signals:
    void valueChanged();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool handleKey(QKeyEvent* event) override;
    // A spin button moves by a day within the limits; an empty input starts today.
    void spinBy(int step) override;

private:
    void showValue() override;
    // commit, or leaving the input (`leaving`).
    bool take(bool leaving);
    void showCalendar();

    std::optional<QDate> value_;
    QDate minimum_{100, 1, 1};
    QDate maximum_{9999, 12, 31};
    QString displayFormat_ = QStringLiteral("dd.mm.yyyy");
    QString editFormat_ = QStringLiteral("dd.mm.yyyy");
    int calendarKey_ = Qt::Key_F7;
    QSize calendarSize_;
    std::optional<QFont> calendarFont_;
};

} // namespace zarfin::input
