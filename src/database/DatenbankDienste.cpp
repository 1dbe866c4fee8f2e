#include "database/DatenbankDienste.h"

namespace zarfin {

DatenbankDienste& Dienste() {
    static DatenbankDienste dienste;
    return dienste;
}

} // namespace zarfin
