#include "core/DateiGeschrieben.h"

#include "core/DateiHilfen.h"
#include "platform/dialogs/Dialogs.h"

#include <QFileInfo>

namespace zarfin {

QString DateiGeschriebenText(const QString& pfad) { return "Datei geschrieben: " + pfad; }

QString DateienGeschriebenText(const QString& ordner) { return "Dateien geschrieben im Ordner: " + ordner; }

bool DateiErsetzenErlaubt(const QString& pfad) {
    if (!QFileInfo::exists(DateisystemPfad(pfad))) return true;
    return dialogs::askYesNo("Die Datei " + pfad + " existiert bereits. Ersetzen?", false);
}

} // namespace zarfin
