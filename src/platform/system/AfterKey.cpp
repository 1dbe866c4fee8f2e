#include "platform/system/AfterKey.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace zarfin::system {

namespace {

void once(QObject* context, const QByteArray& mark, std::function<void()> command) {
    // The mark lives on the context, so it goes with it.
    if (context->property(mark).isValid()) return;
    context->setProperty(mark, true);
    QMetaObject::invokeMethod(
        context,
        [context, mark, command = std::move(command)] {
            // The command may close the window that holds the context.
            struct Release {
                QPointer<QObject> context;
                QByteArray mark;
                ~Release() {
                    if (context) context->setProperty(mark, QVariant());
                }
            } release{context, mark};
            command();
        },
        Qt::QueuedConnection);
}

} // namespace

void afterKey(QObject* context, int key, std::function<void()> command) {
    once(context, "afterKey" + QByteArray::number(key), std::move(command));
}

void afterEvent(QObject* context, const QString& name, std::function<void()> command) {
    once(context, "afterEvent:" + name.toUtf8(), std::move(command));
}

} // namespace zarfin::system
