// The text-file run of the general import on the article table: the value
// conversion by field type, new and existing rows by index seek, duplicates
// and values their field cannot take refused one by one, existing rows of an
// attached table by criterion, any other error rolling back the run, the
// result message, every kind of line end, an unknown source
// field and an unreadable file.
#include "database/HauptDatenbank.h"
#include "exchange/Artikelzeilen.h"
#include "exchange/Textimport.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Workspace.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/MitKennung.h"

#include <QDate>

namespace zarfin {
namespace {

TEST(Textimport, ValuesAreConvertedByFieldType) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        int typ;
        long größe;
        const char* text;
        QVariant wert;
    } fälle[] = {
        {jet::dbBoolean, 0, "0", false},          {jet::dbBoolean, 0, "-1", true},
        {jet::dbBoolean, 0, "ja", true},          {jet::dbBoolean, 0, "FALSCH", false},
        {jet::dbBoolean, 0, "True", true},        {jet::dbInteger, 0, "", QVariant()},
        {jet::dbInteger, 0, "2,5", 2},            {jet::dbLong, 0, "3,5", 4},
        {jet::dbCurrency, 0, "1.234,56", 1234.56}, {jet::dbDouble, 0, "0,25", 0.25},
        {jet::dbDate, 0, "14.12.2026 08:15:00", QDate(2026, 12, 14)},
        {jet::dbDate, 0, "", QVariant()},         {jet::dbText, 5, "  abcdef", "abc"},
        {jet::dbText, 5, "", ""},                 {jet::dbMemo, 0, " a;b ", " a;b "},
    };
    for (const auto& f : fälle) {
        const std::optional<QVariant> wert = ImportWert(f.text, f.typ, f.größe);
        ASSERT_TRUE(wert) << f.text;
        EXPECT_EQ(*wert, f.wert) << f.typ << " " << f.text;
        EXPECT_EQ(wert->isNull(), f.wert.isNull()) << f.text;
    }
    EXPECT_FALSE(ImportWert("x", jet::dbLongBinary, 0));
    for (const auto& [typ, text] : {std::pair{jet::dbBoolean, ""}, std::pair{jet::dbBoolean, "vielleicht"},
                                    std::pair{jet::dbInteger, "40000"}, std::pair{jet::dbDouble, "12x"},
                                    std::pair{jet::dbDate, "32.13.2026"}, std::pair{jet::dbLong, " "}})
        EXPECT_THROW(ImportWert(text, typ, 0), jet::JetError) << typ << " " << text;
}

struct Textlauf : test::Artikelzeilen {
    TextImportAuftrag auftrag;

    void SetUp() override {
        OffeneFirma::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auftrag.Zieltabelle = "Artikel";
        auftrag.Quellfelder = {"Nr", "Text", "VK", "Lager"};
        auftrag.ZuweisungenNeu = {"Nummer = Nr", "Suchname = text", "Preis = VK"};
        auftrag.Zielindex = "PrimaryKey";
        auftrag.Suchfeld = "Nr";
    }
    void datei(const QByteArray& zeilen) { auftrag.Datei = dir.write("import.csv", "Nr;Text;VK;Lager\r\n" + zeilen); }
};

