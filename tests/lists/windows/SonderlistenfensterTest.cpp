// The special lists in the list window: the article lists' chooser, the
// supplier discounts typed in the range input, the price correction with its
// percentage, base, question and count, and the customer lists.
#include "Listenfenster.h"
#include "core/windows/Eingabefelder.h"
#include "database/FirmenEinstellungen.h"
#include "platform/bars/Band.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "support/Abfragezeilen.h"
#include "support/ModalAntwort.h"
#include "ui/Befehlsregister.h"

#include <QPrintPreviewDialog>
#include <QRadioButton>

namespace zarfin::test {
namespace {

// Drives the special lists on data whose results can be worked out by hand. SetUp adds prices,
// quantity prices, a supplier discount, an address and two contacts to what Liste provides. A test
// then opens a list kind, switches its sub-list and compares the window's rows with what stands in
// the database. Dialog answers are queued before the step that asks, and d keeps the texts shown,
// so a message nobody expected can be detected as well.
struct Sonderlistenfenster : Liste {
    void SetUp() override {
        Liste::SetUp();
        ListenBefehleRegistrieren();
        // No WHERE: the three articles share price, purchase price and supplier number. That makes
        // the price sum 30 and lets the one discount row for L-1 reach each of them.
        sql("UPDATE Artikel SET Preis = 10, EK = 4, LieferantenNrArtikel = 'L-1'");
        // The two quantity prices differ, 9 and 8, so that after a correction based on the
        // purchase price equal values show that the old price played no part.
        sql("INSERT INTO Mengenpreise (Nummer, VonMenge, Preis) VALUES ('100', 1, 9)");
        sql("INSERT INTO Mengenpreise (Nummer, VonMenge, Preis) VALUES ('100', 10, 8)");
        sql("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel, LieferantenRabatt) VALUES ('K2', 'L-1', 3)");
        sql("INSERT INTO Lieferanschrift (OPKontoNr, Anschrift) VALUES ('K1', 'Baustelle')");
        sql("INSERT INTO Kontakte (KundenNr, Datum, Kurzhinweis) VALUES ('K1', #01-02-2026#, 'alt')");
        // The newer contact is inserted last; a list that kept the order of entry would begin with
        // 'alt'.
        sql("INSERT INTO Kontakte (KundenNr, Datum, Kurzhinweis) VALUES ('K1', #03-04-2026#, 'neu')");
    }
    // The first result row; an empty result yields an empty string instead of an access past the
    // end.
    static QString wert(const QString& abfrage) { return Abfragezeilen(abfrage).value(0); }
    // A tool that does not exist reads as locked too, so a check for false proves something only
    // beside one for true on the same name.
    bool frei(const char* werkzeug) const {
        const bars::Tool* t = f->Werkzeugband->tool(werkzeug);
        return t && t->enabled && t->visible;
    }
};

TEST_F(Sonderlistenfenster, ArtikellistenWechselnIhreUnterliste) {
    SuchanfrageSpeichern("Artikel", "Nur Mörtel", "Artikel.Nummer = '200'");
    StammTabellen& w = öffnen(300);
    EXPECT_EQ(einträge(w.Combo1[0]).size(), 11);
    EXPECT_EQ(w.Combo1[0]->currentText(), "Artikel-Lieferantenliste");
    EXPECT_FALSE(w.Combo1[1]->isVisibleTo(&w));
    EXPECT_FALSE(w.SelektivDruck->isVisibleTo(&w));
    EXPECT_EQ(w.windowTitle(), "Artikel-Lieferantenliste");
    // Every sub-list opens, also when the sums of the one before are still pending.
    for (int n : {5, 0, 4, 9, 6, 7, 8, 1, 3, 10, 0}) wählen(0, n);
    // Lets the work queued by the quick changes run, so that a late error would be among the
    // dialogs checked next.
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();

    // Search, filter, saved query and number range belong to the sub-list left.
    w.z.LetzteSuche.suchsql = "Artikel.Suchname = 'Ziegel'";
    // These values are put straight into the window's state without running a search; they just
    // have to be there for the change of sub-list to clear.
    w.z.FilterBedingung = "(Artikel.Nummer = '100')";
    w.NrVonBis->setText("100");
    ASSERT_EQ(w.NrSuchvorlage->count(), 2);
    w.NrSuchvorlage->setCurrentIndex(1);
    // A combo box sends activated for a user's choice, not for setCurrentIndex, so the signal is
    // sent by hand.
    emit w.NrSuchvorlage->activated(1);
    wählen(0, 2);
    EXPECT_EQ(w.NrSuchvorlage->currentIndex(), 0);
    EXPECT_EQ(w.windowTitle(), "Mengenpreise");
    EXPECT_EQ(w.z.ListenTitel, "Artikel-Sonderliste2");
    EXPECT_EQ(w.z.Druckkontext, "SonderlisteG3Artikel");
    EXPECT_TRUE(w.z.LetzteSuche.suchsql.isEmpty());
    EXPECT_TRUE(w.z.FilterBedingung.isEmpty());
    EXPECT_TRUE(w.NrVonBis->text().isEmpty());
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    // Either spelling of the column name is accepted.
    EXPECT_TRUE(w.TDBGrid1->columnSet().column("Vonmenge") || w.TDBGrid1->columnSet().column("VonMenge"));

    // The supplier's discounts go into the articles before the list opens.
    wählen(0, 10);
    EXPECT_EQ(w.NrVonBis->property("Tag").toString(), "\\2für OPKontoNr");
    w.NrVonBis->setText("K2");
    // Text set by code does not leave the input, so the query is started directly.
    w.ListeAbfragen();
    EXPECT_EQ(w.Data1.RecordCount(), 3);
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Artikel WHERE RabattIntern = 3"), "3");
    // Printing without a supplier asks first; "Ja" prints nothing.
    int dialoge = 0;
    // Stands in for the print dialog and counts its calls. It holds a reference to a local
    // variable and is therefore unregistered at the end of the test.
    BefehlRegistrieren("DruckdialogListe", [&](const Befehlsaufruf&) { ++dialoge; });
    w.NrVonBis->clear();
    w.ListeAbfragen();
    // Querying without a supplier also takes the discounts of the previous one out of the
    // articles; otherwise the 3 of K2 would remain in them.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Artikel WHERE RabattIntern IS NOT NULL"), "0");
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(dialoge, 0);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die Sonderliste 'Artikelpreise mit Lieferanten-Rabatt' basiert \r"));
    BefehlRegistrieren("DruckdialogListe", {});
}

TEST_F(Sonderlistenfenster, PreiskorrekturNachFrageMitZählung) {
    PreisDezimalstellen = 2;
    StammTabellen& w = öffnen(400);
    EXPECT_EQ(einträge(w.Combo1[0]), (QStringList{"Normalpreise", "Mengenpreise", "Preisgruppen-Preise", "Sonderpreise"}));
    EXPECT_EQ(w.C1Elastic2->title(), "Allgemeine Optionen / Eingabe der prozentualen Änderung");
    auto* prozent = w.findChild<input::TDBNumber*>("ProzentKorrektur");
    auto* vk = w.findChild<QRadioButton*>("PreisBasis_0");
    auto* ek = w.findChild<QRadioButton*>("PreisBasis_1");
    ASSERT_TRUE(prozent && vk && ek);
    EXPECT_TRUE(vk->isChecked());
    EXPECT_FALSE(w.VonBisDatum[0]->isVisibleTo(&w));
    EXPECT_EQ(w.Data1.RecordCount(), 3);
    EXPECT_FALSE(frei("PreisKorrektur"));
    QStringList status;
    // Collects the help texts in a local list; the target is emptied before that list goes out of
    // scope. The base buttons get the focus first and the percentage second, which fixes the first
    // and the last text expected.
    StatushilfeZiel = [&status](const QString& text) { status << text; };
    ek->setFocus();
    prozent->setFocus();
    StatushilfeZiel = {};
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.first(), "Änderung auf basierend auf VK oder EK auswählen");
    EXPECT_EQ(status.last(), "Prozentuale Änderung eingeben") << "what the status line keeps";
    // While it is typed the percentage reads as leaving the input will read it.
    for (const auto& [getippt, gilt] : std::initializer_list<std::pair<const char*, bool>>{
             {"12.5", false}, {"1.2345", false}, {"1e3", false}, {"1.000", true}, {"12,5", true}}) {
        // Each sample starts from an emptied input and arrives key by key, so the tool has to
        // follow the typing without the input being left. A point separates thousands: "1.000" is
        // accepted, "12.5" is not, and "12,5" is the decimal form.
        prozent->selectAll();
        QTest::keyClick(prozent, Qt::Key_Delete);
        QTest::keyClicks(prozent, getippt);
        EXPECT_EQ(frei("PreisKorrektur"), gilt) << getippt;
    }
    prozent->selectAll();
    QTest::keyClick(prozent, Qt::Key_Delete);
    QTest::keyClicks(prozent, "10");
    EXPECT_TRUE(frei("PreisKorrektur"));

