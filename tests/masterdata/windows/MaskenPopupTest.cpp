// The master-data window's right-click menu through the main window's popup
// service: view options, the built-in and user masks, the designer switched on
// for a new user mask and left by the toolbar, and the edit menu.
#include "StammFenster.h"

#include "core/Einstellungen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "shell/windows/MDIForm1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zarfin {
namespace {

// An entry of the popup as it was shown.
struct Angezeigt {
    // Enabled state, read before the choice is triggered.
    bool frei = false;
    // Check mark as it stood when the menu opened; a toggle picked in that popup shows here only
    // in the next one.
    bool markiert = false;
};

// Drives the modal popup from inside its own event loop. wählen queues the pick before the menu
// opens, records the entries in zuletzt and returns once the menu is closed, so tests check both
// the recorded entries and the window afterwards.
struct Popup : test::StammFenster {
    std::unique_ptr<MDIForm1> haupt; // the popup service
    // Keyed by the full entry text, separators left out. Operator [] on a text that was not shown
    // yields an entry with both flags false; contains() tells absent from disabled.
    QHash<QString, Angezeigt> zuletzt; // the entries of the last popup

    void SetUp() override {
        StammFenster::SetUp();
        haupt = std::make_unique<MDIForm1>();
        // Both records are in place before a test opens its window, which then has one to show.
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES ('100', 'Schraube')");
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, Adresse2) VALUES "
                               "('10000', 'Meier', 'Firma Meier', 'Hauptstr. 1')");
    }
    // Opens the menu of page 0 (or by `öffnen`) and picks the entry that starts
    // with `text`; `danach` runs in the modal loop the choice opens.
    void wählen(const QString& text, std::function<void()> danach = {}, std::function<void()> öffnen = {}) {
        // Must be queued before the menu opens: opening blocks, and only the menu's loop lets this
        // timer fire.
        QTimer::singleShot(0, [this, text, danach] {
            auto* menü = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menü, nullptr);
            zuletzt.clear();
            QAction* treffer = nullptr;
            for (QAction* a : menü->actions()) {
                if (a->isSeparator()) continue;
                zuletzt.insert(a->text(), {a->isEnabled(), a->isChecked()});
                // The first match wins. An empty text picks nothing and just records the entries.
                if (!text.isEmpty() && !treffer && a->text().startsWith(text)) treffer = a;
            }
            // Queued ahead of trigger(), which does not return while a dialog opened by the choice
            // is still running.
            if (danach) beiDialog(danach);
            if (treffer) treffer->trigger();
            // Triggering the action from code leaves the menu open; closing it ends its loop and
            // lets wählen return.
            menü->close();
        });
        // The parameter hides the fixture's öffnen(int) in here.
        if (öffnen) öffnen();
        else f->MaskenPopupMenü(0);
    }
    // Runs `was` once a modal dialog is open.
    static void beiDialog(std::function<void()> was) {
        // Tries again every 10 ms until a modal widget is active, so pass `danach` only with an
        // entry that opens a dialog.
        QTimer::singleShot(10, [was] {
            if (QApplication::activeModalWidget()) was();
            else beiDialog(was);
        });
    }
    // The window goes first, while the popup service and the company still exist. The base's
    // second f.reset() then finds an empty pointer.
    void TearDown() override {
        f.reset();
        haupt.reset();
        StammFenster::TearDown();
    }
};

