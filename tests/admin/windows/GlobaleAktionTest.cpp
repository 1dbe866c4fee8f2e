// The global delete and change dialogs as a user works them: the preview and
// its caption, conditions and search states kept per table, a refused
// condition that keeps the action off, the questions, the assignment builder
// and the saved statements.
#include "admin/GlobaleAktionen.h"
#include "admin/windows/GlobalesLöschen.h"
#include "admin/windows/GlobalesÄndern.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/Abfragewerte.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace zarfin::test {
namespace {

struct Globalfenster : OffeneFirma {
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    void SetUp() override {
        OffeneFirma::SetUp();
        for (const char* n : {"A1", "A2", "B1"})
            sql(QString("INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('%1', 'S%1', 10)").arg(n));
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Eins')");
    }
    void TearDown() override {
        SuchDialogSetzen({});
        OffeneFirma::TearDown();
    }
    static void tabelle(GlobaleAktion& w, const QString& name) { w.Combo1->setCurrentIndex(w.Combo1->findText(name)); }
    // Types a condition and leaves the field, as a user does.
    static void bedingung(GlobaleAktion& w, const QString& text) {
        w.Text1->setFocus();
        w.Text1->setPlainText(text);
        w.commask[2]->setFocus();
    }
    static QString titel(const GlobaleAktion& w) { return w.TDBGrid1->columnSet().caption; }
};

TEST_F(Globalfenster, ThePreviewCountsAndEachTableKeepsItsCondition) {
    GlobalesLöschen w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), "Globales Löschen");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    tabelle(w, "Artikel");
    EXPECT_EQ(titel(w), "Voranzeige der zu löschenden Daten  Anzahl: 3");
    bedingung(w, "Nummer LIKE 'A*'");
    EXPECT_EQ(titel(w), "Voranzeige der zu löschenden Daten  Anzahl: 2");
    tabelle(w, "Kunden");
    EXPECT_EQ(w.Text1->toPlainText(), "");
    EXPECT_EQ(titel(w), "Voranzeige der zu löschenden Daten  Anzahl: 1");
    tabelle(w, "Artikel");
    EXPECT_EQ(w.Text1->toPlainText(), "Nummer LIKE 'A*'");
    EXPECT_EQ(titel(w), "Voranzeige der zu löschenden Daten  Anzahl: 2");
}

TEST_F(Globalfenster, ARefusedConditionPreviewsTheWholeTableAndKeepsTheActionOff) {
    GlobalesLöschen w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    tabelle(w, "Artikel");
    ErwarteteFehlerprotokollEinträge(1);
    bedingung(w, "Gibtsnicht = 1");
    EXPECT_TRUE(d->showed("Fehler bei der Datenermittlung!\rNr: "));
    EXPECT_EQ(titel(w), "Voranzeige der zu löschenden Daten  Anzahl: 3");
    EXPECT_EQ(w.Text1->toPlainText(), "Gibtsnicht = 1");
    EXPECT_FALSE(w.commask[1]->isEnabled());
    w.commask[1]->click();
    EXPECT_EQ(Abfragewerte("SELECT Count(*) FROM Artikel"), "3");
    // A condition that works turns it on again.
    bedingung(w, "Nummer = 'B1'");
    EXPECT_TRUE(w.commask[1]->isEnabled());
}

TEST_F(Globalfenster, DeletingAsksWithTheCountAndEmptiesTheCondition) {
    GlobalesLöschen w;
    w.show();
    tabelle(w, "Artikel");
    // Typed but not yet left: the button previews it before it acts.
    w.Text1->setPlainText("Nummer LIKE 'A*'");
    d->answer(dialogs::Answer::No);
    w.commask[1]->click();
    EXPECT_EQ(d->shown().back().text, "Löschen von Daten aus der Tabelle: Artikel\rAnzahl der zu löschen Datensätze: 2\r\r"
                                      "Möchten Sie die Löschung jetzt durchführen?");
    EXPECT_EQ(Abfragewerte("SELECT Count(*) FROM Artikel"), "3");
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    EXPECT_EQ(Abfragewerte("SELECT Nummer FROM Artikel"), "B1");
    EXPECT_EQ(w.Text1->toPlainText(), "");
    EXPECT_EQ(titel(w), "Voranzeige der zu löschenden Daten  Anzahl: 1");
    // A condition matching nothing: the button does nothing, silently.
    bedingung(w, "Nummer = 'X'");
    const auto gezeigt = d->shown().size();
    w.commask[1]->click();
    EXPECT_EQ(d->shown().size(), gezeigt);
}

