/*
 * Drives the text display window in a temporary folder with scripted message boxes and judges
 * saving by two traces: the bytes on disk and the messages shown. Text and file name are handed
 * over first; Speichern then writes and reports in one step. The last test builds the about window
 * and reads a label filled during construction.
 */
#include "shell/windows/TextAnzeige.h"
#include "shell/windows/about.h"
#include "shell/Programmstart.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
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
    // Typing into the control must not reach the file: Speichern writes the text handed over, not
    // what the edit shows.
    fenster.findChild<QPlainTextEdit*>("TDBText1")->setPlainText("getippt");
    fenster.Speichern();
    fenster.Speichern();
    EXPECT_EQ(fenster.windowTitle(), "Protokollanzeige GDPdU-Daten");
    // Ä is the single byte C4 of Windows-1252, where UTF-8 would give two, and CR LF comes through
    // unchanged.
    EXPECT_EQ(dir.read("protokoll.txt"), QByteArray("Zeile 1\r\n\xC4nderung"));
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[1].text, "Die Datei wurde gespeichert und steht zur Bearbeitung bereit.\r\n\r\nDateiname: " +
                                      dir.file("protokoll.txt"));

    // Without a file name Speichern shows no message at all: the count stays at the 2 from above.
    TextAnzeige ohneDatei;
    ohneDatei.AnzeigetextÜbergeben("x");
    ohneDatei.Speichern();
    EXPECT_EQ(d->shown().size(), 2u);
}

// A file that cannot be written (a folder stands at its name, or a file at its
// folder's) is never confirmed: the message says what failed, the old stays.
TEST(TextAnzeige, AFailedSaveIsToldNotConfirmed) {
    test::TempDir dir;
    test::ScriptedDialogsScope d;
    ASSERT_TRUE(QDir().mkpath(dir.file("protokoll.txt")));
    const QString unterDatei = dir.write("datei", "alt") + "/protokoll.txt";
    for (const QString& pfad : {dir.file("protokoll.txt"), unterDatei}) {
        // Messages pile up across calls, so each path starts from an empty list and the count of 1
        // is its own.
        d->clear();
        TextAnzeige fenster;
        fenster.AnzeigetextÜbergeben("Protokoll");
        fenster.AnzeigeDateinamenÜbergeben(pfad);
        fenster.Speichern();
        ASSERT_EQ(d->shown().size(), 1u) << pfad.toStdString();
        // The description itself is left open; only the wording before it is fixed.
        EXPECT_TRUE(d->shown()[0].text.startsWith("Die Datei konnte nicht gespeichert werden.\r\n\r\nDateiname: " +
                                                  pfad + "\r\nBeschreibung: "))
            << d->shown()[0].text.toStdString();
        EXPECT_FALSE(d->shown()[0].text.contains("steht zur Bearbeitung bereit"));
    }
    EXPECT_TRUE(QFileInfo(dir.file("protokoll.txt")).isDir());
    EXPECT_EQ(dir.read("datei"), "alt");
}

// A text with characters the file's code page lacks is refused by the line that
// holds one, never saved with "?"; the older file stays.
TEST(TextAnzeige, ATextTheCodePageLacksIsRefused) {
    test::TempDir dir;
    test::ScriptedDialogsScope d;
    const QString pfad = dir.write("protokoll.txt", "alt");
    TextAnzeige fenster;
    fenster.AnzeigetextÜbergeben(QString::fromUtf8("Zeile 1\r\nŁódź"));
    fenster.AnzeigeDateinamenÜbergeben(pfad);
    fenster.Speichern();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Die Datei konnte nicht gespeichert werden.\r\n\r\nDateiname: " + pfad +
                                      "\r\nBeschreibung: Die Datei " + pfad +
                                      " wurde nicht geschrieben: 1 Zeile enthält Zeichen, die es in ANSI (Windows-1252) "
                                      "nicht gibt und die als „?“ verloren gingen, zuerst Zeile 2: „Łódź“.");
    EXPECT_EQ(dir.read("protokoll.txt"), "alt");
}

TEST(about, ShowsWhetherPrintingIsPossible) {
    about fenster;
    EXPECT_TRUE(fenster.Label1->text().contains("nicht feststellbar, Druckausgaben nicht möglich."));
}
