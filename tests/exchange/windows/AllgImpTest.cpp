// The general import wizard offscreen: caption, help topic and start state
// per kind; a text file's header in the field lists; adding assignments and
// the pages they open; the paging keys; a saved definition loaded in a new
// wizard; the runs from page 4; deleting by name; the menu command.
#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "exchange/Importdefinition.h"
#include "exchange/Importquelle.h"
#include "exchange/windows/AllgImp.h"
#include "exchange/windows/AustauschBefehle.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "shell/Programmstart.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/HilfeAufrufen.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ModalAntwort.h"
#include "support/OffeneFirma.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace zarfin {
namespace {

// Gives the texts in row order, so a comparison with a QStringList checks the order and number of
// the entries too.
QStringList einträge(const QListWidget* liste) {
    QStringList texte;
    for (int i = 0; i < liste->count(); ++i) texte << liste->item(i)->text();
    return texte;
}

// Qt keeps the current item and the selection apart: clearSelection leaves the current item
// standing. Both have to agree before an item counts as chosen; otherwise the result is "-".
QString gewählt(const QListWidget* liste) {
    return liste->currentItem() && liste->currentItem()->isSelected() ? liste->currentItem()->text() : QString("-");
}

// The states of pages 0 to 4 in one vector, so a test also notices a page that opened too early.
// Page numbers count from 0, like the tab index.
std::vector<bool> seiten(const AllgImp& w) {
    std::vector<bool> an;
    for (int i = 0; i < 5; ++i) an.push_back(w.VideoSoftIndexTab1->isTabEnabled(i));
    return an;
}

// The tests press the wizard's buttons by their index in commask: 1 chooses the source, 2 and 5
// assign, 3 and 4 turn the pages, 6 saves the definition, 7 runs it and 8 deletes it.
struct Assistent : test::OffeneFirma {
    QString csv;

