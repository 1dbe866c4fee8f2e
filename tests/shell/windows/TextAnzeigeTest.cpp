#include "shell/windows/TextAnzeige.h"
#include "shell/windows/about.h"
#include "shell/Programmstart.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace zarfin;

TEST(TextAnzeige, SavesTheTextAsHandedInAndConfirmsEachTime) {
    test::TempDir dir;
    test::ScriptedDialogsScope d;
    TextAnzeige fenster;
    fenster.AnzeigeTitelÜbergeben("Protokollanzeige GDPdU-Daten");
    fenster.AnzeigetextÜbergeben("Zeile 1\r\nÄnderung");
    fenster.AnzeigeDateinamenÜbergeben(dir.file("protokoll.txt"));
    fenster.findChild<QPlainTextEdit*>("TDBText1")->setPlainText("getippt");
    fenster.Speichern();
    fenster.Speichern();
    EXPECT_EQ(fenster.windowTitle(), "Protokollanzeige GDPdU-Daten");
    EXPECT_EQ(dir.read("protokoll.txt"), QByteArray("Zeile 1\r\n\xC4nderung"));
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[1].text, "Die Datei wurde gespeichert und steht zur Bearbeitung bereit.\r\n\r\nDateiname: " +
                                      dir.file("protokoll.txt"));

    TextAnzeige ohneDatei;
    ohneDatei.AnzeigetextÜbergeben("x");
    ohneDatei.Speichern();
    EXPECT_EQ(d->shown().size(), 2u);
}

TEST(about, ShowsWhetherPrintingIsPossible) {
    about fenster;
    EXPECT_TRUE(fenster.Label1->text().contains("nicht feststellbar, Druckausgaben nicht möglich."));
}
