#include "posting/Zahlungsbuchung.h"
#include "posting/Zahlungsfirma.h"
#include "posting/Journalzahlung.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ZweiWaehrungen.h"

namespace zarfin::test {
namespace {

using jet::Currency;

Currency eur(const char* text) { return Currency::fromString(QString::fromLatin1(text)); }

// Customer K1 owes 300: invoices 1 (100) and 2 (200) and credit note 3 (-25, counted apart);
// journal row 4 (50) has no customer.
struct Zahlungsbuchung : Zahlungsfirma {
    const QDate tag{2026, 12, 14};

    void SetUp() override
    {
        Zahlungsfirma::SetUp();
        kunde("K1", "Meier", 300);
        journalzeile(1, "K1", 100);
        journalzeile(2, "K1", 200);
        journalzeile(3, "K1", -25);
        journalzeile(4, QString(), 50);
    }

    QStringList journal() { return zeilen("SELECT LfdNr, Zahlung, Rest FROM Rechnungsbuch ORDER BY LfdNr"); }
    QStringList zahlungen() { return zeilen("SELECT RgBuchNr, Betrag, Bemerkung FROM Zahlungen ORDER BY LfdNr"); }

    static Zahlungseintrag eintrag(qint64 nr, const char* offen, const char* zahlung, const QString& kunde = "K1")
    {
        Zahlungseintrag z;
        z.Offen = eur(offen);
        z.Zahlung = eur(zahlung);
        z.KundenNr = kunde;
        z.RgBuchNr = nr;
        ZahlungGeändert(z);
        return z;
    }
};

TEST_F(Zahlungsbuchung, BooksPaymentsWriteOffsAndCreditNotesRowByRow)
{
    Zahlungseintrag abschreiben = eintrag(1, "100", "70");
    abschreiben.RestAusbuchen = true;
    Zahlungseintrag gutschrift = eintrag(3, "-25", "0");
    gutschrift.komplett = true;
    KomplettGeändert(gutschrift);
    const Zahlungseinträge einträge{abschreiben, eintrag(2, "200", "0"), gutschrift, eintrag(4, "50", "20", "")};

    const ZahlungsbuchungErgebnis e = ZahlungenBuchen(einträge, tag, "");
    EXPECT_EQ(e.gebucht, 3);
    EXPECT_EQ(e.fehler, 0);
    EXPECT_EQ(e.meldung(), "Es wurden 3 Zahlungen neu verbucht.");
    EXPECT_EQ(zahlungen(), (QStringList{"1|70|", "1|30|Automatische Rest-Ausbuchung",
                                        "3|-25|Automatische Komplett-Ausbuchung", "4|20|"}));
    EXPECT_EQ(journal(), (QStringList{"1|100|0", "2|0|200", "3|-25|0", "4|20|30"}));
    // 300 less 100 paid, plus 25 settled by the credit note; row 4 has no customer.
    EXPECT_EQ(opBetrag(), "225");
    EXPECT_EQ(zeilen("SELECT Zahlungsdatum FROM Zahlungen").value(0).left(10), "2026-12-14");

    // A typed remark replaces both fixed texts.
    Zahlungseintrag zweite = eintrag(2, "200", "150");
    zweite.RestAusbuchen = true;
    EXPECT_EQ(ZahlungenBuchen({zweite}, tag, "Skonto").gebucht, 1);
    EXPECT_EQ(zahlungen().mid(4), (QStringList{"2|150|Skonto", "2|50|Skonto"}));
    EXPECT_EQ(opBetrag(), "25");
}

TEST_F(Zahlungsbuchung, FailedRowIsRolledBackAndTheOthersStayBooked)
{
    // Row 9 was deleted at another workstation: its payment row cannot be stored.
    const Zahlungseinträge einträge{eintrag(1, "100", "60"), eintrag(9, "80", "80"), eintrag(2, "200", "200")};
    const ZahlungsbuchungErgebnis e = ZahlungenBuchen(einträge, tag, "Bank");
    EXPECT_EQ(e.gebucht, 2);
    EXPECT_EQ(e.fehler, 1);
    EXPECT_EQ(e.meldung(), "Es wurden 2 Zahlungen neu verbucht.Dabei sind 1 aufgetreten.");
    EXPECT_EQ(zahlungen(), (QStringList{"1|60|Bank", "2|200|Bank"}));
    EXPECT_EQ(journal(), (QStringList{"1|60|40", "2|200|0", "3|0|-25", "4|0|50"}));
    EXPECT_EQ(opBetrag(), "40");
    EXPECT_EQ(ZahlungsbuchungErgebnis{}.meldung(), QString());
    ErwarteteFehlerprotokollEinträge(1);
}

TEST_F(Zahlungsbuchung, DeletingReversesJournalAndCustomerOnce)
{
    ASSERT_EQ(ZahlungenBuchen({eintrag(1, "100", "60"), eintrag(1, "40", "40"), eintrag(4, "50", "50", "")}, tag, "")
                  .gebucht,
              3);
    ASSERT_EQ(journal().value(0), "1|100|0");
    ASSERT_EQ(opBetrag(), "200");
    const QStringList nummern = zeilen("SELECT LfdNr FROM Zahlungen ORDER BY LfdNr");

    EXPECT_TRUE(ZahlungLöschen(nummern[1].toLongLong()));
    EXPECT_EQ(journal().value(0), "1|60|40");
    EXPECT_EQ(opBetrag(), "240");
    EXPECT_EQ(zahlungen(), (QStringList{"1|60|", "4|50|"}));

    // A second try finds the payment gone and reverses nothing again.
    EXPECT_FALSE(ZahlungLöschen(nummern[1].toLongLong()));
    EXPECT_EQ(journal().value(0), "1|60|40");
    EXPECT_EQ(opBetrag(), "240");

    // Without customer number only the journal row is corrected.
    EXPECT_TRUE(ZahlungLöschen(nummern[2].toLongLong()));
    EXPECT_EQ(journal().value(3), "4|0|50");
    EXPECT_EQ(opBetrag(), "240");
    ErwarteteFehlerprotokollEinträge(1);
}

// The customer's open amount is kept in euros: paying the dollar invoice in
// full, in the payment window or on the journal list, takes off the 119,00
// euros its posting put on, and deleting the payment puts them back.
TEST_F(Zahlungsfirma, PaymentOfAForeignInvoiceMovesTheOpenAmountInTheMainCurrency)
{
    ZweiWährungenAnlegen();
    Zahlungseintrag z;
    z.Offen = eur("238");
    z.komplett = true;
    KomplettGeändert(z);
    z.KundenNr = "K1";
    z.RgBuchNr = 2;
    ASSERT_EQ(ZahlungenBuchen({z}, {2026, 12, 14}, "").gebucht, 1);
    EXPECT_EQ(zeilen("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE LfdNr = 2"), QStringList{"238|0"});
    EXPECT_EQ(opBetrag(), "119");
    EXPECT_TRUE(ZahlungLöschen(zeilen("SELECT LfdNr FROM Zahlungen").value(0).toLongLong()));
    EXPECT_EQ(opBetrag(), "238");

    jet::Recordset liste = HauptDatenbank.OpenRecordset("SELECT * FROM Rechnungsbuch WHERE LfdNr = 2", jet::dbOpenDynaset);
    EXPECT_TRUE(JournalzahlungBuchen(liste, eur("138")).gebucht);
    EXPECT_EQ(opBetrag(), "169");
    EXPECT_TRUE(JournalzahlungBuchen(liste, eur("100")).gebucht);
    EXPECT_EQ(opBetrag(), "119");
    liste.Close();
}

} // namespace
} // namespace zarfin::test
