/*
 * Drives the search list as a user would, with keys, heading signals and picks of saved queries,
 * and checks the rows it shows, the SQL that Abfrage() reports and the bookmark that
 * SuchBookmark() gives back. A list built directly gets its SuchArt call before show(), and
 * warten() runs the event loop before results are read. A bookmark is tested by setting it on the
 * caller's recordset and reading the customer number there. The filter of the copy list passes its
 * values through the globals ZeilenkopieArtikelNr and ZeilenkopieOrderNr.
 */
#include "../Suchdatenbank.h"
#include "ModalerDialog.h"

#include "core/Ini.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "search/Suchanfragen.h"
#include "search/Zeilenkopie.h"
#include "search/windows/SuchlisteF5.h"
#include "search/windows/SuchlisteSuchErweiterung.h"
#include "search/windows/Suchfenster.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

class SuchlisteF5Test : public test::Suchdatenbank {
protected:
    void SetUp() override {
        test::Suchdatenbank::SetUp();
        kundenAnlegen(40);
        kunden = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset);
    }
    // The list's own rows: the values of `feld`.
    static QStringList zeilen(SuchlisteF5& liste, const QString& feld = "OPKontoNr") {
        QStringList werte;
        // The column is found by name and the rows are read in model order, so comparing the
        // result checks the sorting along with the filtering.
        const int spalte = liste.TDBGrid1->columnSet().indexOf(feld);
        for (qint64 r = 0; r < liste.TDBGrid1->model()->rowCount(); ++r) werte << liste.TDBGrid1->model()->value(r, spalte).toString();
        return werte;
    }
    // Runs the event loop five times, so that work posted while earlier events are handled gets
    // its turn too. It waits for no fixed time, so a timer with a longer delay may not have fired
    // yet.
    static void warten() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    jet::Recordset kunden;
};

TEST_F(SuchlisteF5Test, FesteBedingungFilterSortierungUndAuswahl) {
    SuchlisteF5 liste;
    liste.SuchArt(kunden, "OPKontoNr", "SELECT * FROM Kunden", QFont(), "K000018", "OPKontoArt = 'V'", "", "Suchname", 2);
    liste.show();
    warten();
    EXPECT_EQ(liste.windowTitle(), "Suchliste Kunden");
    EXPECT_EQ(liste.TDBGrid1->layoutName(), "KundenF5Suchliste");
    EXPECT_EQ(liste.Abfrage(), "SELECT * FROM Kunden WHERE (OPKontoArt = 'V') ORDER BY OPKontoNr ASC");
    // The condition leaves every fifth customer from K000003 on, 8 of the 40. Counted from 0, the
    // preset K000018 is row 3.
    EXPECT_EQ(zeilen(liste), QStringList({"K000003", "K000008", "K000013", "K000018", "K000023", "K000028", "K000033", "K000038"}));
    // The preset row is current.
    EXPECT_EQ(liste.TDBGrid1->currentRow(), 3);

    // Filter bar: Suchname begins with "Kunde 1".
    const int spalte = liste.TDBGrid1->columnSet().indexOf("Suchname");
    ASSERT_GE(spalte, 0);
    liste.TDBGrid1->setCurrentColumn(spalte);
    liste.TDBGrid1->setFilterRowFocus(true);
    QTest::keyClicks(liste.TDBGrid1->filterCell(spalte), "Kunde 1");
    warten();
    // The filter narrows the eight rows instead of replacing the fixed condition: of 3, 8, 13, 18,
    // 23 and so on, just 13 and 18 begin with a 1.
    EXPECT_EQ(zeilen(liste), QStringList({"K000013", "K000018"}));

    // A heading click sorts the other way round and keeps the conditions.
    emit liste.TDBGrid1->HeadClick(liste.TDBGrid1->columnSet().indexOf("OPKontoNr"));
    warten();
    EXPECT_EQ(zeilen(liste), QStringList({"K000018", "K000013"}));
    // How the filter is written in SQL is left open. The sort order must stand at the end, and the
    // fixed condition keeps its brackets in front of the AND, so an OR inside it could not swallow
    // the filter.
    EXPECT_TRUE(liste.Abfrage().endsWith("ORDER BY OPKontoNr DESC"));
    EXPECT_TRUE(liste.Abfrage().contains("(OPKontoArt = 'V') AND ("));

    // Enter chooses: the caller's recordset stands on that customer.
    liste.TDBGrid1->setCurrentRow(1);
    // After the descending sort row 1 is K000013, not the preset K000018, so the bookmark must
    // come from the current row.
    QTest::keyClick(liste.TDBGrid1->view(), Qt::Key_Return);
    ASSERT_TRUE(liste.SuchBookmark().has_value());
    kunden.setBookmark(*liste.SuchBookmark());
    EXPECT_EQ(kunden.value("OPKontoNr").toString(), "K000013");
    // The column is stored by field name, not by position, in a section that carries the window
    // title.
    EXPECT_EQ(IniLesen("Suchliste Kunden", "Suchspalte", ""), "Suchname");
}

