// The line import and export without the dialog: columns from the header or numbered, the
// mapping per file name, the selections, rows fitted to the header, the rows
// handed back, counts and messages, quantities read back, and the export bytes.
#include "Vorgangsdatenbank.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/MitKennung.h"
#include "support/ScriptedDialogs.h"
#include "transactions/ZeilenImport.h"


namespace zarfin::test {
namespace {

// Drives the line import and export as plain function calls, with small files written to a test
// directory and articles in a test database. An import starts from a ZeilenImportWahl naming the
// file and its columns; ZeilenImportVorschauAufbauen reads, selects and looks up articles, and its
// Rückzeilen text then goes through ImportZeilenLesen, which types the quantities. The export
// tests go the other way, from a recordset through ZeilenExportText to a file that is imported
// again. The tests share the global EinstellungenSatz, which SetUp opens after the base class is
// ready and TearDown releases before the base class ends.
struct ZeilenImport : Vorgangsdatenbank {
    // Takes the place of the user at message boxes: a test queues replies with d->answer and reads
    // d->shown to see whether a question came up at all.
    ScriptedDialogsScope d;
    void SetUp() override {
        Vorgangsdatenbank::SetUp();
        // Opened as a table with its index chosen, because DAO can seek by key only in a
        // table-type recordset with a current index. The column mappings saved by these tests are
        // read back as settings.
        EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
        EinstellungenSatz.setIndex("PrimaryKey");
        // Parent record for the lines that the export tests insert with VorgangNr 1.
        ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr) VALUES (1, 'R', 'R-1')");
    }
    void TearDown() override {
        // Released first, in the reverse order of SetUp, so that the global holds no recordset of
        // a database the base class is about to give up.
        EinstellungenSatz = jet::Recordset();
        Vorgangsdatenbank::TearDown();
    }
    // The name is the same on each call, so a second call in one test overwrites the first file,
    // and a ZeilenImportWahl built on the earlier path then reads the new content. Mappings stored
    // per file name also carry over between such files.
    QString datei(const QByteArray& inhalt) { return dir.write("import.csv", inhalt); }
    // Sets just the two columns an import needs. Separator, header switch and selections keep
    // their defaults, which the tests rely on as semicolon, headed file and no selection; the
    // other three columns stay unassigned.
    ZeilenImportWahl wahl(const QString& pfad, const QString& artikel = "ArtikelNr", const QString& menge = "Menge") {
        ZeilenImportWahl w;
        w.Datei = pfad;
        w.Spalten[ZielArtikelNr] = artikel;
        w.Spalten[ZielLiefermenge] = menge;
        return w;
    }
};

TEST_F(ZeilenImport, SpaltenUndZuordnung) {
    // The header has an empty third name and "Art" twice, at positions 0 and 3, so that the search
    // has to choose between equals.
    const QString pfad = datei("Art;menge;;Art;Kunde\r\nA1;2;x;A2;K\r\n");
    const ZeilenImportDatei d = ZeilenImportDateiLesen(pfad, ";");
    EXPECT_EQ(d.Spalten, (QStringList{"Art", "menge", "", "Art", "Kunde"}));
    // The search ignores case and the last match wins: "ART" fits positions 0 and 3 and gives 3.
    // Code that takes the first match would read article numbers from another column than the
    // dialog shows.
    EXPECT_EQ(ImportSpalteSuchen(d.Spalten, "ART"), 3) << "the later of two equal names";
    EXPECT_EQ(ImportSpalteSuchen(d.Spalten, "Menge"), 1);
    EXPECT_EQ(ImportSpalteSuchen(d.Spalten, ""), -1) << "an empty header name serves no unassigned target";

    // The five names are joined with semicolons and empty ones keep their place, since the
    // position alone tells which target a name belongs to.
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern("/daten/import.csv", {"Art", "Menge", "", "Kunde", ""}));
    EXPECT_EQ(EinstellungLesen("VorgArtikelImportSpalten_import.csv"), "Art;Menge;;Kunde;");
    // The key holds the file name without its folder, for slashes and backslashes alike, so a
    // mapping saved for one folder serves a file of the same name in another.
    EXPECT_EQ(ZeilenImportZuordnungLesen("C:\\anders\\import.csv"),
              (std::array<QString, 5>{"Art", "Menge", "", "Kunde", ""}));
    const QString lang(300, u'x');
    // The prefix of 25 characters and the 300 of the name would make 325, but the key stops at
    // 255. Saving and loading must shorten it in the same way, or the mapping stored in the next
    // line would not be found again.
    EXPECT_EQ(ZeilenImportZuordnungSchlüssel("/d/" + lang).size(), 255);
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern("/d/" + lang, {"A", "B", "", "", ""}));
    EXPECT_EQ(ZeilenImportZuordnungLesen("/d/" + lang)[1], "B");
}