    // "Nein" changes nothing.
    d->answer(dialogs::Answer::No);
    w.ActiveBar21_ToolClick("PreisKorrektur");
    // Three articles at 10 each; a correction by 10% would have made it 33.
    EXPECT_EQ(wert("SELECT SUM(Preis) FROM Artikel"), "30");

    // The quantity prices from the purchase price: the typed percentage and base stay.
    ek->setChecked(true);
    // Base and percentage are set before the sub-list changes, since the checks below are about
    // both surviving the change.
    wählen(0, 1);
    EXPECT_EQ(prozent->value(), 10.0);
    EXPECT_TRUE(ek->isChecked());
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    d->clear();
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("PreisKorrektur");
    // The question and the closing count; a single dialog would mean that the correction did not
    // run to its end.
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].text, "Möchten Sie die Preis-Korrektur jetzt durchführen?\r\rAnzahl der zu ändernden "
                                  "Artikelpreise: 2\rÄnderung auf EK-Basis um: 10%");
    EXPECT_EQ(d->shown()[1].text, "Es wurden 2 Datensätze geändert.");
    // 4 raised by 10% is 4.4 for both rows. On the selling price they would have become 9.9 and
    // 8.8.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Mengenpreise WHERE Preis = 4.4"), "2");
    // Read from the window's own records: the list has to show the new price without the test
    // querying it again.
    EXPECT_EQ(w.Data1.value("Preis").toDouble(), 4.4);
    prozent->clearValue();
    w.SymbolleisteFreigabe(false);
    EXPECT_FALSE(frei("PreisKorrektur"));
}

