// The template written from the catalogue, its cascading relations, and new
// company databases made from it.
#include "Vorlagendatenbank.h"

#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankZustand.h"
#include "database/Schema.h"
#include "platform/jet/Constants.h"

#include <QFile>

namespace zarfin::test {
namespace {

using database::companySchema;

class Vorlage : public Vorlagendatenbank {};

TEST_F(Vorlage, HoldsEveryTableOfTheCatalogueWithItsFieldsIndexesAndRelations)
{
    jet::Database db = öffnen(vorlage);
    for (const database::TableSpec& spec : companySchema().tables) {
        jet::TableDef table = db.TableDefs()[spec.name];
        ASSERT_EQ(table.Fields().Count(), spec.fields.size()) << qPrintable(spec.name);
        for (int i = 0; i < spec.fields.size(); ++i) {
            const database::FieldSpec& f = spec.fields[i];
            const jet::Field field = table.Fields()[i];
            const QString where = spec.name + "." + f.name;
            EXPECT_EQ(field.Name(), f.name) << qPrintable(where);
            EXPECT_EQ(field.Type(), static_cast<int>(f.type)) << qPrintable(where);
            if (f.type == database::JetType::Text) {
                EXPECT_EQ(field.Size(), f.size) << qPrintable(where);
            }
            EXPECT_EQ(field.Required(), f.required) << qPrintable(where);
            if (f.isText()) {
                EXPECT_EQ(field.AllowZeroLength(), f.allowZeroLength) << qPrintable(where);
            }
            EXPECT_EQ(field.DefaultValue(), f.defaultValue) << qPrintable(where);
            EXPECT_EQ(field.Attributes() & jet::dbAutoIncrField, f.attributes) << qPrintable(where);
        }
        ASSERT_EQ(table.Indexes().Count(), spec.indexes.size()) << qPrintable(spec.name);
        for (const database::IndexSpec& i : spec.indexes) {
            const jet::Index index = table.Indexes()[i.name];
            QStringList fields;
            for (const jet::Field& f : index.Fields())
                fields += f.Name();
            EXPECT_EQ(fields, i.fields) << qPrintable(spec.name + "." + i.name);
            EXPECT_EQ(index.Primary(), i.primary) << qPrintable(spec.name + "." + i.name);
            EXPECT_EQ(index.Unique(), i.unique) << qPrintable(spec.name + "." + i.name);
            EXPECT_EQ(index.Condition(), i.condition) << qPrintable(spec.name + "." + i.name);
        }
    }
    ASSERT_EQ(db.Relations().Count(), companySchema().relations.size());
    for (const database::RelationSpec& r : companySchema().relations) {
        const jet::Relation relation = db.Relations()[r.name];
        EXPECT_EQ(relation.Table(), r.table);
        EXPECT_EQ(relation.ForeignTable(), r.foreignTable);
        EXPECT_EQ(relation.Attributes(), r.attributes) << qPrintable(r.name);
        ASSERT_EQ(relation.Fields().Count(), 1);
        EXPECT_EQ(relation.Fields()[0].Name(), r.field);
        EXPECT_EQ(relation.Fields()[0].ForeignName(), r.foreignField);
    }
}

TEST_F(Vorlage, HoldsOneFormTextRowTheStartSettingsAndNothingElse)
{
    jet::Database db = öffnen(vorlage);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Formulartexte").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT LfdNr FROM Formulartexte").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Einstellungen").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT Wert FROM Einstellungen WHERE Einstellung = 'ZUGFeRDDatenAufbereiten'").toString(), "1");
    for (const database::TableSpec& spec : companySchema().tables) {
        if (spec.name != "Formulartexte" && spec.name != "Einstellungen") {
            EXPECT_EQ(wert(db, "SELECT Count(*) FROM " + spec.name).toInt(), 0) << qPrintable(spec.name);
        }
    }
    EXPECT_EQ(db.Version(), "3.0");
}

TEST_F(Vorlage, DeletingAParentRowDeletesItsDependentRows)
{
    jet::Database db = kopie("FIRMA.MDB");
    ausführen(db, "INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (7, 'R')");
    ausführen(db, "INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (8, 'R')");
    ausführen(db, "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr) VALUES (7, 1)");
    ausführen(db, "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr) VALUES (7, 2)");
    ausführen(db, "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr) VALUES (8, 1)");
    ausführen(db, "INSERT INTO Rechnungsbuch (LfdNr, VorgangNr) VALUES (3, 7)");
    ausführen(db, "INSERT INTO Rechnungsbuch (LfdNr, VorgangNr) VALUES (4, 8)");
    ausführen(db, "INSERT INTO Zahlungen (RgBuchNr, Betrag) VALUES (3, 10)");
    ausführen(db, "INSERT INTO Zahlungen (RgBuchNr, Betrag) VALUES (4, 10)");
    ausführen(db, "INSERT INTO Buchungszeilen (RgBuchNr, Konto) VALUES (3, '8400')");
    ausführen(db, "INSERT INTO Buchungszeilen (RgBuchNr, Konto) VALUES (4, '8400')");
    ausführen(db, "INSERT INTO Kunden (OPKontoNr) VALUES ('K1')");
    ausführen(db, "INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel) VALUES ('K1', 'X')");

    ausführen(db, "DELETE FROM Vorgang WHERE Nummer = 7");
    ausführen(db, "DELETE FROM Rechnungsbuch WHERE LfdNr = 3");
    ausführen(db, "UPDATE Kunden SET OPKontoNr = 'K2' WHERE OPKontoNr = 'K1'");

    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Vorgangszeilen").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Vorgangszeilen WHERE VorgangNr = 8").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Zahlungen WHERE RgBuchNr = 4").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Zahlungen").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Buchungszeilen").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT OPKontoNr FROM LieferantenRabatte").toString(), "K2");
    ausführen(db, "DELETE FROM Kunden");
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM LieferantenRabatte").toInt(), 0);
}

