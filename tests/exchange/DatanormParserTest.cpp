// The Datanorm 4 and 5 reader fed line by line on a company file: article,
// renumbering, text, price and customer-number records by version, the two
// headers with the currency decision, the price rule, the end record, the
// lock-limit stop and the per-file state.
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "exchange/DatanormParser.h"
#include "exchange/LineScanner.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/system/CodePage.h"
#include "support/OffeneFirma.h"

#include <map>

namespace zarfin {
namespace {

using dialogs::Answer;

// A line as the scanner reads an OEM file: its OEM 850 bytes taken as code page 1252.
QString oem(const QString& text) { return system::toUnicode(system::fromUnicode(text, system::CodePage::Oem850)); }

// A ";" line with the given fields by number, the others empty.
QString felder(const std::map<int, QString>& f) {
    // The map is sorted, so its last key gives the number of fields; it must not be empty, and
    // keys start at 1. Fields 1, 3 and 5 give "P;;P1;;x". An entry such as {13, ""} only lengthens
    // the line to 13 fields.
    QStringList teile(f.rbegin()->first);
    for (const auto& [n, text] : f) teile[n - 1] = text;
    return teile.join(u';');
}

// A Datanorm 4 header: date DDMMYY, three texts, version and currency at fixed columns.
QString dn4Kopf(const QString& datum, const QString& währung, const QString& text1 = "Elektro Muster GmbH") {
    // The columns follow from the lengths: 2 + 6 characters, then 40, 40 and 35 make 123, so the
    // version stands in columns 124 and 125 and the currency from 126. leftJustified pads but does
    // not cut, so a text longer than its column would push both out of place.
    QString z = QStringLiteral("V ") + datum;
    z += text1.leftJustified(40) + QString("Katalog 2026").leftJustified(40) + QString("Seite 3").leftJustified(35);
    return z + "04" + währung;
}

QString dn5Kopf(const QString& art, const QString& währung, const QString& datum = "20240131") {
    return felder({{1, "V"}, {2, "050"}, {3, art}, {4, datum}, {5, währung}, {6, "Sortiment"}, {7, "Muster"},
                   {8, "Muster GmbH"}, {9, "Zeile9"}, {10, "Zeile10"}, {11, "Zeile11"}, {12, "Zeile12"},
                   {13, "D"}, {14, "12345"}, {15, "Köln"}});
}

struct Datanorm : test::OffeneFirma {
    DatanormParser parser;
    LineScanner scanner;

