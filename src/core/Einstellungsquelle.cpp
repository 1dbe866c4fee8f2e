/*
 * Forwards settings access to one installed source, held as a plain pointer for the whole process,
 * so a source must outlive its installation.
 */
#include "core/Einstellungsquelle.h"

#include <utility>

namespace zarfin {

namespace {
Einstellungsquelle* installiert = nullptr;
}

Einstellungsquelle* EinstellungsquelleSetzen(Einstellungsquelle* Quelle) {
    // Returning the previous pointer lets a caller restore it.
    return std::exchange(installiert, Quelle);
}

QString BenutzerEinstellungLesen(const QString& Schlüssel, bool Memo, bool Ungetrimmt) {
    return installiert ? installiert->lesen(Schlüssel, Memo, Ungetrimmt) : QString();
}

void BenutzerEinstellungSchreiben(const QString& Schlüssel, const QString& Wert, bool Memo) {
    if (installiert) installiert->schreiben(Schlüssel, Wert, Memo);
}

} // namespace zarfin