// The dialog's lists: the header's names and the entries the stored names select.
TEST_F(ZeilenImport, Spaltenlisten) {
    const QString pfad = datei("Art;Menge;Kunde;art\r\nA1;2;K;a\r\n");
    // Covers the ways a stored name can meet the header: different case with two candidates,
    // different case with one, unassigned, and a name the file no longer has.
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern(pfad, {"ART", "menge", "", "Fehlt", ""}));
    const ZeilenImportSpaltenlisten listen = ZeilenImportSpaltenLaden(pfad, ";");
    EXPECT_EQ(listen.Spalten, (QStringList{"Art", "Menge", "Kunde", "art"}));
    // The selection counts from 1 because 0 stands for no column. "ART" matches header positions 0
    // and 3, the last one gives 3 + 1 = 4; "menge" at position 1 gives 2; the lost "Fehlt" falls
    // back to 0.
    EXPECT_EQ(listen.Auswahl, (std::array<int, 5>{4, 2, 0, 0, 0})) << "the last column of the name, a lost name none";
    // Without a comma in the header the whole line is a single field, which cannot supply both
    // article number and quantity.
    EXPECT_TRUE(ZeilenImportSpaltenLaden(pfad, ",").Spalten.isEmpty()) << "one header field is no usable file";
    EXPECT_TRUE(ZeilenImportSpaltenLaden(datei("Art;Menge"), ";").Spalten.isEmpty()) << "a header alone";
    // A missing file is no error at this point: the lists come back empty with nothing selected,
    // and the preview is what reports it.
    EXPECT_EQ(ZeilenImportSpaltenLaden(dir.file("fehlt.csv"), ";").Auswahl, (std::array<int, 5>{}));
    // "1" selects the comma. The unknown value "7" gets the semicolon just as "0" does, so an
    // unexpected setting still yields a usable separator.
    EXPECT_EQ(ZeilenImportTrenner("1"), ",");
    EXPECT_EQ(ZeilenImportTrenner("0"), ";");
    EXPECT_EQ(ZeilenImportTrenner("7"), ";");
}

// The handed rows as the transaction window types them.
TEST_F(ZeilenImport, RückzeilenLesen) {
    // The fields are article number, order number, delivered and ordered quantity, in the order
    // the preview writes them. The four rows cover a full one, one without an article, one with an
    // empty last field and one that ends after the article number; the closing CR LF adds no
    // fifth.
    const QList<ImportZeile> zeilen = ImportZeilenLesen("4711;O-1;2,5;3\r\n;X;1\r\n4712;;1,5;\r\n4713\r\n", ";");
    ASSERT_EQ(zeilen.size(), 3) << "a row without article number adds no line";
    EXPECT_EQ(zeilen[0].ArtikelNr, "4711");
    EXPECT_EQ(zeilen[0].OrderNr, "O-1");
    EXPECT_EQ(zeilen[0].Liefermenge, 2.5);
    EXPECT_EQ(zeilen[0].Bestellmenge, 3.0);
    EXPECT_FALSE(zeilen[1].Bestellmenge) << "an empty fourth field leaves the ordered quantity alone";
    EXPECT_EQ(zeilen[2].Liefermenge, 0) << "a missing quantity is 0";
    // With a comma as separator an unquoted "1,5" falls into two fields: the fourth is "1" and the
    // "5" after it is ignored. This is why the writing side has to quote decimal commas.
    EXPECT_EQ(ImportZeilenLesen("4711,,2.5,1,5\r\n", ",").value(0).Bestellmenge, 1.0) << "fields after the fourth count not";
    EXPECT_TRUE(zeilen[0].Mengenfehler.isEmpty());

    // The list gives the file line for each row by position, 2 for the first and 3 for the second.
    // A row with an unreadable quantity stays in the result with its text in Mengenfehler, so the
    // caller can name the line instead of losing it.
    const QList<ImportZeile> fehler = ImportZeilenLesen("4711;;zwei;1.000\r\n4712;;;x\r\n", ";", {2, 3});
    ASSERT_EQ(fehler.size(), 2) << "handed on, to be refused with their file line";
    // Both quantities of the row are checked before it is handed on, and their messages are joined
    // with a comma, so the user learns of both at once.
    EXPECT_EQ(fehler[0].Mengenfehler, "Liefermenge „zwei“ ist keine Zahl, "
                                      "Bestellmenge „1.000“ ist nicht eindeutig: Tausenderpunkt oder Dezimalpunkt?");
    EXPECT_EQ(fehler[1].Mengenfehler, "Bestellmenge „x“ ist keine Zahl") << "an empty delivered quantity is 0";
}