class NeueDatenbank : public Vorlagendatenbank {
protected:
    void SetUp() override
    {
        Vorlagendatenbank::SetUp();
        DatenbankPfad = "bisher.mdb";
    }
};

TEST_F(NeueDatenbank, KeepsOnlyTheFormTextsOfTheTemplateAndStartsWithTheStartSettings)
{
    {
        jet::Database db = öffnen(vorlage);
        ausführen(db, "INSERT INTO Formulartexte (LfdNr, SteuerNr) VALUES (2, '12/345')");
        ausführen(db, "INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('VersionsInfo', '1902')");
        ausführen(db, "INSERT INTO Kunden (OPKontoNr) VALUES ('K1')");
        ausführen(db, "INSERT INTO Sonderpreise (OPKontoNr, Nummer) VALUES ('K1', 'A')");
        db.Close();
    }
    const QString neu = dir.file("NEU.MDB");
    bool fehlgeschlagen = true;
    DatenbankNeuAnlegen(vorlage, neu, fehlgeschlagen);

    EXPECT_FALSE(fehlgeschlagen);
    EXPECT_EQ(DatenbankPfad, neu);
    EXPECT_TRUE(dialoge->shown().empty());
    jet::Database db = öffnen(neu);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Formulartexte").toInt(), 2);
    EXPECT_EQ(wert(db, "SELECT SteuerNr FROM Formulartexte WHERE LfdNr = 2").toString(), "12/345");
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Einstellungen").toInt(), 1) << "the template's rows replaced by the start settings";
    EXPECT_EQ(wert(db, "SELECT Wert FROM Einstellungen WHERE Einstellung = 'ZUGFeRDDatenAufbereiten'").toString(), "1");
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Kunden").toInt(), 0);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Sonderpreise").toInt(), 0);
    EXPECT_EQ(schemaText(db), schemaText(öffnen(vorlage)));
}

TEST_F(NeueDatenbank, AnExistingTargetFailsWithTheMessageAndKeepsThePath)
{
    const QString neu = dir.write("NEU.MDB", "vorhanden");
    bool fehlgeschlagen = false;
    DatenbankNeuAnlegen(vorlage, neu, fehlgeschlagen);

    EXPECT_TRUE(fehlgeschlagen);
    EXPECT_EQ(DatenbankPfad, "bisher.mdb");
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->showed("Bei der Erzeugung der neuen Datenbank ist ein Fehler aufgetreten!\nNr: "));
    EXPECT_TRUE(dialoge->showed("\nBeschreibung: "));
    EXPECT_EQ(dir.read("NEU.MDB"), "vorhanden");
}

// A template whose rows cannot all be deleted: the result used to be reported
// as a success with the template's rows left in the new company.
TEST_F(NeueDatenbank, AFailedEmptyingIsReportedAndLeavesNoHalfEmptiedFile)
{
    {
        jet::Database db = öffnen(vorlage);
        db.Relations().Delete("KundenSonderpreise");
        jet::Relation ohneKaskade = db.CreateRelation("KundenSonderpreise", "Kunden", "Sonderpreise", 0);
        jet::Field feld = ohneKaskade.CreateField("OPKontoNr");
        feld.setForeignName("OPKontoNr");
        ohneKaskade.Fields().Append(feld);
        db.Relations().Append(ohneKaskade);
        ausführen(db, "INSERT INTO Kunden (OPKontoNr) VALUES ('K1')");
        ausführen(db, "INSERT INTO Sonderpreise (OPKontoNr, Nummer) VALUES ('K1', 'A')");
        db.Close();
    }
    const QString neu = dir.file("NEU.MDB");
    bool fehlgeschlagen = false;
    DatenbankNeuAnlegen(vorlage, neu, fehlgeschlagen);

    EXPECT_TRUE(fehlgeschlagen);
    EXPECT_EQ(DatenbankPfad, "bisher.mdb");
    EXPECT_FALSE(QFile::exists(neu));
    EXPECT_TRUE(dialoge->showed("Bei der Erzeugung der neuen Datenbank ist ein Fehler aufgetreten!"));
}

} // namespace
} // namespace zarfin::test
