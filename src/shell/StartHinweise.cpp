/*
 * Builds the statements behind the start-up notices and tests a statement for at least one row, so
 * only Eof() is looked at and no field is read. The follow-up queries take their day from the
 * caller, while the birthday query goes by the database engine's own Now.
 */
#include "shell/StartHinweise.h"

#include "core/Suchkriterien.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

namespace zarfin {

QString WiedervorlageVorgängeSQL(const QDate& tag) {
    return "SELECT WVDatum FROM Vorgang WHERE WVDatum = " + SqlDatum(tag);
}

QString WiedervorlageKontakteSQL(const QDate& tag) {
    return "SELECT * FROM Kontakte WHERE Wiedervorlage = " + SqlDatum(tag);
}

QString GeburtstageSQL() {
    // Day and month are compared without the year, so a birthday on 29 February matches only in
    // leap years.
    return "SELECT * FROM Kunden WHERE Day(Geburtstag) = Day(Now) And Month(Geburtstag) = Month(Now)";
}

bool AbfrageHatZeilen(const QString& sql) {
    if (!HauptDatenbank.isOpen()) return false;
    try {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbReadOnly);
        const bool zeilen = !rs.Eof();
        rs.Close();
        return zeilen;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("AbfrageHatZeilen"), fehler);
        // A statement that cannot run announces nothing.
        return false;
    }
}

} // namespace zarfin
