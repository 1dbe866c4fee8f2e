/*
 * Judges each picture of a print by its open file and gathers the reasons for those left out. An
 * empty answer from whyNot means the picture may be printed; the text otherwise returned is also
 * kept for melden, which shows the gathered reasons and empties the list.
 */
#include "reports/Datenbilder.h"

#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Database.h"
#include "platform/system/FileAccess.h"

#include <QFileInfo>
#include <fcntl.h>

namespace zarfin {

namespace {

// The file open on `fd` lies in the program's own picture folder, links resolved.
bool programmbild(int fd) {
    // A folder that is unset or does not exist gives an empty path here. Without the isEmpty test
    // below, every absolute path would then count as the program's own, since it starts with "/".
    const QString ordner = GrafikOrdner.isEmpty() ? QString() : QFileInfo(GrafikOrdner).canonicalFilePath();
    const QString datei = system::linkTextAt(AT_FDCWD, ("/proc/self/fd/" + QByteArray::number(fd)).constData());
    return !ordner.isEmpty() && datei.startsWith(ordner + u'/');
}

} // namespace

QString Datenbilder::whyNot(int fd, const QString& path, const QString& project, bool fromData) {
    if (programmbild(fd)) return {};
    QString grund;
    if (fromData) {
        if (!firma_) firma_.emplace(HauptDatenbank.Name());
        grund = firma_->whyNot(fd, path);
    }
    if (grund.isEmpty()) {
        // The lookup is kept between pictures and made anew only when another project asks.
        if (!projekt_ || projektDatei_ != project) {
            projekt_.emplace(project, "das Reportprojekt " + project);
            projektDatei_ = project;
        }
        grund = projekt_->whyNot(fd, path);
    }
    // A picture on every page or card is named once.
    if (!grund.isEmpty() && !ausgelassen_.contains(grund)) ausgelassen_ << grund;
    return grund;
}

void Datenbilder::melden() {
    if (ausgelassen_.isEmpty()) return;
    dialogs::message("Diese Bilder werden nicht gedruckt:\r\r" + ausgelassen_.join("\r\r") +
                         "\r\rEin Bild wird nur gedruckt, wo jeder es lesen darf, der das Reportprojekt ändern darf, "
                         "und, wo sein Pfad in den Daten steht, jeder, der die Firmendatei ändern darf.",
                     dialogs::Icon::Warning);
    ausgelassen_.clear();
}

} // namespace zarfin
