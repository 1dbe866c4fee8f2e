#include "platform/jet/Workspace.h"
#include "posting/Journalzahlung.h"
#include "posting/Zahlungsfirma.h"
#include "support/Fehlerprotokollprüfung.h"

namespace zarfin::test {
namespace {

using jet::Currency;

// Customer K1 owes 50: invoice 1 (100 open) and credit note 2 (-50 open).
struct Journalbuchung : Zahlungsfirma {
    jet::Recordset liste;

    void SetUp() override
    {
        Zahlungsfirma::SetUp();
        kunde("K1", "Meier", 50);
        journalzeile(1, "K1", 100);
        journalzeile(2, "K1", -50, true);
        journalzeile(3, "K7", 10);
        liste = HauptDatenbank.OpenRecordset("SELECT * FROM Rechnungsbuch ORDER BY LfdNr", jet::dbOpenDynaset);
    }
    void TearDown() override
    {
        liste.Close();
        Zahlungsfirma::TearDown();
    }

    QStringList journal() { return zeilen("SELECT Zahlung, Rest FROM Rechnungsbuch ORDER BY LfdNr"); }
    void zuZeile(int nr)
    {
        liste.MoveFirst();
        for (int i = 1; i < nr; ++i) liste.MoveNext();
    }
};

TEST_F(Journalbuchung, InvoicesAndCreditNotesAreSettledOnRowAndCustomer)
{
    zuZeile(1);
    EXPECT_TRUE(JournalzahlungBuchen(liste, Currency::fromInteger(40)).gebucht);
    zuZeile(2);
    // The credit note's negative rest settles it: the customer's open amount rises again.
    EXPECT_TRUE(JournalzahlungBuchen(liste, Currency::fromInteger(-50)).gebucht);
    // A customer number that matches no customer books the row only.
    zuZeile(3);
    EXPECT_TRUE(JournalzahlungBuchen(liste, Currency::fromInteger(10)).gebucht);
    EXPECT_EQ(journal(), (QStringList{"40|60", "-50|0", "10|0"}));
    EXPECT_EQ(opBetrag(), "60");
    EXPECT_EQ(zeilen("SELECT COUNT(*) FROM Zahlungen"), QStringList{"0"});

    // Bound inputs set in the row's edit are saved with the payment.
    zuZeile(1);
    liste.Edit();
    liste.setValue("Mahnstufe", 2);
    EXPECT_TRUE(JournalzahlungBuchen(liste, Currency::fromInteger(60)).gebucht);
    EXPECT_EQ(zeilen("SELECT Zahlung, Rest, Mahnstufe FROM Rechnungsbuch WHERE LfdNr = 1"), QStringList{"100|0|2"});
    EXPECT_EQ(opBetrag(), "0");
}

TEST_F(Journalbuchung, ACustomerHeldElsewhereChangesNeitherRowNorCustomer)
{
    // A second workstation on the same file holds the customer in an edit.
    jet::Database zweite = jet::DBEngine::Workspaces(0).OpenDatabase(firma, false, false);
    jet::Recordset anderer = zweite.OpenRecordset("Kunden", jet::dbOpenTable, 0, jet::dbPessimistic);
    anderer.setIndex("PrimaryKey");
    anderer.Seek("=", {"K1"});
    anderer.Edit();

    zuZeile(1);
    const JournalzahlungErgebnis e = JournalzahlungBuchen(liste, Currency::fromInteger(40));
    EXPECT_FALSE(e.gebucht);
    EXPECT_TRUE(e.meldung.startsWith("Fehler beim Versuch, die Kunden-Daten zu ändern!\rNr: ")) << e.meldung.toStdString();
    anderer.CancelUpdate();
    anderer.Close();
    zweite.Close();
    EXPECT_EQ(journal().value(0), "0|100");
    EXPECT_EQ(opBetrag(), "50");
    ErwarteteFehlerprotokollEinträge(1);
}

} // namespace
} // namespace zarfin::test