TEST_F(Globalfenster, TheSearchDialogBuildsTheConditionPerTable) {
    SuchDialogAntwort antwort{2, 2, QString("Nummer = 'A1'"), "Nummer = 'A1'", false, false};
    QList<std::int16_t> begonnen;
    SuchDialogSetzen([&](const SuchDialogAnfrage& a) {
        begonnen << a.SuchArt;
        EXPECT_EQ(a.SuchFldTitel, "Globales Löschen");
        return antwort;
    });
    GlobalesLöschen w;
    w.show();
    tabelle(w, "Artikel");
    w.commask[2]->click();
    EXPECT_EQ(w.Text1->toPlainText(), "Nummer = 'A1'");
    EXPECT_EQ(titel(w), "Voranzeige der zu löschenden Daten  Anzahl: 1");
    // Cancelled: nothing changes.
    antwort.SuchArt = -2;
    w.commask[2]->click();
    EXPECT_EQ(w.Text1->toPlainText(), "Nummer = 'A1'");
    // Switched off: the condition and the table's search state are emptied.
    antwort = {-1, -1, QVariant(), "", false, false};
    w.commask[2]->click();
    EXPECT_EQ(w.Text1->toPlainText(), "");
    EXPECT_EQ(titel(w), "Voranzeige der zu löschenden Daten  Anzahl: 3");
    EXPECT_EQ(w.Suchzustände[w.Combo1->currentIndex()].SuchArt, -1);
    EXPECT_EQ(begonnen, (QList<std::int16_t>{0, 2, 2}));
}

TEST_F(Globalfenster, TheChangeBuildsAssignmentsAndRunsThemAfterTheQuestion) {
    GlobalesÄndern w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Globales Ändern");
    EXPECT_EQ(w.Combo3->itemText(0), "keine");
    tabelle(w, "Artikel");
    EXPECT_EQ(w.Combo2->itemText(0), "Nummer");
    EXPECT_FALSE(w.commask[3]->isEnabled());
    // Nothing to set: the button does nothing.
    w.commask[1]->click();
    EXPECT_TRUE(d->shown().empty());
    w.Combo2->setCurrentText("Preis");
    w.Text2->setText("Preis * 2");
    EXPECT_TRUE(w.commask[3]->isEnabled());
    w.commask[3]->click();
    EXPECT_FALSE(w.commask[3]->isEnabled());
    w.Combo2->setCurrentText("Suchname");
    w.Text2->setText("'Neu'");
    w.commask[3]->click();
    EXPECT_EQ(w.Aktionsanweisung(), "Preis = Preis * 2, \r\nSuchname = 'Neu'");
    bedingung(w, "Nummer LIKE 'A*'");
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    EXPECT_TRUE(d->showed("Ändern von Daten aus der Tabelle: Artikel\rAnzahl der zu ändernden Datensätze: 2"));
    EXPECT_EQ(d->shown().back().text, "Die Änderung wurde erfolgreich durchgeführt");
    EXPECT_EQ(Abfragewerte("SELECT Nummer, Preis, Suchname FROM Artikel ORDER BY Nummer"), "A1|20|Neu;A2|20|Neu;B1|10|SB1");
    // Another table empties statement and value.
    tabelle(w, "Kunden");
    EXPECT_EQ(w.Text3->toPlainText(), "");
    EXPECT_EQ(w.Combo2->itemText(0), "OPKontoNr");
}

TEST_F(Globalfenster, AStatementTheEngineRefusesChangesNothing) {
    GlobalesÄndern w;
    w.show();
    tabelle(w, "Artikel");
    w.Text3->setPlainText("Preis = 1, Gibtsnicht = 2");
    ErwarteteFehlerprotokollEinträge(1);
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    EXPECT_TRUE(d->shown().back().text.startsWith("Fehler bei der Durchführung der Aktionsabfrage!\rNr: "));
    EXPECT_EQ(Abfragewerte("SELECT Sum(Preis) FROM Artikel"), "30");
    EXPECT_EQ(w.Text3->toPlainText(), "Preis = 1, Gibtsnicht = 2");
}

// A German decimal comma in a typed statement is named before the question,
// not split into a second assignment the engine refuses after it.
TEST_F(Globalfenster, ATypedDecimalCommaIsNamedBeforeTheQuestion) {
    GlobalesÄndern w;
    w.show();
    tabelle(w, "Artikel");
    w.Text3->setPlainText("Preis = 1.234,56");
    w.commask[1]->click();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown().back().text, "Der Wert für das Feld Preis steht nicht in der Schreibweise der Datenbank: 1.234,56\r\r"
                                      "Zahlen werden mit Punkt, Daten zwischen # als Monat-Tag-Jahr geschrieben, zum Beispiel:\r"
                                      "Preis = 1234.56");
    EXPECT_EQ(Abfragewerte("SELECT Sum(Preis) FROM Artikel"), "30");
}

