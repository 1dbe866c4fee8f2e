#include "core/KernDienste.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/Preise.h"
#include "core/ZahlenFormate.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"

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
    dienste.zuletztGeöffneteAktualisieren = [] { ZuletztGeöffneteAktualisieren(DatenbankPfad); };
}

} // namespace zarfin
