// The export through the engine: the statement text per format, each file
// written and read back, the old files replaced only by a complete export, and
// an engine error rolled back with the export's message.
#include "exchange/JetExport.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "platform/zip/Zip.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"
#include "support/Schreibgrenze.h"

#include <QDir>
#include <QXmlStreamReader>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin {
namespace {

// Checks the export from its text functions up to whole files written from an open company. The
// statement and file name tests compare strings only. The fixture then adds two contacts, and its
// tests put old files in the folder, run JetExportDurchführen and read back what stands there. An
// empty result means success; a failure carries the number and description that ExportFehlerText
// turns into the message. Tests that provoke errors also state how many log entries they expect.
TEST(JetExportAnweisung, HeadAndTailSplitAtTheFirstFrom) {
    // Only the Excel cases use these fields, since their select list is rebuilt from them. The
    // first becomes Artikel.Nummer from its table and name; the second has no table and is taken
    // as it stands.
    const QList<JetExportFeld> felder = {{"Nummer", "Artikel"}, {"Kunden.Suchname", ""}};
    // Text and HTML keep the query's own head up to the blank before FROM, which is why two blanks
    // stand before INTO. Their IN clause names the folder, while Excel's names the whole file.
    const struct {
        JetExportFormat format;
        const char* sql;
        const char* ziel;
        const char* anweisung;
    } fälle[] = {
        {JetExportFormat::Text, "SELECT Nummer, Suchname FROM Artikel ORDER BY Nummer", "C:\\Daten\\EXPORT.TXT",
         "SELECT Nummer, Suchname  INTO [EXPORT.TXT] IN 'C:\\Daten\\' 'TEXT;' FROM Artikel ORDER BY Nummer"},
        {JetExportFormat::Html, "select * from Kunden where Ort = 'Köln'", "/srv/x/EXPORT.HTML",
         "select *  INTO [EXPORT.HTML] IN '/srv/x/' 'HTML EXPORT;' from Kunden where Ort = 'Köln'"},
        {JetExportFormat::Excel, "SELECT * FROM Artikel", "C:\\Daten\\EXPORT.XLSX",
         "SELECT Artikel.Nummer, Kunden.Suchname INTO [EXPORT.XLSX] IN 'C:\\Daten\\EXPORT.XLSX' 'EXCEL 5.0;' FROM Artikel"},
        // A folder with an apostrophe stays one string of the statement.
        {JetExportFormat::Text, "SELECT Nummer FROM Artikel", "/srv/O'Neil/EXPORT.TXT",
         "SELECT Nummer  INTO [EXPORT.TXT] IN '/srv/O''Neil/' 'TEXT;' FROM Artikel"},
        {JetExportFormat::Excel, "SELECT Nummer FROM Artikel", "/srv/O'Neil/a.xlsx",
         "SELECT Artikel.Nummer, Kunden.Suchname INTO [a.xlsx] IN '/srv/O''Neil/a.xlsx' 'EXCEL 5.0;' FROM Artikel"},
    };
    for (const auto& f : fälle)
        EXPECT_EQ(JetExportAnweisung(f.format, QString::fromUtf8(f.sql), QString::fromUtf8(f.ziel), felder),
                  QString::fromUtf8(f.anweisung))
            << f.anweisung;
    // Without a FROM there is no place for the INTO clause, so no statement is returned.
    EXPECT_FALSE(JetExportAnweisung(JetExportFormat::Text, "SELECT 1", "/x/EXPORT.TXT", felder).has_value());
    EXPECT_FALSE(JetExportMöglich("SELECT 1"));
    // A crosstab does contain a FROM and is refused all the same, so finding one is not enough.
    EXPECT_FALSE(JetExportMöglich("TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b"));
    EXPECT_TRUE(JetExportMöglich("SELECT a FROM t"));
}

// A chosen file keeps its folder and name under another format; only while
// none is chosen does the format's default name stand in.
TEST(JetExportDateiname, AChosenFileKeepsItsFolderAndNameAndTakesTheFormatsExtension) {
    // The new extension follows the case of the old one: LISTE.HTML becomes LISTE.TXT,
    // kundenliste.xlsx becomes kundenliste.html, and a name without extension gets small letters.
    // A dot in a folder's name is no extension, as daten.2026/liste shows. A bare default name in
    // any spelling, such as Export.txt, counts as none chosen.
    const struct {
        JetExportFormat format;
        const char* bisher;
        const char* neu;
    } fälle[] = {
        {JetExportFormat::Excel, "/home/anna/kundenliste.xlsx", "/home/anna/kundenliste.xlsx"},
        {JetExportFormat::Html, "/home/anna/kundenliste.xlsx", "/home/anna/kundenliste.html"},
        {JetExportFormat::Text, "C:\\Daten\\LISTE.HTML", "C:\\Daten\\LISTE.TXT"},
        {JetExportFormat::Excel, "kunden", "kunden.xlsx"},
        {JetExportFormat::Excel, "/srv/daten.2026/liste", "/srv/daten.2026/liste.xlsx"},
        {JetExportFormat::Excel, "", "EXPORT.XLSX"},
        {JetExportFormat::Excel, "Export.txt", "EXPORT.XLSX"},
        {JetExportFormat::Html, "EXPORT.XLSX", "EXPORT.HTML"},
        {JetExportFormat::Text, "export.html", "EXPORT.TXT"},
    };
    for (const auto& f : fälle)
        EXPECT_EQ(JetExportDateiname(f.format, QString::fromUtf8(f.bisher)), QString::fromUtf8(f.neu)) << f.bisher;
}

struct JetExport : test::OffeneFirma {
    const QString sql = "SELECT LfdNr, KundenNr, Datum, Kurzhinweis FROM Kontakte ORDER BY LfdNr";
    void SetUp() override {
        // The base class has to open the company first, because the inserts below run on
        // HauptDatenbank.
        OffeneFirma::SetUp();
        // The texts hold what each format has to escape or encode: umlauts, double quotes, an
        // ampersand and an angle bracket. LfdNr is left to the engine, and the tests rely on it
        // giving 1 and 2.
        HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Datum, Kurzhinweis) VALUES "
                               "('K1', #12/13/2026#, 'Müller \"Bau\"')", jet::dbFailOnError);
        // Datum is left out here, so that each format also has to write a null date.
        HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Kurzhinweis) VALUES ('K2', 'Meier & <Söhne>')", jet::dbFailOnError);
    }
    // Reads the fields from the same statement that is exported, so names, types and order match
    // its columns.
    QList<JetExportFeld> felder() {
        return JetExportFelder(HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot));
    }
};