// A quantity means what its writer meant: a decimal comma or point, the German
// thousands point where nothing else fits; what may mean two things, or
// nothing, is refused and never taken as its leading digits.
TEST_F(ZeilenImport, MengenLesen) {
    // These are the endings of the messages. ImportZeilenLesen puts the field name and the quoted
    // text in front of them, as in "Liefermenge „zwei“ ist keine Zahl".
    const QString keineZahl = "ist keine Zahl";
    const QString unklar = "ist nicht eindeutig: Tausenderpunkt oder Dezimalpunkt?";
    const QString mehr = "hat nach der Zahl mehr als eine Einheit";
    // A lone point with three digits after it, as in "1.000", could mean 1000 or 1 and is refused.
    // "0.125" and "1234.5" cannot be thousands groups, so there the point is decimal, while
    // "1.000.000" can be nothing but thousands. With both signs the later one is decimal:
    // "1.000,5" and "1,000.5" both give 1000.5. A lone comma stays decimal even before three
    // digits, so "2,000-" is -2.
    const struct {
        const char* text;
        // 0 for the refused texts too, so a value of 0 says nothing by itself: the empty text also
        // gives 0, but without an error. Callers have to look at Fehler first.
        double menge;
        QString fehler;
    } fälle[] = {{"2,5", 2.5, ""},         {"2.5", 2.5, ""},          {"2 Stück", 2, ""},        {"12Stk", 12, ""},
                 {"1 000,5", 1000.5, ""},  {"-3,25", -3.25, ""},      {"1e3", 1000, ""},         {",5", 0.5, ""},
                 {"\t7\n", 7, ""},         {"0.125", 0.125, ""},      {"1234.5", 1234.5, ""},    {"2.50", 2.5, ""},
                 {"1.000,5", 1000.5, ""},  {"1,000.5", 1000.5, ""},   {"1.000.000", 1e6, ""},    {"", 0, ""},
                 {"1.000", 0, unklar},     {"2.500 kg", 0, unklar},   {"zwei", 0, keineZahl},    {"x1", 0, keineZahl},
                 {"1.00,5", 0, keineZahl}, {"1,5,5", 0, keineZahl},   {"-", 0, keineZahl},       {"1e999", 0, keineZahl},
                 // A minus after the number, as bookkeeping programs write returns.
                 {"2-", -2, ""},           {"2,000-", -2, ""},        {"1,5 -", -1.5, ""},       {"3- Stk", -3, ""},
                 {"-2-", 0, keineZahl},    {"+2-", 0, keineZahl},
                 // Dashes for the decimals are no minus; a non-breaking blank sets a unit apart.
                 {"5,-", 5, ""},           {"5,--", 5, ""},           {"5,- Stk", 5, ""},        {"-5,-", -5, ""},
                 {"5-", -5, ""},           {"12\u00A0kg", 12, ""},   {"3,5\u202Fm³", 3.5, ""},
                 // A third dash, or a minus apart from the decimal separator, makes no minus of them.
                 {"5,---", 0, keineZahl},  {"5, -", 0, keineZahl},   {"5,- -", 0, keineZahl},   {"5.-", 5, ""},
                 // More after the number than a unit: the number alone would be another quantity.
                 {"1/2", 0, mehr},         {"2 x 5", 0, mehr},        {"2x5", 0, mehr},          {"2 5", 0, mehr},
                 {"2 - 5", 0, mehr},       {"2 Stk. je 5", 0, mehr},  {"2,5 m²", 2.5, ""},       {"4 m2", 4, ""},
                 {"1 Stk.", 1, ""}};
    for (const auto& f : fälle) {
        // Decoded as UTF-8 because some texts hold an umlaut, a raised digit or a non-breaking
        // blank.
        const ImportMenge m = ImportMengeLesen(QString::fromUtf8(f.text));
        // Exact comparison works here because the fractions in the table are halves, quarters and
        // eighths, which a double holds without rounding.
        EXPECT_EQ(m.Wert, f.menge) << f.text;
        EXPECT_EQ(m.Fehler, f.fehler) << f.text;
    }
}

// A field in double quotes holds the separator; one that only begins with a
// quote, or any other, stands as written.
TEST_F(ZeilenImport, FelderInAnführungszeichen) {
    // Blanks before an opening quote are dropped, but text after the closing quote is kept: "x"y
    // gives xy, and a blank behind "a;b" stays in the value. A doubled quote inside stands for
    // one. If the closing quote is missing, the field is taken literally with its quote and its
    // leading blank. An empty line is one empty field, and an empty separator leaves the line
    // whole.
    const struct {
        const char* zeile;
        const char* trenner;
        QStringList felder;
    } fälle[] = {{"a;\"b;c\";\"d\"\"e\"", ";", {"a", "b;c", "d\"e"}},
                 {"4711,\"1,5\",", ",", {"4711", "1,5", ""}},
                 {"\"x\"y;z", ";", {"xy", "z"}},
                 {"5\" Rohr;\"offen", ";", {"5\" Rohr", "\"offen"}},
                 {" \"a;b\";2", ";", {"a;b", "2"}},
                 {"x;  \"a;b\" ;2", ";", {"x", "a;b ", "2"}},
                 {" \"offen;2", ";", {" \"offen", "2"}},
                 {"", ";", {""}},
                 {"a;b", "", {"a;b"}}};
    for (const auto& f : fälle) EXPECT_EQ(ZeilenImportFelder(f.zeile, f.trenner), f.felder) << f.zeile;
    // The writer quotes only what the reader would otherwise take apart. "1,5" needs quotes with a
    // comma as separator and none with a semicolon.
    EXPECT_EQ(ZeilenImportFeldText("1,5", ","), "\"1,5\"");
    EXPECT_EQ(ZeilenImportFeldText("1,5", ";"), "1,5");
    // A value that begins with a quote must be quoted and its inner quotes doubled, or the reader
    // would strip them: "A" 7 would come back as A 7.
    EXPECT_EQ(ZeilenImportFeldText("\"A\" 7", ";"), "\"\"\"A\"\" 7\"");
    // A quote further inside the text is literal for the reader, so it can go out as it is.
    EXPECT_EQ(ZeilenImportFeldText("5\" Rohr", ";"), "5\" Rohr");
}

