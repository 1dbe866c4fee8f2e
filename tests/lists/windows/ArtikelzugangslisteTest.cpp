// The stock-receipt list as a user works it: the panel it opens with, entering
// lines one after the other, abandoning, editing and deleting rows, and the
// tools that post receipts, take an order over and delete posted receipts.
#include "Listenfenster.h"
#include "lists/windows/Artikelzugangsliste.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/input/windows/TDBDate.h"
#include "support/Abfragewerte.h"
#include "support/Eintippen.h"
#include "support/Mehrfachklick.h"

namespace zarfin::test {
namespace {

struct Zugangsliste : Liste {
    void SetUp() override {
        Liste::SetUp();
        ArtikelzugangslisteEinrichten();
        LöschAbfrageAktiv = false;
        LöschSperreAktiv = false;
    }
    void TearDown() override {
        LöschAbfrageAktiv = LöschSperreAktiv = false;
        Liste::TearDown();
    }
    static QString wert(const QString& abfrage) { return test::Abfragewerte(abfrage); }
    static QString zugänge() { return wert("SELECT Nummer, SerienNr, Veränderung FROM Artikelzugang ORDER BY LfdNr"); }
    template <class T> T* feld(const char* name) { return f->findChild<T*>(name); }
    grid::TDBCombo* artikel() { return feld<grid::TDBCombo>("ArtikelNr"); }
    input::TDBText* serie() { return feld<input::TDBText>("ArtikelNrSerienNr"); }
    input::TDBNumber* menge() { return feld<input::TDBNumber>("ArtikelNrÄnderung"); }
    QPushButton* knopf(int i) { return feld<QPushButton>(i == 0 ? "ArtikelCommand_0" : "ArtikelCommand_1"); }
    // Types a line as a user does: each input emptied, then typed.
    static void ersetzen(QWidget* eingabe, QLineEdit* zeile, const QString& text) {
        eingabe->setFocus();
        zeile->selectAll();
        QTest::keyClick(zeile, Qt::Key_Delete);
        QTest::keyClicks(zeile, text);
    }
    void tippen(const QString& nummer, const QString& serienNr, const QString& änderung) {
        ersetzen(artikel()->editor(), artikel()->editor(), nummer);
        ersetzen(serie(), serie(), serienNr);
        ersetzen(menge(), menge(), änderung);
    }
    void zugang(const char* werte) {
        sql(QString("INSERT INTO Artikelzugang (Nummer, SerienNr, Veränderung, Verbucht) VALUES (%1)").arg(werte));
    }
};

TEST_F(Zugangsliste, OpensOnUnpostedReceiptsWithTheEntryInputs) {
    zugang("'100', 'S-1', 1, False");
    zugang("'300', '', -2, False");
    zugang("'100', '', 4, True");
    StammTabellen& w = öffnen(500);
    EXPECT_EQ(einträge(w.Combo1[0]), (QStringList{"Alle", "Noch nicht verbucht", "Verbuchte Zugänge"}));
    EXPECT_EQ(w.Combo1[0]->currentIndex(), 1);
    EXPECT_EQ(einträge(w.Combo1[1]), (QStringList{"Alle", "Mit Serien-Nr", "Zugang", "Abgang"}));
    EXPECT_EQ(w.Combo1[1]->currentIndex(), 0);
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    EXPECT_EQ(w.C1Elastic2->title(), "Allgemeine Optionen / Eingabe der Zugangsdaten");
    for (QWidget* weg : {static_cast<QWidget*>(w.NrVonBis), static_cast<QWidget*>(w.VonBisDatum[0]),
                         static_cast<QWidget*>(w.NrSuchvorlage), static_cast<QWidget*>(w.SelektivDruck),
                         static_cast<QWidget*>(w.Zahlung)})
        EXPECT_FALSE(weg->isVisibleTo(&w)) << weg->objectName().toStdString();
    for (QWidget* da : {static_cast<QWidget*>(artikel()), static_cast<QWidget*>(serie()), static_cast<QWidget*>(menge()),
                        static_cast<QWidget*>(knopf(0)), static_cast<QWidget*>(knopf(1))})
        EXPECT_TRUE(da->isVisibleTo(&w)) << da->objectName().toStdString();
    EXPECT_EQ(serie()->maxLength(), 50);
    EXPECT_EQ(w.z.Druckkontext, "ArtikelZugang");
    // The inputs show the current row; rows with rows present set the picker up.
    EXPECT_EQ(artikel()->text(), "100 Ziegel");
    EXPECT_EQ(serie()->text(), "S-1");
    EXPECT_EQ(menge()->value(), 1.0);
    EXPECT_GT(artikel()->list()->model()->rowCount(), 0);
    EXPECT_TRUE(werkzeuge(true).contains("Verbuchen"));

    wählen(1, 3);
    EXPECT_EQ(w.Data1.RecordCount(), 1);
    EXPECT_EQ(w.Data1.value("Nummer").toString(), "300");
}

TEST_F(Zugangsliste, LinesAreEnteredOneAfterTheOtherAndAbandonedWithoutTrace) {
    StammTabellen& w = öffnen(500);
    EXPECT_FALSE(knopf(1)->isEnabled());
    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_F9);
    EXPECT_EQ(knopf(0)->text(), "Speichern");
    EXPECT_EQ(knopf(1)->text(), "Abbruch");
    EXPECT_FALSE(w.TDBGrid1->isEnabled());
    EXPECT_FALSE(w.Combo1[0]->isEnabled());
    EXPECT_EQ(w.Werkzeugband->tool("Schließen")->caption, "Abbruch");
    EXPECT_EQ(werkzeuge(true), QStringList{"Schließen"});
    // The first "Neu/F9" of an empty list sets the picker up.
    EXPECT_EQ(artikel()->list()->model()->rowCount(), 3);

