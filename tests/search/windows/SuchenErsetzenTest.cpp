/*
 * Tests the window that replaces field contents in all found records. TDBGrid1 lists the records,
 * TDBGrid2 takes the new contents, commask_1 starts the run and commask_0 closes the window. The
 * run asks its questions through the dialogs, so the answers are queued before the click and used
 * up in order. Results are checked in Artikel and in ProtokollArtikel, which should show only
 * records that were really changed.
 */
#include "../Suchdatenbank.h"

#include "ModalerDialog.h"

#include "core/Einstellungen.h"
#include "core/windows/Suchdialoge.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "search/windows/SuchenErsetzen.h"
#include "search/windows/Suchfenster.h"
#include "support/Eintippen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

// Looks up by type and object name; a missing widget is reported under its name.
template <class T>
T* teil(QWidget& fenster, const char* name) {
    T* widget = fenster.findChild<T*>(QString::fromUtf8(name));
    if (!widget) ADD_FAILURE() << name;
    return widget;
}

class SuchenErsetzenTest : public test::Suchdatenbank {
protected:
    void SetUp() override {
        test::Suchdatenbank::SetUp();
        // The tests below expect changes to be logged in ProtokollArtikel, so logging is switched
        // on for each of them.
        StammdatenProtokollAktiv = true;
    }
    // The window over the articles of `bedingung`, shown and activated.
    std::unique_ptr<SuchenErsetzen> öffnen(const QString& bedingung) {
        // The recordset is a member and is replaced by each call, so a test works with one open
        // window at a time.
        gefunden = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel WHERE " + bedingung, jet::dbOpenDynaset);
        auto fenster = std::make_unique<SuchenErsetzen>();
        fenster->SuchInit(QFont(), "Nummer", "Artikel", gefunden);
        fenster->show();
        // Gives events posted by showing the window a chance to run before a test reads counts or
        // grids.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        return fenster;
    }
    // Types `inhalt` into the row of `feld` of "zu ändern in"; false when the check refused it.
    static bool eintragen(SuchenErsetzen& fenster, const QString& feld, const QString& inhalt) {
        grid::TDBGrid* inhalte = teil<grid::TDBGrid>(fenster, "TDBGrid2");
        for (qint64 r = 0; r < inhalte->model()->rowCount(); ++r) {
            if (inhalte->model()->value(r, 0).toString() != feld) continue;
            inhalte->setCurrentRow(r);
            inhalte->setCurrentColumn(1);
            // Enters the text as an edit of the cell, so the check of the content runs; update
            // then writes the row.
            inhalte->model()->setData(inhalte->model()->index(int(r), 1), inhalt, Qt::EditRole);
            inhalte->update();
            // A refused content does not stay in the row, so comparing the stored value with the
            // typed one shows whether it was accepted.
            return inhalte->model()->value(r, 1).toString() == inhalt;
        }
        // No row carries this field name.
        return false;
    }
    jet::Recordset gefunden;
};

TEST_F(SuchenErsetzenTest, ÄndertAlleGefundenenMitProtokoll) {
    auto fenster = öffnen("Preis >= 10");
    // Four of the five articles cost at least 10.
    EXPECT_EQ(teil<QLabel>(*fenster, "C1Elastic3_0")->text(), "4");
    EXPECT_EQ(teil<grid::TDBGrid>(*fenster, "TDBGrid1")->columnSet().caption, "Stammdaten: Artikel  Aktuell selektierte Datensätze: 4");
    EXPECT_EQ(teil<QProgressBar>(*fenster, "C1Elastic3_3")->format(), "4");
    ASSERT_TRUE(eintragen(*fenster, "Bezeichnung", "Neu"));
    ASSERT_TRUE(eintragen(*fenster, "Preis", "12,5"));
    // One answer is enough, because without single queries only the start is confirmed.
    dialoge->answer(dialogs::Answer::Yes);
    teil<QPushButton>(*fenster, "commask_1")->click();
    EXPECT_TRUE(dialoge->showed("Aktuell stehen 4 Datensätze zur Änderung zur Verfügung,\rdie Änderungen werden ohne weitere Abfragen durchgeführt."));
    EXPECT_TRUE(dialoge->showed("Die Funktion Suchen und Ersetzen wurde beendet.\r\rBearbeitete Datensätze: 4 davon geändert: 4\r"
                                "Fehler wurden nicht festgestellt."));
    EXPECT_EQ(nummern("SELECT * FROM Artikel WHERE Bezeichnung = 'Neu' AND Preis = 12.5 ORDER BY Nummer"),
              QStringList({"A-100", "A-200", "A-300", "A-400"}));
    // One log entry for each changed record.
    EXPECT_EQ(nummern("SELECT * FROM ProtokollArtikel ORDER BY Nummer"), QStringList({"A-100", "A-200", "A-300", "A-400"}));
    EXPECT_FALSE(fenster->isVisible());
    // The window stores the single query option, which was off during this run.
    EXPECT_EQ(EinstellungLesen("SuchenErsetzenEinzelAbfrage"), "0");
}

