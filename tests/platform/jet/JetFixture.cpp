/*
 * Builds the databases that tests start from, by two routes. One writes a bare file through SQLite
 * itself, the other defines tables, indexes and a relation through the engine's objects. There
 * each object is created by its parent, given its properties and then appended to the parent's
 * collection, innermost first. The relation comes last because it names both tables.
 */
#include "JetFixture.h"

#include <QFile>
#include <sqlite3.h>

namespace zarfin::jet::test {

void JetTest::writePlainNotes(const QString& path) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    // EXPECT, not ASSERT, so that a failure here still reaches sqlite3_close.
    EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE Kontakte (Nr INTEGER, Name TEXT); INSERT INTO Kontakte VALUES (1, 'Notiz');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
}

void JetTest::addKundenSchema(Database& db, long relationAttributes) {
    TableDef kunden = db.CreateTableDef("Kunden");
    Field nr = kunden.CreateField("KdNr", dbText, 10);
    nr.setRequired(true);
    kunden.Fields().Append(nr);
    Field name = kunden.CreateField("Name", dbText, 30);
    name.setRequired(true);
    kunden.Fields().Append(name);
    Field ort = kunden.CreateField("Ort", dbText, 30);
    ort.setAllowZeroLength(true);
    kunden.Fields().Append(ort);
    kunden.Fields().Append(kunden.CreateField("Umsatz", dbCurrency));
    kunden.Fields().Append(kunden.CreateField("Aktiv", dbBoolean));
    kunden.Fields().Append(kunden.CreateField("Seit", dbDate));
    Index pk = kunden.CreateIndex("PrimaryKey");
    pk.setPrimary(true);
    pk.Fields().Append(pk.CreateField("KdNr"));
    kunden.Indexes().Append(pk);
    Index byName = kunden.CreateIndex("NameOrt");
    byName.Fields().Append(byName.CreateField("Name"));
    byName.Fields().Append(byName.CreateField("Ort"));
    kunden.Indexes().Append(byName);
    db.TableDefs().Append(kunden);

    TableDef auftrag = db.CreateTableDef("Auftrag");
    Field id = auftrag.CreateField("Nr", dbLong);
    // The engine numbers the orders, so an INSERT can leave Nr out, as the save in LockingTest
    // does.
    id.setAttributes(dbAutoIncrField);
    auftrag.Fields().Append(id);
    auftrag.Fields().Append(auftrag.CreateField("KdNr", dbText, 10));
    auftrag.Fields().Append(auftrag.CreateField("Betrag", dbCurrency));
    Index key = auftrag.CreateIndex("PrimaryKey");
    key.setPrimary(true);
    key.Fields().Append(key.CreateField("Nr"));
    auftrag.Indexes().Append(key);
    db.TableDefs().Append(auftrag);

    Relation r = db.CreateRelation("KundenAuftrag", "Kunden", "Auftrag", relationAttributes);
    // The field's own name is the column in Kunden, its foreign name the one in Auftrag; both are
    // Text(10).
    Field rf = r.CreateField("KdNr");
    rf.setForeignName("KdNr");
    r.Fields().Append(rf);
    db.Relations().Append(r);
}

} // namespace zarfin::jet::test
