// The commission windows as a user meets them: the keys' rates showing at once
// in the assignments, "Schließen" discarding them, the take-over storing them
// and handing keys and agents back; the picker's merged agent cells, filter
// and choice.
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/windows/Suchdialoge.h"
#include "database/FirmenEinstellungen.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Recordset.h"
#include "pricing/Provisionsschluessel.h"
#include "pricing/windows/ProvSchluesselDialog.h"
#include "pricing/windows/ProvisionsAuswahl.h"
#include "support/Eintippen.h"
#include "transactions/Belege.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Tests the dialog that maintains commission keys, rates and agent assignments, and the picker
// that chooses one assignment. SetUp stores five assignments and puts one rate into the global
// array ProvisionsSätze. In the dialog, changed rates show in the assignments at once but reach
// that array and the settings through the take-over. Assignments are different: committing or
// deleting a row changes the table directly. The tests replace the agent selection through
// SuchlisteSetzen and have to reset it afterwards.
struct ProvisionenFenster : Belege {
    void SetUp() override {
        Belege::SetUp();
        GlobalerOrdner = dir.path() + "/";
        einfügen("Kunden", {{"OPKontoNr", "V1"}, {"Suchname", "Maier"}, {"OPKontoArt", "V"}});
        einfügen("Kunden", {{"OPKontoNr", "V2"}, {"Suchname", "Schulz"}, {"OPKontoArt", "V"}});
        // The grid shows them in this order, and the row numbers in the tests count on it. V9 has
        // no customer record and 250 is no valid key, which makes row 4 the faulty one.
        for (const auto& [v, p] : std::initializer_list<std::pair<const char*, int>>{{"V1", 1}, {"V1", 3}, {"V1", 5}, {"V2", 3}, {"V9", 250}})
            einfügen("VertreterSchlüssel", {{"VertreterNr", v}, {"Provision", p}});
        ProvisionsSätze[3] = 4.5f;
    }
    QString zelle(grid::TDBGrid* g, int zeile, int spalte) { return g->model()->displayText(zeile, spalte); }
};

