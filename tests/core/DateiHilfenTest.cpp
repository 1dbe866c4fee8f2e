/*
 * Covers the path helpers and the reading and writing of whole files, in temporary folders. Byte
 * reads answer a missing or refused file with empty content, while the import reader also fills in
 * a reason for a refused one. Writes report success as a bool and must leave the old file intact
 * when they fail. On top of the bytes sit the ANSI text functions, which refuse characters the
 * code page lacks, and the splitting into lines.
 */
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/Zeilenenden.h"
#include "support/Fehlerprotokollprüfung.h"
#include "platform/system/FileAccess.h"
#include "support/GepflanztesRohr.h"
#include "support/Riesendatei.h"
#include "support/Schreibgrenze.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zarfin;

TEST(Pfade, FolderAndFileNameOfAPath) {
    // The fallback folder for a path with neither separator nor drive: "ZARFIN.MDB" and "" both
    // resolve to it.
    ProgrammOrdner = "C:\\Programme\\Zarfin\\";
    struct Fall { QString pfad, ordner, name; };
    const Fall fälle[] = {
        {"C:\\Daten\\Firma\\ZARFIN.MDB", "C:\\Daten\\Firma\\", "ZARFIN.MDB"},
        {"/srv/firma/ZARFIN.MDB", "/srv/firma/", "ZARFIN.MDB"},
        {"C:ZARFIN.MDB", "C:\\", ""},
        {"ZARFIN.MDB", "C:\\Programme\\Zarfin\\", ""},
        {"", "C:\\Programme\\Zarfin\\", ""},
        {"C:\\Daten\\", "C:\\Daten\\", ""},
    };
    // The two functions disagree on purpose for some inputs: "C:ZARFIN.MDB" yields the folder
    // "C:\", but a file name is only found after a separator, so the name stays empty.
    for (const Fall& f : fälle) {
        EXPECT_EQ(OrdnerVonPfad(f.pfad), f.ordner) << f.pfad.toStdString();
        EXPECT_EQ(DateinameVonPfad(f.pfad), f.name) << f.pfad.toStdString();
    }
    EXPECT_EQ(PfadMitSchrägstrich("C:\\Daten"), "C:\\Daten\\");
    EXPECT_EQ(PfadMitSchrägstrich("C:\\Daten\\"), "C:\\Daten\\");
    EXPECT_EQ(PfadMitSchrägstrich("/srv/firma"), "/srv/firma/");
    // An empty path has no slash to show its style and gets a backslash.
    EXPECT_EQ(PfadMitSchrägstrich(""), "\\");
}

TEST(DateiVorhanden, OnlyOrdinaryVisibleFilesCount) {
    test::TempDir dir;
    dir.write("Firma.MDB", "x");
    dir.write(".versteckt", "x");
    QDir(dir.path()).mkdir("Ordner");
    EXPECT_TRUE(DateiVorhanden(dir.file("Firma.MDB")));
    EXPECT_TRUE(DateiVorhanden(QString(dir.file("Firma.MDB")).replace('/', '\\')));
    EXPECT_FALSE(DateiVorhanden(dir.file("Ordner")));
    EXPECT_FALSE(DateiVorhanden(dir.file(".versteckt")));
    EXPECT_FALSE(DateiVorhanden(dir.file("fehlt.mdb")));
    EXPECT_FALSE(DateiVorhanden(""));
    // Wildcards are matched without regard to case, "*.mdb" finding "Firma.MDB", but the match
    // must still be a file: "Ordn*" fits only the folder and counts as absent.
    EXPECT_TRUE(DateiVorhanden(dir.file("*.mdb")));
    EXPECT_TRUE(DateiVorhanden(dir.file("Firm?.MDB")));
    EXPECT_FALSE(DateiVorhanden(dir.file("*.bak")));
    EXPECT_FALSE(DateiVorhanden(dir.file("Ordn*")));
    EXPECT_FALSE(DateiVorhanden(dir.file("fehlt/*.mdb")));
}

