/*
 * Operates the sorting dialog directly through its widgets, without running it modally.
 * Einstellung fills two lists from the recordset and an existing sort text: List1[0] offers
 * columns and List1[1] holds the chosen ones with their direction. The result is read after
 * closing, where SortAbbruch tells a cancelled dialog from one confirmed with an empty list.
 */
#include "../Suchdatenbank.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "ui/windows/Sortierung.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

class SortierungTest : public test::Suchdatenbank {
protected:
    void SetUp() override {
        test::Suchdatenbank::SetUp();
        // Bezeichnung is a memo, never offered.
        satz = HauptDatenbank.OpenRecordset("SELECT Nummer, Suchname, Preis, Bezeichnung FROM Artikel", jet::dbOpenDynaset);
    }
    // Keeps the order of the list, because in the chosen list that order is the sort order.
    static QStringList einträge(QListWidget* liste) {
        QStringList texte;
        for (int i = 0; i < liste->count(); ++i) texte << liste->item(i)->text();
        return texte;
    }
    // The text must be in the list, since first() needs at least one match.
    static void wählen(QListWidget* liste, const QString& text) { liste->setCurrentItem(liste->findItems(text, Qt::MatchExactly).first()); }
    jet::Recordset satz;
};

TEST_F(SortierungTest, MehrereSpaltenMitRichtung) {
    Sortierung dialog;
    dialog.Einstellung(satz, QFont(), "");
    EXPECT_EQ(einträge(dialog.List1[0]), QStringList({"Artikel.[Nummer]", "Artikel.[Suchname]", "Artikel.[Preis]"}));
    EXPECT_FALSE(einträge(dialog.List1[0]).contains("Artikel.[Bezeichnung]"));
    EXPECT_TRUE(einträge(dialog.List1[1]).isEmpty());
    wählen(dialog.List1[0], "Artikel.[Preis]");
    // Option1[1] stands for DESC and Option1[0] for ASC. The direction is set before the column is
    // added and becomes part of its entry.
    dialog.Option1[1]->setChecked(true);
    dialog.Command1[3]->click();
    wählen(dialog.List1[0], "Artikel.[Nummer]");
    dialog.Option1[0]->setChecked(true);
    // Return in the offered list adds the column just as Command1[3] does.
    QTest::keyClick(dialog.List1[0], Qt::Key_Return);
    EXPECT_EQ(einträge(dialog.List1[1]), QStringList({"Artikel.[Preis] DESC", "Artikel.[Nummer] ASC"}));
    dialog.Command1[1]->click();
    EXPECT_FALSE(dialog.SortAbbruch());
    EXPECT_EQ(dialog.ErweiterteSortierung(), "Artikel.[Preis] DESC, Artikel.[Nummer] ASC");
}

TEST_F(SortierungTest, VorhandeneListeEntfernenLöschenUndAbbruch) {
    Sortierung dialog;
    // Column names are compared without regard to case, so Nummer counts as chosen here and only
    // Suchname is still offered.
    dialog.Einstellung(satz, QFont(), " artikel.[NUMMER] ASC, Artikel.[Preis] DESC ");
    EXPECT_EQ(einträge(dialog.List1[0]), QStringList({"Artikel.[Suchname]"}));
    dialog.List1[1]->setCurrentRow(0);
    QTest::keyClick(dialog.List1[1], Qt::Key_Delete);
    EXPECT_EQ(einträge(dialog.List1[1]), QStringList({"Artikel.[Preis] DESC"}));
    EXPECT_FALSE(einträge(dialog.List1[0]).contains("Artikel.[Nummer]"));
    dialog.Command1[2]->click();
    // Command1[2] empties the chosen list and offers all three columns again.
    EXPECT_EQ(einträge(dialog.List1[0]).size(), 3);
    EXPECT_TRUE(einträge(dialog.List1[1]).isEmpty());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.SortAbbruch());
    // After a cancel the sorting passed in comes back with its own spelling, only without the
    // outer spaces; the edits made in between do not count.
    EXPECT_EQ(dialog.ErweiterteSortierung(), "artikel.[NUMMER] ASC, Artikel.[Preis] DESC");
}

TEST_F(SortierungTest, LeereListeMitOk) {
    Sortierung dialog;
    dialog.Einstellung(satz, QFont(), "Artikel.[Preis] DESC");
    // Removing all columns and confirming is a valid result that means no sorting, and it is not
    // reported as a cancel.
    dialog.Command1[2]->click();
    dialog.Command1[1]->click();
    EXPECT_FALSE(dialog.SortAbbruch());
    EXPECT_EQ(dialog.ErweiterteSortierung(), "");
}

} // namespace
} // namespace zarfin
