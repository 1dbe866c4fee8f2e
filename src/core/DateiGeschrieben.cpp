#include "core/DateiGeschrieben.h"

namespace zarfin {

QString DateiGeschriebenText(const QString& pfad) { return "Datei geschrieben: " + pfad; }

QString DateienGeschriebenText(const QString& ordner) { return "Dateien geschrieben im Ordner: " + ordner; }

} // namespace zarfin
