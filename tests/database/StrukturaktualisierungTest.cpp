// The structure upgrade on old databases made from the template by taking out
// what older versions lacked, and on a database fresh from the template.
#include "Vorlagendatenbank.h"

#include "database/Strukturaktualisierung.h"
#include "platform/jet/Constants.h"

namespace zarfin::test {
namespace {

class Strukturaktualisierung : public Vorlagendatenbank {
protected:
    // A database of structure version 1700: the fields and tables of later
    // versions taken out, with rows in the tables that stay.
    jet::Database alteDatenbank()
    {
        jet::Database db = kopie("ALT.MDB");
        // A cut from one field onwards can stand for an older version because the catalogue closes
        // each of these tables with the upgrade's fields in upgrade order, as the schema test
        // checks.
        felderAbEntfernen(db, "Kunden", "WährungVorgabe");
        felderAbEntfernen(db, "Vorgang", "Lieferanschrift");
        felderAbEntfernen(db, "Vorgangszeilen", "EbeneNr");
        felderAbEntfernen(db, "Artikel", "AlternativErlösKonten");
        felderAbEntfernen(db, "Artikelzugang", "SerienNr");
        felderAbEntfernen(db, "Textbausteine", "Kalkulationsart");
        felderAbEntfernen(db, "Formulartexte", "TextUSt3");
        felderAbEntfernen(db, "Rechnungsbuch", "Hauptwährung");
        felderAbEntfernen(db, "Erlöskonten", "UStKonto3");
        for (const QString tabelle : {"Zahlungen", "Wechselkurse", "Kontakte", "KundenVario", "SerienNummern",
                                      "LieferantenRabatte", "Briefvorlagen", "ProtokollKunden", "ProtokollArtikel",
                                      "ProtokollTextbausteine"})
            tabelleEntfernen(db, tabelle);

        ausführen(db, "INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('VersionsInfo', '1700')");
        ausführen(db, "INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES ('K1', 'Meier', 'meier@example.de')");
        // The three rows separate the two conditions of the later flags: 1 is a posted delivery
        // note, 2 an unposted one, and 3 is posted but of another kind. Only 1 may get
        // LSEinfügung, while the lines of both 1 and 3 count as posted.
        ausführen(db, "INSERT INTO Vorgang (Nummer, Vorgangsart, Verbucht, KundenNr) VALUES (1, 'L', True, 'K1')");
        ausführen(db, "INSERT INTO Vorgang (Nummer, Vorgangsart, Verbucht, KundenNr) VALUES (2, 'L', False, 'K1')");
        ausführen(db, "INSERT INTO Vorgang (Nummer, Vorgangsart, Verbucht, KundenNr) VALUES (3, 'R', True, 'K1')");
        // arg() replaces both occurrences of %1, so transaction 2 gets the single line "Zeile 2"
        // and a line can be traced back to its transaction by its text.
        for (int nummer = 1; nummer <= 3; ++nummer)
            ausführen(db, QString("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Bezeichnung) "
                                  "VALUES (%1, 1, 'Zeile %1')").arg(nummer));
        ausführen(db, "INSERT INTO Erlöskonten (KundenNr, Erlöskonto0) VALUES ('K1', '8400')");
        return db;
    }
};

TEST_F(Strukturaktualisierung, ANewDatabaseChangesNothingAndAsksNothing)
{
    jet::Database db = kopie("NEU.MDB");
    // Taken before the run, so that a change shows up even if the upgrade reports that it made
    // none.
    const QStringList vorher = schemaText(db);

    EXPECT_FALSE(aktualisieren(db));
    EXPECT_EQ(schemaText(db), vorher);
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(Strukturaktualisierung, AnOldDatabaseGainsExactlyWhatItLacksInOrderWithItsValues)
{
    jet::Database db = alteDatenbank();
    // The template itself serves as the yardstick; it is only read here.
    jet::Database neu = öffnen(vorlage);

    EXPECT_TRUE(aktualisieren(db));
    EXPECT_TRUE(dialoge->shown().empty());

    // Non-audit tables: the same fields in the same order as a new database.
    for (const QString tabelle : {"Kunden", "Vorgang", "Vorgangszeilen", "Artikel", "Artikelzugang", "Textbausteine",
                                  "Formulartexte", "Rechnungsbuch", "Erlöskonten", "Zahlungen", "Wechselkurse",
                                  "Kontakte", "KundenVario", "SerienNummern", "LieferantenRabatte", "Briefvorlagen"})
        EXPECT_EQ(feldnamen(db, tabelle), feldnamen(neu, tabelle)) << qPrintable(tabelle);
    // Every field, index and relation as in a new database; only the audit
    // fields of later versions stand behind Gelöscht_am.
    EXPECT_EQ(schemaText(db), schemaText(neu));
    // The whole-schema comparison above holds although the fields stand in a different order here,
    // so order has to be checked through feldnamen. ProtokollKunden is created during this
    // upgrade, and the fields that later steps bring come behind its Gelöscht_am.
    const QStringList protokoll = feldnamen(db, "ProtokollKunden");
    EXPECT_EQ(protokoll.mid(protokoll.indexOf("Gelöscht_am")),
              (QStringList{"Gelöscht_am", "Geburtstag", "VersandBisNetto", "VersandKosten", "Variofeld1", "Variofeld2",
                           "Variofeld3", "Variofeld4", "Variofeld5", "Variofeld6", "Variofeld7", "Variofeld8"}));

    EXPECT_EQ(wert(db, "SELECT BTX FROM Kunden WHERE OPKontoNr = 'K1'").toString(), "meier@example.de");
    EXPECT_EQ(wert(db, "SELECT Erlöskonto0 FROM Erlöskonten WHERE KundenNr = 'K1'").toString(), "8400");
    EXPECT_EQ(wert(db, "SELECT Bezeichnung FROM Vorgangszeilen WHERE VorgangNr = 2").toString(), "Zeile 2");
    // Only the posted delivery note, and only the lines of posted transactions.
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Vorgang WHERE LSEinfügung = True").toInt(), 1);
    // The count and the number belong together: the count of 1 rules out further rows, and the
    // number shows that the marked one is the posted delivery note and not transaction 3.
    EXPECT_EQ(wert(db, "SELECT Nummer FROM Vorgang WHERE LSEinfügung = True").toInt(), 1);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Vorgangszeilen WHERE ZeileVerbucht = True").toInt(), 2);
    EXPECT_EQ(wert(db, "SELECT Count(*) FROM Vorgangszeilen WHERE ZeileVerbucht = True AND VorgangNr = 2").toInt(), 0);
}

TEST_F(Strukturaktualisierung, ASecondUpgradeChangesNothing)
{
    jet::Database db = alteDatenbank();
    aktualisieren(db);
    const QStringList nachErstem = schemaText(db);
    // Empties the record of the first run, so that the check at the end sees only dialogs of the
    // second.
    dialoge->clear();

    EXPECT_FALSE(aktualisieren(db));
    EXPECT_EQ(schemaText(db), nachErstem);
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(Strukturaktualisierung, WidensA30CharacterEmailFieldWithItsValues)
{
    jet::Database db = kopie("ALT.MDB");
    jet::TableDef kunden = db.TableDefs()["Kunden"];
    // DAO doesn't let the size of an existing field be changed, so the 30-character field is made
    // by deleting BTX and appending it anew. That also moves it to the end of the table.
    kunden.Fields().Delete("BTX");
    kunden.Fields().Append(kunden.CreateField("BTX", jet::dbText, 30));
    ausführen(db, "INSERT INTO Kunden (OPKontoNr, BTX) VALUES ('K1', 'a@example.de')");
    // A customer without an address: the value must come through the widening as Null and not turn
    // into "".
    ausführen(db, "INSERT INTO Kunden (OPKontoNr) VALUES ('K2')");

    StrukturAktualisieren(db);

    // Looked up again through the database, since `kunden` was fetched before the step ran.
    const jet::Field btx = db.TableDefs()["Kunden"].Fields()["BTX"];
    EXPECT_EQ(btx.Size(), 255);
    // The copy has the current structure otherwise, so no other field is added behind BTX. The
    // temporary BtxTmp must be gone as well once the values are back in place.
    EXPECT_EQ(feldnamen(db, "Kunden").last(), "BTX");
    EXPECT_FALSE(db.TableDefs()["Kunden"].Fields().Contains("BtxTmp"));
    EXPECT_EQ(wert(db, "SELECT BTX FROM Kunden WHERE OPKontoNr = 'K1'").toString(), "a@example.de");
    EXPECT_TRUE(wert(db, "SELECT BTX FROM Kunden WHERE OPKontoNr = 'K2'").isNull());
}

TEST_F(Strukturaktualisierung, LeavesAnEmailFieldOfAnotherWidth)
{
    jet::Database db = kopie("ALT.MDB");
    jet::TableDef kunden = db.TableDefs()["Kunden"];
    kunden.Fields().Delete("BTX");
    // Only the width of 30 triggers the widening. A field of 50 is also narrower than 255, yet it
    // keeps its size.
    kunden.Fields().Append(kunden.CreateField("BTX", jet::dbText, 50));

    StrukturAktualisieren(db);

    EXPECT_EQ(db.TableDefs()["Kunden"].Fields()["BTX"].Size(), 50);
}

TEST_F(Strukturaktualisierung, AnExistingAuditTableGainsTheSupplierFieldsBehindItsOwn)
{
    jet::Database db = kopie("ALT.MDB");
    // Gelöscht_am has to stay in the table, because the expected list starts with it. Together
    // with the next line this puts both cases into one run: an audit table to be completed and one
    // to be created.
    felderAbEntfernen(db, "ProtokollArtikel", "LieferantenNrArtikel", "Gelöscht_am");
    tabelleEntfernen(db, "ProtokollKunden");
    ausführen(db, "INSERT INTO ProtokollArtikel (Nummer) VALUES ('A1')");

    aktualisieren(db);

    // A table that exists is not rebuilt in catalogue order; what it lacks goes behind
    // Gelöscht_am, and the row already in it is kept.
    const QStringList felder = feldnamen(db, "ProtokollArtikel");
    EXPECT_EQ(felder.mid(felder.indexOf("Gelöscht_am")),
              (QStringList{"Gelöscht_am", "LieferantenNrArtikel", "RabattIntern", "AlternativErlösKonten", "RTFText",
                           "OhneKundenRabatt", "Webadresse", "Kalkulationsart", "GrafikDatei", "Geändert_durch",
                           "Geändert_am", "EinzelGewicht", "Warengruppe", "Variofeld1", "Variofeld2", "Variofeld3",
                           "Variofeld4", "Variofeld5", "Variofeld6", "Variofeld7", "Variofeld8"}));
    EXPECT_EQ(db.TableDefs()["ProtokollArtikel"].Fields()["LieferantenNrArtikel"].Size(), 30);
    EXPECT_EQ(wert(db, "SELECT Nummer FROM ProtokollArtikel").toString(), "A1");
    // Kunden is complete in this copy, so the audit table made from it has the template's order at
    // once. In the 1700 database, the later customer fields end up behind Gelöscht_am instead.
    EXPECT_EQ(feldnamen(db, "ProtokollKunden"), feldnamen(öffnen(vorlage), "ProtokollKunden"));
}

TEST_F(Strukturaktualisierung, ATableThatIsPresentIsNotCompletedByItsNewTableStep)
{
    jet::Database db = kopie("ALT.MDB");
    // The step that creates Kontakte goes by the presence of the table alone, so a field taken out
    // of an existing table is not restored by it.
    felderAbEntfernen(db, "Kontakte", "VorschauLLDateiname");

    aktualisieren(db);

    EXPECT_FALSE(db.TableDefs()["Kontakte"].Fields().Contains("VorschauLLDateiname"));
}

TEST_F(Strukturaktualisierung, TheCurrencyStepAloneOnACostCentreLeavesTheFlag)
{
    jet::Database db = kopie("ALT.MDB");
    db.TableDefs()["Vorgang"].Fields().Delete("Kostenstelle");
    db.TableDefs()["Rechnungsbuch"].Fields().Delete("Kostenstelle");

    // The step reports through this flag, but not for Kostenstelle: the field is added to both
    // tables and the flag stays false. A false therefore doesn't mean that the structure is
    // unchanged.
    bool neu = false;
    StrukturWährungErgänzen(db, neu);

    EXPECT_FALSE(neu);
    EXPECT_TRUE(db.TableDefs()["Vorgang"].Fields().Contains("Kostenstelle"));
    EXPECT_TRUE(db.TableDefs()["Rechnungsbuch"].Fields().Contains("Kostenstelle"));
}

TEST_F(Strukturaktualisierung, TheCurrencyStepCreatesABareFormTextTable)
{
    jet::Database db = kopie("ALT.MDB");
    tabelleEntfernen(db, "Formulartexte");

    bool neu = false;
    StrukturWährungErgänzen(db, neu);

    EXPECT_TRUE(neu);
    // The currency step lays down only the number field, without an index. The texts come from
    // StrukturFormulartexteErgänzen, which is why that step has to follow.
    EXPECT_EQ(feldnamen(db, "Formulartexte"), QStringList{"LfdNr"});
    EXPECT_EQ(db.TableDefs()["Formulartexte"].Indexes().Count(), 0);

    StrukturFormulartexteErgänzen(db);
    // These two steps alone don't give the full table: later fields such as TextUSt3 are still
    // absent afterwards.
    EXPECT_EQ(feldnamen(db, "Formulartexte"),
              (QStringList{"LfdNr", "BriefTextRTF", "Mahnstufe1Einleitung", "Mahnstufe1Nachspann",
                           "Mahnstufe2Einleitung", "Mahnstufe2Nachspann", "Mahnstufe3Einleitung",
                           "Mahnstufe3Nachspann"}));
}

TEST_F(Strukturaktualisierung, TheLetterTextStepAllowsEmptyTextsOnlyInOptionalTextFields)
{
    jet::Database db = kopie("ALT.MDB");
    // The flags are switched off first so that a true afterwards can only come from the step.
    // Suchname and Formel are optional text and get it back; the Memo field Bemerkung stays off.
    db.TableDefs()["Kunden"].Fields()["Suchname"].setAllowZeroLength(false);
    db.TableDefs()["Artikel"].Fields()["Formel"].setAllowZeroLength(false);
    db.TableDefs()["Artikel"].Fields()["Bemerkung"].setAllowZeroLength(false);

    StrukturFormulartexteErgänzen(db);

    EXPECT_TRUE(db.TableDefs()["Kunden"].Fields()["Suchname"].AllowZeroLength());
    EXPECT_TRUE(db.TableDefs()["Artikel"].Fields()["Formel"].AllowZeroLength());
    EXPECT_FALSE(db.TableDefs()["Artikel"].Fields()["Bemerkung"].AllowZeroLength()); // Memo
    EXPECT_FALSE(db.TableDefs()["Artikel"].Fields()["Nummer"].AllowZeroLength());   // required
}

TEST_F(Strukturaktualisierung, TheVersion9StepMakesTheCustomerOptional)
{
    jet::Database db = kopie("ALT.MDB");
    // Puts the customer number back into its old state, required and without "", and takes the
    // default from the date. On an untouched copy the checks below would prove nothing.
    jet::Field kundenNr = db.TableDefs()["Vorgang"].Fields()["KundenNr"];
    kundenNr.setAllowZeroLength(false);
    kundenNr.setRequired(true);
    db.TableDefs()["Vorgang"].Fields()["VorgangsDatum"].setDefaultValue("");

    StrukturVorgangAnpassen(db);

    // The insert is a check in itself: with the old rules still in force, the engine would refuse
    // the empty KundenNr.
    ausführen(db, "INSERT INTO Vorgang (Vorgangsart, KundenNr) VALUES ('R', '')");
    EXPECT_FALSE(db.TableDefs()["Vorgang"].Fields()["KundenNr"].Required());
    EXPECT_EQ(db.TableDefs()["Vorgang"].Fields()["VorgangsDatum"].DefaultValue(), "Date()");
    EXPECT_TRUE(dialoge->shown().empty());
}

// With customers from the bookkeeping program, their fields go into its
// Personenkonten; the company's own table stays as it is.
TEST_F(Strukturaktualisierung, AnAttachedCustomerTableGainsItsFieldsInTheBookkeepingDatabase)
{
    const QString buchhaltung = dir.file("BELVAN.MDB");
    {
        // This copy plays the bookkeeping database: its customer table loses the later fields and
        // takes the name the link below refers to. It is finished and closed before the company
        // database attaches it.
        jet::Database db = kopie("BELVAN.MDB");
        felderAbEntfernen(db, "Kunden", "WährungVorgabe");
        db.TableDefs()["Kunden"].setName("Personenkonten");
        db.Close();
    }
    jet::Database db = kopie("FIRMA.MDB");
    // Without its audit table, the upgrade has to create one, which shows below whether the
    // attached customers serve as its source.
    tabelleEntfernen(db, "ProtokollKunden");
    // Jet can't enforce integrity towards a table in another database, so the relations on Kunden
    // are removed before the link takes over that name.
    db.Relations().Delete("KundenSonderpreise");
    db.Relations().Delete("KundenLieferantenRabatte");
    // Frees the name Kunden for the link and keeps the company's own table at hand, so that the
    // test can show the upgrade left its fields alone.
    db.TableDefs()["Kunden"].setName("Kunden_Alt");
    // The connect text as the program writes it, closed by ";".
    db.TableDefs().Append(
        db.CreateTableDef("Kunden", jet::dbAttachedTable, "Personenkonten", ";DATABASE=" + buchhaltung + ";"));
    const QStringList kundenAlt = feldnamen(db, "Kunden_Alt");

    bool neu = false;
    StrukturAktualisieren(db);
    StrukturWährungErgänzen(db, neu);

    EXPECT_EQ(feldnamen(db, "Kunden_Alt"), kundenAlt);
    // Read from the bookkeeping file itself and not through the link, which proves that the fields
    // were added where the table really lives.
    const QStringList personenkonten = feldnamen(öffnen(buchhaltung), "Personenkonten");
    EXPECT_TRUE(personenkonten.contains("Webadresse"));
    EXPECT_TRUE(personenkonten.contains("Geburtstag"));
    EXPECT_FALSE(personenkonten.contains("Variofeld1"));
    EXPECT_TRUE(feldnamen(db, "ProtokollKunden").contains("Geburtstag"));
    // The other tests expect no dialog; here the notice is wanted, because the attached table
    // lacked the newer fields when the upgrade met it.
    EXPECT_TRUE(dialoge->showed("Die eingebundene Kunden-Tabelle aus Belvan\n"
                                "besitzt noch nicht die Feldergänzungen ab Version 8.0!"));
}

} // namespace
} // namespace zarfin::test