TEST(DateiBytesSchreiben, ReplacesTheFileAndKeepsItWhenTheWriteFails) {
    test::TempDir dir;
    const QString pfad = dir.write("a.txt", "alt");
    EXPECT_TRUE(DateiBytesSchreiben(pfad, "neu"));
    EXPECT_EQ(DateiBytesLesen(pfad), "neu");
    // A missing file reads like an empty one, so the result alone cannot tell them apart.
    EXPECT_EQ(DateiBytesLesen(dir.file("fehlt.txt")), "");

    {
        // Large writes fail at once, small ones only when the buffer is flushed.
        test::Schreibgrenze vollePlatte(16);
        EXPECT_FALSE(DateiBytesSchreiben(pfad, QByteArray(100000, 'x')));
        EXPECT_FALSE(DateiBytesSchreiben(pfad, QByteArray(300, 'x')));
    }
    EXPECT_EQ(DateiBytesLesen(pfad), "neu");
    // The listing would also show a temporary file left behind by one of the failed writes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
    EXPECT_FALSE(DateiBytesSchreiben(dir.file("fehlt/c.txt"), "x"));
}

TEST(DateiIstUtf8, RecognisesTheReportSignatures) {
    test::TempDir dir;
    struct Fall { QByteArray bytes; bool utf8; };
    // The byte order mark EF BB BF is not enough by itself: followed by 54 65 it counts, followed
    // by "T" and nothing more it does not. It is also recognised at offset 2, behind "ab".
    const Fall fälle[] = {
        {"\xEF\xBB\xBF\x54\x65xx", true}, {"\xEF\xBB\xBF[Lx", true}, {"\xEF\xBB\xBF[F", true},
        {"ab\xEF\xBB\xBF", true},          {"\xEF\xBB\xBF\x3C\x3F", false}, {"\xEF\xBB\xBFT", false},
    };
    for (const Fall& f : fälle) EXPECT_EQ(DateiIstUtf8(dir.write("r.lst", f.bytes)), f.utf8) << f.bytes.toHex().toStdString();
    EXPECT_FALSE(DateiIstUtf8(dir.file("fehlt.lst")));
}

// A pipe a colleague put beside a report keeps nobody waiting.
TEST(DateiBytesLesen, EinRohrLässtNiemandenWarten) {
    test::TempDir dir;
    const test::GepflanztesRohr rohr(dir.file("r.lsp"));
    QElapsedTimer dauer;
    dauer.start();
    EXPECT_EQ(DateiBytesLesen(dir.file("r.lsp")), "");
    EXPECT_FALSE(DateiIstUtf8(dir.file("r.lsp")));
    // Opening a named pipe for reading normally blocks until somebody writes to it; the time limit
    // catches a read that waits.
    EXPECT_LT(dauer.elapsed(), 1000);
    test::ErwarteteFehlerprotokollEinträge(1);
}

// Nor does a sparse file of 100 GB there, nor either of them as an import file a
// user picks: each is refused at once, and the import says why.
TEST(DateiBytesLesen, EineRiesigeDateiOderEinRohrWirdSofortAbgewiesen) {
    test::TempDir dir;
    const QString riesig = dir.file("r.lsp");
    test::RiesendateiAnlegen(riesig);
    const test::GepflanztesRohr rohr(dir.file("import.csv"));
    QElapsedTimer dauer;
    dauer.start();
    EXPECT_EQ(DateiBytesLesen(riesig), "");
    QString fehler;
    EXPECT_EQ(ImportdateiLesen(riesig, &fehler), "");
    // The size is 100 * 2^30 bytes and the bound 64 * 2^20 bytes, both shown with points between
    // the thousands.
    EXPECT_EQ(fehler, "Die Datei " + riesig + " kann nicht gelesen werden: Sie ist mit 107.374.182.400 Bytes größer, "
                                              "als eine solche Datei sein kann (höchstens 67.108.864 Bytes).");
    EXPECT_EQ(ImportdateiLesen(dir.file("import.csv"), &fehler), "");
    EXPECT_EQ(fehler, dir.file("import.csv") + " ist " + system::describeName(dir.file("import.csv")));
    EXPECT_EQ(ImportdateiLesen(dir.file("fehlt.csv"), &fehler), "");
    // fehler still held the message about the pipe before this call, so a missing file clears it
    // instead of leaving the old reason standing.
    EXPECT_EQ(fehler, "");
    EXPECT_LT(dauer.elapsed(), 1000);
    test::ErwarteteFehlerprotokollEinträge(1);
}

