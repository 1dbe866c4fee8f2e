// A command button acts on the first click of a click sequence only. The later
// clicks of a double or triple click arrive after the first one has acted, and
// that may have changed the buttons: "Abbruch" ends an edit and "Löschen" then
// lies under the pointer, or the same button now means something else.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace zarfin::system {

class ClickSequence : public QObject {
public:
    using QObject::QObject;
    // The buttons of one window or bar share a filter: a sequence begun on one ends on another.
    void watch(QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ulong lastPress_ = 0;
    QPoint lastPos_;
    bool pressed_ = false;
    bool refused_ = false; // the last press was refused: its double click and release go too
};

} // namespace zarfin::system