TEST_F(Textlauf, NewRowsAndDuplicatesWithoutExistingAssignments) {
    datei("1;Eins;1,50\r\n2;\"Zwei; zwo\";2\r\n1;Doppelt;9\r\n");
    const ImportErgebnis e = TextdateiImportieren(auftrag);
    EXPECT_TRUE(e.Erledigt);
    EXPECT_EQ(artikel("1", "Suchname"), "Eins");
    EXPECT_EQ(artikel("1", "Preis").toDouble(), 1.5);
    EXPECT_EQ(artikel("2", "Suchname"), "Zwei; zwo");
    // The refused record is named by its number and reason; the run shows nothing itself.
    EXPECT_EQ(e.Meldung, "Neue Datensätze importiert: 2\r\r1 doppelte Datensätze wurden nicht importiert\r"
                         "da ein Datenfeld als eindeutiger Index definiert ist\r"
                         "und die Speicherung daher verhindert wurde.\r\r"
                         "Satz 3: doppelter Wert in einem eindeutigen Index");
    EXPECT_EQ(e.Bilanz.Übernommen(), 2);
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Textlauf, ExistingRowsAreFoundByTheIndexAndChangedByTheirOwnAssignments) {
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('1', 'Alt', 1)", jet::dbFailOnError);
    auftrag.ZuweisungenVorhanden = {"Preis = VK", "Bezeichnung = fehlt"};
    datei("1;Neu;7,25\r\n3;Drei;3\r\n3;Wieder;4\r\n");
    const ImportErgebnis e = TextdateiImportieren(auftrag);
    EXPECT_EQ(e.Neu, 1);
    EXPECT_EQ(e.Geändert, 2);
    EXPECT_EQ(artikel("1", "Suchname"), "Alt");
    EXPECT_EQ(artikel("1", "Preis").toDouble(), 7.25);
    // An unknown source field reads the whole line.
    EXPECT_EQ(artikel("1", "Bezeichnung"), "1;Neu;7,25");
    EXPECT_EQ(artikel("3", "Preis").toDouble(), 4);
    EXPECT_EQ(e.Meldung, "Neue Datensätze importiert: 1\rVorhandene Datensätze geändert: 2");

    // With existing-row assignments only, a line whose row is missing is passed over, and said.
    auftrag.ZuweisungenNeu.clear();
    datei("1;Eins;2\r\n9;Neun;9\r\n");
    const ImportErgebnis nurVorhandene = TextdateiImportieren(auftrag);
    EXPECT_TRUE(nurVorhandene.Erledigt);
    EXPECT_EQ(artikel("9", "Nummer"), "<fehlt>");
    EXPECT_EQ(nurVorhandene.Meldung, "Neue Datensätze importiert: 0\rVorhandene Datensätze geändert: 1\r\r"
                                     "Satz 2: kein vorhandener Datensatz mit Nr = „9“");
}

// A table attached from another file has no index to seek on: its rows are
// found by a criterion, in which a value is quoted.
TEST_F(Textlauf, ExistingRowsOfAnAttachedTableAreFoundByCriterion) {
    const QString andere = andereFirma(
        {"INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('O''Neil', 'Alt', 1)",
         "INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('x'' OR ''1''=''1', 'Alt', 2)",
         "INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('B', 'Alt B', 3)"});
    HauptDatenbank.TableDefs().Append(
        HauptDatenbank.CreateTableDef("Fremdartikel", jet::dbAttachedTable, "Artikel", ";DATABASE=" + andere));
    auftrag.Zieltabelle = "Fremdartikel";
    auftrag.Zielindex.clear();
    // The criterion names the target's field by the search field's name.
    auftrag.Quellfelder[0] = auftrag.Suchfeld = "Nummer";
    auftrag.ZuweisungenNeu[0] = "Nummer = Nummer";
    auftrag.ZuweisungenVorhanden = {"Preis = VK"};
    auftrag.Datei = dir.write("import.csv", "Nummer;Text;VK;Lager\r\nO'Neil;Neu;7\r\nx' OR '1'='1;Neu;8\r\nC;Drei;9\r\n");
    const ImportErgebnis e = TextdateiImportieren(auftrag);
    EXPECT_TRUE(e.Erledigt);
    EXPECT_EQ(e.Geändert, 2);
    EXPECT_EQ(e.Neu, 1);
    QStringList zeilen;
    for (jet::Recordset r = HauptDatenbank.OpenRecordset("Fremdartikel", jet::dbOpenDynaset); !r.Eof(); r.MoveNext())
        zeilen << r.value("Nummer").toString() + "|" + r.value("Suchname").toString() + "|" + r.value("Preis").toString();
    zeilen.sort();
    EXPECT_EQ(zeilen.join(" / "), "B|Alt B|3 / C|Drei|9 / O'Neil|Alt|7 / x' OR '1'='1|Alt|8");
    EXPECT_EQ(anzahl(), 0) << "the company's own articles are untouched";
}