    // Nothing typed, no article, an unknown article, no change: refused, still entering.
    knopf(0)->click();
    tippen("", "S-9", "");
    knopf(0)->click();
    tippen("999", "", "1");
    knopf(0)->click();
    tippen("100", "", "");
    knopf(0)->click();
    const QString ergänzen = "\r\rBitte ergänzen Sie die Eingabe!";
    EXPECT_EQ(d->texts().filter("Bitte").size(), 4);
    EXPECT_TRUE(d->showed("Es sind keine Eingabedaten vorhanden!" + ergänzen));
    EXPECT_TRUE(d->showed("Die Artikel-Nr fehlt noch oder ist nicht vorhanden!" + ergänzen));
    EXPECT_TRUE(d->showed("Die Bestandsveränderung fehlt noch!" + ergänzen));
    EXPECT_EQ(QApplication::focusWidget(), menge());
    EXPECT_EQ(zugänge(), "");
    EXPECT_EQ(knopf(0)->text(), "Speichern");

    // "Speichern" (or F9) saves and starts the next line.
    tippen("100", "S-9", "1");
    knopf(0)->click();
    EXPECT_EQ(zugänge(), "100|S-9|1");
    EXPECT_EQ(artikel()->text(), "");
    EXPECT_EQ(knopf(0)->text(), "Speichern");
    tippen("300", "", "-2,5");
    QTest::keyClick(menge(), Qt::Key_F9);
    tippen("200", "", "7");
    // Escape drops only the line being entered.
    QTest::keyClick(menge(), Qt::Key_Escape);
    EXPECT_EQ(zugänge(), "100|S-9|1;300||-2.5");
    EXPECT_EQ(knopf(0)->text(), "Neu/F9");
    EXPECT_TRUE(w.TDBGrid1->isEnabled());
    EXPECT_TRUE(knopf(1)->isEnabled());
    EXPECT_EQ(w.Werkzeugband->tool("Schließen")->caption, "Schließen");
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    EXPECT_TRUE(w.isVisible());

    // Closing the window mid-entry drops the line too.
    knopf(0)->click();
    tippen("200", "", "3");
    d->clear();
    w.close();
    EXPECT_EQ(zugänge(), "100|S-9|1;300||-2.5");
    EXPECT_TRUE(d->shown().empty());
}

// A change its input refuses stops "Speichern" (clicked, pressed or F9) there:
// told once, not as a missing change besides, and no line is stored.
TEST_F(Zugangsliste, SavingStopsAtAChangeTheInputRefuses) {
    StammTabellen& w = öffnen(500);
    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_F9);
    enum Weg { Maus, Knopf, F9 };
    for (const Weg weg : {Maus, Knopf, F9}) {
        for (const char* getippt : {"abc", "1,2,3"}) {
            SCOPED_TRACE(std::string(getippt) + " " + std::to_string(weg));
            tippen("100", "", getippt);
            d->clear();
            if (weg == F9) QTest::keyClick(menge(), Qt::Key_F9);
            else test::drücken(knopf(0), weg == Maus);
            EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
            EXPECT_TRUE(d->showed(QString("\u201E%1\u201C ist keine Zahl").arg(getippt)));
            EXPECT_EQ(QApplication::focusWidget(), menge());
            EXPECT_EQ(zugänge(), "");
            EXPECT_EQ(knopf(0)->text(), "Speichern");
        }
    }
}