TEST_F(Sonderlistenfenster, KundenlistenMitKontaktenNeuesteZuerst) {
    StammTabellen& w = öffnen(700);
    EXPECT_EQ(w.Combo1[0]->currentText(), "Alternative Rechnungsanschriften");
    EXPECT_FALSE(einträge(w.Combo1[0]).contains("Alle"));
    EXPECT_EQ(w.NrVonBis->property("Tag").toString(), "\\2&Von - Bis KundenNr");
    w.NrVonBis->setText("K1");
    wählen(0, 4);
    EXPECT_EQ(w.z.ListenTitel, "Kunden-Sonderliste4");
    // Unlike in the article lists, the number range survives the change of sub-list, and so the
    // contacts are those of K1.
    EXPECT_EQ(w.NrVonBis->text(), "K1");
    ASSERT_EQ(w.Data1.RecordCount(), 2);
    // The order is checked from the top, whichever row the query left current.
    w.Data1.MoveFirst();
    EXPECT_EQ(w.Data1.value("Kurzhinweis").toString(), "neu");
    wählen(0, 1);
    EXPECT_EQ(w.Data1.RecordCount(), 1);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

// "DruckenTabelle" puts the grid into a print preview titled with the list.
TEST_F(Sonderlistenfenster, TabellendruckZeigtDasGrid) {
    StammTabellen& w = öffnen(700);
    wählen(0, 1);
    ASSERT_EQ(w.Data1.RecordCount(), 1);
    QString titel;
    // Has to be set up before the tool is clicked: the preview is modal and the click returns
    // after it has been closed. If no preview appeared, titel would stay empty and the comparison
    // below would fail.
    WennModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* vorschau) {
        titel = vorschau->windowTitle();
        vorschau->close();
    });
    w.ActiveBar21_ToolClick("DruckenTabelle");
    EXPECT_EQ(titel, w.z.ListenTitel);
    EXPECT_EQ(titel, "Kunden-Sonderliste1");
}

} // namespace
} // namespace zarfin::test
