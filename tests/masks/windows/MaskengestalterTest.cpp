/*
 * Tests of editing a mask by its frames and of choosing the file it is stored in. The fixture
 * loads a mask into a state, builds its controls in a window and replaces the editor's popup with
 * a queue of answers, so a menu call runs through without a user. Answers to message and text
 * dialogs are queued in the same way, before the call that asks for them. The tests then read the
 * outcome from the shared mask state, from the frames and, after saving, from a second load of the
 * file. The last test drives the file dialog alone.
 */
#include "MaskenUmgebung.h"

#include "core/Einstellungen.h"
#include "masks/windows/BenutzerMaske.h"
#include "masks/windows/MaskenElement.h"
#include "masks/windows/Maskenbereich.h"
#include "masks/windows/Maskengestalter.h"
#include "platform/pages/windows/TabStrip.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zarfin;

namespace {

class Gestalter : public test::MaskenUmgebung {
protected:
    // The built-in mask shown as the start of a new user mask of the kind.
    void öffnen(int stammArt, int format, const QString& datei) {
        static const QHash<int, QString> tabellen{{1, "Artikel"}, {2, "Kunden"}, {4, "Textbausteine"}};
        static const QHash<int, QString> namen{{1, "Artikel"}, {2, "Kunden"}, {4, "Textbaustein"}};
        zustand = std::make_unique<MaskenFensterZustand>();
        MaskenZustand& m = zustand->Maske;
        m.StammArt = stammArt;
        m.StammName = namen.value(stammArt);
        m.Maskenformat = format;
        m.Benutzermaskendatei = datei;
        MaskeLaden(m);
        zustand->Tabellendefinition = Stammfelder(tabellen.value(stammArt));
        fenster = std::make_unique<QWidget>();
        bereich = new zarfin::Maskenbereich(*zustand, fenster.get());
        bereich->resize(1000, 700);
        fenster->resize(1000, 700);
        fenster->show();
        bereich->MaskeAufbauen(true, true);
        gestalter = new Maskengestalter(*bereich, fenster.get());
        // Stands in for the menu: keeps the offered entries in angeboten and returns the next
        // queued choice. Choices count from 1, so 8 picks angeboten[7]. An empty queue gives 0,
        // nothing chosen, which lets a test just look at the entries.
        gestalter->Popup = [this](const QStringList& einträge, bool) {
            angeboten = einträge;
            return wahlen.empty() ? 0 : wahlen.takeFirst();
        };
    }

    MaskenZustand& maske() { return zustand->Maske; }

    // Declared before fenster and therefore destroyed after it: the area in the window holds a
    // reference to this state.
    std::unique_ptr<MaskenFensterZustand> zustand;
    std::unique_ptr<QWidget> fenster;
    zarfin::Maskenbereich* bereich = nullptr;
    Maskengestalter* gestalter = nullptr;
    QList<int> wahlen;
    QStringList angeboten;
};

// Page number of each element in element order. Elements count from 1, so element e stands at
// index e - 1 of the result.
QList<int> seiten(const MaskenZustand& m) {
    QList<int> s;
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e) s.append(m.MaskenElemente[e].Seite);
    return s;
}

} // namespace

