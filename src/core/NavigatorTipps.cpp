/*
 * Maps a navigator button's code to its German tool tip in one switch, without any state.
 */
#include "core/NavigatorTipps.h"

namespace zarfin {

std::optional<QString> NavigatorTipp(int code, long Datensätze, const QString& Feldname) {
    // A count of 0 is still shown, as " (Datensätze: 0)"; the bookmark tips and the field caption
    // do without the count.
    const QString zusatz = Datensätze >= 0 ? QStringLiteral(" (Datensätze: %1)").arg(Datensätze) : QString();
    switch (code) {
    // An empty text is a value too and blanks the tip, unlike the nullopt of an unknown code.
    case 0: return QString();
    case 1:
        if (!Feldname.isEmpty()) return QStringLiteral("Aktueller Datensatz Feld: ") + Feldname;
        return QStringLiteral("Aktueller Modus") + zusatz;
    case 3: return QStringLiteral("Erster Datensatz") + zusatz;
    case 4: return QStringLiteral("Letzter Datensatz") + zusatz;
    case 5: return QStringLiteral("Vorherige Seite") + zusatz;
    case 6: return QStringLiteral("Nächste Seite") + zusatz;
    case 7: return QStringLiteral("Vorheriger Datensatz") + zusatz;
    case 8: return QStringLiteral("Nächster Datensatz") + zusatz;
    case 16: return QStringLiteral("Lesezeichen setzen");
    case 17: return QStringLiteral("Lesezeichen löschen");
    case 18: return QStringLiteral("zu einem Lesezeichen springen");
    default: return std::nullopt;
    }
}

} // namespace zarfin
