// The line scanner: splitting by position, quoted fields, re-splitting a
// written line, the three line ends, the events of a scan and stopping it,
// reading line by line, UTF-8 for callers that ask, and a missing file.
#include "exchange/LineScanner.h"
#include "platform/system/FileAccess.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/GepflanztesRohr.h"
#include "support/Riesendatei.h"
#include "support/TempDir.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// Drives a LineScanner in its two modes: handed a line with setLine, it splits the text and needs
// no file; given a file name, it works through setAction. Action 0 runs a whole scan and calls
// Begin, Scan and End before it returns, so the tests collect events in local lists captured by
// reference and compare them right after the call. Action 1 fetches one line per call and reports
// through ErrorNumber and LineNumber, and action 2 stops either mode. The struct holds one row of
// the splitting table: the settings, the line and the fields expected from it.
struct Zerlegung {
    // Each character separates by itself: " ,\t" cuts "a b,c\td" into four fields, and two blanks
    // in a row leave an empty field between them.
    const char* separator;
    // When true, a field that starts with a quote runs to its closing quote, separators included,
    // and a doubled quote inside it becomes one. A quote further inside a field is plain text, and
    // a missing closing quote lets the field run to the end of the line.
    bool switchB;
    const char* zeile;
    // An empty line has no field at all, whereas a lone ";" has two empty ones.
    QStringList felder;
};

TEST(LineScanner, FieldsAreFoundByPosition) {
    const Zerlegung fälle[] = {
        {";", false, "A;1;;x", {"A", "1", "", "x"}},
        {";", false, ";a;", {"", "a", ""}},
        {";", false, ";", {"", ""}},
        {";", false, "", {}},
        {";", false, "ganz", {"ganz"}},
        {" ,\t", false, "a b,c\td", {"a", "b", "c", "d"}},
        {" ,\t", false, "a  b", {"a", "", "b"}},
        {";", false, "\"a;b\";c", {"\"a", "b\"", "c"}},
        {";", true, "\"a;b\";c", {"a;b", "c"}},
        {";", true, "\"sagt \"\"hallo\"\"\";\"\"", {"sagt \"hallo\"", ""}},
        {";", true, "\"offen;bis zum Ende", {"offen;bis zum Ende"}},
        {";", true, "x\"y\";z", {"x\"y\"", "z"}},
        {"\r", false, "ganze Zeile; mit Text", {"ganze Zeile; mit Text"}},
        {"$", false, "$1$$2$", {"", "1", "", "2", ""}},
    };
    for (const Zerlegung& fall : fälle) {
        SCOPED_TRACE(fall.zeile);
        LineScanner scanner;
        scanner.setSeparator(QString::fromUtf8(fall.separator));
        scanner.setSwitchB(fall.switchB);
        scanner.setLine(QString::fromUtf8(fall.zeile));
        EXPECT_EQ(scanner.FieldCount(), fall.felder.size());
        // Fields count from 1 and the list from 0, hence the i - 1.
        for (int i = 1; i <= fall.felder.size(); ++i) EXPECT_EQ(scanner.Field(i), fall.felder[i - 1]) << i;
        // A number past the last field gives empty text, so only FieldCount tells a missing field
        // from an empty one.
        EXPECT_EQ(scanner.Field(int(fall.felder.size()) + 1), "");
        EXPECT_EQ(scanner.Field(99), "");
        // Field 0 is the line as it was written, with the quotes that switchB takes off the single
        // fields.
        EXPECT_EQ(scanner.Field(0), QString::fromUtf8(fall.zeile));
        EXPECT_EQ(scanner.Line(), QString::fromUtf8(fall.zeile));
    }
}

TEST(LineScanner, WritingTheLineInAScanSplitsTheNewText) {
    test::TempDir dir;
    LineScanner scanner;
    scanner.setSeparator(";");
    scanner.setFileName(dir.write("d.txt", "A;1;2\r\n"));
    QStringList gesehen;
    scanner.Scan = [&] {
        EXPECT_EQ(scanner.FieldCount(), 3);
        // Replaces the line just read while its callback is still running; the count goes from 3
        // to 4 at once.
        scanner.setLine("B;x;y;z");
        gesehen << scanner.Field(0) << QString::number(scanner.FieldCount()) << scanner.Field(4);
    };
    scanner.setAction(0);
    EXPECT_EQ(gesehen, QStringList({"B;x;y;z", "4", "z"}));
    // The line outlives the scan, and a new separator splits it again without another setLine:
    // "B;x;y;z" cut at x leaves "B;" and ";y;z".
    scanner.setSeparator("x");
    EXPECT_EQ(scanner.FieldCount(), 2);
}