TEST_F(Gestalter, MovesFramesByKeysAndMouseAddsAPageAndSavesTheNewUserMask) {
    öffnen(1, 1, QString());
    // The built-in mask was loaded as format 1. From here it counts as a user mask with its own
    // file name, under which the save further down stores it.
    maske().Maskenformat = 0;
    maske().Benutzermaskendatei = "MaskeArtikel0001.TXT";
    const int n = maske().MaskenElementAnzahl;
    ASSERT_GT(n, 5);
    gestalter->Einschalten();
    ASSERT_EQ(gestalter->Rahmenanzahl(), n);
    EXPECT_TRUE(maske().MaskengeneratorAktiv);
    for (int e = 1; e <= n; ++e) {
        SCOPED_TRACE(e);
        const Positionsrahmen* r = gestalter->MaskenPosElement(e);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->seite(), bereich->C1ElasticSeite(maske().MaskenElemente[e].Seite));
        // Not every element needs a control, hence the null check. Where there is one, it is
        // hidden while the frame takes its place.
        if (QWidget* w = bereich->ElementSteuerelement(e)) {
            EXPECT_TRUE(w->isHidden());
        }
    }
    EXPECT_TRUE(gestalter->MaskenPosElement(1)->text().startsWith(maske().MaskenElemente[1].Feld + " -> "));

    // Frame 1 by keys: Ctrl+Right 100 twips, Alt+Down one twip taller.
    Positionsrahmen* eins = gestalter->MaskenPosElement(1);
    // Taken before the keys, as both changes are measured against it: Ctrl+Right may alter only x,
    // Alt+Down only the height.
    const QRect vorher = eins->lage();
    QTest::keyClick(eins, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(eins, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(eins->lage(), QRect(vorher.x() + 100, vorher.y(), vorher.width(), vorher.height() + 1));
    // Frame 2 by the mouse: dragged to the left edge of its page.
    Positionsrahmen* zwei = gestalter->MaskenPosElement(2);
    const QPoint mitte = zwei->rect().center();
    QTest::mousePress(zwei, Qt::LeftButton, {}, mitte);
    // The page stops sizing its children between press and release; the check after the release
    // expects it to be switched on again.
    EXPECT_FALSE(zwei->seite()->autoSizeChildren());
    // The position is relative to the frame, so going left by the frame's own x lands it on the
    // page edge. With x = 120 and a centre of (40, 10) the event is at (-80, 10). It names no
    // changed button but the left one as held, which is how Qt describes a move during a drag.
    QMouseEvent ziehen(QEvent::MouseMove, QPointF(mitte - QPoint(zwei->x(), 0)),
                       zwei->mapToGlobal(QPointF(mitte - QPoint(zwei->x(), 0))), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(zwei, &ziehen);
    // x() is read anew here. Once the move has put the frame at 0, the subtraction is zero and the
    // release falls on the frame's centre, the same spot on the page as the move.
    QTest::mouseRelease(zwei, Qt::LeftButton, {}, mitte - QPoint(zwei->x(), 0));
    EXPECT_EQ(zwei->lage().x(), 0);
    EXPECT_TRUE(zwei->seite()->autoSizeChildren());

    // A new page with a title; the frames' places survive the rebuild.
    const int seitenVorher = maske().SeitenAnzahl;
    dialoge->answerText(QString("&Lager"));
    gestalter->NeueKarteiseite();
    EXPECT_EQ(maske().SeitenAnzahl, seitenVorher + 1);
    EXPECT_TRUE(maske().MaskenKopf.SeitenTitel.endsWith("|&Lager"));
    EXPECT_EQ(gestalter->Rahmenanzahl(), n);
    EXPECT_EQ(gestalter->MaskenPosElement(2)->lage().x(), 0);
    // "|" would split the titles when the file is read again.
    dialoge->answerText(QString("A|B"));
    gestalter->NeueKarteiseite();
    EXPECT_TRUE(dialoge->showed("senkrechter Strich"));
    EXPECT_EQ(maske().SeitenAnzahl, seitenVorher + 1);

    // A new input element with preset texts, through the menu on page 1.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<MaskenElement*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* liste = d->findChild<QListWidget*>("List1_0");
        liste->setCurrentItem(liste->findItems("Suchname", Qt::MatchExactly).first());
        d->findChild<QPlainTextEdit*>("FloskelEingabe")->setPlainText("Rot\nGrün");
        d->findChild<QPushButton*>("Command1_1")->click();
    });
    wahlen = {2};
    gestalter->Designermenü(1);
    ASSERT_EQ(maske().MaskenElementAnzahl, n + 1);
    const MaskenElementSatz& neu = maske().MaskenElemente[n + 1];
    EXPECT_EQ(std::tuple(neu.Feld, int(neu.Seite), neu.Left, neu.Width), std::tuple(QString("Suchname"), 1, 0.f, 20.f));
    // The two lines were entered with a bare line feed, but the setting keeps them separated by
    // carriage return and line feed. The key is made up of the mask kind and the field name.
    EXPECT_EQ(EinstellungLesen("Combo_Artikel_Suchname_Textvorgaben:", QString(), true), "Rot\r\nGrün");
    EXPECT_EQ(gestalter->Rahmenanzahl(), n + 1);

    wahlen = {10}; // "Maske speichern"
    gestalter->Designermenü(0);
    EXPECT_FALSE(gestalter->GestaltenModus);
    EXPECT_FALSE(maske().MaskengeneratorAktiv);
    EXPECT_EQ(gestalter->Rahmenanzahl(), 0);
    EXPECT_EQ(EinstellungLesen("BenutzermaskeArtikel"), "MaskeArtikel0001.TXT");
    // Copied by value after the save, since the next öffnen throws this state away.
    const float links1 = maske().MaskenElemente[1].Left;

    // Loads the file just saved as format 0, so the checks below see what was written and not what
    // was still in memory.
    öffnen(1, 0, "MaskeArtikel0001.TXT");
    EXPECT_EQ(maske().Maskenformat, 0);
    EXPECT_EQ(maske().MaskenElementAnzahl, n + 1);
    EXPECT_EQ(maske().SeitenAnzahl, seitenVorher + 1);
    EXPECT_EQ(maske().MaskenElemente[2].Left, 0.f);
    EXPECT_FLOAT_EQ(maske().MaskenElemente[1].Left, links1);
    // One pixel of tolerance for turning the stored position back into whole pixels.
    EXPECT_NEAR(bereich->ElementSteuerelement(2)->x(), 0, 1);
}

