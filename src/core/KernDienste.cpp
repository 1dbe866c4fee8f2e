/*
 * Fills the table of callbacks through which the database layer reaches core services, and tells
 * the error log where its folder is. Nothing is loaded or read here; the work happens when a
 * callback runs.
 */
#include "core/KernDienste.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/Preise.h"
#include "core/ZahlenFormate.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "platform/log/ErrorLog.h"

namespace zarfin {

void KernDiensteEinrichten() {
    DatenbankDienste& dienste = Dienste();
    dienste.einstellungLesen = [](const QString& schlüssel, const QString& vorgabe) {
        return EinstellungLesen(schlüssel, vorgabe);
    };
    dienste.einstellungSchreiben = [](const QString& schlüssel, const QString& wert) {
        EinstellungSchreiben(schlüssel, wert);
    };
    dienste.versandkostenTabelleLaden = VersandkostenTabelleLaden;
    dienste.zahlenformateEinrichten = ZahlenformateEinrichten;
    dienste.wechselkurseLaden = WechselkurseLaden;
    // DatenbankPfad is read when the callback runs, so the list gets the database open at that
    // moment.
    dienste.zuletztGeöffneteAktualisieren = [] { ZuletztGeöffneteAktualisieren(DatenbankPfad); };
    // As a function, this follows a later change of LokalerOrdner.
    errorlog::setFolder([] { return LokalerOrdner.isEmpty() ? QString() : DateisystemPfad(LokalerOrdner); });
}

} // namespace zarfin
