/*
 * Builds a small company database file and connects the application's services to a test fixture.
 * SetUp creates and closes the file, points the global paths at it and installs callbacks that
 * record calls in the fixture. Settings go through the shared recordset EinstellungenSatz, which
 * must be open with its key index selected before a Seek can find anything. TearDown closes the
 * main database if a test left it open.
 */
#include "Firmendatenbank.h"

#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"

namespace zarfin::test {
namespace {

// Properties are set before the append, so the table receives a finished field; an AutoNumber
// attribute cannot be added to an existing Jet column. Text and memo columns accept empty strings,
// which Jet would otherwise reject.
void feld(jet::TableDef& t, const QString& name, int typ, long größe = 0, long attribute = 0) {
    jet::Field f = t.CreateField(name, typ, größe);
    f.setAttributes(attribute);
    f.setAllowZeroLength(typ == jet::dbText || typ == jet::dbMemo);
    t.Fields().Append(f);
}

// Call it after the key column has been added, since the index refers to it by name.
void schlüssel(jet::TableDef& t, const QString& feldName) {
    jet::Index index = t.CreateIndex("PrimaryKey");
    index.Fields().Append(index.CreateField(feldName));
    index.setPrimary(true);
    index.setUnique(true);
    t.Indexes().Append(index);
}

// Adds the key as well, so callers must not define LfdNr or another primary key. Currency names
// hold five characters, the length to which the first main currency is cut.
void währungsfelder(jet::TableDef& t) {
    feld(t, "LfdNr", jet::dbLong, 0, jet::dbAutoIncrField);
    feld(t, "Währungseinheit", jet::dbDouble);
    feld(t, "Währungkurs", jet::dbDouble);
    feld(t, "Währung", jet::dbText, 5);
    feld(t, "Hauptwährung", jet::dbText, 5);
    schlüssel(t, "LfdNr");
}

// Reads a setting through the shared recordset, as the settings service does.
QString lesen(const QString& schlüssel, const QString& vorgabe) {
    try {
        EinstellungenSatz.Seek("=", {schlüssel});
        // After a failed Seek there is no current record, so the value must not be read. A missing
        // row, a blank value and an exception all end in the default.
        if (EinstellungenSatz.NoMatch()) return vorgabe;
        const QString wert = EinstellungenSatz.value("Wert").toString().trimmed();
        return wert.isEmpty() ? vorgabe : wert;
    } catch (const std::exception&) {
        return vorgabe;
    }
}

// Updates the row or inserts it if the key is new. An exception ends the write without reaching
// the caller.
void schreiben(const QString& schlüssel, const QString& wert) {
    try {
        EinstellungenSatz.Seek("=", {schlüssel});
        if (EinstellungenSatz.NoMatch()) {
            EinstellungenSatz.AddNew();
            // The key is set for a new row alone; an existing row was found by it and keeps it.
            EinstellungenSatz.setValue("Einstellung", schlüssel);
        } else {
            EinstellungenSatz.Edit();
        }
        EinstellungenSatz.setValue("Wert", wert);
        EinstellungenSatz.Update();
    } catch (const std::exception&) {
    }
}

} // namespace

void FirmendatenbankAnlegen(const QString& pfad, const QString& versionsInfo, int format) {
    jet::Database db = jet::DBEngine::Workspaces(0).CreateDatabase(pfad, {}, format);
    // Fills the definition before appending it, because Jet does not accept a table without
    // fields.
    auto tabelle = [&](const QString& name, auto&& felder) {
        jet::TableDef t = db.CreateTableDef(name);
        felder(t);
        db.TableDefs().Append(t);
    };
    tabelle("Einstellungen", [](jet::TableDef& t) {
        feld(t, "Einstellung", jet::dbText, 50);
        feld(t, "Wert", jet::dbText, 255);
        feld(t, "Memowert", jet::dbMemo);
        schlüssel(t, "Einstellung");
    });
    tabelle("Artikel", [](jet::TableDef& t) {
        feld(t, "ArtikelNr", jet::dbText, 20);
        schlüssel(t, "ArtikelNr");
    });
    tabelle("Kunden", [](jet::TableDef& t) {
        feld(t, "OPKontoNr", jet::dbLong);
        feld(t, "Name", jet::dbText, 50);
        schlüssel(t, "OPKontoNr");
    });
    tabelle("Sonderpreise", [](jet::TableDef& t) {
        feld(t, "LfdNr", jet::dbLong, 0, jet::dbAutoIncrField);
        // Same type as the key of Kunden, as the relation below requires.
        feld(t, "OPKontoNr", jet::dbLong);
        feld(t, "ArtikelNr", jet::dbText, 20);
        schlüssel(t, "LfdNr");
    });
    tabelle("Textbausteine", [](jet::TableDef& t) {
        feld(t, "Kürzel", jet::dbText, 10);
        schlüssel(t, "Kürzel");
    });
    tabelle("Vorgang", [](jet::TableDef& t) {
        währungsfelder(t);
        feld(t, "FormulartexteLfdNr", jet::dbLong);
        feld(t, "VorgabeUSt", jet::dbInteger);
    });
    tabelle("RechnungsBuch", [](jet::TableDef& t) { währungsfelder(t); });
    // Both tables must exist by now, and Kunden needs its unique key on OPKontoNr. Renumbering or
    // deleting a customer carries over to the matching special prices.
    jet::Relation r = db.CreateRelation("KundenSonderpreise", "Kunden", "Sonderpreise",
                                        jet::dbRelationUpdateCascade | jet::dbRelationDeleteCascade);
    // The field's name refers to the Kunden side, its foreign name to the Sonderpreise side.
    jet::Field f = r.CreateField("OPKontoNr");
    f.setForeignName("OPKontoNr");
    r.Fields().Append(f);
    db.Relations().Append(r);
    // Stores the version as an ordinary settings row, where lesen finds it under "VersionsInfo".
    // The flag turns a failed insert into an error.
    db.Execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('VersionsInfo', ?)", jet::dbFailOnError,
               {versionsInfo});
    db.Close();
}

void Firmendatenbank::SetUp() {
    pfad = dir.file("FIRMA.MDB");
    FirmendatenbankAnlegen(pfad);
    DatenbankPfad = pfad;
    ProgrammOrdner = dir.path() + "/";
    // The lambdas below capture this fixture, so they may run only while it exists; the next SetUp
    // replaces them.
    DatenbankDienste& d = Dienste();
    d.einstellungLesen = lesen;
    d.einstellungSchreiben = schreiben;
    d.menüsSchalten = [this](bool an) { menüs << (an ? "an" : "aus"); };
    d.statusAnzeigen = [this](const DatenbankStatus& s) { status << s; };
    d.hilfeSetzen = [this](const QString& t) { hilfen << t; };
    d.hauptPasswortAbfragen = [this] {
        // An empty main password means no question: access is granted and passwortFragen stays
        // unchanged. Otherwise the question is counted and passwortRichtig decides.
        if (hauptPasswort.isEmpty()) return true;
        ++passwortFragen;
        return passwortRichtig;
    };
    d.benutzerAnmelden = [this] { ++anmeldungen; };
    d.zuletztGeöffneteAktualisieren = [this] { ++zuletztGeöffnet; };
}

void Firmendatenbank::TearDown() {
    // A test may have closed the database itself or never opened it.
    if (HauptDatenbank.isOpen()) HauptDatenbank.Close();
}

} // namespace zarfin::test