TEST_F(SuchlisteF5Test, GespeicherteAbfrageUndFehlerhafteAbfrage) {
    // Saved queries belong to a table: two of these three are for Kunden, so the combo offers two.
    // "Kaputt" lacks its right-hand side, which comes to light when the list runs it, not when it
    // is saved.
    SuchanfrageSpeichern("Kunden", "Bremen", "Adresse1 = 'Bremen'");
    SuchanfrageSpeichern("Kunden", "Kaputt", "Adresse1 = ");
    SuchanfrageSpeichern("Artikel", "Anderswo", "Preis > 1");
    SuchlisteF5 liste;
    liste.SuchArt(kunden, "OPKontoNr", "SELECT * FROM Kunden", QFont(), {}, "", "", "", 2);
    liste.show();
    warten();
    EXPECT_EQ(liste.TDBCombo1->list()->model()->rowCount(), 2);
    EXPECT_EQ(liste.TDBCombo1->text(), "Keine Suchanfrage ausgewählt");
    // Picks a saved query by emitting the signal of the drop-down's view, so the popup need not be
    // open. Row 0 is "Bremen", row 1 "Kaputt".
    auto wählen = [&](int zeile) {
        emit liste.TDBCombo1->list()->view()->clicked(liste.TDBCombo1->list()->model()->index(zeile, 0));
        warten();
    };
    wählen(0);
    EXPECT_EQ(zeilen(liste).size(), 8);
    EXPECT_TRUE(liste.Abfrage().endsWith("WHERE (Adresse1 = 'Bremen') ORDER BY OPKontoNr ASC"));
    wählen(1);
    EXPECT_TRUE(dialoge->showed("Fehler bei der Datenermittlung!\r\rFehler: "));
    EXPECT_EQ(zeilen(liste).size(), 8);  // the list keeps what it had
    QTest::keyClick(liste.TDBGrid1->view(), Qt::Key_Escape);
    EXPECT_FALSE(liste.SuchBookmark().has_value());
}

TEST_F(SuchlisteF5Test, AuswahlNichtImAufruferSatzGibtNichts) {
    // The caller's recordset is narrowed; the list shows every customer.
    jet::Recordset schmal = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden WHERE OPKontoArt = 'K'", jet::dbOpenDynaset);
    schmal.MoveLast();
    SuchlisteF5 liste;
    // K000003 has OPKontoArt 'V', so the list finds it while `schmal`, limited to 'K', lacks it.
    // With no such record in the caller's recordset there is no position to hand back, even though
    // Return was pressed.
    liste.SuchArt(schmal, "OPKontoNr", "SELECT * FROM Kunden", QFont(), "K000003", "", "", "", 2);
    liste.show();
    warten();
    QTest::keyClick(liste.TDBGrid1->view(), Qt::Key_Return);
    EXPECT_FALSE(liste.SuchBookmark().has_value());
}

