/*
 * Opens the file on a database object of its own for each call and closes it again, so nothing
 * stays open between calls.
 */
#include "Einstellungsdatei.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"

namespace zarfin::test {

QString EinstellungImDatei(const QString& pfad, const QString& schlüssel) {
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
    // Doubling the apostrophe keeps the key inside its SQL text: a'b becomes 'a''b'.
    jet::Recordset rs = db.OpenRecordset("SELECT Wert FROM Einstellungen WHERE Einstellung = '" +
                                             QString(schlüssel).replace('\'', "''") + "'",
                                         jet::dbOpenSnapshot);
    // A missing row gives an empty text, just as an empty value does.
    const QString wert = rs.Eof() ? QString() : rs.value("Wert").toString();
    rs.Close();
    db.Close();
    return wert;
}

void EinstellungInDatei(const QString& pfad, const QString& schlüssel, const QString& wert) {
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
    // Deleting first replaces an existing row, and deletes nothing where the key is new.
    db.Execute("DELETE FROM Einstellungen WHERE Einstellung = ?", jet::dbFailOnError, {schlüssel});
    db.Execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES (?, ?)", jet::dbFailOnError, {schlüssel, wert});
    db.Close();
}

} // namespace zarfin::test