// Each line end a file may have: CR LF, LF (web shops, Linux tools) and CR.
TEST_F(Textlauf, EveryLineEndEndsALine) {
    for (const char* ende : {"\r\n", "\n", "\r"}) {
        HauptDatenbank.Execute("DELETE FROM Artikel", jet::dbFailOnError);
        const QByteArray e = ende;
        auftrag.Datei =
            dir.write("import.csv", "Nr;Text;VK;Lager" + e + "1;Eins;1" + e + "2;Zwei;2" + e + "3;Drei;3" + e);
        const ImportErgebnis ergebnis = TextdateiImportieren(auftrag);
        EXPECT_EQ(ergebnis.Meldung, "Neue Datensätze importiert: 3") << QByteArray(ende).toHex().constData();
        EXPECT_EQ(artikel("3", "Suchname"), "Drei") << QByteArray(ende).toHex().constData();
    }
}

// A file saved as UTF-8 (with or without the mark), as UTF-16 (a spreadsheet's
// "Unicode text", either byte order) or in 1252 gives the same names and values.
TEST_F(Textlauf, Utf8AndAnsiFilesGiveTheSameTexts) {
    const struct {
        const char* name;
        QByteArray bytes;
    } fälle[] = {
        {"UTF-16 LE", test::MitKennung(QString::fromUtf8("Nr;Text;VK;Lager\r\n1;Grüße aus Köln;1\r\n"), QStringConverter::Utf16LE)},
        {"UTF-16 BE", test::MitKennung(QString::fromUtf8("Nr;Text;VK;Lager\r\n1;Grüße aus Köln;1"), QStringConverter::Utf16BE)},
        {"UTF-8 mit BOM", "\xEF\xBB\xBFNr;Text;VK;Lager\r\n1;Gr\xC3\xBC\xC3\x9F"
                          "e aus K\xC3\xB6ln;1\r\n"},
        {"UTF-8", "Nr;Text;VK;Lager\r\n1;Gr\xC3\xBC\xC3\x9F"
                  "e aus K\xC3\xB6ln;1\r\n"},
        {"1252", "Nr;Text;VK;Lager\r\n1;Gr\xFC\xDF"
                 "e aus K\xF6ln;1\r\n"},
    };
    for (const auto& f : fälle) {
        HauptDatenbank.Execute("DELETE FROM Artikel", jet::dbFailOnError);
        auftrag.Datei = dir.write("import.csv", f.bytes);
        EXPECT_EQ(TextdateiFeldnamen(auftrag.Datei), (QStringList{"Nr", "Text", "VK", "Lager"})) << f.name;
        EXPECT_EQ(TextdateiImportieren(auftrag).Meldung, "Neue Datensätze importiert: 1") << f.name;
        EXPECT_EQ(artikel("1", "Suchname"), QString::fromUtf8("Grüße aus Köln")) << f.name;
    }
}

// A file that claims UTF-8 but holds 1252 bytes, or UTF-16 without its mark, is
// refused with a message naming it and its encoding: no field names, no row.
TEST_F(Textlauf, AFileThatIsNotWhatItsEncodingClaimsIsRefused) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* meldung;
    } fälle[] = {
        {"falsche Kennung", "\xEF\xBB\xBFNr;Text;VK;Lager\r\n1;Gr\xFC\xDF" "e;1\r\n",
         "ist als UTF-8 mit Byte-Order-Mark gekennzeichnet, ihr Inhalt ist ab Zeile 2 aber kein gültiges UTF-8."},
        {"UTF-16 ohne Kennung", test::MitKennung(QString::fromUtf8("Nr;Text;VK;Lager\r\n1;Grüße;1"), QStringConverter::Utf16LE).sliced(2),
         "(ANSI (Windows-1252)) enthält in Zeile 1 Null-Zeichen"},
    };
    for (const auto& f : fälle) {
        auftrag.Datei = dir.write("import.csv", f.bytes);
        QString fehler;
        EXPECT_EQ(TextdateiFeldnamen(auftrag.Datei, &fehler), QStringList()) << f.name;
        EXPECT_TRUE(fehler.startsWith("Die Datei " + auftrag.Datei + " ")) << f.name;
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.meldung))) << fehler.toStdString();
        const ImportErgebnis e = TextdateiImportieren(auftrag);
        EXPECT_FALSE(e.Erledigt) << f.name;
        EXPECT_EQ(e.Meldung, fehler) << f.name;
        EXPECT_EQ(anzahl(), 0) << f.name;
    }
}