// Rows shorter and longer than the header, the rows handed back with and
// without ordered quantity and order number, counts and colours.
TEST_F(ZeilenImport, VorschauUndRückzeilen) {
    // The only stored article; 4712 and 4713 are left out so that they count as missing.
    artikel("4711", "9.5", {"Suchname", "SCHRAUBE", "Bestand", 12});
    // The header has four columns. The first row has two fields, the second five, then comes an
    // empty line, and the last row ends without a line break.
    const QString pfad = datei("ArtikelNr;Menge;Best;Order\r\n4711;2\r\n4712;1,5;;O-1;zuviel\r\n\r\n4713;3;4;O-2");
    ZeilenImportWahl w = wahl(pfad);
    ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(w);
    // Order number and ordered quantity are not assigned yet, so the order field stays empty
    // although the file has such a column, and the fourth field is left off altogether.
    // ImportZeilenLesen reads that absence as no ordered quantity given.
    EXPECT_EQ(v.Rückzeilen, "4711;;2\r\n4712;;1,5\r\n4713;;3\r\n");
    // Rows are cut or filled to the width of the header, so code that indexes a row by column
    // position cannot run past its end: "zuviel" is dropped here and the short row below gains two
    // empty fields.
    EXPECT_EQ(v.Dateizeilen[1], (QStringList{"4712", "1,5", "", "O-1"}));
    EXPECT_EQ(v.Dateizeilen[0], (QStringList{"4711", "2", "", ""}));
    EXPECT_EQ(v.Artikel[0].Suchname, "SCHRAUBE");
    EXPECT_EQ(v.Artikel[0].Bestand.toDouble(), 12);
    // The article list runs parallel to the file rows, and a missing article keeps its place with
    // a marker text instead of being left out, so the indexes still match.
    EXPECT_EQ(v.Artikel[1].Nummer, "<Artikel fehlt>");
    // The lines are parted by a bare CR. The empty line in the file appears in no count, not even
    // among the rows without an article number.
    EXPECT_EQ(v.Info, "Anzahl Artikel in Importdatei: 3\rdavon sind gespeicherte Artikel: 1\rfehlende Artikel: 2\r"
                      "Zeile 1 als Spaltenüberschriften übergangen");
    EXPECT_EQ(v.InfoFarbe, ZeilenImportVorschau::Farbe::Rot);
    EXPECT_TRUE(v.ImportMöglich) << "missing articles warn, they do not block";
    EXPECT_TRUE(v.Meldung.isEmpty());

    // Lower case on purpose: the header says "Best", and assigned names are matched without regard
    // to case.
    w.Spalten[ZielBestellmenge] = "best";
    w.Spalten[ZielOrderNr] = "Order";
    // Once a column is assigned for the ordered quantity, the rows carry four fields even where
    // the value is empty, hence the closing semicolon after the first two.
    EXPECT_EQ(ZeilenImportVorschauAufbauen(w).Rückzeilen, "4711;;2;\r\n4712;O-1;1,5;\r\n4713;O-2;3;4\r\n");

    // Overwrites the file that w points to, so w must not be used after this. With no rows nothing
    // is missing and the colour is green, yet there is nothing to import; colour and ImportMöglich
    // are separate answers.
    const ZeilenImportVorschau kopf = ZeilenImportVorschauAufbauen(wahl(datei("ArtikelNr;Menge\r\n")));
    EXPECT_EQ(kopf.Info, "Anzahl Artikel in Importdatei: 0\rdavon sind gespeicherte Artikel: 0\r"
                         "Zeile 1 als Spaltenüberschriften übergangen");
    EXPECT_EQ(kopf.InfoFarbe, ZeilenImportVorschau::Farbe::Grün);
    EXPECT_FALSE(kopf.ImportMöglich);
}

// A file from a web shop or a Linux tool ends its lines in LF, an old Mac one
// in CR: each line is a row all the same, numbered as the file counts it.
TEST_F(ZeilenImport, JedesZeilenendeTrenntZeilen) {
    const struct {
        const char* name;
        const char* ende;
    } fälle[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const auto& f : fälle) {
        const QByteArray e = f.ende;
        const QString pfad = datei("ArtikelNr;Menge" + e + "A-100;2" + e + "B-200;3" + e + e + "A-100;1" + e);
        // Returns the raw lines, unsplit and without their line ends, and no more than were asked
        // for.
        EXPECT_EQ(ZeilenImportDateianfang(pfad, 2), (QStringList{"ArtikelNr;Menge", "A-100;2"})) << f.name;
        const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(wahl(pfad));
        // The rows handed back end in CR LF whatever the file used, so the reading side meets one
        // form.
        EXPECT_EQ(v.Rückzeilen, "A-100;;2\r\nB-200;;3\r\nA-100;;1\r\n") << f.name;
        EXPECT_EQ(v.Zeilennummern, (QList<qint64>{2, 3, 5})) << f.name << ": the header and the empty line count";
        EXPECT_TRUE(v.Info.startsWith("Anzahl Artikel in Importdatei: 3\r")) << f.name;
        // The numbers travel beside the text because the text no longer contains the header and
        // the empty line they count. Row and number are matched by position.
        const QList<ImportZeile> zeilen = ImportZeilenLesen(v.Rückzeilen, ";", v.Zeilennummern);
        ASSERT_EQ(zeilen.size(), 3) << f.name;
        EXPECT_EQ(zeilen[2].Dateizeile, 5) << f.name;
        EXPECT_EQ(zeilen[2].Liefermenge, 1) << f.name;
    }
}

