/*
 * Drives the two picture popup menus, one for a picture held in memory and one for a file path,
 * with the user's side scripted. A Popup object picks the menu entry and the scripted dialogs
 * supply the file choice, so no real window waits for input. The blocks of a test build on one
 * another: the picture or path left by one menu call is the starting state of the next, so
 * changing their order changes what they check.
 */
#include "core/windows/Grafikpopups.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Grafikmenüs.h"
#include "platform/input/windows/PicturePanel.h"
#include "support/GepflanztesRohr.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// Answers the popup with a fixed entry and remembers what it offered.
struct Popup {
    QString titel;
    QStringList einträge;
    // The lambda points back to this object and the hook holds one function, so a Popup must not
    // be copied, and a second one alive at the same time would replace the first. That is why each
    // use sits in a block of its own.
    explicit Popup(int wahl) {
        PopupAuswahlZiel = [this, wahl](const QString& t, const QStringList& e) {
            titel = t;
            einträge = e;
            return wahl;
        };
    }
    // Without this reset a later popup would write its title and entries into a destroyed object.
    ~Popup() { PopupAuswahlZiel = nullptr; }
};

QImage rotesBild() {
    QImage bild(4, 3, QImage::Format_RGB32);
    bild.fill(Qt::red);
    return bild;
}

} // namespace

TEST(Grafikpopups, InsertFromFileDeleteAndPosition) {
    test::ScriptedDialogsScope d;
    test::TempDir dir;
    const QString png = dir.file("logo.png");
    ASSERT_TRUE(rotesBild().save(png));
    input::PicturePanel panel;
    QImage halter;
    // With text and no picture on the clipboard, the paste entry is expected to end in ;;1.
    QApplication::clipboard()->setText("kein Bild");

    {
        Popup p(1);
        // Queued before the menu call, because the file choice is asked for inside it.
        d->answerText(png);
        GrafikfeldMenü(halter, &panel, "Formular-Logo", nullptr);
        EXPECT_EQ(p.titel, "Grafikanzeige (intern)");
        EXPECT_EQ(p.einträge[1], "Grafik aus Zwischenablage &einfügen;;1");
    }
    EXPECT_EQ(halter.size(), QSize(4, 3));
    EXPECT_EQ(panel.picture().size(), QSize(4, 3));

    {
        Popup p(1);
        // No file was chosen here; the picture inserted above must survive that.
        d->answerText(std::nullopt);
        GrafikfeldMenü(halter, &panel, "Formular-Logo", nullptr);
    }
    EXPECT_FALSE(halter.isNull());

    Grafikanzeige = 11;
    {
        // Choices count from 1 but the list from 0, so choice 7 is einträge[6]. It moves the
        // position from 11 to 4 in both the global and the panel, and the next popup shows the
        // same entry with a final 1.
        Popup p(7);
        GrafikfeldMenü(halter, &panel, "", nullptr);
    }
    EXPECT_EQ(Grafikanzeige, 4);
    EXPECT_EQ(panel.picturePos(), 4);
    {
        Popup p(3);
        GrafikfeldMenü(halter, &panel, "", nullptr);
        EXPECT_EQ(p.einträge[6], "&zentriert anzeigen;;;1");
    }
    EXPECT_TRUE(halter.isNull());
    EXPECT_TRUE(panel.picture().isNull());
    EXPECT_TRUE(d->shown().size() == 2u); // the two file choices, no message
}

TEST(Grafikpopups, FilePathMenuAndPicturesThatCannotBeShown) {
    test::ScriptedDialogsScope d;
    test::TempDir dir;
    const QString wmf = dir.write("plan.wmf", QByteArray("\xd7\xcd\xc6\x9a", 4));
    const QString kaputt = dir.write("foto.jpg", "kein jpeg");
    input::PicturePanel panel;
    panel.setPicture(rotesBild());
    QString pfad = "C:\\Bilder\\alt.jpg";

    {
        Popup p(1);
        d->answerText(wmf);
        GrafikdateiMenü(pfad, &panel, "Artikel-Nr: 1 / Schraube", nullptr);
        EXPECT_EQ(p.titel, "Grafikanzeige (aus Datei)");
    }
    // The chosen path is kept although its picture cannot be shown, and the panel goes on holding
    // the red picture set at the start.
    EXPECT_EQ(pfad, wmf);
    EXPECT_FALSE(panel.picture().isNull());
    EXPECT_TRUE(d->showed("Grafiken im Format WMF können nicht angezeigt werden"));

    {
        Popup p(1);
        d->answerText(kaputt);
        GrafikdateiMenü(pfad, &panel, "", nullptr);
    }
    EXPECT_TRUE(d->showed("Die Datei kann nicht als Grafik geladen werden"));

    // A pipe under the chosen name is named at once, never waited on.
    const QString rohrPfad = dir.file("foto.png");
    const test::GepflanztesRohr rohr(rohrPfad);
    QElapsedTimer dauer;
    dauer.start();
    {
        Popup p(1);
        d->answerText(rohrPfad);
        GrafikdateiMenü(pfad, &panel, "", nullptr);
    }
    EXPECT_LT(dauer.elapsed(), 1000);
    EXPECT_TRUE(d->showed("Die Datei kann nicht als Grafik geladen werden:\n" + rohrPfad + " ist eine Gerätedatei, Pipe"));

    QImage gezeigt;
    QString hilfe;
    GrafikfensterZiel = [&](const QImage& b, int, const QString& h) {
        gezeigt = b;
        hilfe = h;
    };
    {
        // None of the files chosen so far could be loaded, so the 4 by 3 picture handed over is
        // the one the panel has held since the start.
        Popup p(9);
        GrafikdateiMenü(pfad, &panel, "Artikel-Nr: 1 / Schraube", nullptr);
    }
    EXPECT_EQ(gezeigt.size(), QSize(4, 3));
    EXPECT_EQ(hilfe, "Artikel-Nr: 1 / Schraube");

    {
        Popup p(2);
        GrafikdateiMenü(pfad, &panel, "", nullptr);
    }
    EXPECT_EQ(pfad, "");
    EXPECT_TRUE(panel.picture().isNull());
}