// The text file replaces the old one; in the user's "Schema.ini" only the
// file's own section (named in any case) is replaced, the others stay as they
// were. An HTML page or a workbook leaves "Schema.ini" alone.
TEST_F(JetExport, TextFileWithSchemaIniReplacesTheOldOnes) {
    const QByteArray abschnitt = "[EXPORT.TXT]\r\nColNameHeader=True\r\nCharacterSet=ANSI\r\n"
                                 "Format=Delimited(;)\r\nDecimalSymbol=,\r\n"
                                 "Col1=\"LfdNr\" Long\r\nCol2=\"KundenNr\" Text\r\n"
                                 "Col3=\"Datum\" DateTime\r\nCol4=\"Kurzhinweis\" Text\r\n";
    const QByteArray kunden = "[kunden.csv]\r\nFormat=CSVDelimited\r\nCol1=Nr Long\r\n";
    // A null vorher means that no Schema.ini exists before the export. Where the last line has no
    // end, CR LF is added first, so that the new header starts a line of its own. An old section
    // is replaced in its place together with the empty line after it, and the bare LF line ends of
    // its neighbours stay.
    const struct {
        const char* fall;
        QByteArray vorher, nachher;
    } fälle[] = {
        {"none", {}, abschnitt},
        {"another file's", kunden, kunden + abschnitt},
        {"without a last line end", "[kunden.csv]\nFormat=CSVDelimited", "[kunden.csv]\nFormat=CSVDelimited\r\n" + abschnitt},
        {"its own between others", kunden + "[export.txt]\r\nCol1=Alt Text\r\n\r\n[Umsatz.txt]\nCol1=Wert Double\n",
         kunden + abschnitt + "[Umsatz.txt]\nCol1=Wert Double\n"},
    };
    for (const auto& f : fälle) {
        dir.write("EXPORT.TXT", "alt");
        // The case before left a Schema.ini behind, which would spoil the one that starts without.
        QFile::remove(dir.file("Schema.ini"));
        if (!f.vorher.isNull()) dir.write("Schema.ini", f.vorher);
        ASSERT_FALSE(JetExportDurchführen(JetExportFormat::Text, sql, dir.file("EXPORT.TXT"), felder()).has_value()) << f.fall;
        // Numbers and dates stand without quotes, and the null date leaves nothing between its
        // semicolons. Quotes inside a text are doubled, and umlauts are single bytes of code page
        // 1252, so the comparison is made on bytes.
        EXPECT_EQ(dir.read("EXPORT.TXT"), QByteArray("\"LfdNr\";\"KundenNr\";\"Datum\";\"Kurzhinweis\"\r\n"
                                                      "1;\"K1\";13.12.2026;\"M\xfcller \"\"Bau\"\"\"\r\n"
                                                      "2;\"K2\";;\"Meier & <S\xf6hne>\"\r\n"))
            << f.fall;
        EXPECT_EQ(dir.read("Schema.ini"), f.nachher) << f.fall;
    }
    for (const auto& [format, name] : {std::pair{JetExportFormat::Html, "EXPORT.HTML"}, {JetExportFormat::Excel, "EXPORT.XLSX"}}) {
        dir.write("Schema.ini", kunden);
        dir.write(name, "alt");
        ASSERT_FALSE(JetExportDurchführen(format, sql, dir.file(name), felder()).has_value()) << name;
        // Shows only that the old file was replaced; the tests for HTML and Excel below look at
        // the content.
        EXPECT_NE(dir.read(name), "alt") << name;
        EXPECT_EQ(dir.read("Schema.ini"), kunden) << name;
    }
}

