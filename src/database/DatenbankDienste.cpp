#include "database/DatenbankDienste.h"

namespace zarfin {

DatenbankDienste& Dienste() {
    static DatenbankDienste dienste;
    return dienste;
}

void HilfeZeigen(const QString& text) {
    if (Dienste().hilfeSetzen) Dienste().hilfeSetzen(text);
}

} // namespace zarfin