// A plain text added for a text field goes in quoted and runs; one written
// without quotes is named before the question, and nothing runs.
TEST_F(Globalfenster, TextValuesAreQuotedWhenAddedAndNamedWhenWrittenWithout) {
    GlobalesÄndern w;
    w.show();
    tabelle(w, "Artikel");
    w.Text3->setPlainText("Preis = 1, Suchname = Müller GmbH");
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown().back().text, "Der Wert für das Textfeld Suchname steht nicht in Anführungszeichen: Müller GmbH\r\r"
                                      "Texte werden in Anführungszeichen geschrieben, zum Beispiel:\r"
                                      "Suchname = 'Müller GmbH'");
    EXPECT_EQ(Abfragewerte("SELECT Sum(Preis) FROM Artikel"), "30");
    w.Text3->clear();
    for (const auto& [feld, wert] : {std::pair{"Suchname", "Müller's GmbH"}, std::pair{"Preis", "Preis + 1"}}) {
        w.Combo2->setCurrentText(feld);
        w.Text2->setText(QString::fromUtf8(wert));
        w.commask[3]->click();
    }
    EXPECT_EQ(w.Aktionsanweisung(), "Suchname = 'Müller''s GmbH', \r\nPreis = Preis + 1");
    w.commask[1]->click();
    EXPECT_EQ(d->shown().back().text, "Die Änderung wurde erfolgreich durchgeführt");
    EXPECT_EQ(Abfragewerte("SELECT DISTINCT Suchname FROM Artikel"), "Müller's GmbH");
}

// A bare field name given to a text field is asked about before the run, and
// the answer stays in the statement.
TEST_F(Globalfenster, AFieldNameGivenToATextFieldIsAskedAboutBeforeTheRun) {
    GlobalesÄndern w;
    w.show();
    tabelle(w, "Artikel");
    w.Combo2->setCurrentText("Suchname");
    w.Text2->setText("Nummer");
    w.commask[3]->click();
    EXPECT_EQ(w.Aktionsanweisung(), "Suchname = Nummer");
    d->answer(dialogs::Answer::No);
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    ASSERT_FALSE(d->shown().empty());
    EXPECT_EQ(d->shown().front().text, FeldOderTextFrage("Nummer"));
    EXPECT_EQ(w.Aktionsanweisung(), "Suchname = 'Nummer'");
    EXPECT_EQ(Abfragewerte("SELECT DISTINCT Suchname FROM Artikel"), "Nummer");
}

// Each field takes its value as the user typed it: a phone number as text, a
// German date and number; a value the field cannot take is refused at once,
// and a field name given to a number field asks first.
TEST_F(Globalfenster, ValuesAreAddedAsTheirFieldsTypeMeansThem) {
    sql("INSERT INTO Vorgang (Vorgangsart, Versand) VALUES ('R', 'DHL')");
    GlobalesÄndern w;
    w.show();
    tabelle(w, "Vorgang");
    const auto hinzufügen = [&w](const char* feld, const char* wert) {
        w.Combo2->setCurrentText(feld);
        w.Text2->setText(QString::fromUtf8(wert));
        w.commask[3]->click();
    };
    hinzufügen("VersandNetto", "DHL Express");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown().back().text, "Der Wert für das Feld VersandNetto ist weder eine Zahl noch ein Ausdruck: DHL Express");
    EXPECT_EQ(w.Text2->text(), "DHL Express");
    EXPECT_EQ(w.Aktionsanweisung(), "");
    // A bare number is no date.
    hinzufügen("WVDatum", "2026");
    EXPECT_EQ(d->shown().back().text, "Der Wert für das Feld WVDatum ist weder ein Datum noch ein Ausdruck: 2026");
    // A typed number is read by the one rule alone, not in the engine's notation.
    for (const char* getippt : {"1.2345", "0.125", "1e3", "12.5"}) {
        hinzufügen("Anzahlung", getippt);
        EXPECT_EQ(d->shown().back().text,
                  QString("Der Wert für das Feld Anzahlung ist weder eine Zahl noch ein Ausdruck: ") + getippt);
        EXPECT_EQ(w.Aktionsanweisung(), "");
    }
    hinzufügen("Anzahlung", "\u22125");
    EXPECT_EQ(w.Aktionsanweisung(), "Anzahlung = -5");
    w.Text3->clear();
    hinzufügen("Versand", "030-123456");
    hinzufügen("WVDatum", "31.12.2026");
    hinzufügen("Anzahlung", "1.234,56");
    hinzufügen("Rest", "1.000");
    EXPECT_EQ(w.Aktionsanweisung(),
              "Versand = '030-123456', \r\nWVDatum = #12-31-2026#, \r\nAnzahlung = 1234.56, \r\nRest = 1000");
    d->clear();
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    EXPECT_EQ(d->shown().back().text, "Die Änderung wurde erfolgreich durchgeführt");
    EXPECT_EQ(Abfragewerte("SELECT Versand, Format(WVDatum, 'dd.mm.yyyy'), Anzahlung, Rest FROM Vorgang"),
              "030-123456|31.12.2026|1234.56|1000");

    // "No" to the question gives a number field a text, which it cannot take.
    w.Text3->setPlainText("Anzahlung = Versand");
    d->clear();
    d->answer(dialogs::Answer::No);
    w.commask[1]->click();
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown().front().text, FeldOderTextFrage("Versand"));
    EXPECT_EQ(d->shown().back().text, "Der Wert für das Feld Anzahlung ist weder eine Zahl noch ein Ausdruck: 'Versand'");
    EXPECT_EQ(Abfragewerte("SELECT Anzahlung FROM Vorgang"), "1234.56");
}