TEST(DateiSchreiben, WritesAnsiTextExactlyAndReadsItBack) {
    test::TempDir dir;
    const QString text = "Müller & Söhne\r\nStraße 1 €";
    EXPECT_TRUE(DateiSchreiben(dir.file("a.txt"), text));
    // One byte per character, "ü" and "€" included, and no line end added or converted.
    EXPECT_EQ(dir.read("a.txt").size(), text.size());
    EXPECT_EQ(DateiLesen(dir.file("a.txt")), text);
    EXPECT_EQ(DateiLesen(dir.file("fehlt.txt")), "");

    dir.write("b.txt", "abc\r\n");

    // The list starts filled to show the difference: a missing file leaves it untouched, an
    // existing one replaces its content. The closing CR LF of "abc" yields a last, empty line.
    QStringList zeilen{"alt"};
    TextdateiZeilenLesen(dir.file("fehlt.txt"), zeilen);
    EXPECT_EQ(zeilen, QStringList{"alt"});
    TextdateiZeilenLesen(dir.file("b.txt"), zeilen);
    EXPECT_EQ(zeilen, (QStringList{"abc", ""}));
}

// A character code page 1252 lacks, or a C1 control that stands for a byte it
// leaves undefined, refuses the text: nothing is written, never a "?", and the
// reason names the file and the first such line.
TEST(DateiSchreiben, RefusesWhatTheCodePageLacks) {
    test::TempDir dir;
    const QString pfad = dir.write("a.txt", "alt");
    for (const char* text : {"Kunde\r\nŁódź Müller", "Kunde\nMüller \u0081", "Kunde\r\n\U0001F600"}) {
        QString grund;
        EXPECT_FALSE(DateiSchreiben(pfad, QString::fromUtf8(text), &grund)) << text;
        // section(..., 1) cuts off the first line, leaving the line the message has to quote.
        EXPECT_EQ(grund, "Die Datei " + pfad + " wurde nicht geschrieben: 1 Zeile enthält Zeichen, die es in ANSI "
                         "(Windows-1252) nicht gibt und die als „?“ verloren gingen, zuerst Zeile 2: „" +
                         QString::fromUtf8(text).section(QRegularExpression("\r?\n"), 1) + "“.");
        EXPECT_EQ(dir.read("a.txt"), "alt") << text;
    }
    // "ü", "€" and "ß" all exist in Windows-1252; an empty message means nothing would be lost.
    EXPECT_EQ(AnsiVerlustMeldung(pfad, "Müller € ß"), "");
}

// Text files end their lines with CR LF, LF or a lone CR, all alike, mixed too.
TEST(Zeilenenden, CrLfLfAndCrEndALine) {
    const struct {
        const char* name;
        QString text;
        QStringList zeilen;
    } fälle[] = {
        {"CR LF", "A-100;2\r\nB-200;3\r\n", {"A-100;2", "B-200;3", ""}},
        {"LF", "A-100;2\nB-200;3\n", {"A-100;2", "B-200;3", ""}},
        {"CR", "A-100;2\rB-200;3\r", {"A-100;2", "B-200;3", ""}},
        {"gemischt", "A\r\nB\nC\rD", {"A", "B", "C", "D"}},
        {"LF CR ist zweimal", "A\n\rB", {"A", "", "B"}},
        {"leere Zeilen", "\n\r\n", {"", "", ""}},
        {"leer", "", {""}},
    };
    // A text with n line ends gives n + 1 lines, so "" gives one empty line. "\n\r" counts as two
    // ends, LF and then a lone CR, while "\n\r\n" is LF followed by CR LF and gives three empty
    // lines.
    for (const auto& f : fälle) EXPECT_EQ(TextZeilen(f.text), f.zeilen) << f.name;
    test::TempDir dir;
    QStringList zeilen;
    // Reading lines from a file also trims them: " eins " arrives as "eins".
    TextdateiZeilenLesen(dir.write("lf.txt", " eins \nzwei"), zeilen);
    EXPECT_EQ(zeilen, (QStringList{"eins", "zwei"}));
}