TEST(LineScanner, ScanRaisesBeginOneScanPerLineAndEndInsideTheCall) {
    const struct {
        const char* name;
        QByteArray inhalt;
    } dateien[] = {
        {"CR LF", "eins\r\n\r\ndrei\r\n"},
        {"LF", "eins\n\ndrei\n"},
        {"CR", "eins\r\rdrei\r"},
        {"ohne letztes Ende", "eins\r\n\r\ndrei"},
    };
    for (const auto& datei : dateien) {
        SCOPED_TRACE(datei.name);
        test::TempDir dir;
        LineScanner scanner;
        scanner.setFileName(dir.write("f.txt", datei.inhalt));
        QStringList ereignisse;
        scanner.Begin = [&] { ereignisse << "Begin"; };
        scanner.Scan = [&] {
            ereignisse << QString::number(scanner.LineNumber()) + ":" + scanner.Line() + ":" +
                              QString::number(scanner.FieldCount());
        };
        scanner.End = [&] { ereignisse << "End " + QString::number(scanner.Percent()); };
        scanner.setAction(0);
        // "2::0" is the empty second line: it still raises Scan and is counted, but has no fields.
        // A line end after "drei" adds no fourth line, and without one "drei" is still delivered.
        EXPECT_EQ(ereignisse, QStringList({"Begin", "1:eins:1", "2::0", "3:drei:1", "End 100"}));
        EXPECT_EQ(scanner.ErrorNumber(), 0);
    }
}

TEST(LineScanner, CodePage1252AndACrLfAcrossTheReadBlock) {
    test::TempDir dir;
    // The first line ends exactly at the block boundary with a CR whose LF follows.
    QByteArray lang(65535, 'x');
    // Byte FC is ü, and 80 is the euro sign in code page 1252 but a control character in Latin-1,
    // so the second line tells the two apart.
    const QString pfad = dir.write("g.txt", lang + "\r\nM\xfcller \x80\r\n");
    LineScanner scanner;
    scanner.setFileName(pfad);
    QStringList zeilen;
    QList<int> prozente;
    scanner.Scan = [&] {
        zeilen << scanner.Line();
        prozente << scanner.Percent();
    };
    scanner.setAction(0);
    // An LF taken as a line end of its own would put an empty line between the two. The assertion
    // also guards the index accesses below.
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_EQ(zeilen[0].size(), 65535);
    EXPECT_EQ(zeilen[1], QString::fromUtf8("Müller €"));
    // The share is cut, not rounded: the file has 65547 bytes, and after the first line about
    // 99.98 percent are read, which must show as 99.
    EXPECT_EQ(prozente, QList<int>({99, 100}));
}

// Only callers that read users' files ask for UTF-8; the mark leaves line 1.
TEST(LineScanner, Utf8OnlyWhenAsked) {
    test::TempDir dir;
    const QString pfad = dir.write("u.txt", "\xEF\xBB\xBFNummer;Text\r\nA-100;K\xC3\xB6ln\r\n");
    for (const bool erkennen : {true, false}) {
        LineScanner scanner;
        scanner.setSeparator(";");
        scanner.setKodierungErkennen(erkennen);
        scanner.setFileName(pfad);
        QStringList zeilen;
        scanner.Scan = [&] { zeilen << scanner.Line(); };
        scanner.setAction(0);
        // Read as 1252, the mark's three bytes turn into three characters in front of the first
        // field name, and the two bytes of ö into two letters.
        EXPECT_EQ(zeilen, erkennen ? QStringList({"Nummer;Text", QString::fromUtf8("A-100;Köln")})
                                   : QStringList({QString::fromUtf8("ï»¿Nummer;Text"),
                                                  QString::fromUtf8("A-100;KÃ¶ln")}));
        EXPECT_EQ(scanner.Percent(), 100);
    }
}

TEST(LineScanner, StopInScanEndsTheScanAndEndFollows) {
    test::TempDir dir;
    LineScanner scanner;
    scanner.setFileName(dir.write("s.txt", "1\n2\n3\n4\n"));
    QStringList ereignisse;
    scanner.Scan = [&] {
        ereignisse << scanner.Line();
        if (scanner.LineNumber() == 2) {
            scanner.setAction(2);
            ereignisse << "nach Stopp";
        }
    };
    scanner.End = [&] { ereignisse << "End"; };
    scanner.setAction(0);
    EXPECT_EQ(ereignisse, QStringList({"1", "2", "nach Stopp", "End"}));
    // A new scan starts from the first line again.
    ereignisse.clear();
    // Only Scan is replaced; the End handler set above is still in place and closes the second
    // list too.
    scanner.Scan = [&] { ereignisse << scanner.Line(); };
    scanner.setAction(0);
    EXPECT_EQ(ereignisse, QStringList({"1", "2", "3", "4", "End"}));
}

