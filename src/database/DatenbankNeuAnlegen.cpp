#include "database/DatenbankNeuAnlegen.h"

#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "database/Vorlage.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/jet/Workspace.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileName.h"

#include <QFile>

namespace zarfin {

namespace {

void hilfe(const QString& text)
{
    if (Dienste().hilfeSetzen)
        Dienste().hilfeSetzen(text);
}

void fehlerMelden(int nummer, const QString& beschreibung)
{
    dialogs::message(jet::errorMessage("Bei der Erzeugung der neuen Datenbank ist ein Fehler aufgetreten!", nummer,
                                       beschreibung, "\n"),
                     dialogs::Icon::None);
}

// Empties every table but the form texts and the engine's own; the settings
// start as in the template.
void leeren(jet::Database& db)
{
    for (const jet::TableDef& table : db.TableDefs()) {
        if ((table.Attributes() & jet::dbSystemObject) != 0 || table.Name() == "Formulartexte")
            continue;
        db.Execute("DELETE * FROM " + jet::sql::name(table.Name()), jet::dbFailOnError);
    }
    database::StarteinstellungenSchreiben(db);
}

} // namespace

void DatenbankNeuAnlegen(const QString& vorlage, const QString& neu, bool& fehlgeschlagen)
{
    hilfe("Datenbank wird erzeugt! Bitte warten...");
    try {
        jet::DBEngine::CompactDatabase(vorlage, neu, ";LANGID=0x0409;CP=1252;COUNTRY=0", jet::dbVersion30);
    } catch (const jet::JetError& e) {
        fehlerMelden(e.number(), e.description());
        fehlgeschlagen = true;
        hilfe(QString());
        return;
    }

    // A file that still holds template rows would pass for a new company: on
    // any failure of the emptying it is removed and the failure reported.
    const QString bisherigerPfad = DatenbankPfad;
    DatenbankPfad = neu;
    jet::Database db;
    try {
        db = jet::DBEngine::Workspaces(0).OpenDatabase(neu, ExklusivÖffnen);
        leeren(db);
        db.Close();
        fehlgeschlagen = false;
    } catch (const jet::JetError& e) {
        if (db.isOpen())
            db.Close();
        // Through the folder's handle: a link under the name goes, not what it leads to.
        if (QString grund; system::removeName(neu, &grund) != 0)
            errorlog::record(QStringLiteral("DatenbankNeuAnlegen"), 0, grund);
        DatenbankPfad = bisherigerPfad;
        fehlerMelden(e.number(), e.description());
        fehlgeschlagen = true;
    }
    hilfe(QString());
}

} // namespace zarfin