TEST_F(SuchenErsetzenTest, WertprüfungUndStartmeldungen) {
    auto fenster = öffnen("Preis >= 10");
    // Nothing has been entered yet, so the run stops before any question is asked.
    teil<QPushButton>(*fenster, "commask_1")->click();
    EXPECT_TRUE(dialoge->showed("Es sind noch keine Inhalte für die durchzuführenden Änderungen eingetragen."));
    // 60 characters against a field length of 50.
    EXPECT_FALSE(eintragen(*fenster, "Suchname", QString(60, 'x')));
    EXPECT_TRUE(dialoge->showed("Der zu ändernde Inhalt für: Suchname darf maximal 50 Zeichen lang sein.\rBitte korrigieren Sie die Eingabe."));

    // Marking on with every mark taken away: message C.
    ASSERT_TRUE(eintragen(*fenster, "Bezeichnung", "x"));
    teil<QCheckBox>(*fenster, "SelektivDruck")->setChecked(true);
    // Switching marking on starts with one marked record, and the bar now counts the marked
    // records instead of all four.
    EXPECT_EQ(teil<QProgressBar>(*fenster, "C1Elastic3_3")->format(), "1");
    teil<grid::TDBGrid>(*fenster, "TDBGrid1")->clearSelectedRows();
    teil<QPushButton>(*fenster, "commask_1")->click();
    EXPECT_TRUE(dialoge->showed("Es sind noch keine Datensätze für die durchzuführenden Änderungen markiert."));
    // "Nein" to the question changes nothing and keeps the window open.
    teil<grid::TDBGrid>(*fenster, "TDBGrid1")->addSelectedRow(teil<grid::TDBGrid>(*fenster, "TDBGrid1")->bookmark());
    dialoge->answer(dialogs::Answer::No);
    teil<QPushButton>(*fenster, "commask_1")->click();
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_TRUE(nummern("SELECT * FROM Artikel WHERE Bezeichnung = 'x'").isEmpty());
    teil<QPushButton>(*fenster, "commask_0")->click();
    // The marking option is kept even though the window was closed without a change.
    EXPECT_EQ(EinstellungLesen("SuchenErsetzenEinzelMarkierung"), "1");

    auto leer = öffnen("Preis > 1000");
    EXPECT_EQ(teil<QLabel>(*leer, "C1Elastic3_0")->text(), "0");
    // No contents are entered here either, but with an empty recordset the message is about the
    // missing records.
    teil<QPushButton>(*leer, "commask_1")->click();
    EXPECT_TRUE(dialoge->showed("Es sind keine Datensätze für die durchzuführenden Änderungen vorhanden."));
}