// A file saved as UTF-8 (with or without the mark, with or without a header),
// as UTF-16 with its mark or in 1252 finds the same columns and articles.
TEST_F(ZeilenImport, Utf8UndAnsiDateien) {
    // Both articles must exist: the count of stored articles below shows that the decoded numbers
    // equal those in the database, which a wrongly decoded umlaut would break.
    artikel("A-100", "1");
    artikel("K\u00f6ln-1", "1");
    const struct {
        const char* name;
        // The byte order mark is a literal of its own because a hex escape runs on as long as hex
        // digits follow, and the A of the next word is one. In the 1252 case the byte F6 cannot
        // occur in valid UTF-8, so the encoding can be told from the content.
        QByteArray inhalt;
        // Without a header the columns go by their numbered names, "Spalte 1" and "Spalte 2".
        bool überschrift;
    } fälle[] = {
        {"UTF-8 mit BOM",
         "\xEF\xBB\xBF"
         "ArtikelNr;Menge\r\nA-100;2\r\nK\xC3\xB6ln-1;3\r\n",
         true},
        {"UTF-8", "ArtikelNr;Menge\r\nA-100;2\r\nK\xC3\xB6ln-1;3\r\n", true},
        {"1252", "ArtikelNr;Menge\r\nA-100;2\r\nK\xF6ln-1;3\r\n", true},
        {"UTF-8 mit BOM ohne Überschrift",
         "\xEF\xBB\xBF"
         "A-100;2\r\nK\xC3\xB6ln-1;3\r\n",
         false},
        {"UTF-16 LE", MitKennung(QString::fromUtf8("ArtikelNr;Menge\r\nA-100;2\r\nKöln-1;3\r\n"), QStringConverter::Utf16LE), true},
        {"UTF-16 BE ohne Überschrift", MitKennung(QString::fromUtf8("A-100;2\r\nKöln-1;3"), QStringConverter::Utf16BE), false},
    };
    for (const auto& f : fälle) {
        const QString pfad = datei(f.inhalt);
        ZeilenImportWahl w = f.überschrift ? wahl(pfad) : wahl(pfad, "Spalte 1", "Spalte 2");
        w.Überschrift = f.überschrift;
        // A mark left in the text would stick to the first field: the column "ArtikelNr" would not
        // be found, or, without a header, the first article would count as missing.
        const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(w);
        EXPECT_EQ(v.Rückzeilen, QString::fromUtf8("A-100;;2\r\nKöln-1;;3\r\n")) << f.name;
        EXPECT_TRUE(v.Info.startsWith("Anzahl Artikel in Importdatei: 2\rdavon sind gespeicherte Artikel: 2"))
            << f.name;
        // The raw first line must be free of the mark as well, since
        // ZeilenImportÜberschriftVermutet judges the file by it.
        EXPECT_EQ(ZeilenImportDateianfang(pfad, 1),
                  QStringList{f.überschrift ? "ArtikelNr;Menge" : "A-100;2"})
            << f.name;
    }
}

// A file that claims UTF-8 but holds 1252 bytes, or UTF-16 without its mark:
// no columns, no rows, and the preview says why, naming the file and its encoding.
TEST_F(ZeilenImport, DateiAndersAlsIhreKennungSagtWirdAbgewiesen) {
    artikel("A-100", "1");
    const struct {
        const char* name;
        QByteArray inhalt;
        const char* meldung;
    } fälle[] = {
        {"falsche Kennung", "\xEF\xBB\xBF" "ArtikelNr;Menge\r\nA-100;2\r\nGr\xF6\xDF" "e;3\r\n",
         "ist als UTF-8 mit Byte-Order-Mark gekennzeichnet, ihr Inhalt ist ab Zeile 3 aber kein gültiges UTF-8."},
        {"UTF-16 ohne Kennung", MitKennung(QString::fromUtf8("ArtikelNr;Menge\r\nA-100;2"), QStringConverter::Utf16LE).sliced(2),
         "(ANSI (Windows-1252)) enthält in Zeile 1 Null-Zeichen"},
    };
    for (const auto& f : fälle) {
        const QString pfad = datei(f.inhalt);
        // The column lists stay empty without giving a reason; the text for the user comes from
        // the preview.
        EXPECT_EQ(ZeilenImportSpaltenLaden(pfad, ";").Spalten, QStringList()) << f.name;
        const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(wahl(pfad));
        EXPECT_TRUE(v.Meldung.startsWith("Die Datei " + pfad + " ")) << f.name;
        EXPECT_TRUE(v.Meldung.contains(QString::fromUtf8(f.meldung))) << v.Meldung.toStdString();
        // The same text fills both places, so the reason can still be read in the preview after a
        // message has been closed.
        EXPECT_EQ(v.Info, v.Meldung);
        EXPECT_TRUE(v.Rückzeilen.isEmpty()) << f.name;
        EXPECT_FALSE(v.ImportMöglich) << f.name;
    }
}