// A value its field cannot take refuses its line, named with the field and
// the value; the other lines are taken and the message counts both.
TEST_F(Textlauf, AValueThatDoesNotConvertRefusesItsLineOnly) {
    datei("1;Eins;1,50\r\n2;Zwei;zwölf\r\n3;Drei;3\r\n4;Vier;x1\r\n5;Fünf;5\r\n");
    const ImportErgebnis e = TextdateiImportieren(auftrag);
    EXPECT_TRUE(e.Erledigt);
    EXPECT_EQ(e.Neu, 3);
    EXPECT_EQ(e.Ungültig, 2);
    EXPECT_EQ(e.Meldung, "Neue Datensätze importiert: 3\r\r"
                         "2 Datensätze wurden nicht importiert, da ein Wert nicht in sein Feld passt.\r\r"
                         "Satz 2: Feld VK-Preis, Wert „zwölf“: Datentypumwandlungsfehler.\r"
                         "Satz 4: Feld VK-Preis, Wert „x1“: Datentypumwandlungsfehler.");
    EXPECT_EQ(anzahl(), 3);
    EXPECT_EQ(artikel("2", "Nummer"), "<fehlt>") << "no half row of the refused line";
    EXPECT_EQ(artikel("5", "Preis").toDouble(), 5);
    // An empty text for a Yes/No field is no truth value: its line alone is refused.
    auftrag.ZuweisungenNeu << "Lagerartikel = Lager";
    datei("6;Sechs;1;ja\r\n7;Sieben;2;\r\n");
    EXPECT_EQ(TextdateiImportieren(auftrag).Neu, 1);
    EXPECT_EQ(artikel("7", "Nummer"), "<fehlt>");
}

// A VAT key without one of the five rates fits the field's type but not its
// meaning: its line is refused like a value that does not convert. A row kept
// with such a key from before is still changed when the line leaves it as it is.
TEST_F(Textlauf, AVatKeyWithoutARateRefusesItsLine) {
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, UStSchlüssel) VALUES ('5', 'Alt', 9)",
                           jet::dbFailOnError);
    auftrag.ZuweisungenNeu << "UStSchlüssel = Lager";
    auftrag.ZuweisungenVorhanden = {"Preis = VK", "UStSchlüssel = Lager"};
    datei("1;Eins;1;2\r\n2;Zwei;2;9\r\n3;Drei;3;-1\r\n4;Vier;4;4\r\n5;Fünf;7;9\r\n");
    const ImportErgebnis e = TextdateiImportieren(auftrag);
    EXPECT_TRUE(e.Erledigt);
    EXPECT_EQ(e.Neu, 2);
    EXPECT_EQ(e.Geändert, 1);
    EXPECT_EQ(e.Ungültig, 2);
    EXPECT_EQ(e.Meldung, "Neue Datensätze importiert: 2\rVorhandene Datensätze geändert: 1\r\r"
                         "2 Datensätze wurden nicht importiert, da ein Wert nicht in sein Feld passt.\r\r"
                         "Satz 2: Feld USt-Schlüssel, Wert „9“: liegt nicht im Bereich von 0 bis 4\r"
                         "Satz 3: Feld USt-Schlüssel, Wert „-1“: liegt nicht im Bereich von 0 bis 4");
    EXPECT_EQ(artikel("2", "Nummer"), "<fehlt>");
    EXPECT_EQ(artikel("4", "UStSchlüssel").toInt(), 4);
    EXPECT_EQ(artikel("5", "Preis").toDouble(), 7);
    datei("5;Fünf;8;7\r\n");
    EXPECT_EQ(TextdateiImportieren(auftrag).Ungültig, 1);
    EXPECT_EQ(artikel("5", "Preis").toDouble(), 7);
}

