/*
 * Builds a small company database out of the program's schema and opens it for each test through
 * the global objects that the core helpers read. SetUp creates the file and then opens it,
 * TearDown closes it; a test can call schließen and öffnen in between to see what really reached
 * the file.
 */
#include "KernDatenbank.h"

#include "database/HauptDatenbank.h"
#include "database/Schema.h"
#include "platform/jet/Constants.h"

namespace zarfin::test {

void KernDatenbankAnlegen(const QString& pfad, const QStringList& tabellen) {
    jet::Database db = HauptArbeitsbereich.CreateDatabase(pfad);
    for (const QString& name : tabellen) {
        const database::TableSpec* spec = database::companySchema().table(name);
        // A mistyped table name stops the test here instead of surfacing later as a missing table.
        if (!spec) throw std::logic_error("no such table in the schema");
        jet::TableDef tabelle = db.CreateTableDef(spec->name);
        for (const database::FieldSpec& f : spec->fields) {
            jet::Field feld = tabelle.CreateField(f.name, int(f.type), f.size);
            feld.setRequired(f.required);
            feld.setAllowZeroLength(f.allowZeroLength);
            feld.setAttributes(f.attributes);
            if (!f.defaultValue.isEmpty()) feld.setDefaultValue(f.defaultValue);
            tabelle.Fields().Append(feld);
        }
        for (const database::IndexSpec& i : spec->indexes) {
            jet::Index index = tabelle.CreateIndex(i.name);
            index.setPrimary(i.primary);
            index.setUnique(i.unique);
            for (const QString& f : i.fields) index.Fields().Append(index.CreateField(f));
            tabelle.Indexes().Append(index);
        }
        // The definition is complete with fields and indexes before it is appended, which is what
        // creates the table in the file.
        db.TableDefs().Append(tabelle);
    }
    db.Close();
}

void KernDatenbankTest::SetUp() {
    // Einstellungen and Artikel must stay in this list, as öffnen opens both.
    KernDatenbankAnlegen(pfad(), {"Einstellungen", "Artikel", "Mengenpreise", "Stückliste", "Wechselkurse", "Kontakte",
                                  "Vorgangszeilen"});
    öffnen();
}

void KernDatenbankTest::TearDown() { schließen(); }

void KernDatenbankTest::öffnen() {
    HauptDatenbank = HauptArbeitsbereich.OpenDatabase(pfad());
    // Only a table-type recordset can have a current index, which a search by key needs.
    EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
    EinstellungenSatz.setIndex("PrimaryKey");
    ArtikelSatz = HauptDatenbank.OpenRecordset("Artikel", jet::dbOpenTable);
    ArtikelSatz.setIndex("PrimaryKey");
}

// Recordsets go before the database they belong to. The isOpen checks allow a second call or one
// after a partly failed opening, and the empty objects keep the next test from meeting old
// handles.
void KernDatenbankTest::schließen() {
    for (jet::Recordset* satz : {&EinstellungenSatz, &ArtikelSatz})
        if (satz->isOpen()) satz->Close();
    EinstellungenSatz = jet::Recordset();
    ArtikelSatz = jet::Recordset();
    if (HauptDatenbank.isOpen()) HauptDatenbank.Close();
    HauptDatenbank = jet::Database();
}

} // namespace zarfin::test
