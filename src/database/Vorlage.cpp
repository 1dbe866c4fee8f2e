#include "database/Vorlage.h"

#include "database/SchemaObjects.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"

#include <QFile>

namespace zarfin::database {

void VorlageSchreiben(const QString& pfad)
{
    const QString entwurf = pfad + ".neu";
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
        db.Close();
    }
    if ((QFile::exists(pfad) && !QFile::remove(pfad)) || !QFile::rename(entwurf, pfad))
        throw jet::JetError(3051, "Die Vorlage " + pfad + " kann nicht geschrieben werden.");
}

} // namespace zarfin::database