TEST_F(ProvisionenFenster, SatzänderungZeigtSichSofortUndSchließenVerwirftSie) {
    ProvSchlüsselDialog f;
    f.show();
    grid::TDBGrid* zuordnungen = f.TDBGrid1[0];
    grid::TDBGrid* schlüssel = f.TDBGrid1[1];
    // One row for each key from 0 to 199, so the row number equals the key.
    EXPECT_EQ(schlüssel->model()->recordCount(), 200);
    EXPECT_EQ(zelle(schlüssel, 3, 2), "4,5");
    ASSERT_EQ(zuordnungen->model()->recordCount(), 5);
    EXPECT_EQ(zelle(zuordnungen, 1, 1), "Maier");
    EXPECT_EQ(zelle(zuordnungen, 1, 3), "4,5");
    // Unknown agent and key outside 0 to 199: "fehlt" in red.
    EXPECT_EQ(zelle(zuordnungen, 4, 1), "fehlt");
    EXPECT_EQ(zelle(zuordnungen, 4, 3), "fehlt");
    EXPECT_EQ(zuordnungen->model()->data(zuordnungen->model()->index(4, 3), grid::ForeColorRole).toLongLong(), grid::kRed);
    EXPECT_FALSE(zuordnungen->model()->data(zuordnungen->model()->index(1, 3), grid::ForeColorRole).toLongLong() == grid::kRed);

    schlüssel->setCurrentRow(3);
    schlüssel->setCurrentColumn(2);
    schlüssel->model()->setData(schlüssel->model()->index(3, 2), "6,25", Qt::EditRole);
    schlüssel->update();
    // Rows 1 and 3 both use key 3, so one changed rate has to show for V1 and for V2.
    EXPECT_EQ(zelle(zuordnungen, 1, 3), "6,25");
    EXPECT_EQ(zelle(zuordnungen, 3, 3), "6,25");
    QTest::mouseClick(f.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(f.RückgabeOK());
    // The edit lived in the dialog's own copy, so neither the global array nor the settings have
    // seen it.
    EXPECT_FLOAT_EQ(ProvisionsSätze[3], 4.5f);
    EXPECT_EQ(EinstellungLesen("VertreterProvision3:"), "");
}

TEST_F(ProvisionenFenster, ÜbernahmeSpeichertUndGibtSchlüsselUndVertreterZurück) {
    ProvSchlüsselDialog f;
    f.show();
    grid::TDBGrid* zuordnungen = f.TDBGrid1[0];
    zuordnungen->setCurrentRow(2);  // V1, key 5
    // One button copies the key of the current row into the first key field, the other its agent
    // into the second agent field. Neither closes the dialog.
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    QTest::mouseClick(f.Command1[5], Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ProvSchlüssel[0]->value(), 5.0);
    EXPECT_EQ(f.VertreterNr[1]->text(), "V1");
    // The blanks around the number are there to be trimmed: V2 comes back without them.
    f.VertreterNr[0]->setText("  V2 ");
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    EXPECT_TRUE(f.RückgabeOK());
    EXPECT_EQ(f.RückgabeProv1(), 5);
    // An empty key field is reported as -1, because 0 is itself a valid key.
    EXPECT_EQ(f.RückgabeProv2(), -1);
    EXPECT_EQ(f.RückgabeVertreter1(), "V2");
    EXPECT_EQ(f.RückgabeVertreter2(), "V1");
    // Two settings are stored for each of the 200 keys, whether or not a rate was changed.
    EXPECT_EQ(anzahl("Einstellungen", "Einstellung LIKE 'VertreterProvision*'"), 400);
    EXPECT_EQ(EinstellungLesen("VertreterProvision3:"), "4,5");
}

TEST_F(ProvisionenFenster, FilterUndShiftEntfInDenZuordnungen) {
    ProvSchlüsselDialog f;
    f.show();
    // The search ignores case and finds a part of a name: schu matches Schulz.
    QTest::keyClicks(f.Volltextsuche, "schu");
    ASSERT_EQ(f.TDBGrid1[0]->model()->recordCount(), 1);
    // Added to the text before, this searches for schu'%. Quote and percent sign are taken
    // literally, so nothing matches and the query does not break.
    QTest::keyClicks(f.Volltextsuche, "'%");
    EXPECT_EQ(f.TDBGrid1[0]->model()->recordCount(), 0);
    f.Volltextsuche->clear();
    EXPECT_EQ(f.TDBGrid1[0]->model()->recordCount(), 5);
    f.TDBGrid1[0]->setCurrentRow(0);
    f.TDBGrid1[0]->view()->setFocus();
    QTest::keyClick(f.TDBGrid1[0]->view(), Qt::Key_Delete, Qt::ShiftModifier);
    // V1 had three assignments and one is gone from the table at once, without a take-over.
    EXPECT_EQ(anzahl("VertreterSchlüssel", "VertreterNr = 'V1'"), 2);
}

// The key cell offers the keys 0 to 199 in a list; the agent cell's button opens
// the agent selection titled "Vertreter", whose choice fills number and name and
// whose cancel keeps them.
TEST_F(ProvisionenFenster, SchlüssellisteUndKnopfDerVertreterzelle) {
    ProvSchlüsselDialog f;
    // Wide enough for the agent cell and its button to be visible, as the test clicks at the
    // button's position.
    f.resize(900, 600);
    f.show();
    grid::TDBGrid* g = f.TDBGrid1[0];
    g->setCurrentRow(0); // V1, key 1
    g->setCurrentColumn(SpSchlüssel);
    ASSERT_TRUE(g->openDropDown());
    auto* liste = f.findChild<grid::TDBDropDown*>("Schluesselliste");
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->model()->rowCount(), 200);
    // The list opens on the key the cell holds, 1, which is row 1.
    EXPECT_EQ(liste->currentRow(), 1);
    liste->setCurrentRow(7);
    // Closing with true accepts the row; the table changes with the update that follows.
    liste->close(true);
    g->update();
    EXPECT_EQ(anzahl("VertreterSchlüssel", "VertreterNr = 'V1' AND Provision = 7"), 1);

    g->setCurrentColumn(4);
    // Column 4 offers neither list nor selection and so has no button.
    EXPECT_TRUE(g->dropDownButton().isEmpty());
    g->setCurrentRow(0);
    g->setCurrentColumn(SpVertreter);
    const QRect knopf = g->dropDownButton();
    ASSERT_FALSE(knopf.isEmpty());
    QString titel;
    // Takes the place of the selection window and answers at once. The choice is handed back as a
    // bookmark, found in a clone so that the position of the passed recordset is not moved.
    SuchlisteSetzen([&titel](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        titel = a.SonderTitel;
        jet::Recordset r = a.RecSet.Clone();
        r.FindFirst("OPKontoNr = 'V2'");
        return r.Bookmark();
    });
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, knopf.center());
    EXPECT_EQ(titel, "Vertreter");
    EXPECT_EQ(g->columnValue(SpVertreter).toString(), "V2");
    EXPECT_EQ(zelle(g, int(g->currentRow()), SpSuchname), "Schulz");
    // An empty answer is a cancel. The new function also replaces the one that refers to titel.
    SuchlisteSetzen([](const SuchlisteAnfrage&) -> std::optional<QByteArray> { return std::nullopt; });
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, g->dropDownButton().center());
    SuchlisteSetzen({});
    EXPECT_EQ(g->columnValue(SpVertreter).toString(), "V2");
}

