// Posting reached from the windows: the main window's year-end rollover and
// the transaction window's change of a posted invoice.
#include "core/Benutzer.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/Constants.h"
#include "posting/windows/VerbuchungBefehle.h"
#include "shell/windows/MDIForm1.h"
#include "support/OffeneFirma.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace zarfin {
namespace {

// One customer and one article with round starting figures, so that each posting or rollover shows
// up as a plain difference.
struct Verbuchung : test::OffeneFirma {
    void SetUp() override
    {
        OffeneFirma::SetUp();
        sql("INSERT INTO Kunden (OPKontoNr, Umsatz, UmsatzVorjahr) VALUES ('K1', 1000, 500)");
        sql("INSERT INTO Artikel (Nummer, Bestand, Umsatz) VALUES ('A1', 10, 0)");
    }
    void sql(const QString& text, const QVariantList& werte = {}) { HauptDatenbank.Execute(text, jet::dbFailOnError, werte); }
    // Reads the first record alone, its fields joined by "|", and does not test for an empty
    // result, so the query must return a row. A Null field becomes an empty string.
    QString wert(const QString& abfrage)
    {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot);
        QStringList werte;
        for (int i = 0; i < rs.Fields().Count(); ++i) werte << rs.value(i).toString();
        return werte.join('|');
    }
};

TEST_F(Verbuchung, TheRolloverComesAfterTheRightAndClosingTheWorkWindows)
{
    VerbuchungBefehleRegistrieren();
    MDIForm1 haupt;
    // An open work window, so that the second click has something to close before the rollover.
    haupt.mdiArea()->addSubWindow(new QWidget)->show();
    BenutzerverwaltungAktiv = true;
    AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
    // All other rights are granted, so right 23 alone decides whether the click is refused.
    AngemeldeterBenutzer.Rechte[23] = false;
    bars::Tool jahresumsatz;
    jahresumsatz.name = "miJahresumsatz";
    haupt.ActiveBar21_ToolClick(jahresumsatz);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed("Diese Aktion ist über die Benutzerverwaltung"));

    AngemeldeterBenutzer.Rechte[23] = true;
    // Forgets the refusal message, so that the count and the indexes below start from the second
    // click.
    d->clear();
    // One answer for each question, in the order asked: first closing the windows, then the
    // rollover itself.
    d->answer(dialogs::Answer::Yes);
    d->answer(dialogs::Answer::Yes);
    haupt.ActiveBar21_ToolClick(jahresumsatz);
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[0].text.contains("wenn alle Fenster geschlossen sind"));
    EXPECT_TRUE(d->shown()[1].text.startsWith("Möchten Sie für die aktuelle Datenbank:"));
    EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty());
    // The current turnover is added to last year's figure, 500 + 1000 = 1500, and then starts
    // again at 0.
    EXPECT_EQ(wert("SELECT Umsatz, UmsatzVorjahr FROM Kunden"), "0|1500");
    EXPECT_EQ(haupt.Hilfe(), MDIForm1().Hilfe()) << "the status help shows its idle text again";
    // User administration and the logged-in user are global, so they are reset for the tests that
    // follow.
    BenutzerverwaltungAktiv = false;
    AngemeldeterBenutzer = {};
}

// "Ändern" reverses the posting of an invoice; saving and "Schließen" post it again.
TEST_F(Verbuchung, TheTransactionWindowReversesAndPostsAChangedInvoice)
{
    SperrModus = 2;
    AktuelleHauptwährung = "EUR";
    BestandsVerbuchungAktiv = UmsatzVerbuchungAktiv = true;
    sql("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Aktiv, Verbucht, VorgangsDatum, GesamtNetto, "
        "GesamtBrutto, Währung) VALUES (1, 'R', 'R-1', 'K1', True, True, #12-01-2026#, 100, 119, 'EUR')");
    sql("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, GesamtPreisNetto, "
        "GesamtPreisBrutto, ZeileVerbucht) VALUES (1, 1, 'A', 'A1', 2, 100, 119, True)");
    // Puts the article in the state the posted invoice would leave: 10 - 2 delivered = 8 in stock,
    // and 100 net turnover.
    sql("UPDATE Artikel SET Bestand = 8, Umsatz = 100");
    sql("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, GesamtBrutto, Zahlung, Export) "
        "VALUES (1, 'K1', 'R-1', 119, 40, False)");
    // Posted flag, stock, turnover and the payment in the journal, in the order of the query
    // below. The 40 already paid must survive reversing and posting again.
    const QString gebucht = "true|8|100|40";
    const QString stand = "SELECT Vorgang.Verbucht, Artikel.Bestand, Artikel.Umsatz, "
                          "(SELECT Max(Zahlung) FROM Rechnungsbuch) FROM Vorgang, Artikel";

    Vorgangsmaske w;
    w.resize(1000, 600);
    w.show();
    // Both ways of finishing run on the same window and data, so the second round also proves that
    // the first restored the posting completely.
    for (const char* ende : {"Neu", "Schließen"}) {
        SCOPED_TRACE(ende);
        w.ActiveBar21_ToolClick("Ändern");
        ASSERT_TRUE(w.VorgangInBearbeitung) << d->texts().join('\n').toStdString();
        // Stock and turnover are back at 10 and 0. The last field is empty because Max finds no
        // payment in the journal while the invoice is being changed.
        EXPECT_EQ(wert(stand), "false|10|0|");
        w.ActiveBar21_ToolClick(ende);
        EXPECT_FALSE(w.VorgangInBearbeitung);
        EXPECT_EQ(wert(stand), gebucht);
    }
    // Neither reversing nor posting again may ask or report anything; the texts are printed if a
    // dialog did appear.
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

} // namespace
} // namespace zarfin
