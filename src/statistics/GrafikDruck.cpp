/*
 * Opens the form texts row with LfdNr 1 read-only, so a print cannot change it through this
 * recordset.
 */
#include "statistics/GrafikDruck.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"

namespace zarfin {

jet::Recordset GrafikFormulartexteÖffnen(jet::Database& db) {
    return db.OpenRecordset(QStringLiteral("SELECT * FROM Formulartexte WHERE LfdNr = 1"), jet::dbOpenDynaset,
                            jet::dbReadOnly);
}

} // namespace zarfin