// F6 copies the cell above and then opens that column's list or selection; the top row copies nothing.
TEST_F(ProvisionenFenster, F6ÜbernimmtDieZelleDarüberUndÖffnetIhreAuswahl) {
    ProvSchlüsselDialog f;
    f.resize(900, 600);
    f.show();
    grid::TDBGrid* g = f.TDBGrid1[0];
    g->view()->setFocus();
    g->setCurrentRow(1); // V1, key 3
    g->setCurrentColumn(SpSchlüssel);
    QTest::keyClick(g->view(), Qt::Key_F6);
    EXPECT_EQ(g->columnValue(SpSchlüssel).toInt(), 1);
    // The list opens after the key has been handled, so the test has to let events run until it
    // shows.
    EXPECT_TRUE(QTest::qWaitFor([g] { return g->dropDownOpen(); }, 2000));
    g->closeDropDown();

    QString titel;
    SuchlisteSetzen([&titel](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        titel = a.SonderTitel;
        return std::nullopt;
    });
    g->setCurrentRow(3); // V2
    g->setCurrentColumn(SpVertreter);
    QTest::keyClick(g->view(), Qt::Key_F6);
    // The cell above belongs to the third V1 row, so V2 becomes V1. The cancelled selection keeps
    // that copy and does not bring V2 back.
    EXPECT_EQ(g->columnValue(SpVertreter).toString(), "V1");
    EXPECT_TRUE(QTest::qWaitFor([&titel] { return titel == "Vertreter"; }, 2000));
    SuchlisteSetzen({});
    EXPECT_EQ(g->columnValue(SpVertreter).toString(), "V1");

    g->setCurrentRow(0);
    g->setCurrentColumn(SpSchlüssel);
    const QVariant oben = g->columnValue(SpSchlüssel);
    QTest::keyClick(g->view(), Qt::Key_F6);
    EXPECT_EQ(g->columnValue(SpSchlüssel), oben);
    g->closeDropDown();
}

TEST_F(ProvisionenFenster, AuswahlMitVerbundenenZellenUndÜbernahme) {
    ProvisionsAuswahl f;
    f.show();
    grid::GridModel* m = f.TDBGrid1->model();
    ASSERT_EQ(m->recordCount(), 5);
    EXPECT_EQ(f.focusWidget(), f.Volltextsuche);
    // V1 with keys 1, 3, 5: one cell for number and name.
    EXPECT_FALSE(m->mergedWithAbove(0, 0));
    // Rows 0 to 2 share an agent, so number and name merge down the rows. The key column stays
    // split, as each row has its own key.
    EXPECT_TRUE(m->mergedWithAbove(1, 0));
    EXPECT_TRUE(m->mergedWithAbove(2, 1));
    EXPECT_FALSE(m->mergedWithAbove(3, 0));
    EXPECT_FALSE(m->mergedWithAbove(1, 2));
    EXPECT_EQ(m->displayText(1, 3), "4,5");
    f.TDBGrid1->setCurrentRow(1);
    // This button takes the agent as the second one, so the first comes back empty.
    // RückgabeProvision is the key 3, not its rate of 4,5.
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_TRUE(f.RückgabeOK());
    EXPECT_EQ(f.RückgabeProvision(), 3);
    EXPECT_EQ(f.RückgabeVertreter1(), "");
    EXPECT_EQ(f.RückgabeVertreter2(), "V1");
}

