// A company database holding only the settings table, open as HauptDatenbank with
// EinstellungenSatz for the lifetime of the object, nobody logged in yet.
#pragma once

#include "core/Benutzer.h"
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Schema.h"
#include "database/SchemaObjects.h"
#include "platform/jet/Constants.h"
#include "support/TempDir.h"

namespace zarfin::test {

// Works through the globals HauptDatenbank and EinstellungenSatz, so only one object may exist at
// a time; a second would replace the recordset under the first.
class Einstellungstabelle {
public:
    // The table is added through a first connection, which is closed before the file is opened
    // again as HauptDatenbank. The index has to be chosen before any Seek by key.
    Einstellungstabelle() {
        AdministratorAngemeldet = false;
        jet::Database db = HauptArbeitsbereich.CreateDatabase(dir_.file("ZARFIN.MDB"));
        database::appendTable(db, *database::companySchema().table("Einstellungen"));
        db.Close();
        HauptDatenbank = HauptArbeitsbereich.OpenDatabase(dir_.file("ZARFIN.MDB"));
        EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
        EinstellungenSatz.setIndex("PrimaryKey");
    }
    // The recordset closes before its database, and both before dir_ is destroyed, since members
    // go after the destructor's body.
    ~Einstellungstabelle() {
        EinstellungenSatz.Close();
        HauptDatenbank.Close();
    }

    void setzen(const QString& schlüssel, const QString& wert, const QString& memo) {
        wertSetzen(schlüssel, wert);
        memoSetzen(schlüssel, memo);
    }
    void wertSetzen(const QString& schlüssel, const QString& wert) { EinstellungSchreiben(schlüssel, wert); }
    void memoSetzen(const QString& schlüssel, const QString& memo) { EinstellungSchreiben(schlüssel, memo, true); }

    // Reads the short value untrimmed, so tests see blanks as stored; memo below returns trimmed
    // text.
    QString wert(const QString& schlüssel) const { return EinstellungLesen(schlüssel, {}, false, true); }
    QString memo(const QString& schlüssel) const { return EinstellungLesen(schlüssel, {}, true); }
    // Tells a missing row from an empty value, which wert and memo cannot. The Seek moves the
    // shared cursor.
    bool vorhanden(const QString& schlüssel) const {
        EinstellungenSatz.Seek("=", {schlüssel});
        return !EinstellungenSatz.NoMatch();
    }

private:
    TempDir dir_;
};

} // namespace zarfin::test