TEST(LineScanner, ReadingLineByLineStopsByErrorNumberOrLineNumber) {
    test::TempDir dir;
    LineScanner leser;
    // A line never contains the CR that ends it, so this separator makes field 1 the whole line.
    leser.setSeparator("\r");
    leser.setFileName(dir.write("t.txt", "Nummer;Name\r\nA1;\"Schraube; M4\"\r\n\r\nA2;Mutter"));
    LineScanner zerleger;
    zerleger.setSeparator(";");
    zerleger.setSwitchB(true);
    QStringList gelesen;
    for (;;) {
        const qint64 vorher = leser.LineNumber();
        leser.setAction(1);
        if (leser.ErrorNumber() != 0 || leser.LineNumber() != vorher + 1) break;
        // The reader leaves quotes alone, so "Schraube; M4" arrives intact and is split only here,
        // by the scanner with switchB set.
        zerleger.setLine(leser.Field(1));
        gelesen << QString::number(leser.LineNumber()) + "|" + zerleger.Field(1) + "|" + zerleger.Field(2);
    }
    EXPECT_EQ(gelesen, QStringList({"1|Nummer|Name", "2|A1|Schraube; M4", "3||", "4|A2|Mutter"}));
    EXPECT_NE(leser.ErrorNumber(), 0);
    EXPECT_EQ(leser.LineNumber(), 4);
    EXPECT_EQ(leser.Percent(), 100);
    // The failed read empties the line although the line number stays at 4.
    EXPECT_EQ(leser.Line(), "");

    // Stopping closes the file; the next read starts at line 1.
    leser.setAction(2);
    leser.setAction(1);
    EXPECT_EQ(leser.ErrorNumber(), 0);
    EXPECT_EQ(leser.LineNumber(), 1);
    EXPECT_EQ(leser.Field(1), "Nummer;Name");
}

TEST(LineScanner, AMissingFileGivesBeginAndEndAndAnErrorForReading) {
    test::TempDir dir;
    LineScanner scanner;
    scanner.setFileName(dir.file("fehlt.txt"));
    QStringList ereignisse;
    scanner.Begin = [&] { ereignisse << "Begin"; };
    scanner.Scan = [&] { ereignisse << "Scan"; };
    scanner.End = [&] { ereignisse << "End"; };
    scanner.setAction(0);
    // The events look the same as for an empty file; only ErrorNumber shows that the file is
    // missing.
    EXPECT_EQ(ereignisse, QStringList({"Begin", "End"}));
    EXPECT_NE(scanner.ErrorNumber(), 0);

    scanner.setAction(1);
    EXPECT_NE(scanner.ErrorNumber(), 0);
    EXPECT_EQ(scanner.LineNumber(), 0);
    EXPECT_EQ(scanner.FieldCount(), 0);

    // An empty file has no line but is no error for a scan.
    scanner.setFileName(dir.write("leer.txt", ""));
    ereignisse.clear();
    scanner.setAction(0);
    EXPECT_EQ(ereignisse, QStringList({"Begin", "End"}));
    // Reading, unlike scanning, has to report that there is no line, with a code of its own for
    // the end of the file.
    scanner.setAction(1);
    EXPECT_EQ(scanner.ErrorNumber(), LineScanner::DateiZuEnde);
}

// A pipe under the name is named, never waited on; a file without line ends (100 GB
// of zeros costing nothing on disk) stops at the longest line, named.
TEST(LineScanner, APipeOrAFileWithoutLineEndsIsRefusedAtOnce) {
    test::TempDir dir;
    const QString rohr = dir.file("rohr.txt");
    const test::GepflanztesRohr gepflanzt(rohr);
    const QString riesig = dir.file("riesig.txt");
    test::RiesendateiAnlegen(riesig);
    // Started after both files exist, so the limit below covers the scanner's work alone.
    QElapsedTimer dauer;
    dauer.start();
    LineScanner scanner;
    scanner.setFileName(rohr);
    scanner.setAction(LineScanner::Durchlaufen);
    EXPECT_EQ(scanner.ErrorNumber(), LineScanner::DateiFehlt);
    EXPECT_EQ(scanner.Fehlermeldung(), rohr + " ist " + system::describeName(rohr));
    for (const int aktion : {LineScanner::NächsteZeile, LineScanner::Durchlaufen}) {
        int zeilen = 0;
        scanner.Scan = [&] { ++zeilen; };
        scanner.setFileName(riesig);
        scanner.setAction(aktion);
        EXPECT_EQ(scanner.ErrorNumber(), LineScanner::LesenFehlerhaft);
        // The limit is 16 times 1,048,576 bytes. The line that exceeds it is not handed over in
        // part: Scan is not called and the line number stays 0.
        EXPECT_EQ(scanner.Fehlermeldung(),
                  "Die Datei " + riesig + " kann nicht gelesen werden: Zeile 1 ist länger als 16.777.216 Bytes.");
        EXPECT_EQ(zeilen, 0);
        EXPECT_EQ(scanner.LineNumber(), 0);
    }
    EXPECT_LT(dauer.elapsed(), 2000);
    // One entry comes from the pipe and two from the huge file, one for each action.
    test::ErwarteteFehlerprotokollEinträge(3);
}

} // namespace
} // namespace zarfin
