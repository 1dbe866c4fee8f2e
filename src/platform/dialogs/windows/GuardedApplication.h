// The program's application object: a failure that an event handler lets out is
// caught where the event is dispatched, logged and told, and the program goes on;
// left to Qt, it would end the program and lose what is unsaved.
#pragma once

#include <QApplication>

namespace zarfin::dialogs {

class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    static void refuse(QEvent* event);
    // Told after the event, once: a failure in painting would otherwise show box after box.
    void tell(const QString& text);
    bool telling_ = false;
};

} // namespace zarfin::dialogs