    void SetUp() override {
        OffeneFirma::SetUp();
        AktuelleHauptwährung = "EUR";
        scanner.setSeparator(";");
        parser.PreisDezimalstellen = 2;
        // The run is opened once, Begin is called for each file. Without a header line the parser
        // then reads Datanorm 5 positions, which is why many tests feed records straight away.
        parser.RunBeginnen();
        parser.Begin();
    }
    void zeile(const QString& text) {
        // Each text takes the detour through OEM bytes read as 1252, so the umlauts expected in
        // the tables come out right only if the parser converts them back.
        scanner.setLine(oem(text));
        parser.Scan(scanner, OhneFortschritt());
    }
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    static QVariant wert(const QString& tabelle, const QString& nummer, const QString& feld) {
        jet::Recordset r = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT [%1] FROM %2 WHERE Nummer = '%3'").arg(feld, tabelle, nummer), jet::dbOpenSnapshot);
        // The marker separates a missing row from a row whose field is Null; both would otherwise
        // come back as an empty QVariant.
        return r.Eof() ? QVariant(QStringLiteral("<fehlt>")) : r.value(0);
    }
    static QVariant artikel(const QString& nummer, const QString& feld) { return wert("Artikel", nummer, feld); }
    static QString text(const QString& nummer) { return wert("Textbausteine", nummer, "Text").toString(); }
    static qint64 anzahl(const QString& tabelle) {
        return HauptDatenbank.OpenRecordset("SELECT * FROM " + tabelle, jet::dbOpenSnapshot).RecordCount();
    }
    void dn4() {
        // The header asks whether to start, so the reply has to be queued before the line is fed.
        // EUR equals the main currency set in SetUp, so prices stay unconverted. The Datanorm 4
        // positions then hold until the next Begin or a Datanorm 5 header.
        d->answer(Answer::Yes);
        zeile(dn4Kopf("150399", "EUR"));
        // A fatal assertion leaves only this helper; the calling test would carry on.
        ASSERT_TRUE(parser.Datanorm4Datei());
    }
};

// Datanorm 5 article: short text 1 field 4, 2 field 5, unit 6, price kind 7,
// price unit 8, price 9, group 12, search name 13, text mode 23, long text 24, VAT 29.
QString dn5A(const QString& flag, const QString& nummer, std::map<int, QString> mehr = {}) {
    // The price field counts hundredths, so "0001234" becomes 12.34, and price kind 1 sends it to
    // Preis. Short text 2 has blanks on both sides to show that they are trimmed.
    std::map<int, QString> f = {{1, "A"}, {2, flag}, {3, nummer}, {4, "Kabel grün"}, {5, " 3x1,5 "}, {6, "m"},
                                {7, "1"}, {8, "100"}, {9, "0001234"}, {12, "WG1"}, {13, "KABEL"}, {23, "0"}};
    // Given fields replace the defaults or add new ones, such as VAT in field 29, which also
    // lengthens the line.
    for (const auto& [n, t] : mehr) f[n] = t;
    return felder(f);
}

TEST_F(Datanorm, Datanorm5ArticleWritesItsFields) {
    zeile(dn5A("N", "4711", {{29, "3"}}));
    EXPECT_EQ(artikel("4711", "Suchname"), "KABEL");
    EXPECT_EQ(artikel("4711", "Bezeichnung"), "Kabel grün\r\n3x1,5");
    EXPECT_EQ(artikel("4711", "Mengeneinheit"), "m");
    EXPECT_EQ(artikel("4711", "PreisproMenge").toDouble(), 100);
    EXPECT_EQ(artikel("4711", "Warengruppe"), "WG1");
    // The record's VAT code 3 is stored as key 2. The code is matched as text, since "03" further
    // down leaves the key as it was.
    EXPECT_EQ(artikel("4711", "UStSchlüssel").toInt(), 2);
    EXPECT_EQ(artikel("4711", "Preis").toDouble(), 12.34);
    EXPECT_TRUE(artikel("4711", "EK").isNull());

    // Purchase price, option "Kurztext1 als Suchname", price unit 0 and VAT "03" keep their fields.
    parser.Kurztext1AlsSuchname = true;
    zeile(dn5A("A", "4711", {{7, "2"}, {8, "0"}, {9, "0000995"}, {29, "03"}}));
    EXPECT_EQ(artikel("4711", "Suchname"), "Kabel grün");
    EXPECT_EQ(artikel("4711", "PreisproMenge").toDouble(), 100);
    EXPECT_EQ(artikel("4711", "UStSchlüssel").toInt(), 2);
    EXPECT_EQ(artikel("4711", "EK").toDouble(), 9.95);
    EXPECT_EQ(artikel("4711", "Preis").toDouble(), 12.34);

    // Price kind 3 writes no price; an unknown flag changes nothing.
    zeile(dn5A("A", "4711", {{7, "3"}, {9, "0009999"}}));
    zeile(dn5A("X", "4712"));
    EXPECT_EQ(artikel("4711", "Preis").toDouble(), 12.34);
    EXPECT_EQ(artikel("4712", "Nummer"), "<fehlt>");
    // The first record counts as new. Both "A" records count as changed, even the one with price
    // kind 3 that wrote no price, while flag "X" counts nowhere.
    EXPECT_EQ(parser.Zähler().NeueArtikel, 1);
    EXPECT_EQ(parser.Zähler().GeänderteArtikel, 2);
}

TEST_F(Datanorm, NewFlagForAnExistingArticleKeepsWhatTheRecordDoesNotWrite) {
    // These three fields have no counterpart in the record. Deleting and inserting the article
    // anew would lose them, so "N" for an existing number has to update the row in place.
    sql("INSERT INTO Artikel (Nummer, Bestand, Umsatz, Bemerkung) VALUES ('4711', 7, 120, 'Lager 3')");
    zeile(dn5A("N", "4711"));
    EXPECT_EQ(artikel("4711", "Bestand").toDouble(), 7);
    EXPECT_EQ(artikel("4711", "Umsatz").toDouble(), 120);
    EXPECT_EQ(artikel("4711", "Bemerkung"), "Lager 3");
    EXPECT_EQ(artikel("4711", "Preis").toDouble(), 12.34);
    EXPECT_EQ(anzahl("Artikel"), 1);
    // Still counted as new; "A" for a missing article adds it, counted as changed.
    zeile(dn5A("A", "4713"));
    EXPECT_EQ(artikel("4713", "Mengeneinheit"), "m");
    EXPECT_EQ(parser.Zähler().NeueArtikel, 1);
    EXPECT_EQ(parser.Zähler().GeänderteArtikel, 1);
}

TEST_F(Datanorm, Datanorm4ArticleReadsItsPositionsAndPriceUnitCodes) {
    dn4();
    // DN4: mode 4 (first character), short texts 5 and 6, kind 7, unit code 8, unit 9, price 10, group 12.
    const struct {
        // Codes 1, 2 and 3 stand for 10, 100 and 1000, an empty code and 0 for 1, and a larger
        // number such as 5 is taken as the quantity itself.
        const char* code;
        double menge;
    } fälle[] = {{"", 1}, {"0", 1}, {"1", 10}, {"2", 100}, {"3", 1000}, {"5", 5}};
    int i = 0;
    for (const auto& f : fälle) {
        const QString nr = QString::number(100 + i++);
        zeile(felder({{1, "A"}, {2, "N"}, {3, nr}, {4, "12"}, {5, "Schalter"}, {6, "weiß"}, {7, "1"},
                      {8, f.code}, {9, "Stk"}, {10, "0001000"}, {12, "WG4"}, {13, ""}}));
        EXPECT_EQ(artikel(nr, "PreisproMenge").toDouble(), f.menge) << f.code;
    }
    // Field 4 holds "12", but only its first character is the text mode, so 1 is remembered.
    EXPECT_EQ(parser.LetztesTextkennzeichen(), 1);
    EXPECT_EQ(artikel("100", "Suchname"), "Schalter");
    EXPECT_EQ(artikel("100", "Mengeneinheit"), "Stk");
    EXPECT_EQ(artikel("100", "Warengruppe"), "WG4");
    EXPECT_EQ(artikel("100", "Preis").toDouble(), 10);
    // Mode 1 without a long text: only short text 2.
    EXPECT_EQ(artikel("100", "Bezeichnung"), "weiß");
    // A Datanorm 4 B record changes nothing.
    zeile("B;L;100");
    // In Datanorm 5 the same kind of line deletes the article, so this depends on the header's
    // version.
    EXPECT_EQ(artikel("100", "Nummer"), "100");
}

TEST_F(Datanorm, TextModesBuildTheDescription) {
    sql("INSERT INTO Textbausteine (Nummer, Text) VALUES ('L1', 'Langtext')");
    // The row starts as "alt", which makes visible what a mode leaves alone. Mode 0 with an empty
    // short text 1 keeps "alt" as first line and adds short text 2. In mode 3 a missing long text
    // L9 keeps "alt", and so does the unknown mode 9. Mode 2 with an empty short text 1, however,
    // clears the description. In mode 1 the long text takes the place of short text 1.
    const struct {
        const char* modus;
        const char* kurz1;
        const char* kurz2;
        const char* langtext;
        const char* bezeichnung;
    } fälle[] = {
        {"0", "Kabel", "3x1,5", "L1", "Kabel\r\n3x1,5"},
        {"0", "Kabel", "", "L1", "Kabel"},
        {"0", "", "3x1,5", "L1", "alt\r\n3x1,5"},
        {"4", "Kabel", "3x1,5", "L1", "Kabel\r\n3x1,5\r\nLangtext"},
        {"5", "Kabel", "", "L1", "Kabel"},
        {"6", "Kabel", "", "L1", "Kabel\r\nLangtext"},
        {"6", "Kabel", "", "L9", "Kabel"},
        {"1", "Kabel", "3x1,5", "L1", "Langtext\r\n3x1,5"},
        {"2", "", "3x1,5", "L1", ""},
        {"3", "Kabel", "3x1,5", "L1", "Langtext"},
        {"3", "Kabel", "", "L9", "alt"},
        {"9", "Kabel", "3x1,5", "L1", "alt"},
    };
    for (const auto& f : fälle) {
        // A fresh row for each case keeps one case's description from becoming the starting text
        // of the next.
        sql("DELETE FROM Artikel");
        sql("INSERT INTO Artikel (Nummer, Bezeichnung) VALUES ('1', 'alt')");
        zeile(dn5A("A", "1", {{4, f.kurz1}, {5, f.kurz2}, {23, f.modus}, {24, f.langtext}}));
        EXPECT_EQ(artikel("1", "Bezeichnung").toString(), QString::fromUtf8(f.bezeichnung))
            << f.modus << " " << f.kurz1 << " " << f.langtext;
    }
}

TEST_F(Datanorm, RenumberingAndDeletionRecords) {
    sql("INSERT INTO Artikel (Nummer, Bestand) VALUES ('ALT', 4)");
    // Renumbering changes the key of the existing row, so the stock of 4 moves along to the new
    // number.
    zeile("B;A;ALT;NEU");
    EXPECT_EQ(artikel("NEU", "Bestand").toDouble(), 4);
    EXPECT_EQ(artikel("ALT", "Nummer"), "<fehlt>");
    // When the old number is missing, an article with the new number is created. It counts as
    // changed, which makes two together with the first renumbering.
    zeile("B;A;FEHLT;NEU2");
    EXPECT_EQ(artikel("NEU2", "Nummer"), "NEU2");
    zeile("B;L;NEU");
    zeile("B;L;GIBTSNICHT");
    EXPECT_EQ(artikel("NEU", "Nummer"), "<fehlt>");
    EXPECT_EQ(parser.Zähler().GeänderteArtikel, 2);
    // Deleting a number that is not there is passed over without being counted.
    EXPECT_EQ(parser.Zähler().GelöschteArtikel, 1);
}

// A record stored without a value its field cannot take counts as taken with a
// note, as in Datanorm 3, whatever the version; only a record not stored is refused.
TEST_F(Datanorm, ARecordStoredWithoutOneFieldIsTakenWithANote) {
    const QString rolle = "Meter-Rolle"; // one character more than a unit holds
    sql("INSERT INTO Artikel (Nummer) VALUES ('ALT')");
    const struct {
        bool dn4;
        // The 21 nines are longer than Nummer holds, so the article keeps its old number ALT and
        // the record still counts as taken, with a note.
        QString zeile, nummer, feld;
    } fälle[] = {
        {false, dn5A("N", "4711", {{6, rolle}}), "4711", "Mengeneinheit"},
        {false, "B;A;ALT;" + QString(21, u'9'), "ALT", "Nummer"},
        {true, felder({{1, "A"}, {2, "N"}, {3, "100"}, {4, "0"}, {5, "Schalter"}, {9, rolle}, {13, ""}}), "100",
         "Mengeneinheit"},
    };
    qint64 n = 0;
    for (const auto& f : fälle) {
        // The case with the Datanorm 4 header has to stand last, because the parser stays with
        // those positions afterwards. The header is not counted as a record, so the totals still
        // match n.
        if (f.dn4) dn4();
        zeile(f.zeile);
        ++n;
        EXPECT_EQ(artikel(f.nummer, "Nummer"), f.nummer) << f.zeile.toStdString();
        EXPECT_EQ(parser.Bilanz().Übernommen(), n) << f.zeile.toStdString();
        EXPECT_EQ(parser.Bilanz().Abgewiesen(), 0) << f.zeile.toStdString();
        EXPECT_EQ(parser.Bilanz().Vermerke(), n) << f.zeile.toStdString();
        // The reasons pile up over the cases, one for each record, so the newest one is at the
        // back.
        ASSERT_EQ(parser.Bilanz().Gründe().size(), n);
        EXPECT_TRUE(parser.Bilanz().Gründe().back().second.startsWith(
            "Satzart " + f.zeile.left(1) + ": ohne ein Feld gespeichert: Feld " + f.feld + ", Wert „"))
            << parser.Bilanz().Gründe().back().second.toStdString();
    }
}

TEST_F(Datanorm, TextBlocksOverSeveralLines) {
    // DN5 T: number 3, line 5, text 6.
    zeile("T;N;TB1;;1;Anschluss");
    zeile("T;N;TB1;;2;nach VDE");
    EXPECT_EQ(text("TB1"), "Anschluss\r\nnach VDE");
    EXPECT_EQ(wert("Textbausteine", "TB1", "Textart"), "T");
    // A continuation of a missing block starts it and counts it.
    zeile("T;A;TB2;;2;Fortsetzung");
    EXPECT_EQ(text("TB2"), "Fortsetzung");
    // A first line "A" replaces the block with its search name.
    sql("UPDATE Textbausteine SET Suchname = 'Such' WHERE Nummer = 'TB1'");
    zeile("T;A;TB1;;1;Neu");
    EXPECT_EQ(text("TB1"), "Neu");
    EXPECT_TRUE(wert("Textbausteine", "TB1", "Suchname").isNull());
    // The first "L" line removes the whole block. The second finds nothing left and must not be
    // counted again.
    zeile("T;L;TB2;;1;");
    zeile("T;L;TB2;;2;");
    EXPECT_EQ(text("TB2"), "<fehlt>");
    const DatanormZähler erwartet{.NeueTextbausteine = 2, .GeänderteTextbausteine = 1, .GelöschteTextbausteine = 1};
    EXPECT_EQ(parser.Zähler(), erwartet);
}

TEST_F(Datanorm, Datanorm4TextLinesTakeTheSecondTextAndTheERecord) {
    dn4();
    // One Datanorm 4 line carries two texts, in fields 7 and 10, and each becomes a line of its
    // own in the block.
    zeile(felder({{1, "T"}, {2, "N"}, {3, "TB4"}, {5, "1"}, {7, "Zeile eins"}, {10, "Zusatz"}}));
    // With Datanorm 4 positions an "E" record with a flag and a block number continues the block
    // like a "T" record, instead of ending the file.
    zeile(felder({{1, "E"}, {2, "N"}, {3, "TB4"}, {5, "2"}, {7, "Zeile zwei"}}));
    EXPECT_EQ(text("TB4"), "Zeile eins\r\nZusatz\r\nZeile zwei");
    EXPECT_TRUE(d->shown().size() == 1); // only the header question, no end-record box
}

TEST_F(Datanorm, ArticleTextRecordsByKind) {
    sql("INSERT INTO Textbausteine (Nummer, Text) VALUES ('R1', 'Rohr DN $$$ x $$ mm')");
    sql("INSERT INTO Textbausteine (Nummer, Text) VALUES ('H1', 'Hinweis')");
    // Mode 5 lets D records extend the description.
    zeile(dn5A("N", "R", {{4, "Rohr"}, {5, ""}, {23, "5"}}));
    // DN5 D: flag 2, article 3, line 4, kind 5, text 6, block 7.
    zeile("D;N;R;1;E;100$5;R1");
    // The values are separated by "$" and fill the runs of "$" in the block in order: "100" fits
    // the three places exactly, "5" fills one of two and leaves the other "$" standing.
    EXPECT_EQ(artikel("R", "Bezeichnung"), "Rohr\r\nRohr DN 100 x 5$ mm");
    // The next merge for the same article fills the runs left open; a long value is cut.
    zeile("D;N;R;1;E;$$ABCDEF;R1");
    // Only one place was still open, so just the "A" of "ABCDEF" fits. The filled text replaces
    // the earlier one; no second copy is appended.
    EXPECT_EQ(artikel("R", "Bezeichnung"), "Rohr\r\nRohr DN 100 x 5A mm");
    zeile("D;N;R;1;T;;H1");
    zeile("D;N;R;1;F;frei;");
    EXPECT_EQ(artikel("R", "Bezeichnung"), "Rohr\r\nRohr DN 100 x 5A mm\r\nHinweis\r\nfrei");
    // The free text also became a text block under the article's number.
    EXPECT_EQ(text("R"), "frei");
    // With this option on, a free text still extends the description, where "noch" shows up
    // further down, but the text block keeps its old content "frei".
    parser.DimTextSpeichern = true;
    zeile("D;N;R;2;F;noch;");
    EXPECT_EQ(text("R"), "frei");
    // "L" with a free text deletes the block and leaves the description.
    parser.DimTextSpeichern = false;
    zeile("D;L;R;1;F;frei;");
    EXPECT_EQ(text("R"), "<fehlt>");
    EXPECT_EQ(artikel("R", "Bezeichnung"), "Rohr\r\nRohr DN 100 x 5A mm\r\nHinweis\r\nfrei\r\nnoch");

    // Mode 0: the description stays, the free text still becomes a block.
    zeile(dn5A("N", "K", {{4, "Kabel"}, {5, ""}, {23, "0"}}));
    // The text mode of the last article record decides whether a D record may touch the
    // description, so mode 0 blocks it here where mode 5 above allowed it.
    zeile("D;N;K;1;F;frei;");
    EXPECT_EQ(artikel("K", "Bezeichnung"), "Kabel");
    EXPECT_EQ(text("K"), "frei");
}

TEST_F(Datanorm, Datanorm4ArticleTextHasTwoGroups) {
    sql("INSERT INTO Textbausteine (Nummer, Text) VALUES ('H1', 'Hinweis')");
    dn4();
    zeile(felder({{1, "A"}, {2, "N"}, {3, "R"}, {4, "2"}, {5, "Rohr"}, {7, "1"}, {10, "100"}}));
    // Group 1: kind 5, block 6, text 7; group 2: kind 9, block 10, text 11.
    zeile(felder({{1, "D"}, {2, "N"}, {3, "R"}, {4, "1"}, {5, "T"}, {6, "H1"}, {9, "F"}, {11, "frei"}}));
    // Both groups are worked off in order: kind T brings in the text of block H1, kind F takes the
    // record's own text from field 11.
    EXPECT_EQ(artikel("R", "Bezeichnung"), "Rohr\r\nHinweis\r\nfrei");
    // Group 2's free text is no text block.
    EXPECT_EQ(text("R"), "<fehlt>");
}

TEST_F(Datanorm, PriceRecords) {
    sql("INSERT INTO Artikel (Nummer, PreisproMenge) VALUES ('P1', 10)");
    sql("INSERT INTO Artikel (Nummer) VALUES ('P2')");
    sql("INSERT INTO Artikel (Nummer) VALUES ('P3')");
    // DN5: article 2, kind 3, unit 4, price 5; an empty unit keeps the price unit.
    zeile("P;P1;2;;0000995");
    EXPECT_EQ(artikel("P1", "EK").toDouble(), 9.95);
    EXPECT_EQ(artikel("P1", "PreisproMenge").toDouble(), 10);
    // Price kind 4 goes to Preis like kind 1, and the given unit 5 replaces the stored 10.
    zeile("P;P1;4;5;0001000");
    EXPECT_EQ(artikel("P1", "Preis").toDouble(), 10);
    EXPECT_EQ(artikel("P1", "PreisproMenge").toDouble(), 5);
    // Price kind 3 is skipped, and the next line shows that a price record does not create a
    // missing article. Neither counts, so the total stays at 2.
    zeile("P;P1;3;1;0002000");
    zeile("P;FEHLT;1;1;0002000");
    EXPECT_EQ(artikel("P1", "Preis").toDouble(), 10);
    EXPECT_EQ(artikel("FEHLT", "Nummer"), "<fehlt>");
    EXPECT_EQ(parser.Zähler().GeänderteArtikelpreise, 2);

    dn4();
    // DN4: entries at 3/4/5, 12/13/14, 21/22/23; a missing first article does not end the line.
    zeile(felder({{1, "P"}, {3, "FEHLT"}, {4, "1"}, {5, "0000100"}, {12, "P2"}, {13, "2"}, {14, "0000200"},
                  {21, "P3"}, {22, "1"}, {23, "0000300"}}));
    EXPECT_EQ(artikel("P2", "EK").toDouble(), 2);
    EXPECT_EQ(artikel("P3", "Preis").toDouble(), 3);
    // An empty second article number ends the line whatever the third entry holds.
    zeile(felder({{1, "P"}, {3, "P1"}, {4, "1"}, {5, "0000700"}, {13, "1"}, {14, "0000800"}, {21, "P3"}, {22, "1"},
                  {23, "0000900"}}));
    EXPECT_EQ(artikel("P1", "Preis").toDouble(), 7);
    EXPECT_EQ(artikel("P3", "Preis").toDouble(), 3);
    // The two Datanorm 5 changes, then P2 and P3 from the first Datanorm 4 line and P1 from the
    // second. The missing article and the entries after the empty number are not counted.
    EXPECT_EQ(parser.Zähler().GeänderteArtikelpreise, 5);
}

TEST_F(Datanorm, Datanorm4HeaderShowsItsSummaryAndConvertsMarks) {
    QString info;
    parser.Vorlaufinfo = [&info](const QString& t) { info = t; };
    d->answer(Answer::Yes);
    zeile(dn4Kopf("150399", "DEM", "Elektro Müller"));
    // The file name is empty because the lines are fed directly and not read from a file. The
    // six-digit date keeps its two-digit year.
    EXPECT_TRUE(info.startsWith("Dateiname: \r\nDatanorm-Format: 04\r\nDatum: 15.03.99\r\nWährung: DEM\r\n\r\n"
                                "Inhalt: \r\nElektro Müller"))
        << info.toStdString();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Soll jetzt mit der Datenübernahme begonnen werden?\r\r" + info));
    EXPECT_EQ(d->shown()[0].title, "Import Datanorm 4.0/5.0");
    EXPECT_TRUE(parser.WährungUmrechnen());
    sql("INSERT INTO Artikel (Nummer) VALUES ('P1')");
    zeile(felder({{1, "P"}, {3, "P1"}, {4, "1"}, {5, "0001000"}}));
    // "0001000" is 10.00 marks; divided by 1.95583 that is 5.1129, rounded to two decimals 5.11.
    EXPECT_EQ(artikel("P1", "Preis").toDouble(), 5.11);
}

TEST_F(Datanorm, Datanorm5HeaderKindsAndSummary) {
    QString info;
    parser.Vorlaufinfo = [&info](const QString& t) { info = t; };
    // The main currency is compared without regard to case, so "eur" and the file's "EUR" need no
    // conversion.
    AktuelleHauptwährung = "eur";
    d->answer(Answer::Yes);
    zeile(dn5Kopf("A", "EUR"));
    EXPECT_EQ(info, "Dateiname: \r\nDatanorm-Format: 050\r\nDatenkennzeichen: A\r\nDatum: 31.01.2024\r\n"
                    "Währung: EUR\r\n\r\nInhalt: \r\nSortiment\r\n(C) Muster\r\nDatenersteller: Muster GmbH\r\n"
                    "Zeile9\r\nZeile10\r\nZeile11\r\nZeile12\r\nD 12345 Köln");
    EXPECT_FALSE(parser.WährungUmrechnen());
    EXPECT_FALSE(parser.Datanorm4Datei());

    const struct {
        const char* art;
        const char* name;
    } abgelehnt[] = {{"S", "Warengruppen"}, {"R", "Rabattgruppen"}, {"J", "Stücklisten"}, {"O", "Stücklisten ÖNORM"},
                     {"G", "Unbekannt: G"}};
    for (const auto& f : abgelehnt) {
        d->clear();
        // No reply is queued, since these kinds are turned down with a message before the start
        // question would come. Exactly one dialog is expected.
        zeile(dn5Kopf(f.art, "EUR"));
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].text, QStringLiteral("Der Dateninhalt wird von Zarfin leider nicht unterstützt!\r"
                                                     "Ein Import ist daher nicht möglich.\r\rDatenkennzeichen: ") +
                                          QString::fromUtf8(f.name));
    }
}

