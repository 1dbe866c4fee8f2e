/*
 * Walks the table definitions of a database and turns each one without the system attribute into a
 * row of name, design date and row count; a second function builds the caption.
 */
#include "admin/InfoTabelle.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"

namespace zarfin {

QList<InfoZeile> InfoTabelleLesen(const jet::Database& datenbank) {
    QList<InfoZeile> zeilen;
    try {
        for (const jet::TableDef& tabelle : datenbank.TableDefs()) {
            if (tabelle.Attributes() & jet::dbSystemObject) continue;
            InfoZeile zeile{tabelle.Name(), tabelle.LastUpdated(), std::nullopt};
            try {
                zeile.datensätze = tabelle.RecordCount();
            } catch (const std::exception& fehler) {
                // An attached table whose file is gone keeps its row without a count.
                jet::logError(QStringLiteral("Info: ") + tabelle.Name(), fehler);
            }
            zeilen << zeile;
        }
    } catch (const std::exception& fehler) {
        // An error outside the counting, such as in listing the tables, ends the walk here, and
        // the rows gathered so far are still returned.
        jet::logError(QStringLiteral("Info"), fehler);
    }
    return zeilen;
}

QString InfoTitel(const QString& datenbankPfad) {
    return QStringLiteral("Datenbank ") + datenbankPfad;
}

} // namespace zarfin
