#include "reports/Datenbilder.h"

#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Database.h"

namespace zarfin {

QString Datenbilder::whyNot(int fd, const QString& path) {
    if (!leser_) leser_.emplace(HauptDatenbank.Name());
    const QString grund = leser_->whyNot(fd, path);
    // A picture on every page or card is named once.
    if (!grund.isEmpty() && !ausgelassen_.contains(grund)) ausgelassen_ << grund;
    return grund;
}

void Datenbilder::melden() {
    if (ausgelassen_.isEmpty()) return;
    dialogs::message("Diese Bilder aus den Daten werden nicht gedruckt:\r\r" + ausgelassen_.join("\r\r") +
                         "\r\rEin Bild, dessen Pfad in den Daten steht, wird nur gedruckt, wo jeder es lesen darf, der "
                         "die Firmendatei ändern darf.",
                     dialogs::Icon::Warning);
    ausgelassen_.clear();
}

} // namespace zarfin