TEST_F(Datanorm, CurrencyDecision) {
    // The rate becomes the divisor and the unit the factor, so a price is multiplied by 1 and
    // divided by 0.5 for this currency. The second row has rate 0, for which the divisor 1 is
    // used, as a division by zero would follow otherwise.
    sql("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', 'chf', 1, 0.5)");
    sql("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', 'USD', 2, 0)");
    // DM and DEM count as the same currency, and so do EURO and EUR. Between marks and euros the
    // fixed rate 1.95583 applies without a table row: as factor towards marks, as divisor towards
    // euros. The zeros in the unconverted rows are not compared.
    const struct {
        const char* haupt;
        const char* datei;
        bool umrechnen;
        double divisor;
        double faktor;
    } fälle[] = {
        {"DM", "DEM", false, 0, 0},    {"DEM", "DEM", false, 0, 0},       {"EURO", "EUR", false, 0, 0},
        {"dm", "EUR", true, 1, 1.95583}, {"Euro", "DEM", true, 1.95583, 1}, {"EUR", "chf", true, 0.5, 1},
        {"EUR", "USD", true, 1, 2},
    };
    for (const auto& f : fälle) {
        AktuelleHauptwährung = f.haupt;
        d->answer(Answer::Yes);
        zeile(dn5Kopf("A", f.datei));
        EXPECT_EQ(parser.WährungUmrechnen(), f.umrechnen) << f.haupt << " " << f.datei;
        if (f.umrechnen) {
            EXPECT_EQ(parser.UmrechnungDivisor(), f.divisor) << f.datei;
            EXPECT_EQ(parser.UmrechnungFaktor(), f.faktor) << f.datei;
        }
    }
    // Nothing may be left in the queue: each header used up exactly its one Yes, so no case asked
    // a second question about a rate.
    EXPECT_EQ(d->pendingReplies(), 0u);

    // No rate for the currency exactly as written (an apostrophe stays text): Yes imports unconverted.
    AktuelleHauptwährung = "EUR";
    for (const char* währung : {"GBP", "x' OR '1'='1"}) {
        d->clear();
        // The first Yes answers the start question, the second the warning about the missing rate.
        d->answer(Answer::Yes);
        d->answer(Answer::Yes);
        zeile(dn5Kopf("A", währung));
        ASSERT_EQ(d->shown().size(), 2u) << währung;
        EXPECT_TRUE(d->shown()[1].text.startsWith(
            QStringLiteral("Achtung! Es konnte kein Wechselkurs für die Währung %1 ermittelt werden!").arg(währung)));
        EXPECT_FALSE(parser.WährungUmrechnen());
    }
}