TEST_F(JetExport, HtmlPage) {
    ASSERT_FALSE(JetExportDurchführen(JetExportFormat::Html, sql, dir.file("EXPORT.HTML"), felder()).has_value());
    QFile datei(dir.file("EXPORT.HTML"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // An XML reader stops at markup that is not well formed, so an ampersand or angle bracket left
    // unescaped ends in the error check below.
    QXmlStreamReader r(&datei);
    QStringList zellen;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && (r.name() == u"th" || r.name() == u"td")) zellen << r.readElementText();
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    // Cells are gathered in page order, four headings and then four per record. The null date must
    // still give an empty cell, or the later values would move up.
    EXPECT_EQ(zellen, QStringList({"LfdNr", "KundenNr", "Datum", "Kurzhinweis", "1", "K1", "13.12.2026", "Müller \"Bau\"", "2",
                                   "K2", "", "Meier & <Söhne>"}));
}

TEST_F(JetExport, ExcelWorkbookFromTheRebuiltHead) {
    ASSERT_FALSE(JetExportDurchführen(JetExportFormat::Excel, sql, dir.file("EXPORT.XLSX"), felder()).has_value());
    // The entry keeps its path inside the archive, so the sheet is read below from xl/worksheets
    // in the test folder.
    ASSERT_TRUE(zip::extractEntry(dir.file("EXPORT.XLSX"), "xl/worksheets/sheet1.xml", dir.path()).ok());
    const QString blatt = QString::fromUtf8(dir.read("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(blatt.contains("<t>Kurzhinweis</t>"));
    EXPECT_TRUE(blatt.contains("<t>Müller \"Bau\"</t>")) << blatt.toStdString();
    // Row 1 holds the headings, so the first record starts at A2. Numbers are stored as values,
    // texts in their own elements.
    EXPECT_TRUE(blatt.contains("<c r=\"A2\"><v>1</v></c>")) << blatt.toStdString();
    // A date is stored as the number of days since 30 December 1899, which makes 46369 for 13
    // December 2026.
    EXPECT_TRUE(blatt.contains(QString("<v>%1</v>").arg(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13)))));
    // The sheet is named after the file.
    ASSERT_TRUE(zip::extractEntry(dir.file("EXPORT.XLSX"), "xl/workbook.xml", dir.path()).ok());
    EXPECT_TRUE(dir.read("xl/workbook.xml").contains("name=\"EXPORT.XLSX\""));
}

// An export that fails (the engine refuses the statement, the disk fills up,
// a folder stands at the target's name) leaves the old file and the old
// "Schema.ini" as they were and nothing of its own in the folder; the message
// names the target.
TEST_F(JetExport, AFailedExportKeepsTheOldFiles) {
    // A null sql stands for the fixture's own statement, so only the first case fails because of
    // its query; the others fail on the target's side.
    const struct {
        const char* fall;
        JetExportFormat format;
        const char* name;
        bool vollePlatte;
        bool ordner;
        const char* sql;
    } fälle[] = {
        {"engine error", JetExportFormat::Text, "EXPORT.TXT", false, false, "SELECT Nummer FROM Fehlt"},
        {"full disk, text", JetExportFormat::Text, "EXPORT.TXT", true, false, nullptr},
        {"full disk, HTML", JetExportFormat::Html, "EXPORT.HTML", true, false, nullptr},
        {"full disk, Excel", JetExportFormat::Excel, "EXPORT.XLSX", true, false, nullptr},
        {"folder at the name", JetExportFormat::Html, "ORDNER.HTML", false, true, nullptr},
    };
    const QDir ordner(dir.path());
    // Hidden entries are listed too, so a working file or folder left behind under a name starting
    // with ".Export" shows up when the lists are compared.
    const auto exportdateien = [&] {
        return ordner.entryList({"EXPORT*", "ORDNER*", "Schema.ini", ".Export*"},
                                QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const auto& f : fälle) {
        const QString ziel = dir.file(f.name);
        if (f.ordner) ASSERT_TRUE(ordner.mkpath(f.name));
        else dir.write(f.name, "alt");
        dir.write("Schema.ini", "[alt.txt]\r\n");
        const QStringList vorher = exportdateien();
        std::optional<ExportFehler> fehler;
        {
            // The write limit lives only in this block. It has to end before the checks and before
            // the next case writes its old files.
            std::optional<test::Schreibgrenze> grenze;
            if (f.vollePlatte) grenze.emplace(16);
            fehler = JetExportDurchführen(f.format, f.sql ? QString(f.sql) : sql, ziel, felder());
        }
        ASSERT_TRUE(fehler.has_value()) << f.fall;
        EXPECT_TRUE(ExportFehlerText(*fehler).startsWith("Beim Export ist ein Fehler aufgetreten!\r\rFehler: ")) << f.fall;
        // The engine's error is about the missing table and need not name the target. The
        // std::string makes this a comparison of text instead of pointers.
        if (f.fall != std::string("engine error")) {
            EXPECT_TRUE(fehler->beschreibung.contains(ziel)) << f.fall << ": " << fehler->beschreibung.toStdString();
        }
        EXPECT_EQ(QFileInfo(ziel).isDir(), f.ordner) << f.fall;
        if (!f.ordner) {
            EXPECT_EQ(dir.read(f.name), "alt") << f.fall;
        }
        EXPECT_EQ(dir.read("Schema.ini"), "[alt.txt]\r\n") << f.fall;
        EXPECT_EQ(exportdateien(), vorher) << f.fall;
    }
    // Counted over the whole loop, in which five cases fail but four entries are expected; a
    // further case may change the number.
    test::ErwarteteFehlerprotokollEinträge(4);
}

// Letters code page 1252 lacks would arrive as "?": the engine's text format
// refuses the file, the older file and "Schema.ini" stay; a workbook takes them.
TEST_F(JetExport, TextRefusesWhat1252LacksAndExcelTakesIt) {
    // Code page 1252 has the "ó" of this word but lacks "Ł" and "ź".
    HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Kurzhinweis) VALUES ('K3', 'Łódź')", jet::dbFailOnError);
    dir.write("EXPORT.TXT", "alt");
    dir.write("Schema.ini", "[alt.txt]\r\n");
    const std::optional<ExportFehler> fehler = JetExportDurchführen(JetExportFormat::Text, sql, dir.file("EXPORT.TXT"), felder());
    ASSERT_TRUE(fehler.has_value());
    EXPECT_EQ(ExportFehlerText(*fehler).toStdString(),
              ("Beim Export ist ein Fehler aufgetreten!\r\rFehler: 3000\rBeschreibung: Die Datei " + dir.file("EXPORT.TXT") +
               " wurde nicht geschrieben: 1 Zeile enthält Zeichen, die es in ANSI (Windows-1252) nicht gibt und die als „?“ "
               "verloren gingen, zuerst Zeile 4: „Łódź“.").toStdString());
    EXPECT_EQ(dir.read("EXPORT.TXT"), "alt");
    EXPECT_EQ(dir.read("Schema.ini"), "[alt.txt]\r\n");
    // The same rows, with K3 among them, go into a workbook without an error.
    EXPECT_FALSE(JetExportDurchführen(JetExportFormat::Excel, sql, dir.file("EXPORT.XLSX"), felder()).has_value());
    test::ErwarteteFehlerprotokollEinträge(1);
}

// An export by root over another user's file: the file could have been put there
// to be given root's export, so root keeps it, as the umask and the folder give it
// and no wider than the old one, although the engine made it in a folder of its own.
TEST_F(JetExport, AnExportByRootOverAnotherUsersFileStaysRoots) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives the old file another owner";
    for (const char* name : {"EXPORT.TXT", "Schema.ini"}) {
        // Both files get an owner and group other than root and are writable for the group, so an
        // export that took over the old owner or mode would be noticed.
        const QByteArray pfad = QFile::encodeName(dir.write(name, "alt"));
        ASSERT_EQ(::chown(pfad.constData(), 4321, 4321), 0);
        ASSERT_EQ(::chmod(pfad.constData(), 0664), 0);
    }
    // With this umask a new file gets 0600 at most, clearly narrower than the old 0664. The former
    // mask is restored before the first check, because a failing ASSERT leaves the test at once
    // and would leave the mask set for later tests.
    const mode_t maske = ::umask(077);
    const std::optional<ExportFehler> fehler = JetExportDurchführen(JetExportFormat::Text, sql, dir.file("EXPORT.TXT"), felder());
    ::umask(maske);
    ASSERT_FALSE(fehler.has_value()) << fehler->beschreibung.toStdString();
    for (const char* name : {"EXPORT.TXT", "Schema.ini"}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.file(name)).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u) << name;
        EXPECT_EQ(info.st_gid, 0u) << name;
        // The mask drops the file type and keeps the permission and special bits, so a set-user or
        // set-group bit would fail as well.
        EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
        EXPECT_NE(dir.read(name), "alt") << name;
    }
}

