// The audit-log viewer as a user sees it: caption and GDPR buttons by kind, the
// column order, the change list following the record once the window shows,
// synchronised scrolling and its stored switch, the grid popup, and an undo
// handed back to the caller.
#include "admin/windows/Protokollierung.h"
#include "core/Einstellungen.h"
#include "core/windows/Grafikpopups.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/Abfragewerte.h"
#include "support/OffeneFirma.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

namespace zarfin::test {
namespace {

// Two customers, K'1 and K2, and four audit rows: two for K'1, one for K2, and one for K9, which
// exists only as a deletion. The row counts in the tests come from this set, so a further audit
// row changes several of them.
struct Betrachter : OffeneFirma {
    ProtokollAufruf aufruf;

    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    void SetUp() override {
        OffeneFirma::SetUp();
        // The doubled apostrophe is SQL quoting; the stored key is K'1. It breaks any filter that
        // puts the key between quotes without doubling it.
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K''1', 'Eins')");
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K2', 'Zwei')");
        // Dated 1 February 2026, the next row 1 January 2026, so the order of the two can be
        // checked.
        sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am) VALUES ('K''1', 'Alt', #02-01-2026#)");
        sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am) VALUES ('K''1', 'Älter', #01-01-2026#)");
        sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am) VALUES ('K2', 'Zwo', #01-01-2026#)");
        sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am, Gelöscht_am) VALUES ('K9', 'Weg', #01-01-2026#, #01-02-2026#)");
        // Opened after the inserts so that both customers are in the list. The caller's record is
        // K2, the second row, which tells it apart from a window that simply starts at the top.
        // Kind 2 stands for the customers.
        aufruf = {{}, HauptDatenbank.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset), "K2",
                  "OPKontoNr", 2};
    }
    // Names the columns as the user sees them from left to right: displayOrder gives indexes into
    // columns, and hidden ones are left out.
    static QStringList sichtbareSpalten(grid::TDBGrid* g) {
        QStringList namen;
        const grid::ColumnSet& s = g->columnSet();
        for (int i : s.displayOrder())
            if (s.columns[i].visible) namen << s.columns[i].dataField;
        return namen;
    }
    static qint64 zeilen(grid::TDBGrid* g) { return g->model()->rowCount(); }
    // The key in the grid's current row.
    static QString schlüssel(grid::TDBGrid* g) { return g->columnText(g->columnSet().indexOf("OPKontoNr")); }
};

TEST_F(Betrachter, CaptionAndGdprButtonsFollowTheKind) {
    Protokollierung kunden(aufruf);
    EXPECT_EQ(kunden.windowTitle(), "Protokollierung Kunden");
    kunden.show();
    EXPECT_FALSE(kunden.Command1[2]->isHidden());
    EXPECT_FALSE(kunden.Command1[3]->isHidden());

    // Kind 4 has another key field and a table recordset, and passes no key to search for.
    ProtokollAufruf texte{{}, HauptDatenbank.OpenRecordset("Textbausteine", jet::dbOpenTable), "", "Nummer", 4};
    Protokollierung textbausteine(texte);
    EXPECT_EQ(textbausteine.windowTitle(), "Protokollierung Textbausteine");
    textbausteine.show();
    EXPECT_TRUE(textbausteine.Command1[2]->isHidden());
    EXPECT_TRUE(textbausteine.Command1[3]->isHidden());
}

TEST_F(Betrachter, ColumnsStartWithKeyAndStampsAndHideTheAuditColumns) {
    Protokollierung w(aufruf);
    const QStringList aktuell = sichtbareSpalten(w.TDBGrid1[0]);
    EXPECT_EQ(aktuell.mid(0, 4), QStringList({"OPKontoNr", "Geändert_durch", "Geändert_am", "OPKontoArt"}));
    const QStringList änderungen = sichtbareSpalten(w.TDBGrid1[1]);
    EXPECT_EQ(änderungen.mid(0, 3), QStringList({"OPKontoNr", "Geändert_durch", "Geändert_am"}));
    EXPECT_FALSE(änderungen.contains("Gelöscht_am"));
    EXPECT_FALSE(änderungen.contains("LfdNr"));
    // The deletion list is read, and its grid set up, when its page opens.
    w.C1Tab1->setCurrentIndex(1);
    EXPECT_EQ(sichtbareSpalten(w.TDBGrid1[2]).mid(0, 4),
              QStringList({"OPKontoNr", "Geändert_durch", "Geändert_am", "Gelöscht_am"}));
    // Hidden, the audit grids' fourth column is Gelöscht_am and the last LfdNr.
    const grid::ColumnSet& s = w.TDBGrid1[1]->columnSet();
    // displayOrder counts hidden columns too, unlike sichtbareSpalten. Gelöscht_am therefore holds
    // fourth place here although the visible list above does not contain it.
    EXPECT_EQ(s.columns[s.displayOrder()[3]].dataField, "Gelöscht_am");
    EXPECT_EQ(s.columns[s.displayOrder().last()].dataField, "LfdNr");
    EXPECT_EQ(w.TDBGrid1[0]->columnSet().caption, "Aktuell gespeicherte Daten");
    EXPECT_EQ(w.TDBGrid1[2]->columnSet().caption, "Protokollierte Löschungen");
}

TEST_F(Betrachter, TheChangeListFollowsTheRecordOnlyOnceTheWindowShows) {
    Protokollierung w(aufruf);
    // Before the window shows, selecting K'1 leaves the rows of the caller's K2.
    w.TDBGrid1[0]->setCurrentRow(0);
    // One row is K2's; had the list followed the selection, K'1 would give two.
    EXPECT_EQ(zeilen(w.TDBGrid1[1]), 1);
    w.show();
    // The caller's record K2.
    EXPECT_EQ(zeilen(w.TDBGrid1[1]), 1);
    EXPECT_TRUE(w.Command1[1]->isEnabled());
    EXPECT_EQ(w.Command1[1]->text(), "Auf den Stand der markierten Änderung zurücksetzen");
    // The key with an apostrophe, newest first.
    w.TDBGrid1[0]->setCurrentRow(0);
    ASSERT_EQ(zeilen(w.TDBGrid1[1]), 2);
    // "Alt" is the February row, so it stands before "Älter" from January.
    EXPECT_EQ(w.TDBGrid1[1]->columnText(w.TDBGrid1[1]->columnSet().indexOf("Suchname")), "Alt");
    w.C1Tab1->setCurrentIndex(1);
    EXPECT_EQ(w.Command1[1]->text(), "Die markierte Löschung als neuen Datensatz hinzufügen");
    // Only K9 has a deletion date.
    EXPECT_EQ(zeilen(w.TDBGrid1[2]), 1);
    EXPECT_TRUE(w.Command1[3]->isEnabled());
}

// K7 is neither a customer nor in the audit table. The window falls back to row 0, K'1, and its
// two change rows show that the change list followed.
TEST_F(Betrachter, AKeyNotInTheListSelectsTheFirstRecord) {
    aufruf.SuchVorgabe = "K7";
    Protokollierung w(aufruf);
    w.show();
    EXPECT_EQ(w.TDBGrid1[0]->currentRow(), 0);
    EXPECT_EQ(zeilen(w.TDBGrid1[1]), 2);
}

// The first round has records but no key, the second has the key K2 but an empty list. Either way
// nothing narrows the change list, so it shows all 4 audit rows, K9's deletion included.
TEST_F(Betrachter, WithoutAKeyOrARecordTheChangeListIsTheWholeAuditTable) {
    for (const QString& list : {QStringLiteral("SELECT * FROM Kunden ORDER BY OPKontoNr"),
                                QStringLiteral("SELECT * FROM Kunden WHERE OPKontoNr = 'keiner'")}) {
        SCOPED_TRACE(list.toStdString());
        // Each round needs its own recordset, set before the window is built from the call.
        aufruf.Daten = HauptDatenbank.OpenRecordset(list, jet::dbOpenDynaset);
        aufruf.SuchVorgabe = list.contains("keiner") ? "K2" : "";
        Protokollierung w(aufruf);
        w.show();
        EXPECT_EQ(zeilen(w.TDBGrid1[1]), 4);
        EXPECT_TRUE(w.Command1[1]->isEnabled());
    }
}

TEST_F(Betrachter, ScrollingSidewaysFollowsBothWaysWhileSwitchedOnAndTheSwitchIsStored) {
    {
        Protokollierung w(aufruf);
        // Narrow enough that the columns do not fit; without a scroll range the positions below
        // could not be reached, which the ASSERT on the maximum guards.
        w.resize(500, 600);
        w.show();
        ASSERT_TRUE(w.Check1->isChecked());
        QScrollBar* oben = w.TDBGrid1[0]->view()->horizontalScrollBar();
        QScrollBar* unten = w.TDBGrid1[1]->view()->horizontalScrollBar();
        ASSERT_GT(oben->maximum(), 6);
        oben->setValue(5);
        // The lower grid stands one step further than the upper: 5 above gives 6 below, and 4
        // below gives 3 above. The two directions must stay exact inverses, or the grids would
        // push each other along.
        EXPECT_EQ(unten->value(), 6);
        unten->setValue(4);
        EXPECT_EQ(oben->value(), 3);
        w.Check1->setChecked(false);
        oben->setValue(1);
        // Still 4 from the step before; a following grid would have gone to 2.
        EXPECT_EQ(unten->value(), 4);
        // Leaves by the window's own button, after which the switch is found stored.
        w.Command1[0]->click();
    }
    EXPECT_EQ(EinstellungLesen("ProkollierungSnychronScrollen"), "0");
    Protokollierung wieder(aufruf);
    EXPECT_FALSE(wieder.Check1->isChecked());
}

TEST_F(Betrachter, ThePopupIsOfferedOnTheAuditGridsOnly) {
    QStringList titel;
    // The hook is global and captures the local list by reference, so it has to be cleared before
    // the test ends.
    PopupAuswahlZiel = [&titel](const QString& t, const QStringList& einträge) {
        titel << t + ":" + einträge.join('|');
        return 3;
    };
    Protokollierung w(aufruf);
    w.show();
    for (grid::TDBGrid* g : w.TDBGrid1) emit g->MouseUp(Qt::RightButton, {});
    emit w.TDBGrid1[1]->MouseUp(Qt::LeftButton, {});
    PopupAuswahlZiel = {};
    // Right clicks went to every grid and gave just two popups, and the left click on an audit
    // grid added none. The double bar comes from an empty entry between the two commands.
    EXPECT_EQ(titel, QStringList(2, "Tabellen-Funktionen:Tabelle ausdrucken;Drucken||Abbruch;Ende"));
}

// Refuses and then accepts the undo of K9's deletion, the only row on that page. LöschAktion is
// read from the test's own aufruf, so the window must work on the caller's object and not on a
// copy.
TEST_F(Betrachter, AnUndoIsHandedBackAndShownInTheLists) {
    Protokollierung w(aufruf);
    w.show();
    w.C1Tab1->setCurrentIndex(1);
    d->answer(dialogs::Answer::No);
    w.Command1[1]->click();
    EXPECT_FALSE(aufruf.LöschAktion);
    EXPECT_EQ(Abfragewerte("SELECT Count(*) FROM Kunden"), "2");
    d->answer(dialogs::Answer::Yes);
    w.Command1[1]->click();
    EXPECT_TRUE(aufruf.LöschAktion);
    EXPECT_EQ(Abfragewerte("SELECT Suchname FROM Kunden WHERE OPKontoNr = 'K9'"), "Weg");
    // The deletion list is empty now and the customers have grown from 2 to 3. With no row left to
    // act on, both buttons go off.
    EXPECT_EQ(zeilen(w.TDBGrid1[2]), 0);
    EXPECT_EQ(zeilen(w.TDBGrid1[0]), 3);
    EXPECT_FALSE(w.Command1[1]->isEnabled());
    EXPECT_FALSE(w.Command1[3]->isEnabled());
    // The question is the last message shown, so a successful undo reports nothing further.
    EXPECT_TRUE(d->shown().back().text.startsWith("Möchten Sie die folgende Löschung zurücknehmen?\r\rDie Aktion erfolgt"));
    // Re-read, the lists still show K2 and its changes.
    EXPECT_EQ(schlüssel(w.TDBGrid1[0]), "K2");
    EXPECT_EQ(schlüssel(w.TDBGrid1[1]), "K2");
}

TEST_F(Betrachter, ARestoreStaysOnTheRecordWithItsChangeRows) {
    Protokollierung w(aufruf);
    w.show();
    ASSERT_EQ(schlüssel(w.TDBGrid1[0]), "K2");
    d->answer(dialogs::Answer::Yes);
    w.Command1[1]->click();
    // The name goes from "Zwei" back to "Zwo", the state held in K2's audit row.
    EXPECT_EQ(Abfragewerte("SELECT Suchname FROM Kunden WHERE OPKontoNr = 'K2'"), "Zwo");
    EXPECT_EQ(schlüssel(w.TDBGrid1[0]), "K2");
    // The state replaced is logged beside the row restored.
    EXPECT_EQ(zeilen(w.TDBGrid1[1]), 2);
    // The window re-reads its lists after the restore, so the position has to be found again by
    // key; landing on row 0 would show K'1.
    EXPECT_EQ(schlüssel(w.TDBGrid1[1]), "K2");
}

} // namespace
} // namespace zarfin::test
