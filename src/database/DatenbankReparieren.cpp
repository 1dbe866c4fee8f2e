#include "database/DatenbankReparieren.h"

#include <QLocale>

namespace zarfin {

std::optional<ReparaturPfade> ReparaturPfadeVon(const QString& datenbankPfad) {
    const qsizetype stelle = datenbankPfad.indexOf(".MDB", 0, Qt::CaseInsensitive);
    if (stelle < 0) return std::nullopt;
    const QString stamm = datenbankPfad.left(stelle);
    return ReparaturPfade{stamm + ".BAK", stamm + ".TMP"};
}

QString KomprimierenMeldung(qint64 alteGröße, qint64 neueGröße) {
    const QLocale ort;
    return "Komprimieren der aktuellen Datenbank durchgeführt!\n\nAlte Göße in Bytes: " + ort.toString(alteGröße) +
           "\nNeue Größe in Bytes: " + ort.toString(neueGröße);
}

} // namespace zarfin