TEST_F(Gestalter, ResetDeleteAndSwapOfPages) {
    öffnen(2, 1, QString());
    maske().Maskenformat = 0;
    maske().Benutzermaskendatei = "MaskeKunden0001.TXT";
    // A full copy, later compared with the mask after the reset.
    const MaskenZustand gespeichert = maske();
    ASSERT_GE(maske().SeitenAnzahl, 3);
    gestalter->Einschalten();

    // Swapping the shown first page with page 3 swaps their elements' pages.
    const QList<int> vorher = seiten(maske());
    wahlen = {5}; // title, separator, page 1, 2, 3
    gestalter->KarteiseitenTauschen();
    QList<int> erwartet = vorher;
    // Both directions are decided from the old value in one step, so a page is not swapped back:
    // 1, 1, 2, 3 becomes 3, 3, 2, 1.
    for (int& s : erwartet) s = s == 1 ? 3 : s == 3 ? 1 : s;
    EXPECT_EQ(seiten(maske()), erwartet);
    EXPECT_EQ(angeboten.mid(0, 2), (QStringList{"Seitentausch mit der aktuellen Karteiseite", ""}));
    // The shown page itself is refused.
    wahlen = {3};
    gestalter->KarteiseitenTauschen();
    EXPECT_TRUE(dialoge->showed("eingestellte Karteiseite zum tauschen aus!"));
    EXPECT_EQ(seiten(maske()), erwartet);

    // A page renamed in the properties dialog; Abbruch changes nothing.
    const QString titelVorher = maske().MaskenKopf.SeitenTitel;
    // Cancelling comes first, so the second pass still starts from the old titles. The comparison
    // with titelVorher must be true exactly when abbrechen is.
    for (bool abbrechen : {true, false}) {
        QTimer::singleShot(0, [abbrechen] {
            auto* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            // Row 1 is the first page, as the renamed title turns up at the front of the title
            // list and on tab 0.
            d->findChild<QListWidget*>("List1")->setCurrentRow(1);
            auto* titel = d->findChild<QLineEdit*>("Seitentext");
            titel->selectAll();
            QTest::keyClicks(titel, "&Firma");
            d->findChild<QPushButton*>(abbrechen ? "Command1_0" : "Command1_1")->click();
        });
        wahlen = {4};
        gestalter->Designermenü(0);
        EXPECT_EQ(maske().MaskenKopf.SeitenTitel == titelVorher, abbrechen);
    }
    EXPECT_TRUE(maske().MaskenKopf.SeitenTitel.startsWith("&Firma|"));
    EXPECT_EQ(bereich->C1Tab1()->tabTitle(0), "&Firma");

    // Deleting page 2 drops its elements; No first changes nothing.
    const int seitenVorher = maske().SeitenAnzahl;
    // One choice for each of the two calls. Entry 4 is page 2, after the title, the separator and
    // page 1.
    wahlen = {4, 4};
    dialoge->answer(dialogs::Answer::No);
    gestalter->KarteiseiteLöschen();
    EXPECT_EQ(maske().SeitenAnzahl, seitenVorher);
    dialoge->answer(dialogs::Answer::Yes);
    gestalter->KarteiseiteLöschen();
    EXPECT_TRUE(dialoge->showed("Soll die Seite 2 jetzt gelöscht werden?"));
    EXPECT_EQ(maske().SeitenAnzahl, seitenVorher - 1);
    // Later pages move down by one, so the old highest number may no longer occur. With 5 pages
    // before, no element may remain on page 5.
    EXPECT_FALSE(seiten(maske()).contains(seitenVorher));
    EXPECT_EQ(int(seiten(maske()).size()), int(erwartet.size() - erwartet.count(2)));
    EXPECT_EQ(gestalter->Rahmenanzahl(), maske().MaskenElementAnzahl);

    // "Maske zurücksetzen" brings back the mask as it was (no file: built-in).
    wahlen = {12};
    gestalter->Designermenü(0);
    EXPECT_FALSE(gestalter->GestaltenModus);
    EXPECT_EQ(maske().MaskenElementAnzahl, gespeichert.MaskenElementAnzahl);
    EXPECT_EQ(maske().MaskenKopf.SeitenTitel, gespeichert.MaskenKopf.SeitenTitel);
    EXPECT_EQ(seiten(maske()), vorher);
    EXPECT_FALSE(QFile::exists(dir.file("MaskeKunden0001.TXT")));
}