TEST_F(Popup, CtrlShiftKOpensTheBrowseMenuItsViewOptionsToggleAndABuiltInMaskRebuildsTheWindow) {
    MaskeAllgemein& w = öffnen(1);
    aktivieren();
    wählen("Suchliste ausblenden", {}, [&] { QTest::keyClick(w.TDBGrid1->view(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier); });
    // The state before the pick, hence unchecked although the list is hidden by now; the second
    // popup shows the check mark.
    EXPECT_FALSE(zuletzt["Suchliste ausblenden"].markiert);
    EXPECT_FALSE(zuletzt["Maskengenerator einschalten"].frei) << "a built-in mask is shown";
    EXPECT_TRUE(zuletzt["Standardmaske Maximal"].markiert);
    EXPECT_EQ(w.SuchlisteAnzeige, 2);
    EXPECT_FALSE(w.TDBGrid1->isVisible());
    wählen("Suchliste ausblenden");
    EXPECT_TRUE(zuletzt["Suchliste ausblenden"].markiert);
    EXPECT_EQ(w.SuchlisteAnzeige, 0);
    EXPECT_TRUE(w.TDBGrid1->isVisible());
    wählen("Symbolleiste ausblenden");
    EXPECT_FALSE(w.WerkzeugBand->visible);

    const int maximal = w.Maske.MaskenElementAnzahl;
    wählen("Standardmaske Kompakt");
    EXPECT_EQ(w.Maske.Maskenformat, 2);
    EXPECT_NE(w.Maske.MaskenElementAnzahl, maximal);
    EXPECT_EQ(EinstellungLesen("MaskenformatArtikel"), "2");
    EXPECT_EQ(EinstellungLesen("BenutzermaskeArtikel"), "");
    // Looked up anew because the mask has been rebuilt; ASSERT since the next lines dereference
    // it.
    ASSERT_TRUE(eingabe("Suchname"));
    EXPECT_EQ(eingabe("Suchname")->text(), "Schraube");
    EXPECT_FALSE(eingabe("Suchname")->isEnabled());
    // The inputs of the new build answer as before: the toolbar's edit mode reaches them.
    w.ActiveBar21_ToolClick("Ändern");
    EXPECT_TRUE(eingabe("Suchname")->isEnabled());
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Popup, DesignerOnANewUserMaskIsSavedByTheToolbarAndShownWhenTheWindowOpensAgain) {
    MaskeAllgemein& w = öffnen(1);
    const int n = w.Maske.MaskenElementAnzahl;
    // The mask file dialog proposes the next free name for a new mask.
    wählen("Benutzermaske: <nicht eingestellt>", [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>("Command1_2")->click();
    });
    EXPECT_TRUE(w.GestaltenModus);
    EXPECT_EQ(w.Maske.Benutzermaskendatei, "MaskeArtikel0001.TXT");
    // One designer frame for each mask element.
    EXPECT_EQ(w.Gestalter->Rahmenanzahl(), n);
    EXPECT_FALSE(w.TDBGrid1->isEnabled());
    // These are tool names, which stay the same while designing. Only the captions change, so a
    // click on "Neu" saves and one on "Schließen" cancels.
    EXPECT_EQ(sichtbar(), (QStringList{"Neu", "Schließen"}));
    EXPECT_EQ(w.WerkzeugBand->tool("Neu")->caption, "Speichern<F9>");
    EXPECT_EQ(w.WerkzeugBand->tool("Schließen")->caption, "Abbruch");
    EXPECT_EQ(EinstellungLesen("BenutzermaskeArtikel"), "") << "nothing stored before the mask is saved";

    // Ctrl+Shift+K opens no menu while designing.
    bool geöffnet = false;
    // Should a menu open after all, this fires in its loop and closes it, so the test fails
    // instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* menü = QApplication::activePopupWidget()) {
            geöffnet = true;
            menü->close();
        }
    });
    QTest::keyClick(w.Gestalter->MaskenPosElement(1), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    // With no menu the timer is still pending; it has to run while `geöffnet` is alive, as it is
    // captured by reference.
    QApplication::processEvents();
    EXPECT_FALSE(geöffnet);

    Positionsrahmen* eins = w.Gestalter->MaskenPosElement(1);
    const QRect vorher = eins->lage();
    QTest::keyClick(eins, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(eins, Qt::Key_Down, Qt::ShiftModifier);
    // Ctrl+Right adds 100 to x and Shift+Down adds 10 to y, so a frame at (200, 50) would end at
    // (300, 60).
    EXPECT_EQ(eins->lage().topLeft(), vorher.topLeft() + QPoint(100, 10));
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.GestaltenModus);
    EXPECT_EQ(w.Gestalter->Rahmenanzahl(), 0);
    EXPECT_TRUE(w.TDBGrid1->isEnabled());
    EXPECT_EQ(sichtbar().size(), 10);
    EXPECT_EQ(w.WerkzeugBand->tool("Neu")->caption, "&Neu<F9>");
    EXPECT_EQ(eingabe("Suchname")->text(), "Schraube");
    // Copied as values, since the window holding them is destroyed on reopening.
    const float links = w.Maske.MaskenElemente[1].Left;
    const float oben = w.Maske.MaskenElemente[1].Top;

    w.close();
    // öffnen replaces the fixture's window, so `w` dangles from here on; use `wieder`.
    MaskeAllgemein& wieder = öffnen(1);
    // Format 0 goes with a user mask file, where the compact built-in mask had 2.
    EXPECT_EQ(wieder.Maske.Maskenformat, 0);
    EXPECT_EQ(wieder.Maske.Benutzermaskendatei, "MaskeArtikel0001.TXT");
    EXPECT_FLOAT_EQ(wieder.Maske.MaskenElemente[1].Left, links);
    EXPECT_FLOAT_EQ(wieder.Maske.MaskenElemente[1].Top, oben);

    // "Abbruch" on the toolbar discards what was moved since.
    wählen("Maskengenerator einschalten");
    ASSERT_TRUE(wieder.GestaltenModus);
    QTest::keyClick(wieder.Gestalter->MaskenPosElement(1), Qt::Key_Right, Qt::ControlModifier);
    wieder.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(wieder.GestaltenModus);
    // While designing, "Schließen" leaves the designer only; the window stays open.
    EXPECT_TRUE(wieder.isVisible());
    // The step of 100 to the right is gone and the saved position is back.
    EXPECT_FLOAT_EQ(wieder.Maske.MaskenElemente[1].Left, links);
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Popup, EditMenuCopiesTheAddressAndCancels) {
    // Kind 2 shows the customer from SetUp, kind 1 the article.
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    wählen("Adressdaten kopieren AdresseX -> LieferadresseX");
    EXPECT_TRUE(zuletzt.contains("Datensatz speichern"));
    ASSERT_TRUE(eingabe("Lieferadresse1"));
    EXPECT_EQ(eingabe("Lieferadresse1")->text(), "Firma Meier");
    EXPECT_EQ(eingabe("Lieferadresse2")->text(), "Hauptstr. 1");
    wählen("Eingabe abbrechen ohne speichern");
    EXPECT_FALSE(w.BearbeitungsModus);
    // The customer was inserted without a delivery address, so an empty field shows that the copy
    // was dropped.
    EXPECT_TRUE(eingabe("Lieferadresse1")->text().isEmpty());
}

} // namespace
} // namespace zarfin
