// The nullable number input. It shows its value with the display format and,
// while it has the focus, with the edit format; what the user typed becomes the
// value when the input is left or Enter is pressed. Null (empty) is not 0.
// A typed value outside the limits is refused with a message that names the
// input and its limits, text the locale does not read as a number with one that
// names the input; the typed text stays for the user to correct. Left again as
// told, the focus goes on and the input shows its value again: what it shows is
// what the windows reading it work with.
#pragma once

#include "platform/input/NumberText.h"
#include "platform/input/windows/InputLine.h"

#include <QLocale>
#include <QVariant>
#include <optional>

namespace zarfin::input {

class TDBNumber : public InputLine {
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ variantValue WRITE setVariantValue NOTIFY valueChanged)
public:
    explicit TDBNumber(QWidget* parent = nullptr);

    std::optional<double> value() const { return value_; }
    void setValue(std::optional<double> value);
    // Null as an invalid QVariant, else a double.
    QVariant variantValue() const;
    void setVariantValue(const QVariant& value);

    void setEditFormat(const QString& format);
    QString editFormat() const { return editFormat_; }
    void setDisplayFormat(const QString& format);
    QString displayFormat() const { return displayFormat_; }
    // The separators follow this locale (the user's by default).
    void setNumberLocale(const QLocale& locale);
    void setRange(double minimum, double maximum);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }

    void clearValue() override;
    bool commit() override;
    // The value the text now in the input stands for, read as commit reads it,
    // before it is taken over; none for an empty text or one commit refuses.
    std::optional<double> typedValue() const;

signals:
    void valueChanged();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool handleKey(QKeyEvent* event) override;
    // A spin button adds or takes 1 within the limits.
    void spinBy(int step) override;

private:
    // The value in the format that applies now: the edit format while focused, else the display format.
    QString shownText() const;
    QString shownText(bool editing) const;
    void showValue() override;
    QString unit(const QString& format) const;
    // Whether the text is a number by the one rule, with the unit of either format behind it.
    bool readable(const QString& typed) const;
    // commit, or leaving the input (`leaving`).
    bool take(bool leaving);

    std::optional<double> value_;
    QString editFormat_;
    QString displayFormat_;
    QLocale locale_;
    double minimum_ = -kWidestNumber;
    double maximum_ = kWidestNumber;
};

} // namespace zarfin::input