TEST_F(Datanorm, PriceRuleRoundsToThePriceDecimals) {
    // The field counts hundredths and halves are rounded up: 12.50 becomes 13 with no decimals,
    // 12.25 becomes 12.3 with one. A decimal point in the field is kept, so "1234.56" gives
    // 12.3456 with four decimals. Empty or non-numeric text gives 0.
    const struct {
        int stellen;
        const char* feld;
        double betrag;
    } fälle[] = {{0, "0001250", 13}, {1, "0001225", 12.3}, {2, "0001234", 12.34}, {3, "0001234", 12.34},
                 {4, "1234.56", 12.3456}, {2, "", 0}, {2, "abc", 0}};
    for (const auto& f : fälle) {
        parser.PreisDezimalstellen = f.stellen;
        EXPECT_EQ(parser.Preisumrechnung(f.feld).toDouble(), f.betrag) << f.stellen << " " << f.feld;
    }
    EXPECT_EQ(DatanormPreisFormat(0), "###########0");
    EXPECT_EQ(DatanormPreisFormat(3), "###########0.000");
}

TEST_F(Datanorm, CustomerNumberRecord) {
    // The number to match is in field 2, the address in fields 9 to 15. The empty fields 11 and 12
    // stay as blank lines in the prompt.
    const QString k = "K;0815;;;;;;;Hans Kunde;Weg 1;;;D;50667;Köln";
    d->answerText("0815");
    zeile(k);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Eingabe Kunden-Nr");
    EXPECT_EQ(d->shown()[0].text, "Die Datanorm-Diskette enthält eine abzufragende Kunden-Nr.\rIhre Anschrift:\r"
                                  "Hans Kunde\rWeg 1\r\r\rD 50667 Köln\r\rBitte geben Sie Ihre Kunden-Nr zur "
                                  "Identifikation ein:");
    // The entry is compared as text, so "815" without the leading zero is wrong. The empty
    // optional is a prompt left without any entry and gets the same message.
    for (const std::optional<QString>& eingabe : {std::optional<QString>("815"), std::optional<QString>()}) {
        d->clear();
        d->answerText(eingabe);
        zeile(k);
        ASSERT_EQ(d->shown().size(), 2u);
        EXPECT_EQ(d->shown()[1].text, "Sie haben die falsche oder keine Kunden-Nr eingegeben!\r"
                                      "Ein Import ist daher nicht möglich.");
    }
}