TEST_F(Zugangsliste, RowsAreEditedUntilPostedAndRightsRefuse) {
    zugang("'100', '', 1, False");
    zugang("'300', '', 2, False");
    zugang("'200', '', 3, True");
    StammTabellen& w = öffnen(500);
    wählen(0, 0);
    ASSERT_EQ(w.Data1.RecordCount(), 3);
    // Listed by article number: 100, 200 (posted), 300. A change is saved when the row is left.
    w.TDBGrid1->setCurrentRow(0);
    tippen("300", "X", "5");
    w.TDBGrid1->setCurrentRow(2);
    EXPECT_EQ(zugänge(), "300|X|5;300||2;200||3");
    // A refused change keeps the row.
    tippen("", "", "5");
    w.TDBGrid1->setCurrentRow(0);
    EXPECT_TRUE(d->showed("Die Artikel-Nr fehlt noch oder ist nicht vorhanden!"));
    EXPECT_EQ(w.Data1.value("Veränderung").toDouble(), 2.0);
    EXPECT_EQ(w.TDBGrid1->currentRow(), 2);
    // A change followed by "Neu/F9" is saved before the new line starts.
    tippen("100", "", "6");
    knopf(0)->click();
    EXPECT_EQ(zugänge(), "300|X|5;100||6;200||3");
    QTest::keyClick(artikel()->editor(), Qt::Key_Escape);

    // A posted row shows in the inputs but cannot be changed there.
    w.TDBGrid1->setCurrentRow(1);
    EXPECT_EQ(menge()->value(), 3.0);
    EXPECT_FALSE(menge()->isEnabled());
    EXPECT_FALSE(artikel()->isEnabled());
    EXPECT_TRUE(knopf(1)->isEnabled());

    rechte({62, 59});
    d->clear();
    knopf(0)->click();
    knopf(1)->click();
    EXPECT_EQ(knopf(0)->text(), "Neu/F9");
    EXPECT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(w.Data1.RecordCount(), 3);
}

TEST_F(Zugangsliste, DeletingMarkedOrCurrentRowsAsksOnlyWhenSetAndStopsUnderTheLock) {
    for (const char* z : {"'100', '', 1, False", "'100', '', 2, False", "'100', '', 3, True", "'100', '', 4, False"})
        zugang(z);
    StammTabellen& w = öffnen(500);
    wählen(0, 0);
    ASSERT_EQ(w.Data1.RecordCount(), 4);

    LöschAbfrageAktiv = true;
    d->answer(dialogs::Answer::No);
    knopf(1)->click();
    EXPECT_EQ(d->shown().at(0).text, "Möchten Sie die markierte(n) Zugangszeile(n) löschen?");
    EXPECT_EQ(d->shown().at(0).title, w.windowTitle());
    EXPECT_EQ(w.Data1.RecordCount(), 4);

    // Marked rows go, posted or not, and the list stands on the row after them.
    LöschAbfrageAktiv = false;
    w.TDBGrid1->setCurrentRow(1);
    w.TDBGrid1->addSelectedRow(w.TDBGrid1->bookmark());
    w.TDBGrid1->setCurrentRow(2);
    w.TDBGrid1->addSelectedRow(w.TDBGrid1->bookmark());
    knopf(1)->click();
    EXPECT_EQ(wert("SELECT Veränderung FROM Artikelzugang ORDER BY LfdNr"), "1;4");
    EXPECT_EQ(w.Data1.value("Veränderung").toDouble(), 4.0);
    // Without marks Del in the grid deletes the current row.
    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_Delete);
    EXPECT_EQ(wert("SELECT Veränderung FROM Artikelzugang"), "1");

    w.close();
    LöschSperreAktiv = true;
    StammTabellen& v = öffnen(500);
    EXPECT_FALSE(knopf(1)->isEnabled());
    QTest::keyClick(v.TDBGrid1->view(), Qt::Key_Delete);
    EXPECT_EQ(wert("SELECT Veränderung FROM Artikelzugang"), "1");
}