// A price unit divides the quantity and a discount takes a share of the price: an
// imported price unit of 0 or below, or a discount past 100 % either way, refuses
// its line with the range the field takes, as where it is typed.
TEST_F(Textlauf, APriceUnitOrADiscountPastItsRangeRefusesItsLine) {
    const struct {
        const char* feld;
        const char* werte; // lines 1 to 4
        const char* meldung;
    } fälle[] = {
        {"PreisproMenge", "1;Eins;1;-100\r\n2;Zwei;2;0\r\n3;Drei;3;0,5\r\n4;Vier;4;100\r\n",
         "Satz 1: Feld Preiseinheit, Wert „-100“: liegt nicht im Bereich von 0,001 bis 920.000.000.000.000\r"
         "Satz 2: Feld Preiseinheit, Wert „0“: liegt nicht im Bereich von 0,001 bis 920.000.000.000.000"},
        {"RabattIntern", "1;Eins;1;150\r\n2;Zwei;2;-150\r\n3;Drei;3;-100\r\n4;Vier;4;12,3\r\n",
         "Satz 1: Feld Rabatt intern, Wert „150“: liegt nicht im Bereich von -100 bis 100\r"
         "Satz 2: Feld Rabatt intern, Wert „-150“: liegt nicht im Bereich von -100 bis 100"},
    };
    for (const auto& f : fälle) {
        HauptDatenbank.Execute("DELETE FROM Artikel", jet::dbFailOnError);
        auftrag.ZuweisungenNeu = {"Nummer = Nr", "Suchname = text", "Preis = VK", QString::fromUtf8(f.feld) + " = Lager"};
        datei(f.werte);
        const ImportErgebnis e = TextdateiImportieren(auftrag);
        EXPECT_EQ(e.Neu, 2) << f.feld;
        EXPECT_EQ(e.Ungültig, 2) << f.feld;
        EXPECT_TRUE(e.Meldung.endsWith(QString::fromUtf8(f.meldung))) << e.Meldung.toStdString();
        EXPECT_EQ(artikel("1", "Nummer"), "<fehlt>") << f.feld;
        EXPECT_EQ(artikel("2", "Nummer"), "<fehlt>") << f.feld;
    }
    EXPECT_EQ(artikel("4", "RabattIntern").toDouble(), 12.3);
}

TEST_F(Textlauf, AnErrorRollsBackEveryRowAndAnUnreadableFileIsSaid) {
    auftrag.ZuweisungenNeu << "GibtEsNicht = Lager";
    datei("1;Eins;1;ja\r\n2;Zwei;2;\r\n");
    const ImportErgebnis fehler = TextdateiImportieren(auftrag);
    EXPECT_FALSE(fehler.Erledigt);
    EXPECT_EQ(anzahl(), 0);
    EXPECT_TRUE(fehler.Meldung.startsWith("Beim Import ist ein Fehler aufgetreten!\rNr: "));
    test::ErwarteteFehlerprotokollEinträge(1);

    auftrag.Datei = dir.file("fehlt.csv");
    const ImportErgebnis fehlt = TextdateiImportieren(auftrag);
    EXPECT_FALSE(fehlt.Erledigt);
    EXPECT_EQ(fehlt.Meldung, "Die Datei " + auftrag.Datei + " kann nicht gelesen werden.");

    // Only the names line: nothing to import.
    datei("");
    const ImportErgebnis leer = TextdateiImportieren(auftrag);
    EXPECT_TRUE(leer.Erledigt);
    EXPECT_EQ(leer.Meldung, "Neue Datensätze importiert: 0");
    EXPECT_TRUE(d->shown().empty()) << "the runs show nothing; the wizard does";
}

} // namespace
} // namespace zarfin