// A file without a header line: its first line is an article like the others,
// the columns are numbered, and what the preview leaves out is said.
TEST_F(ZeilenImport, DateiOhneÜberschrift) {
    artikel("4711", "9.5");
    // One row for each outcome of the selection below: 4711 fits, the second has the right
    // customer but no article number, and 4712 belongs to customer K2.
    const QString ohne = datei("4711;2;K1\r\n;5;K1\r\n4712;1,5;K2\r\n");
    // The quantity 2 in the first line speaks against a header, since a column name is hardly a
    // bare number.
    EXPECT_FALSE(ZeilenImportÜberschriftVermutet(ZeilenImportDateianfang(ohne, 1).value(0), ";"));
    EXPECT_EQ(ZeilenImportDateianfang(ohne, 2), (QStringList{"4711;2;K1", ";5;K1"}));
    // The names are counted from the fields of the first line, which itself stays among the data.
    // The empty rest that makes the fourth row here is dropped later by the preview.
    const ZeilenImportDatei d = ZeilenImportDateiLesen(ohne, ";", false);
    EXPECT_EQ(d.Spalten, (QStringList{"Spalte 1", "Spalte 2", "Spalte 3"}));
    EXPECT_EQ(d.Zeilen.size(), 4) << "every line is data, the empty rest after the last CR LF too";
    EXPECT_EQ(ZeilenImportSpaltenLaden(ohne, ";", false).Spalten.size(), 3);

    ZeilenImportWahl w = wahl(ohne, "Spalte 1", "Spalte 2");
    w.Überschrift = false;
    w.Spalten[ZielKundenNr] = "Spalte 3";
    w.KundenSelektion = true;
    w.KundenNr = "K1";
    const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(w);
    EXPECT_EQ(v.Rückzeilen, "4711;;2\r\n") << "the first article is kept";
    // The counts add up to the three lines of the file: one taken, one without an article number,
    // one outside the selection. No line about a skipped header appears, because none was skipped.
    EXPECT_EQ(v.Info, "Anzahl Artikel in Importdatei: 1\rdavon sind gespeicherte Artikel: 1\r"
                      "übergangen ohne Artikel-Nr.: 1\rnicht in der Selektion: 1");

    // Read as headed, the same file loses its first article: the preview says so.
    w.Überschrift = true;
    // With the header switch on, the values of the first line serve as column names, so the
    // columns are now called "4711", "2" and "K1".
    w.Spalten = {"4711", "2", "", "K1", ""};
    EXPECT_TRUE(ZeilenImportVorschauAufbauen(w).Info.endsWith("Zeile 1 als Spaltenüberschriften übergangen\r"
                                                              "übergangen ohne Artikel-Nr.: 1\rnicht in der Selektion: 1"));

    // A field that is a number after trimming, such as " -1 " or "2,5", marks the first line as
    // data. "Kunde 7" merely contains a digit and still passes as a name, and an empty first line
    // is taken for a header.
    const struct {
        const char* erste;
        bool überschrift;
    } fälle[] = {{"ArtikelNr;Menge", true}, {"Art;Menge;Kunde 7", true}, {"A1;3", false},
                 {"A1;2,5", false},         {"A1; -1 ", false},        {"", true}};
    for (const auto& f : fälle)
        EXPECT_EQ(ZeilenImportÜberschriftVermutet(ZeilenImportDateianfang(datei(QByteArray(f.erste) + "\r\nA2;1\r\n"), 1).value(0), ";"),
                  f.überschrift)
            << f.erste;
}

TEST_F(ZeilenImport, Selektionen) {
    // Each row sets one trap: lower case, a prefix before the customer number, the searched
    // letters in the middle, a trailing blank after the customer number, and a different order
    // number.
    const QString pfad = datei("ArtikelNr;Menge;Kunde;Order\r\nab-1;1;10001;X1\r\nAB2;1;K10001;x2\r\n"
                               "XAB;1;10001;X3\r\nab3;1;10001 ;X4\r\nAB4;1;10001;Y5");
    // Reduces a preview to the article numbers in the first column, in file order.
    auto nummern = [](const ZeilenImportVorschau& v) {
        QStringList n;
        for (const QStringList& z : v.Dateizeilen) n << z[0];
        return n;
    };
    ZeilenImportWahl w = wahl(pfad);
    // Compares the beginning without regard to case: "ab-1" is taken, while "XAB" merely contains
    // the letters and drops out.
    w.ArtikelBeginn = "AB";
    EXPECT_EQ(nummern(ZeilenImportVorschauAufbauen(w)), (QStringList{"ab-1", "AB2", "ab3", "AB4"}));
    w.Spalten[ZielKundenNr] = "Kunde";
    w.KundenSelektion = true;
    // The selections add up, so a row has to pass the article and the customer test. The customer
    // number must match as a whole: "K10001" and "10001 " with its blank both fail, which leaves
    // ab-1 and AB4.
    w.KundenNr = "10001";
    EXPECT_EQ(nummern(ZeilenImportVorschauAufbauen(w)), (QStringList{"ab-1", "AB4"})) << "equal, untrimmed";
    w.Spalten[ZielOrderNr] = "order";
    // Tested like the article prefix, so "x" takes X1; Y5 removes AB4 from the remaining two.
    w.OrderBeginn = "x";
    EXPECT_EQ(nummern(ZeilenImportVorschauAufbauen(w)), QStringList{"ab-1"});
    // The customer switch without its column names nothing to select by.
    w.Spalten[ZielKundenNr] = "Fehlt";
    const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(w);
    // Refused rather than imported without the filter, because otherwise lines of other customers
    // would slip into the transaction.
    EXPECT_EQ(v.Meldung, "Die Spalte für die Prüfung auf die KundenNr wurde nicht gefunden!");
    EXPECT_FALSE(v.ImportMöglich);
}