// "Ja" to the question takes the field's content: a text that is no number is
// named before the run and nothing changes; one that is a German number is
// stored as such.
TEST_F(Globalfenster, AFieldsContentThatDoesNotFitIsNamedBeforeTheRun) {
    sql("UPDATE Kunden SET Versand = 'DHL', KreditLimit = 500 WHERE OPKontoNr = 'K1'");
    sql("INSERT INTO Kunden (OPKontoNr, Versand) VALUES ('K2', '1.250,50')");
    GlobalesÄndern w;
    w.show();
    tabelle(w, "Kunden");
    w.Text3->setPlainText("KreditLimit = Versand");
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown().back().text,
              "Der Inhalt des Feldes Versand passt nicht in das Feld KreditLimit, das eine Zahl erwartet: DHL");
    EXPECT_EQ(Abfragewerte("SELECT OPKontoNr, KreditLimit FROM Kunden ORDER BY OPKontoNr"), "K1|500;K2|");
    EXPECT_EQ(w.Aktionsanweisung(), "KreditLimit = [Versand]");
    bedingung(w, "OPKontoNr = 'K2'");
    d->clear();
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    EXPECT_EQ(d->shown().back().text, "Die Änderung wurde erfolgreich durchgeführt");
    EXPECT_EQ(w.Aktionsanweisung(), "KreditLimit = CCur([Versand])");
    EXPECT_EQ(Abfragewerte("SELECT OPKontoNr, KreditLimit FROM Kunden ORDER BY OPKontoNr"), "K1|500;K2|1250.5");
}

TEST_F(Globalfenster, SavedStatementsAreListedFromTheNextOpening) {
    {
        GlobalesÄndern w;
        w.show();
        EXPECT_FALSE(w.commask[4]->isEnabled());
        w.Text3->setPlainText("Preis = 1");
        w.Text4->setText("Eins");
        ASSERT_TRUE(w.commask[4]->isEnabled());
        w.commask[4]->click();
        EXPECT_EQ(w.Combo3->count(), 1);
    }
    GlobalesÄndern w;
    w.show();
    ASSERT_EQ(w.Combo3->count(), 2);
    EXPECT_EQ(w.Combo3->itemText(1), "Eins");
    w.Combo3->setCurrentIndex(1);
    emit w.Combo3->activated(1);
    EXPECT_EQ(w.Text3->toPlainText(), "Preis = 1");
    EXPECT_EQ(w.Text4->text(), "Eins");
    // The same name replaces the stored statement.
    w.Text3->setPlainText("Preis = 2");
    w.Text4->setText("Eins ");
    w.Text4->setText("Eins");
    w.commask[4]->click();
    EXPECT_EQ(Abfragewerte("SELECT Memowert FROM Einstellungen WHERE Einstellung = 'GlobalesÄndern-Eins'"), "Preis = 2");
    // "keine" leaves both fields as they are.
    emit w.Combo3->activated(0);
    EXPECT_EQ(w.Text3->toPlainText(), "Preis = 2");
}

} // namespace
} // namespace zarfin::test
