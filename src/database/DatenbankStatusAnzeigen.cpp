/*
 * Builds the texts for the status band from the current path and main currency and hands them to
 * the display service, if one is set.
 */
#include "database/DatenbankSchließen.h"

#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"

namespace zarfin {

DatenbankStatus DatenbankStatusTexte(bool geöffnet) {
    DatenbankStatus status;
    // Either kind of slash may separate folders. Without one the result is -1, and mid(0) below
    // keeps the whole path.
    const qsizetype trenner = std::max(DatenbankPfad.lastIndexOf('/'), DatenbankPfad.lastIndexOf('\\'));
    status.datenbankText = geöffnet ? DatenbankPfad.mid(trenner + 1) : QString();
    status.datenbankTipp = "Aktive Zarfin-Datenbank (Wechsel per Mausklick): " +
                           (geöffnet ? DatenbankPfad : QStringLiteral("<nicht zugewiesen>"));
    status.währungText = geöffnet ? " " + AktuelleHauptwährung + " " : QString();
    return status;
}

void DatenbankStatusAnzeigen(bool geöffnet) {
    if (Dienste().statusAnzeigen) Dienste().statusAnzeigen(DatenbankStatusTexte(geöffnet));
}

} // namespace zarfin