TEST_F(ZeilenImport, Spaltenmeldungen) {
    const QString pfad = datei("ArtikelNr;Menge\r\n4711;2");
    // Two texts are expected because they behave differently. A column that is merely unassigned
    // shows up in the info alone, as the user may still be choosing. Once an assigned name is not
    // found, Meldung is filled too, and then it carries the full text, including the part about
    // the unassigned column.
    struct Fall {
        const char* artikel;
        const char* menge;
        const char* meldung;
        const char* info;
    } fälle[] = {
        {"", "Menge", "", "Die Spalte für die Artikel-Nummer wurde noch nicht zugewiesen!"},
        {"Nr", "Menge", "Die Spalte für die Artikel-Nummer wurde nicht gefunden!",
         "Die Spalte für die Artikel-Nummer wurde nicht gefunden!"},
        {"ArtikelNr", "", "", "Die Spalte für die Liefermenge wurde noch nicht zugewiesen!"},
        {"", "Anzahl",
         "Die Spalte für die Artikel-Nummer wurde noch nicht zugewiesen!\rDie Spalte für die Liefermenge wurde nicht gefunden!",
         "Die Spalte für die Artikel-Nummer wurde noch nicht zugewiesen!\rDie Spalte für die Liefermenge wurde nicht gefunden!"},
    };
    for (const Fall& f : fälle) {
        const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(wahl(pfad, f.artikel, f.menge));
        EXPECT_EQ(v.Meldung, QString::fromUtf8(f.meldung)) << f.artikel << "/" << f.menge;
        EXPECT_EQ(v.Info, QString::fromUtf8(f.info));
        EXPECT_FALSE(v.ImportMöglich);
    }
    // No file chosen and a file that does not exist are told apart, and both are reported before
    // the columns are looked at.
    EXPECT_EQ(ZeilenImportVorschauAufbauen(wahl("")).Meldung, "Die Datei für den Artikelimport wurde noch nicht ausgewählt!");
    EXPECT_EQ(ZeilenImportVorschauAufbauen(wahl(dir.file("fehlt.csv"))).Meldung,
              "Die Datei für den Artikelimport ist nicht vorhanden!");
}

// An order number holding a line break goes out quoted and comes back as one
// value of one row; the rows after it keep their file lines for the messages.
TEST_F(ZeilenImport, ZeilenumbruchImFeldKommtAlsEinWertZurück) {
    // Chr(13) and Chr(10) put the line break into the stored value from within the SQL text.
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, OrderNr) "
              "VALUES (1, 1, 'A', '4711', 2, 'Lager A' & Chr(13) & Chr(10) & 'Fach 3')");
    // Begins with a blank before the quote. The reader drops blanks in front of an opening quote,
    // so the export has to quote this value as well, or the blank and the quotes would be lost on
    // the way back.
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, OrderNr) "
              "VALUES (1, 2, 'A', '4712', 1, ' \"Eilt\"')");
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge) VALUES (1, 3, 'A', '4713', 1)");
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgangszeilen WHERE VorgangNr = 1 ORDER BY ZeilenNr", jet::dbOpenDynaset);
    // The customer number is not among the columns inserted above: it is passed in and repeated in
    // each row. A Null quantity becomes an empty field, and the last row ends without a line
    // break.
    const QString text = ZeilenExportText(zeilen, "10001", ";");
    EXPECT_EQ(text, "ArtikelNr;OrderNr;KundenNr;Liefermenge;Bestellmenge\r\n4711;\"Lager A\r\nFach 3\";10001;2;\r\n"
                    "4712;\" \"\"Eilt\"\"\";10001;1;\r\n4713;;10001;1;");
    // The text is plain ASCII, so toLatin1 gives the same bytes that Windows-1252 would.
    const QString pfad = dir.write("export.csv", text.toLatin1());
    ZeilenImportWahl w = wahl(pfad, "ArtikelNr", "Liefermenge");
    w.Spalten[ZielOrderNr] = "OrderNr";
    const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(w);
    ASSERT_EQ(v.Dateizeilen.size(), 3);
    EXPECT_EQ(v.Dateizeilen[0][1], "Lager A\r\nFach 3");
    EXPECT_EQ(v.Zeilennummern, (QList<qint64>{2, 4, 5}));
    // The rows handed back quote the break again. Splitting that text at CR LF before looking at
    // the quotes would turn three rows into four.
    const QList<ImportZeile> rück = ImportZeilenLesen(v.Rückzeilen, ";", v.Zeilennummern);
    ASSERT_EQ(rück.size(), 3);
    EXPECT_EQ(rück[0].OrderNr, "Lager A\r\nFach 3");
    EXPECT_EQ(rück[1].OrderNr, " \"Eilt\"");
    EXPECT_EQ(rück[2].ArtikelNr, "4713");
    EXPECT_EQ(rück[2].Dateizeile, 5);
}

