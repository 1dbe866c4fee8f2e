#include "platform/dialogs/windows/GuardedApplication.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"

#include <QTimer>
#include <stdexcept>
#include <utility>

namespace zarfin::dialogs {

namespace {
const QString kÜberschrift = QStringLiteral("Der Schritt konnte nicht ausgeführt werden; das Programm arbeitet weiter.");

// The step as the log names it: the event and who received it.
QString schritt(const QObject* empfänger, const QEvent* ereignis) {
    return QStringLiteral("Ereignis %1 an %2 %3")
        .arg(int(ereignis->type()))
        .arg(QString::fromLatin1(empfänger->metaObject()->className()), empfänger->objectName());
}
} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fehler) {
        refuse(event);
        jet::logError(schritt(receiver, event), fehler);
        tell(jet::errorMessage(kÜberschrift, fehler));
    } catch (...) {
        // Nothing to read from it: logged and told as unknown, and the program goes on.
        refuse(event);
        const std::runtime_error unbekannt("unbekannter Fehler");
        jet::logError(schritt(receiver, event), unbekannt);
        tell(jet::errorMessage(kÜberschrift, unbekannt));
    }
    return false;
}

void GuardedApplication::refuse(QEvent* event) {
    // Whoever sent the event sees it refused: a close whose handler failed leaves the
    // window open, with its question still to come, rather than closing it unasked.
    event->ignore();
}

void GuardedApplication::tell(const QString& text) {
    if (std::exchange(telling_, true)) return;
    QTimer::singleShot(0, this, [this, text] {
        message(text, Icon::Critical);
        telling_ = false;
    });
}

} // namespace zarfin::dialogs