TEST_F(ProvisionenFenster, AuswahlGefiltertUndOhneZeile) {
    ProvisionsAuswahl f;
    // Set before showing, so the window opens with the filter already applied.
    f.SucheVertreter("xyz");
    f.show();
    EXPECT_EQ(f.Volltextsuche->text(), "xyz");
    EXPECT_EQ(f.TDBGrid1->model()->recordCount(), 0);
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    // Accepting without a row still counts as OK. As 0 is also a key, the empty agent number is
    // what shows that nothing was chosen.
    EXPECT_TRUE(f.RückgabeOK());
    EXPECT_EQ(f.RückgabeProvision(), 0);
    EXPECT_EQ(f.RückgabeVertreter1(), "");
}

} // namespace

// The take-over stops at a key its input refuses or a rate its cell refuses,
// clicked or pressed: told once, the dialog stays and stores nothing.
TEST_F(ProvisionenFenster, ÜbernahmeHältAnEinerAbgelehntenEingabe) {
    // Four runs, a rate cell and a key field each with both ways of pressing, because a mouse
    // click and a key press can move the focus differently before the take-over runs.
    for (const bool inZelle : {false, true}) {
        for (const bool maus : {true, false}) {
            SCOPED_TRACE(std::string(inZelle ? "Satz" : "Schlüssel") + (maus ? " Maus" : " Knopf"));
            ProvSchlüsselDialog f;
            f.show();
            QApplication::setActiveWindow(&f);
            // Focus changes and focusWidget depend on an active window, so the run waits for it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            grid::TDBGrid* schlüssel = f.TDBGrid1[1];
            if (inZelle) ASSERT_NE(test::inZelleTippen(schlüssel, 3, 2, "abc"), nullptr);
            else test::eintippen(f.ProvSchlüssel[0], "abc");
            d->clear();
            test::drücken(f.Command1[1], maus);
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(f.RückgabeOK());
            // Leaving the input and the take-over both check the text, yet the user must be told
            // once.
            EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
            EXPECT_TRUE(d->showed("\u201Eabc\u201C ist keine Zahl")) << d->texts().join('\n').toStdString();
            EXPECT_EQ(anzahl("Einstellungen", "Einstellung LIKE 'VertreterProvision*'"), 0);
            if (inZelle) {
                // The open editor keeps the refused text while the model behind it still holds the
                // old rate.
                EXPECT_EQ(test::offeneZelle(schlüssel), "abc");
                EXPECT_EQ(zelle(schlüssel, 3, 2), "4,5");
            } else {
                // The focus is back on, or never left, the field that has to be corrected.
                EXPECT_EQ(QApplication::focusWidget(), f.ProvSchlüssel[0]);
            }
        }
    }
}

TEST_F(ProvisionenFenster, SatzNurAlsZahlNachDerEinenRegel) {
    ProvSchlüsselDialog f;
    f.show();
    grid::TDBGrid* schlüssel = f.TDBGrid1[1];
    schlüssel->setCurrentRow(3);
    schlüssel->setCurrentColumn(2);
    // The cases build on each other: 1.000 reads as 1000, lies above 100 and leaves 4,5; 2,5 is
    // accepted and is what the later refusals keep. meldung is about the text for unreadable
    // numbers, which a value out of range does not raise.
    struct Fall {
        const char* getippt;
        const char* satz;
        bool meldung;
    };
    // A refused text keeps the rate before it; an emptied cell too, without a word. A thousand
    // per cent is a number, but past what a rate takes (0 to 100).
    for (const Fall& fall : {Fall{"1.000", "4,5", false}, Fall{"2,5", "2,5", false}, Fall{"0.125", "2,5", true},
                             Fall{"12.5", "2,5", true}, Fall{"1e3", "2,5", true}, Fall{"", "2,5", false}}) {
        d->clear();
        schlüssel->model()->setData(schlüssel->model()->index(3, 2), fall.getippt, Qt::EditRole);
        EXPECT_EQ(zelle(schlüssel, 3, 2), fall.satz) << fall.getippt;
        EXPECT_EQ(d->showed(QString("\u201E%1\u201C ist keine Zahl").arg(fall.getippt)), fall.meldung) << fall.getippt;
    }
}
