/*
 * Keeps the one set of installed functions, built on first use, so callers can report help and
 * progress without checking what is installed.
 */
#include "database/DatenbankDienste.h"

#include "database/Fortschritt.h"

namespace zarfin {

DatenbankDienste& Dienste() {
    static DatenbankDienste dienste;
    return dienste;
}

Fortschritt& DatenbankFortschritt() {
    return Dienste().fortschritt ? *Dienste().fortschritt : OhneFortschritt();
}

void HilfeZeigen(const QString& text) {
    if (Dienste().hilfeSetzen) Dienste().hilfeSetzen(text);
}

void HilfeHalten(const QString& text) {
    if (Dienste().hilfeHalten) Dienste().hilfeHalten(text);
}

} // namespace zarfin