// The export of a transaction with fractional quantities and an order number
// holding both separators reads back with the same numbers and quantities,
// whichever separator wrote it.
TEST_F(ZeilenImport, ExportUndRückweg) {
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, Bestellmenge) "
              "VALUES (1, 1, 'A', '4711', 2, 3)");
    // A text line without an article; it must not appear in the export, which therefore has two
    // rows for three lines.
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, Bezeichnung) VALUES (1, 2, 'T', 'Text')");
    // The order number contains both separators, so it needs quotes in either run, while the
    // quantity 1,5 needs them with the comma alone.
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, OrderNr) "
              "VALUES (1, 3, 'A', '4712', 1.5, 'X;1,2')");
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgangszeilen WHERE VorgangNr = 1 ORDER BY ZeilenNr", jet::dbOpenDynaset);
    const struct {
        const char* trenner;
        const char* text;
        const char* rückzeilen;
    } fälle[] = {{";", "ArtikelNr;OrderNr;KundenNr;Liefermenge;Bestellmenge\r\n4711;;10001;2;3\r\n4712;\"X;1,2\";10001;1,5;",
                  "4711;;2;3\r\n4712;\"X;1,2\";1,5;\r\n"},
                 {",", "ArtikelNr,OrderNr,KundenNr,Liefermenge,Bestellmenge\r\n4711,,10001,2,3\r\n4712,\"X;1,2\",10001,\"1,5\",",
                  "4711,,2,3\r\n4712,\"X;1,2\",\"1,5\",\r\n"}};
    for (const auto& f : fälle) {
        // The same recordset is exported in both rounds and once more below, so ZeilenExportText
        // may not depend on where the previous run left the current record.
        const QString text = ZeilenExportText(zeilen, "10001", f.trenner);
        EXPECT_EQ(text, f.text) << f.trenner;
        const QString pfad = dir.write("export.csv", text.toLatin1());
        ZeilenImportWahl w = wahl(pfad, "ArtikelNr", "Liefermenge");
        w.Trenner = f.trenner;
        w.Spalten[ZielBestellmenge] = "Bestellmenge";
        w.Spalten[ZielOrderNr] = "OrderNr";
        w.Spalten[ZielKundenNr] = "KundenNr";
        // Selecting by customer checks the exported KundenNr column along the way: if it were
        // empty or shifted, both rows would drop out.
        w.KundenSelektion = true;
        w.KundenNr = "10001";
        const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(w);
        EXPECT_EQ(v.Rückzeilen, f.rückzeilen) << f.trenner;
        const QList<ImportZeile> rück = ImportZeilenLesen(v.Rückzeilen, f.trenner);
        ASSERT_EQ(rück.size(), 2) << f.trenner;
        EXPECT_EQ(rück[0].Liefermenge, 2) << f.trenner;
        EXPECT_EQ(rück[0].Bestellmenge, 3.0) << f.trenner;
        EXPECT_EQ(rück[1].ArtikelNr, "4712") << f.trenner;
        EXPECT_EQ(rück[1].OrderNr, "X;1,2") << f.trenner;
        EXPECT_EQ(rück[1].Liefermenge, 1.5) << f.trenner;
        // The Null in the database comes back as no value, not as 0, which would state that
        // nothing was ordered.
        EXPECT_FALSE(rück[1].Bestellmenge) << f.trenner;
        EXPECT_TRUE(rück[1].Mengenfehler.isEmpty()) << f.trenner;
    }

    // Written whole or not at all; a failure is told.
    const QString text = ZeilenExportText(zeilen, "10001", ";");
    const QString ziel = dir.file("ziel.csv");
    ASSERT_TRUE(ZeilenExportSpeichern(ziel, text).istErledigt());
    EXPECT_EQ(DateiBytesLesen(ziel), text.toLatin1());
    // The folder does not exist. The failure comes back in the result, and the last check of this
    // test shows that it opens no message box.
    EXPECT_TRUE(ZeilenExportSpeichern(dir.file("fehlt/ziel.csv"), text).istFehlgeschlagen());
    // The ending is added only where it is missing, and an existing one is recognised in upper
    // case too.
    EXPECT_EQ(ZeilenExportDateiname("/d/export"), "/d/export.csv");
    EXPECT_EQ(ZeilenExportDateiname("/d/EXPORT.CSV"), "/d/EXPORT.CSV");
    EXPECT_TRUE(d->shown().empty());
}

// An article number with letters 1252 lacks would come back with "?": refused
// before the replace question, the older file kept.
TEST_F(ZeilenImport, ExportMitZeichenAußerhalbVon1252Verweigert) {
    const QString ziel = dir.write("ziel.csv", "alt");
    const Ergebnis ergebnis = ZeilenExportSpeichern(ziel, "ArtikelNr;OrderNr\r\nA1;\r\nŁ-1;\r\nȘ-2;");
    EXPECT_TRUE(ergebnis.istFehlgeschlagen());
    EXPECT_EQ(ergebnis.grund(), "Die Datei " + ziel + " wurde nicht geschrieben: 2 Zeilen enthalten Zeichen, die es in "
                                "ANSI (Windows-1252) nicht gibt und die als „?“ verloren gingen, zuerst Zeile 3: „Ł-1;“.");
    EXPECT_EQ(DateiBytesLesen(ziel), "alt");
    // No reply was queued and none was needed: asking whether to replace a file that will not be
    // written would mislead the user.
    EXPECT_TRUE(d->shown().empty());
}

// An older export file is replaced only after "Ja"; "Nein" is the user's cancel.
TEST_F(ZeilenImport, VorhandeneExportdateiNurNachFrageErsetzt) {
    const QString ziel = dir.file("ziel.csv");
    for (const auto antwort : {dialogs::Answer::No, dialogs::Answer::Yes}) {
        // Both rounds start from the old content and an empty list of shown messages, so the count
        // of one further down belongs to this round.
        dir.write("ziel.csv", "alt");
        d->clear();
        // Has to be queued before the call, because the question is asked while
        // ZeilenExportSpeichern runs.
        d->answer(antwort);
        const Ergebnis ergebnis = ZeilenExportSpeichern(ziel, "neu");
        const bool ja = antwort == dialogs::Answer::Yes;
        // "Nein" counts as cancelled, a state apart from failure, so a caller can stay silent
        // instead of reporting an error.
        EXPECT_EQ(ergebnis.istAbgebrochen(), !ja);
        EXPECT_EQ(ergebnis.istErledigt(), ja);
        EXPECT_EQ(DateiBytesLesen(ziel), ja ? "neu" : "alt");
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].text, "Die Datei " + ziel + " existiert bereits. Ersetzen?");
    }
}

} // namespace
} // namespace zarfin::test
