/*
 * Builds the template under a draft name beside the target and moves it into place only once it is
 * filled and closed, so a failure while building leaves an existing template untouched. The schema
 * comes first because the rows need their tables.
 */
#include "database/Vorlage.h"

#include "database/SchemaObjects.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/sql/Quoting.h"

#include <QFile>

namespace zarfin::database {

void StarteinstellungenSchreiben(jet::Database& db)
{
    static const std::pair<const char*, const char*> einstellungen[] = {{"ZUGFeRDDatenAufbereiten", "1"}};
    for (const auto& [schlüssel, wert] : einstellungen)
        db.Execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES (" + jet::sql::quoted(QString::fromUtf8(schlüssel)) +
                       ", " + jet::sql::quoted(QString::fromUtf8(wert)) + ")",
                   jet::dbFailOnError);
}

void VorlageSchreiben(const QString& pfad)
{
    const QString entwurf = pfad + ".neu";
    // Clears a draft left by an aborted run; with none there, remove just returns false.
    QFile::remove(entwurf);
    {
        jet::Database db = jet::DBEngine::Workspaces(0).CreateDatabase(entwurf, ";LANGID=0x0409;CP=1252;COUNTRY=0",
                                                                      jet::dbVersion30);
        createSchema(db, companySchema());
        jet::Recordset formulartexte = db.OpenRecordset("Formulartexte", jet::dbOpenDynaset);
        formulartexte.AddNew();
        formulartexte.setValue("LfdNr", 1);
        formulartexte.Update();
        formulartexte.Close();
        StarteinstellungenSchreiben(db);
        db.Close();
    }
    // QFile::rename does not overwrite, so the old template has to go first. If it cannot be
    // removed, the rename is not tried and the old file stays.
    if ((QFile::exists(pfad) && !QFile::remove(pfad)) || !QFile::rename(entwurf, pfad))
        throw jet::JetError(3051, "Die Vorlage " + pfad + " kann nicht geschrieben werden.");
}

} // namespace zarfin::database
