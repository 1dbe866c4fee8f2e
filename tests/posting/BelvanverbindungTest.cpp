/*
 * Connects the company database to a bookkeeping file and separates it again, checking both sides
 * after each step. BelvanVerbinden puts the file's Personenkonten in the place of the table Kunden
 * and keeps the local one as Kunden_Alt; from then on payments and new customers reach the
 * bookkeeping file, until BelvanTrennen brings the local table back. The fixture builds a fresh
 * file for each test and reads it through a connection of its own. A second test provokes failures
 * and checks that the company database stays as it was.
 */
#include "core/Einstellungen.h"
#include "database/DatenbankZustand.h"
#include "database/KundeFinden.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Workspace.h"
#include "posting/Belvanverbindung.h"
#include "posting/Zahlungsbuchung.h"
#include "posting/Zahlungsfirma.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"

namespace zarfin::test {
namespace {

// A company with customer K1 (owing 100 on journal row 1) and a bookkeeping
// file whose person account K1 owes 500.
struct Belvanverbindung : Zahlungsfirma {
    QString belvan;

    void SetUp() override
    {
        Zahlungsfirma::SetUp();
        // K1 owes 100 here and 500 in the bookkeeping file, and the names differ too, so a value
        // read shows which table it came from.
        kunde("K1", "Meier", 100);
        journalzeile(1, "K1", 100);
        belvan = dir.file("BELV0001.MDB");
        jet::Database b = jet::DBEngine::Workspaces(0).CreateDatabase(belvan);
        jet::TableDef t = b.CreateTableDef("Personenkonten");
        t.Fields().Append(t.CreateField("OPKontoNr", jet::dbText, 10));
        t.Fields().Append(t.CreateField("Suchname", jet::dbText, 50));
        t.Fields().Append(t.CreateField("OPBetrag", jet::dbCurrency));
        jet::Index pk = t.CreateIndex("PrimaryKey");
        pk.setPrimary(true);
        pk.Fields().Append(pk.CreateField("OPKontoNr"));
        t.Indexes().Append(pk);
        // The definition with its fields and key becomes a table only with this Append, which the
        // INSERT below needs.
        b.TableDefs().Append(t);
        b.Execute("INSERT INTO Personenkonten (OPKontoNr, Suchname, OPBetrag) VALUES ('K1', 'Meier FiBu', 500)", 0);
        b.Close();
    }
    // Opens the file directly instead of going through the attached table, so it sees what is
    // really stored there. Returns the first column of the first row, or an empty string when
    // there is no row.
    QString belvanWert(const QString& abfrage)
    {
        jet::Database b = jet::DBEngine::Workspaces(0).OpenDatabase(belvan);
        jet::Recordset rs = b.OpenRecordset(abfrage, jet::dbOpenSnapshot);
        const QString wert = rs.Eof() ? QString() : rs.value(0).toString();
        rs.Close();
        b.Close();
        return wert;
    }
    bool verbunden() { return HauptDatenbank.TableDefs()["Kunden"].Attributes() & jet::dbAttachedTable; }
};

TEST_F(Belvanverbindung, LinksBooksOnTheAttachedAccountsAndUnlinks)
{
    const Ergebnis verbinden = BelvanVerbinden(belvan, "ZARFIN01.MDB");
    ASSERT_TRUE(verbinden.istErledigt()) << verbinden.meldung().toStdString();
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(verbunden());
    EXPECT_EQ(BelvanConnect(), ";DATABASE=" + belvan + ";");
    EXPECT_EQ(jet::connectFile(BelvanConnect()), belvan);
    EXPECT_TRUE(KundenVerknüpft);
    // The local customers have moved to Kunden_Alt, since the name Kunden now belongs to the
    // attached table.
    EXPECT_EQ(zeilen("SELECT Suchname FROM Kunden_Alt"), QStringList{"Meier"});
    EXPECT_EQ(EinstellungLesen("ExportVerzeichnisBelvan:"), dir.path() + "/");
    EXPECT_EQ(EinstellungLesen("ExportDateiBelvan:"), "ZARFIN01.MDB");

    // A payment lowers the open amount of the bookkeeping account; a new customer is stored there.
    Zahlungseintrag e;
    e.Offen = jet::Currency::fromInteger(100);
    e.Zahlung = jet::Currency::fromInteger(30);
    e.KundenNr = "K1";
    e.RgBuchNr = 1;
    ZahlungGeändert(e);
    EXPECT_EQ(ZahlungenBuchen({e}, QDate(2026, 12, 14), "").gebucht, 1);
    // 500 - 30 = 470: the payment is taken off the bookkeeping amount, not off the local 100.
    EXPECT_EQ(belvanWert("SELECT OPBetrag FROM Personenkonten WHERE OPKontoNr = 'K1'"), "470");
    // Deleting it restores the account to the cent.
    ASSERT_TRUE(ZahlungLöschen(zeilen("SELECT LfdNr FROM Zahlungen").value(0).toLongLong()));
    EXPECT_EQ(belvanWert("SELECT OPBetrag FROM Personenkonten WHERE OPKontoNr = 'K1'"), "500");
    EXPECT_EQ(zeilen("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE LfdNr = 1"), QStringList{"0|100"});
    // The same record set now adds to the attached table, so K2 arrives in the bookkeeping file.
    KundenSatz.AddNew();
    KundenSatz.setValue("OPKontoNr", "K2");
    KundenSatz.setValue("Suchname", "Neu");
    KundenSatz.Update();
    EXPECT_EQ(belvanWert("SELECT Suchname FROM Personenkonten WHERE OPKontoNr = 'K2'"), "Neu");
    // K2 exists only in the bookkeeping file, so this price loses its customer as soon as the link
    // is cut.
    sql("INSERT INTO Sonderpreise (OPKontoNr, Nummer) VALUES ('K2', 'A1')");

    // Unlinking: special prices of customers that are gone are deleted on Yes.
    d->answer(dialogs::Answer::Yes);
    const Ergebnis trennen = BelvanTrennen();
    ASSERT_TRUE(trennen.istErledigt()) << trennen.meldung().toStdString();
    EXPECT_FALSE(verbunden());
    EXPECT_FALSE(KundenVerknüpft);
    // The local table returns with its old 100, and neither the 500 of the bookkeeping file nor K2
    // is carried over.
    EXPECT_EQ(zeilen("SELECT OPKontoNr, Suchname, OPBetrag FROM Kunden"), QStringList{"K1|Meier|100"});
    EXPECT_FALSE(HauptDatenbank.TableDefs().Contains("Kunden_Alt"));
    EXPECT_TRUE(HauptDatenbank.Relations().Contains("KundenSonderpreise"));
    EXPECT_EQ(zeilen("SELECT COUNT(*) FROM Sonderpreise"), QStringList{"0"});
    EXPECT_EQ(BelvanConnect(), "");
}

TEST_F(Belvanverbindung, AFailureChangesNothing)
{
    // No person accounts in the file: refused before anything changes.
    const QString leer = dir.file("BELV0002.MDB");
    jet::DBEngine::Workspaces(0).CreateDatabase(leer).Close();
    EXPECT_EQ(BelvanVerbinden(leer, "").meldung(), kPersonenkontenFehlen);
    EXPECT_FALSE(verbunden());

    // A table in the way of the rename: the message, and the file as it was.
    sql("CREATE TABLE Kunden_Alt (Nr INTEGER)");
    const Ergebnis ergebnis = BelvanVerbinden(belvan, "ZARFIN01.MDB");
    EXPECT_TRUE(ergebnis.meldung().startsWith("Beim Verbindungsaufbau ist ein Fehler aufgetreten:\r\rNr: "))
        << ergebnis.meldung().toStdString();
    // The company database must be usable again after the failure, as the queries below depend on
    // it.
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_FALSE(verbunden());
    EXPECT_FALSE(KundenVerknüpft);
    EXPECT_EQ(zeilen("SELECT Suchname FROM Kunden"), QStringList{"Meier"});
    EXPECT_EQ(EinstellungLesen("ExportDateiBelvan:"), "");
    // Clears the log so that nothing the provoked failure may have written there outlasts the
    // test.
    errorlog::clear();
}

} // namespace
} // namespace zarfin::test
