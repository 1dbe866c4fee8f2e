// The focus before a modal window or a command, given back afterwards. The
// widget that had it may be gone or hidden by then: a grid closes its cell editor when
// a window opens over it. Then the cell's editor the grid opened again takes it,
// else the control that held the editor, and when that is gone too, nothing does.
#pragma once

#include <QPointer>
#include <QWidget>

namespace zarfin {

class FokusMerken {
public:
    // The application's focus widget now.
    FokusMerken();
    explicit FokusMerken(QWidget* fokus);

    // The remembered widget while it exists, else null.
    QWidget* widget() const { return fokus_; }
    // The widget that takes the focus back: the remembered one, or its holder.
    QWidget* ziel() const;
    void zurückgeben() const;

private:
    QPointer<QWidget> fokus_;
    QPointer<QWidget> halter_;
};

} // namespace zarfin