// The entry buttons change their captions with the mode: a double click on
// "Abbruch" ends the entry and deletes nothing with the "Löschen" it leaves under
// the pointer, one on "Neu" is no save of the empty line; the toolbar's
// "Abbruch" clicked twice leaves the window open.
TEST_F(Zugangsliste, ADoubleClickOnAnEntryButtonActsOnce) {
    zugang("'100', '', 1, False");
    zugang("'300', '', 2, False");
    StammTabellen& w = öffnen(500);
    const std::string vorher = zugänge().toStdString();
    for (int klicks : {2, 3}) {
        knopf(0)->click();
        ASSERT_EQ(knopf(1)->text(), "Abbruch");
        test::Mehrfachklick(knopf(1), klicks);
        EXPECT_EQ(knopf(1)->text(), "Löschen");
        EXPECT_EQ(zugänge().toStdString(), vorher);
    }
    test::Mehrfachklick(knopf(0));
    EXPECT_EQ(knopf(0)->text(), "Speichern");
    QWidget* abbruch = test::Werkzeugknopf(&w, "Schließen");
    ASSERT_TRUE(abbruch);
    test::Mehrfachklick(abbruch);
    EXPECT_EQ(knopf(0)->text(), "Neu/F9");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(zugänge().toStdString(), vorher);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

TEST_F(Zugangsliste, ToolsPostTakeOrdersOverAndDeletePostedReceipts) {
    zugang("'100', 'S-1', 1, False");
    zugang("'999', '', 1, False");
    sql("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Verbucht, Währung) VALUES (9, 'B', 'B-9', 'K2', False, 'EUR')");
    sql("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bestellmenge, GesamtPreisNetto) "
        "VALUES (9, 1, 'A', '300', 4, 40)");
    StammTabellen& w = öffnen(500);

    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Verbuchen");
    EXPECT_EQ(d->shown().at(0).text, "Hiermit werden alle erfaßten und noch nicht verbuchten Artikelzugänge aus dem "
                                      "Protokoll verbucht.\rMöchten Sie die Verbuchung jetzt durchführen?");
    EXPECT_EQ(d->shown().at(1).text,
              "Es wurden 1 Datensätze verbucht.\rBei 1 Zeilen war eine falsche Artikel-Nr angegeben.");
    EXPECT_EQ(wert("SELECT Bestand FROM Artikel WHERE Nummer = '100'"), "6");
    EXPECT_EQ(w.Data1.RecordCount(), 1);

    // The order comes from the selection list captioned for receipts.
    SuchlisteAnfrage gefragt;
    SuchlisteSetzen([&gefragt](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        gefragt = a;
        jet::Recordset satz = a.RecSet;
        satz.MoveFirst();
        return satz.Bookmark();
    });
    d->clear();
    w.ActiveBar21_ToolClick("Bestellung");
    SuchlisteSetzen({});
    EXPECT_EQ(gefragt.SonderTitel, "Bestellzugang");
    EXPECT_EQ(gefragt.AufrufSuchVorgabe, "Vorgangsart = 'B' AND NOT Verbucht");
    EXPECT_EQ(d->shown().at(0).text, "Es wurden 1 Datensätze eingefügt.");
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    d->clear();
    w.ActiveBar21_ToolClick("Bestellung");
    EXPECT_EQ(d->shown().at(0).text,
              "Es wurden keine einzufügenden Bestellungen ermittelt, die noch nicht verbucht wurden!");

    // Deleting posted receipts always asks.
    d->clear();
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_EQ(d->shown().at(0).text, "Möchten Sie alle verbuchten Zugänge aus der Datenbank entfernen?");
    EXPECT_EQ(wert("SELECT Nummer FROM Artikelzugang ORDER BY LfdNr"), "999;300");

    rechte({60, 61, 58});
    d->clear();
    for (const char* tool : {"Verbuchen", "Bestellung", "Löschen"}) w.ActiveBar21_ToolClick(tool);
    EXPECT_EQ(d->shown().size(), 3u);
    EXPECT_FALSE(d->showed("Möchten Sie"));
}

} // namespace
} // namespace zarfin::test