TEST_F(SuchlisteF5Test, VolltextMitApostrophUndHakenAufruf) {
    // The doubled apostrophe is SQL quoting; the stored name is O'Brien 50%. The search text below
    // has a bare apostrophe and small letters, so the search has to quote it itself and ignore
    // case.
    HauptDatenbank.Execute("UPDATE Kunden SET Suchname = 'O''Brien 50%' WHERE OPKontoNr = 'K000007'");
    SuchfensterEinrichten();
    SuchlisteAnfrage anfrage;
    anfrage.RecSet = kunden;
    anfrage.Suchfeld = "OPKontoNr";
    anfrage.SQLText = "SELECT * FROM Kunden";
    anfrage.F3SuchText = "o'brien 5";
    anfrage.StammArt = 2;
    anfrage.SonderTitel = "Vertreter";
    // Handed over before the call, because SuchlisteAufrufen returns only after the list has
    // closed. The Return key in here closes it and makes the choice.
    test::imDialog<SuchlisteF5>([](SuchlisteF5& liste) {
        warten();
        EXPECT_EQ(liste.windowTitle(), "Suchliste Vertreter");
        EXPECT_EQ(zeilen(liste), QStringList({"K000007"}));
        QTest::keyClick(liste.TDBGrid1->view(), Qt::Key_Return);
    });
    const std::optional<QByteArray> auswahl = SuchlisteAufrufen(anfrage);
    ASSERT_TRUE(auswahl.has_value());
    kunden.setBookmark(*auswahl);
    EXPECT_EQ(kunden.value("OPKontoNr").toString(), "K000007");
}

TEST_F(SuchlisteF5Test, ZeilenkopieFilterNurInDerKopierliste) {
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, IdentNr) VALUES (1, 'R-1')");
    jet::Recordset vorgänge = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
    for (const QString titel : {"Vorgangszeilenkopie", "Lieferscheinkopie"}) {
        // Emptied on each pass, or the "12" of the first title would still be there for the
        // second, where F3 must leave it empty.
        ZeilenkopieArtikelNr.clear();
        SuchlisteF5 liste;
        liste.SuchArt(vorgänge, "Nummer", "SELECT * FROM Vorgang", QFont(), {}, "", "", "IdentNr", 3);
        liste.SonderTitel(titel);
        liste.show();
        warten();
        EXPECT_EQ(liste.TDBGrid1->layoutName(), titel + "F5Suchliste");
        test::imDialog<SuchlisteSuchErweiterung>([](SuchlisteSuchErweiterung& filter) {
            filter.MskText[0]->setText("12");
            filter.commask[1]->click();
        });
        QTest::keyClick(liste.TDBGrid1->view(), Qt::Key_F3);
        EXPECT_EQ(ZeilenkopieArtikelNr, titel == "Vorgangszeilenkopie" ? "12" : "") << titel.toStdString();
        QTest::keyClick(liste.TDBGrid1->view(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        // A filter still open at this point is rejected, so no modal window outlives the pass.
        if (auto* übrig = qobject_cast<SuchlisteSuchErweiterung*>(QApplication::activeModalWidget())) übrig->reject();
    }
}

TEST(SuchlisteSuchErweiterung, OkEscUndAbbruch) {
    ZeilenkopieArtikelNr = "A";
    ZeilenkopieOrderNr = "B";
    {
        SuchlisteSuchErweiterung filter;
        EXPECT_EQ(filter.MskText[0]->text(), "A");
        filter.MskText[1]->setText(" O-1 ");
        // The Escape key takes over what was typed, blanks included; the untouched field writes
        // its "A" back.
        QTest::keyClick(&filter, Qt::Key_Escape);
        EXPECT_EQ(ZeilenkopieOrderNr, " O-1 ");
        EXPECT_EQ(ZeilenkopieArtikelNr, "A");
    }
    {
        SuchlisteSuchErweiterung filter;
        // Button 0 empties both globals, although the fields were filled from them.
        filter.commask[0]->click();
        EXPECT_TRUE(ZeilenkopieArtikelNr.isEmpty());
        EXPECT_TRUE(ZeilenkopieOrderNr.isEmpty());
    }
    {
        ZeilenkopieArtikelNr = "X";
        SuchlisteSuchErweiterung filter;
        filter.MskText[0]->setText("Y");
        // Unlike the Escape key, reject() drops the typed "Y".
        filter.reject();  // the close box
        EXPECT_EQ(ZeilenkopieArtikelNr, "X");
    }
}

} // namespace
} // namespace zarfin