// A content its cell refuses stops the run there, clicked or pressed: told
// once, no question, nothing replaced; the cell keeps the text.
TEST_F(SuchenErsetzenTest, AusführenHältAnEinemAbgewiesenenInhalt) {
    for (const bool maus : {true, false}) {
        SCOPED_TRACE(maus ? "Maus" : "Knopf");
        auto fenster = öffnen("Preis >= 10");
        // Typing into a cell and moving the focus need an active window, so the test waits for it.
        QApplication::setActiveWindow(fenster.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
        ASSERT_TRUE(eintragen(*fenster, "Bezeichnung", "Neu"));
        grid::TDBGrid* inhalte = teil<grid::TDBGrid>(*fenster, "TDBGrid2");
        // Searches the row of Preis; if it were missing, preis would end at the row count.
        qint64 preis = 0;
        while (preis < inhalte->model()->rowCount() && inhalte->model()->value(preis, 0).toString() != "Preis") ++preis;
        ASSERT_NE(test::inZelleTippen(inhalte, preis, 1, "abc"), nullptr);
        // From here on only messages caused by pressing the button count, so that exactly one can
        // be demanded.
        dialoge->clear();
        test::drücken(teil<QPushButton>(*fenster, "commask_1"), maus);
        EXPECT_TRUE(fenster->isVisible());
        ASSERT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('\n').toStdString();
        EXPECT_EQ(dialoge->shown()[0].text, "Der zu ändernde Inhalt für: Preis ist keine numerische Angabe.\r"
                                            "Bitte korrigieren Sie die Eingabe.");
        EXPECT_EQ(test::offeneZelle(inhalte), "abc");
        // The valid content for Bezeichnung is not written either: one refused cell holds back the
        // whole run. The second round therefore starts with unchanged articles.
        EXPECT_TRUE(nummern("SELECT * FROM Artikel WHERE Bezeichnung = 'Neu'").isEmpty());
    }
}

TEST_F(SuchenErsetzenTest, EinzelabfrageUndFehlerProSatz) {
    // Written before the window opens, so that it comes up with the query for each record switched
    // on.
    EinstellungSchreiben("SuchenErsetzenEinzelAbfrage", "1");
    auto fenster = öffnen("Preis >= 10");
    ASSERT_TRUE(eintragen(*fenster, "Bezeichnung", "geändert"));
    // The second record goes while the window is open: a read error.
    HauptDatenbank.Execute("DELETE FROM Artikel WHERE Nummer = 'A-200'");
    dialoge->answer(dialogs::Answer::Yes);  // start
    // The remaining answers belong to the records in turn: No for A-100, Yes for A-300 and Cancel
    // for A-400. A-200 cannot be read any more, so it asks nothing and uses up no answer.
    dialoge->answer(dialogs::Answer::No);
    dialoge->answer(dialogs::Answer::Yes);
    dialoge->answer(dialogs::Answer::Cancel);
    teil<QPushButton>(*fenster, "commask_1")->click();
    EXPECT_TRUE(dialoge->showed("die Änderungen werden für jeden Datensatz separat abgefragt."));
    EXPECT_TRUE(dialoge->showed("Soll dieser aktuelle Datensatz geändert werden?\r\rNummer: A-300"));
    // All four records count as processed, including the declined, the missing and the cancelled
    // one; only A-300 counts as changed.
    EXPECT_TRUE(dialoge->showed("Bearbeitete Datensätze: 4 davon geändert: 1\r\rDatensatz: Nummer: A-200. Lesefehler, Datensatz wurde nicht gefunden."));
    EXPECT_EQ(nummern("SELECT * FROM Artikel WHERE Bezeichnung = 'geändert'"), QStringList({"A-300"}));
    EXPECT_EQ(nummern("SELECT * FROM ProtokollArtikel"), QStringList({"A-300"}));
}

// The master-data window reaches the window through the hook.
TEST_F(SuchenErsetzenTest, HakenÖffnetDasFenster) {
    SuchfensterEinrichten();
    gefunden = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel WHERE Preis >= 10", jet::dbOpenDynaset);
    bool gezeigt = false;
    // The call further down blocks until the window closes, so the steps are queued first.
    test::imDialog<SuchenErsetzen>([&gezeigt](SuchenErsetzen& fenster) {
        gezeigt = true;
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(teil<QLabel>(fenster, "C1Elastic3_0")->text(), "4");
        // Closing the window lets the blocked call return.
        teil<QPushButton>(fenster, "commask_0")->click();
    });
    SuchenErsetzenAufrufen(QFont(), "Nummer", "Artikel", gefunden);
    // Without this check the test would also pass if no window had opened, because the steps would
    // simply not have run.
    EXPECT_TRUE(gezeigt);
}

} // namespace
} // namespace zarfin