TEST_F(Gestalter, TheMenuFollowsTheTabStripAndItsPositioning) {
    öffnen(4, 1, QString());
    maske().Maskenformat = 0;
    maske().Benutzermaskendatei = "MaskeTextbaustein0001.TXT";
    gestalter->Einschalten();
    gestalter->Designermenü(0);
    ASSERT_EQ(angeboten.size(), 12);
    // Whether this mask starts with a tab strip is read rather than assumed. An entry ending in
    // ";1" is locked, and entry 6 has to be locked exactly when the strip is missing.
    const bool ohneTab = !bereich->C1Tab1()->isVisibleTo(bereich);
    EXPECT_EQ(angeboten[5].endsWith(";1"), ohneTab);
    EXPECT_EQ(angeboten[0].endsWith(";1"), maske().MaskenElementAnzahl == 0);
    if (ohneTab) {
        dialoge->answerText(QString("&Eins"));
        gestalter->NeueKarteiseite();
        ASSERT_TRUE(bereich->C1Tab1()->isVisibleTo(bereich));
        // The first page added to a mask without a strip makes the count 1, not 2.
        EXPECT_EQ(maske().SeitenAnzahl, 1);
    }
    wahlen = {8};
    gestalter->Designermenü(0);
    ASSERT_TRUE(gestalter->KarteiPositionierModus);
    EXPECT_TRUE(bereich->C1Tab1()->isHidden());
    gestalter->Designermenü(0);
    // While the strip is being positioned, the other actions are locked and entry 8 turns into the
    // switch that ends the mode.
    for (int i : {0, 1, 3, 4, 5, 6, 9, 10, 11}) EXPECT_TRUE(angeboten[i].endsWith(";1")) << i;
    EXPECT_EQ(angeboten[7], "Kartei positionieren ausschalten;;");
    // The tab strip's frame is the last one, after those of the elements.
    Positionsrahmen* tabRahmen = gestalter->MaskenPosElement(gestalter->Rahmenanzahl());
    QTest::keyClick(tabRahmen, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(tabRahmen, Qt::Key_Left, Qt::ControlModifier);
    const QRect lage = tabRahmen->lage();
    wahlen = {8};
    gestalter->Designermenü(0);
    EXPECT_FALSE(gestalter->KarteiPositionierModus);
    EXPECT_FALSE(bereich->C1Tab1()->isHidden());
    // TabLeft is a percentage of the area's width, while the frame counts in twips, 15 to a pixel.
    // In an area 1000 pixels wide, x = 300 gives 300 * 100 / 15000 = 2. The tolerance of 0.2 is
    // then 30 twips, or two pixels.
    EXPECT_NEAR(maske().MaskenKopf.TabLeft, lage.x() * 100.0 / (bereich->width() * 15), 0.2);
}

TEST_F(Gestalter, TheMaskFileDialogProposesAndAsksBeforeOverwriting) {
    // Numbers 1 and 3 are taken, so the dialog has to propose the gap, 0002, and not a number
    // after the highest. The preset 0007 has no file and so selects nothing in the list.
    dir.write("MaskeArtikel0001.TXT", "x");
    dir.write("MaskeArtikel0003.TXT", "x");
    {
        BenutzerMaske wahl;
        wahl.daten(BenutzerMaske::Auswahl, "Artikel", "MaskeArtikel0007.TXT");
        wahl.show();
        auto* liste = wahl.findChild<QListWidget*>("List1");
        EXPECT_EQ(liste->count(), 2);
        EXPECT_EQ(liste->currentItem(), nullptr);
        EXPECT_EQ(wahl.findChild<QPushButton*>("Command1_2")->toolTip(), "Neue Maske erzeugen: MaskeArtikel0002.TXT");
        EXPECT_EQ(wahl.windowTitle(), "Benutzerdefinierte Maske einstellen");
        wahl.findChild<QPushButton*>("Command1_2")->click();
        EXPECT_FALSE(wahl.Abbruch());
        EXPECT_EQ(wahl.GetDateiname(), "MaskeArtikel0002.TXT");
    }
    BenutzerMaske unter;
    unter.daten(BenutzerMaske::SpeichernUnter, "Artikel", "MaskeArtikel0003.TXT");
    unter.show();
    EXPECT_EQ(unter.findChild<QLineEdit*>("Text1")->text(), "0003");
    // No must keep the dialog open so that another name can be entered.
    dialoge->answer(dialogs::Answer::No);
    unter.findChild<QPushButton*>("Command1_1")->click();
    EXPECT_TRUE(dialoge->showed("Möchten Sie die vorhandene Datei überschreiben?"));
    EXPECT_TRUE(unter.isVisible());
    // An empty number is allowed and yields the name without digits. No such file exists, so no
    // question comes up and the dialog closes.
    unter.findChild<QLineEdit*>("Text1")->clear();
    unter.findChild<QPushButton*>("Command1_1")->click();
    EXPECT_FALSE(unter.isVisible());
    EXPECT_EQ(unter.GetDateiname(), "MaskeArtikel.TXT");

    // A link under the name, even one leading nowhere, is asked about and named.
    ASSERT_EQ(::symlink("/nirgends", QFile::encodeName(dir.file("MaskeArtikel0005.TXT")).constData()), 0);
    BenutzerMaske verknüpft;
    verknüpft.daten(BenutzerMaske::SpeichernUnter, "Artikel", "MaskeArtikel0003.TXT");
    verknüpft.show();
    verknüpft.findChild<QLineEdit*>("Text1")->setText("0005");
    dialoge->answer(dialogs::Answer::No);
    verknüpft.findChild<QPushButton*>("Command1_1")->click();
    EXPECT_TRUE(dialoge->showed("Unter dem Namen steht eine symbolische Verknüpfung auf „/nirgends“"));
    EXPECT_TRUE(verknüpft.isVisible());
}