TEST_F(Datanorm, EndRecordRemarkAndLockLimit) {
    zeile("E;;");
    EXPECT_TRUE(d->shown().empty());
    zeile("E;;Viel Erfolg");
    ASSERT_EQ(d->shown().size(), 1u);
    // The two blanks after "Datei" surround the file name, which is empty because no file is open.
    EXPECT_EQ(d->shown()[0].text, "Die Datei  wurde vollständig bearbeitet.\rBemerkung des Datenerstellers:\r\rViel Erfolg");

    // The engine's lock-limit error at the end of a line stops the file once.
    d->clear();
    MaxLocksErhöhen = false;
    parser.Zeilenende(3052, scanner, OhneFortschritt());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die Größengrenze für MaxLocksPerFile ist erreicht!"));
    // Reaching the limit also sets this flag, which was cleared beforehand so that the change can
    // be seen.
    EXPECT_TRUE(MaxLocksErhöhen);
    // Another error number at the end of a line opens no box, so the count stays at one.
    parser.Zeilenende(3022, scanner, OhneFortschritt());
    EXPECT_EQ(d->shown().size(), 1u);
}

TEST_F(Datanorm, EachFileStartsWithDatanorm5PositionsAndFreshCounters) {
    // The Datanorm 4 header and an article first put the parser in a used state: other positions,
    // a counter at 1 and a remembered text mode.
    dn4();
    zeile(felder({{1, "A"}, {2, "N"}, {3, "X"}, {5, "Vier"}, {7, "1"}, {10, "100"}}));
    EXPECT_EQ(parser.Zähler().NeueArtikel, 1);
    parser.Begin();
    EXPECT_FALSE(parser.Datanorm4Datei());
    EXPECT_EQ(parser.Zähler(), DatanormZähler{});
    // The value -1 means that no article record has set a text mode in this file yet, so the mode
    // of the previous file cannot carry over to its D records.
    EXPECT_EQ(parser.LetztesTextkennzeichen(), -1);
    zeile(dn5A("N", "Y"));
    // "KABEL" comes from field 13, the search name in Datanorm 5 positions, so the column layout
    // was reset along with the counters.
    EXPECT_EQ(artikel("Y", "Suchname"), "KABEL");
}

} // namespace
} // namespace zarfin