    void SetUp() override {
        OffeneFirma::SetUp();
        // In this locale the comma is the decimal sign, as in the file's price 1,50. The default
        // applies to QLocale objects made afterwards, so it is set before a wizard exists.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        csv = dir.write("Artikel.csv", "Nummer;Suchname;Preis\r\n1;Eins;1,50\r\n2;Zwei;2\r\n");
    }
    static QVariant artikel(const QString& nummer, const QString& feld) {
        jet::Recordset r = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT [%1] FROM Artikel WHERE Nummer = '%2'").arg(feld, nummer), jet::dbOpenSnapshot);
        // A missing row gives "<fehlt>", which differs from an empty field of an existing row. Eof
        // is asked first, as there would be no row to read.
        return r.Eof() ? QVariant(QStringLiteral("<fehlt>")) : r.value(0);
    }
    // Opens the file through "Quelldatenbank wählen".
    void quelle(AllgImp& w, const QString& pfad) {
        // The answer is set before the click, because the click returns only once the file dialog
        // is done.
        d->answerText(pfad);
        QTest::mouseClick(w.commask[1], Qt::LeftButton);
    }
    // Page 1 assigns for new rows with List2[0], List2[1] and commask[2], page 2 for existing rows
    // with List2[2], List2[3] and commask[5]. ziel is the caption shown in the list, not the
    // field's name. A text that is not found gives a null item from value(0), which leaves that
    // list without a choice. The helper does not turn the page.
    static void zuweisen(AllgImp& w, int seite, const QString& ziel, const QString& quelle) {
        QListWidget* z = w.List2[seite == 1 ? 0 : 2];
        QListWidget* q = w.List2[seite == 1 ? 1 : 3];
        z->setCurrentItem(z->findItems(ziel, Qt::MatchExactly).value(0));
        q->setCurrentItem(q->findItems(quelle, Qt::MatchExactly).value(0));
        QTest::mouseClick(w.commask[seite == 1 ? 2 : 5], Qt::LeftButton);
    }
};

TEST_F(Assistent, CaptionHelpAndStartStatePerKind) {
    HilfeDatei = "Zarfin.CHM";
    QList<int> hilfe;
    // Each help call adds two numbers, so the comparison with one pair below also fails when F1
    // asks for help twice.
    HilfeAnzeigeZiel = [&hilfe](const QString&, int befehl, int kontext) { hilfe << befehl << kontext; };
    const struct {
        int art;
        const char* titel;
        int thema;
    } fälle[] = {{1, "DBase III", 182}, {2, "DBase IV", 183}, {3, "MS-Access", 181}, {4, "Text", 184}};
    for (const auto& f : fälle) {
        hilfe.clear();
        AllgImp w(f.art);
        w.show();
        EXPECT_EQ(w.windowTitle(), QString("Allgemeiner Datenimport ") + f.titel);
        EXPECT_EQ(seiten(w), (std::vector<bool>{true, false, false, false, false}));
        EXPECT_EQ(w.Combo1->currentText(), "keine");
        EXPECT_FALSE(w.List1[1]->isEnabled());
        EXPECT_FALSE(w.commask[3]->isEnabled());
        EXPECT_FALSE(w.commask[4]->isEnabled());
        EXPECT_TRUE(einträge(w.List1[0]).contains("Artikel"));
        QTest::keyClick(w.List1[0], Qt::Key_F1);
        EXPECT_EQ(hilfe, (QList<int>{HilfeThema, f.thema}));
        QTest::keyClick(w.List1[0], Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Erledigt);
    }
}

// The steps build on one another: assign, save the definition, run it, then load it in a second
// wizard and run it on changed data. Dropping a step changes the lists and row counts expected
// further down.
TEST_F(Assistent, TextHeaderAssignmentsPagesAndKeys) {
    AllgImp w(kTextdatei);
    w.show();
    quelle(w, csv);
    EXPECT_EQ(d->shown().back().title, "Importdatei Text wählen");
    EXPECT_EQ(d->shown().back().text, ProgrammOrdner);
    EXPECT_EQ(einträge(w.List1[1]), QStringList{"Artikel"});
    for (int i : {1, 3, 5}) EXPECT_EQ(einträge(w.List2[i]), (QStringList{"Nummer", "Suchname", "Preis"})) << i;
    // The target's fields by the captions users know them by, the name in the tip.
    EXPECT_TRUE(einträge(w.List2[0]).contains("VK-Preis"));
    EXPECT_FALSE(einträge(w.List2[0]).contains("Preis"));
    EXPECT_EQ(w.List2[0]->findItems("Artikel-Nr", Qt::MatchExactly).value(0)->toolTip(), "Nummer");
    EXPECT_EQ(seiten(w), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(w.commask[3]->isEnabled());

    // Weiter and Zurück walk the open pages; a closed tab is not entered.
    QTest::keyClick(w.commask[3], Qt::Key_Space);
    EXPECT_EQ(w.VideoSoftIndexTab1->currentIndex(), 1);
    QTest::keyClick(w.commask[3], Qt::Key_Space);
    EXPECT_EQ(w.VideoSoftIndexTab1->currentIndex(), 2);
    EXPECT_FALSE(w.commask[3]->isEnabled());
    QTest::mouseClick(w.VideoSoftIndexTab1->tabBar(), Qt::LeftButton, {},
                      w.VideoSoftIndexTab1->tabBar()->tabRect(3).center());
    EXPECT_EQ(w.VideoSoftIndexTab1->currentIndex(), 2);

    // An assignment for existing rows alone opens pages 3 and 4, not Weiter.
    zuweisen(w, 2, "VK-Preis", "Preis");
    EXPECT_EQ(einträge(w.List3[1]), QStringList{"Preis = Preis"}) << "the stored assignment names the field";
    EXPECT_EQ(seiten(w), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_FALSE(w.commask[3]->isEnabled());
    EXPECT_TRUE(w.List2[4]->isEnabled());
    EXPECT_EQ(gewählt(w.List2[2]), "Artikel-Nr");

    // Both fields leave their lists and the first remaining ones are chosen.
    QTest::keyClick(w.commask[4], Qt::Key_Space);
    zuweisen(w, 1, "Artikel-Nr", "Nummer");
    EXPECT_EQ(einträge(w.List3[0]), QStringList{"Nummer = Nummer"});
    EXPECT_FALSE(einträge(w.List2[0]).contains("Artikel-Nr"));
    // Preis is still here although page 2 has assigned it: each page uses up the fields of its own
    // lists, and page 1 has taken just Nummer so far.
    EXPECT_EQ(einträge(w.List2[1]), (QStringList{"Suchname", "Preis"}));
    EXPECT_EQ(gewählt(w.List2[1]), "Suchname");
    EXPECT_TRUE(w.commask[3]->isEnabled());
    zuweisen(w, 1, "Suchname", "Suchname");
    zuweisen(w, 1, "VK-Preis", "Preis");
    EXPECT_TRUE(w.List2[1]->count() == 0);
    EXPECT_FALSE(w.commask[2]->isEnabled()) << "the emptied list disables its button";

    // Without a chosen source field: the message and the focus on that list.
    w.List2[2]->setCurrentRow(0);
    // This removes the selection but leaves the current item, so the wizard has to go by the
    // selection to notice that nothing is chosen.
    w.List2[3]->clearSelection();
    w.VideoSoftIndexTab1->setCurrentIndex(2);
    QTest::mouseClick(w.commask[5], Qt::LeftButton);
    EXPECT_EQ(d->shown().back().text, "Bitte erst Ziel- und Quellfelder festlegen");
    EXPECT_EQ(w.focusWidget(), w.List2[3]);
    EXPECT_EQ(w.List3[1]->count(), 1);

    // Enter in a list acts as Tab.
    w.List2[2]->setFocus();
    ASSERT_EQ(w.focusWidget(), w.List2[2]);
    QTest::keyClick(w.List2[2], Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.List2[3]);

    w.VideoSoftIndexTab1->setCurrentIndex(4);
    // A name made of blanks counts as no name, so neither saving nor deleting is offered.
    QTest::keyClicks(w.Text1, "   ");
    EXPECT_FALSE(w.commask[6]->isEnabled());
    EXPECT_FALSE(w.commask[8]->isEnabled());
    w.Text1->setText("Artikel aus CSV");
    EXPECT_TRUE(w.commask[6]->isEnabled());
    QTest::mouseClick(w.commask[6], Qt::LeftButton);

    // The run: both rows new, then the wizard hides.
    QTest::mouseClick(w.commask[7], Qt::LeftButton);
    EXPECT_TRUE(w.Erledigt);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(artikel("2", "Suchname"), "Zwei");
    // Zero changed rows are left out of the message although page 2 has an assignment; zero new
    // rows are named, as the second run shows.
    EXPECT_EQ(d->shown().back().text, "Neue Datensätze importiert: 2");

    // A new wizard lists the definition and loads it.
    AllgImp v(kTextdatei);
    v.show();
    // The entry "keine" plus the one saved definition. A wrong count stops the test here, since
    // the entry at index 1 is used next.
    ASSERT_EQ(v.Combo1->count(), 2);
    EXPECT_EQ(v.Combo1->itemText(1), "Artikel aus CSV");
    v.Combo1->setCurrentIndex(1);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test sends the
    // signal itself to make the wizard load the definition.
    emit v.Combo1->activated(1);
    EXPECT_EQ(v.Text1->text(), "Artikel aus CSV");
    EXPECT_EQ(v.ImportDatei, csv);
    EXPECT_EQ(gewählt(v.List1[0]), "Artikel");
    EXPECT_EQ(einträge(v.List3[0]), (QStringList{"Nummer = Nummer", "Suchname = Suchname", "Preis = Preis"}));
    EXPECT_EQ(einträge(v.List3[1]), QStringList{"Preis = Preis"});
    EXPECT_EQ(gewählt(v.List2[4]), "PrimaryKey");
    EXPECT_EQ(gewählt(v.List2[5]), "Nummer");
    EXPECT_EQ(seiten(v), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(v.List2[1]->count(), 3) << "a load leaves the fields in their lists";

    // The same file again changes the price of both rows.
    dir.write("Artikel.csv", "Nummer;Suchname;Preis\r\n1;Anders;9\r\n2;Zwei;8\r\n");
    // The definition was loaded before the file was rewritten, so the new prices show that the run
    // reads the file at the click.
    QTest::mouseClick(v.commask[7], Qt::LeftButton);
    EXPECT_EQ(artikel("1", "Preis").toDouble(), 9);
    // The file now says Anders, but Suchname is assigned for new rows alone. Article 1 exists, so
    // just its Preis changes, from 1,50 to 9.
    EXPECT_EQ(artikel("1", "Suchname"), "Eins");
    EXPECT_EQ(d->shown().back().text, "Neue Datensätze importiert: 0\rVorhandene Datensätze geändert: 2");
}

TEST_F(Assistent, ADbaseRunAFailedRunStaysAndDeletingByName) {
    AllgImp w(kDbaseIII);
    w.show();
    quelle(w, test::testData("dbase/ARTIKEL.DBF"));
    EXPECT_EQ(einträge(w.List1[1]), QStringList{"ARTIKEL"});
    EXPECT_EQ(einträge(w.List2[1]).first(), "NR");
    // The second row has no date for the required number: the whole run fails.
    zuweisen(w, 1, "Artikel-Nr", "DATUM");
    zuweisen(w, 1, "Suchname", "TEXT");
    w.VideoSoftIndexTab1->setCurrentIndex(4);
    QTest::mouseClick(w.commask[7], Qt::LeftButton);
    EXPECT_FALSE(w.Erledigt);
    EXPECT_TRUE(w.isVisible()) << "a failed run leaves the wizard open";
    EXPECT_TRUE(d->shown().back().text.startsWith("Beim Import ist ein Fehler aufgetreten!\rNr: "));
    EXPECT_EQ(artikel("1", "Nummer"), "<fehlt>");
    test::ErwarteteFehlerprotokollEinträge(1);

    // Definitions with an apostrophe in the name: only its own row goes.
    w.Text1->setText("x' OR 'a'='a");
    QTest::mouseClick(w.commask[6], Qt::LeftButton);
    // This is the row that must survive. Put bare into a condition, the first name would read Name
    // = 'x' OR 'a'='a', which holds for every row, and this one would go as well.
    w.Text1->setText("zweite");
    QTest::mouseClick(w.commask[6], Qt::LeftButton);
    // Deleting goes by the name in the field, so the first name is put back after the second was
    // saved.
    w.Text1->setText("x' OR 'a'='a");
    d->answer(dialogs::Answer::No);
    QTest::mouseClick(w.commask[8], Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(d->shown().back().text.startsWith("Möchten Sie die aktuellen Zuweisungen löschen?\r\rName: x' OR 'a'='a\r\r"));
    d->answer(dialogs::Answer::Yes);
    QTest::mouseClick(w.commask[8], Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    QStringList namen;
    for (const GespeicherteImportdefinition& g : ImportdefinitionenLesen()) namen << g.Name;
    EXPECT_EQ(namen, QStringList{"zweite"});
}

TEST_F(Assistent, TheMenuCommandOpensItAndReopensTheDatabase) {
    AustauschBefehleRegistrieren();
    QString titel;
    // The reaction has to be in place before the command runs, because the command does not return
    // while the wizard is open modally. Escape ends it, and the title is copied out while the
    // wizard still exists.
    test::WennModal<AllgImp>([&titel](AllgImp* w) {
        titel = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    DatenImportAufruf(2);
    EXPECT_EQ(titel, "Allgemeiner Datenimport DBase IV");
    EXPECT_TRUE(HauptDatenbank.isOpen());
}

} // namespace
} // namespace zarfin