TEST_F(JetExport, EngineErrorRollsBackWithTheExportMessage) {
    // A text statement keeps the query's own head, so it reaches the engine even with an empty
    // field list, and the missing table is what fails.
    const std::optional<ExportFehler> fehler =
        JetExportDurchführen(JetExportFormat::Text, "SELECT Nummer FROM Fehlt", dir.file("EXPORT.TXT"), {});
    ASSERT_TRUE(fehler.has_value());
    test::ErwarteteFehlerprotokollEinträge(1);
    EXPECT_EQ(fehler->nummer, 3078);
    EXPECT_TRUE(ExportFehlerText(*fehler).startsWith("Beim Export ist ein Fehler aufgetreten!\r\rFehler: 3078\rBeschreibung: "));
    // Level 0 means that no transaction is left open; otherwise later changes would fall into it
    // and depend on its end.
    EXPECT_EQ(jet::DBEngine::Workspaces(0).TransactionLevel(), 0);
    EXPECT_FALSE(QFile::exists(dir.file("EXPORT.TXT")));

    // A type the engine does not write, and a file in the way, are refused.
    try {
        // Goes to the engine directly, past JetExportDurchführen, to show its own refusal. The
        // ADD_FAILURE after it is reached only if nothing is thrown.
        HauptDatenbank.Execute("SELECT KundenNr INTO [x.dbf] IN '" + dir.path() + "/' 'dBase IV;' FROM Kontakte", jet::dbFailOnError);
        ADD_FAILURE();
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.number(), 3170);
    }
    dir.write("DA.TXT", "bleibt");
    try {
        // The engine does not write over an existing file. Replacing an old one is therefore the
        // work of JetExportDurchführen and not of the statement.
        HauptDatenbank.Execute("SELECT KundenNr INTO [DA.TXT] IN '" + dir.path() + "/' 'TEXT;' FROM Kontakte", jet::dbFailOnError);
        ADD_FAILURE();
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.number(), 3010);
    }
    EXPECT_EQ(dir.read("DA.TXT"), "bleibt");
}

} // namespace
} // namespace zarfin
