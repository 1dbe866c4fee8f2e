// The one record a chart's print hands to its card project: the company's form texts.
#pragma once

#include "platform/jet/Recordset.h"

namespace zarfin {

namespace jet {
class Database;
}

jet::Recordset GrafikFormulartexteÖffnen(jet::Database& db);

} // namespace zarfin
