// The table run of the general import: a dBASE III table into the articles
// (memo line ends, text cut to size, typed values), existing rows found by the
// index in another company file as source, duplicates and values the target
// cannot take refused by row, a preparation error that writes nothing, a
// missing required value rolling back every row, an unreadable dBASE value, and
// the same run again after a failure.
#include "core/DateiHilfen.h"
#include "database/HauptDatenbank.h"
#include "exchange/Artikelzeilen.h"
#include "exchange/Importquelle.h"
#include "exchange/Tabellenimport.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Workspace.h"
#include "support/Fehlerprotokollprüfung.h"

#include <QDateTime>

namespace zarfin {
namespace {

TEST(Tabellenimport, MemoLineEndsAndTextCut) {
    const struct {
        QVariant wert;
        bool memo;
        int größe;
        QVariant erwartet;
    } fälle[] = {
        {"a\rb\rc", true, 0, "a\r\nb\r\nc"},   {"a\r\nb\rc", true, 0, "a\r\nb\rc"},
        {"a\rb", false, 0, "a\rb"},           {"a\rbcdef", true, 4, "a\r\nb"},
        {"abcdef", false, 3, "abc"},          {12.5, false, 0, 12.5},
        {12.5, false, 2, "12"},               {QVariant(), true, 3, QVariant()},
    };
    for (const auto& f : fälle) EXPECT_EQ(TabellenImportWert(f.wert, f.memo, f.größe), f.erwartet) << f.wert.toString().toStdString();
}

struct Tabellenlauf : test::Artikelzeilen {
    TabellenImportAuftrag auftrag;

    void SetUp() override {
        OffeneFirma::SetUp();
        auftrag.Zieltabelle = "Artikel";
        auftrag.Quelltabelle = "ARTIKEL";
        auftrag.ZuweisungenNeu = {"Nummer = NR", "Suchname = text", "Mengeneinheit = TEXT", "Preis = PREIS",
                                  "letzterUmsatz = DATUM", "Bezeichnung = NOTIZ"};
        auftrag.Zielindex = "PrimaryKey";
        auftrag.Suchfeld = "NR";
    }
};

TEST_F(Tabellenlauf, ADbaseTableBecomesNewArticles) {
    const std::unique_ptr<Importquelle> q = DbaseQuelle(test::testData("dbase/ARTIKEL.DBF"));
    const ImportErgebnis e = TabelleImportieren(auftrag, q.get());
    EXPECT_TRUE(e.Erledigt);
    EXPECT_EQ(e.Neu, 3);
    EXPECT_EQ(artikel("1", "Suchname"), "Müller Straße");
    EXPECT_EQ(artikel("1", "Mengeneinheit"), "Müller Str");
    EXPECT_EQ(artikel("1", "Preis").toDouble(), 12.5);
    EXPECT_EQ(artikel("1", "letzterUmsatz").toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(artikel("1", "Bezeichnung"), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(artikel("2", "Bezeichnung"), "schon\r\nrichtig\rgemischt");
    EXPECT_TRUE(artikel("2", "letzterUmsatz").isNull());
    EXPECT_EQ(e.Meldung, "Neue Datensätze importiert: 3");

    // Again without existing-row assignments: every row is a duplicate, each named.
    const ImportErgebnis wieder = TabelleImportieren(auftrag, q.get());
    EXPECT_EQ(wieder.Doppelt, 3);
    EXPECT_EQ(wieder.Bilanz.Abgewiesen(), 3);
    EXPECT_TRUE(wieder.Meldung.endsWith("Satz 1: doppelter Wert in einem eindeutigen Index\r"
                                        "Satz 2: doppelter Wert in einem eindeutigen Index\r"
                                        "Satz 3: doppelter Wert in einem eindeutigen Index"))
        << wieder.Meldung.toStdString();
    EXPECT_EQ(anzahl(), 3);
}

TEST_F(Tabellenlauf, ExistingRowsFromAnotherCompanyFile) {
    const QString andere = andereFirma(
        {"INSERT INTO Artikel (Nummer, Suchname, Preis, Lagerartikel) VALUES ('A', 'Neu A', 5, True)",
         "INSERT INTO Artikel (Nummer, Suchname, Preis, Lagerartikel) VALUES ('B', 'Neu B', 6, False)"});
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('A', 'Alt A', 1)", jet::dbFailOnError);
    auftrag.Quelltabelle = "Artikel";
    auftrag.ZuweisungenNeu = {"Nummer = Nummer", "Suchname = Suchname", "Lagerartikel = Lagerartikel"};
    auftrag.ZuweisungenVorhanden = {"Preis = Preis"};
    auftrag.Suchfeld = "Nummer";
    const std::unique_ptr<Importquelle> q = AccessQuelle(andere);
    const ImportErgebnis e = TabelleImportieren(auftrag, q.get());
    EXPECT_EQ(e.Neu, 1);
    EXPECT_EQ(e.Geändert, 1);
    EXPECT_EQ(artikel("A", "Suchname"), "Alt A");
    EXPECT_EQ(artikel("A", "Preis").toDouble(), 5);
    EXPECT_EQ(artikel("B", "Suchname"), "Neu B");
    EXPECT_EQ(artikel("B", "Lagerartikel"), false);
    EXPECT_EQ(e.Meldung, "Neue Datensätze importiert: 1\rVorhandene Datensätze geändert: 1");

    // Existing-row assignments only: a row not found is passed over.
    HauptDatenbank.Execute("DELETE FROM Artikel WHERE Nummer = 'B'", jet::dbFailOnError);
    auftrag.ZuweisungenNeu.clear();
    EXPECT_TRUE(TabelleImportieren(auftrag, q.get()).Erledigt);
    EXPECT_EQ(artikel("B", "Nummer"), "<fehlt>");
}

// A source value its target field cannot take refuses its row, named with
// the field and the value; the other rows are taken.
TEST_F(Tabellenlauf, AValueThatDoesNotConvertRefusesItsRowOnly) {
    const QString andere = andereFirma(
        {"INSERT INTO Artikel (Nummer, Suchname) VALUES ('A', '12,5')",
         "INSERT INTO Artikel (Nummer, Suchname) VALUES ('B', 'zwölf')",
         "INSERT INTO Artikel (Nummer, Suchname) VALUES ('C', '3')"});
    auftrag.Quelltabelle = "Artikel";
    auftrag.ZuweisungenNeu = {"Nummer = Nummer", "Preis = Suchname"};
    const std::unique_ptr<Importquelle> access = AccessQuelle(andere);
    const ImportErgebnis e = TabelleImportieren(auftrag, access.get());
    EXPECT_TRUE(e.Erledigt);
    EXPECT_EQ(e.Neu, 2);
    EXPECT_EQ(e.Ungültig, 1);
    EXPECT_TRUE(
        e.Meldung.endsWith("1 Datensatz wurde nicht importiert, da ein Wert nicht in sein Feld passt.\r\r"
                           "Satz 2: Feld VK-Preis, Wert „zwölf“: Datentypumwandlungsfehler."))
        << e.Meldung.toStdString();
    EXPECT_EQ(artikel("A", "Preis").toDouble(), 12.5);
    EXPECT_EQ(artikel("B", "Nummer"), "<fehlt>");

    // The dBASE table's texts are no prices: each row is refused by itself.
    auftrag.Quelltabelle = "ARTIKEL";
    auftrag.ZuweisungenNeu = {"Nummer = NR", "Preis = TEXT"};
    const std::unique_ptr<Importquelle> dbase = DbaseQuelle(test::testData("dbase/ARTIKEL.DBF"));
    const ImportErgebnis d3 = TabelleImportieren(auftrag, dbase.get());
    EXPECT_TRUE(d3.Erledigt);
    EXPECT_EQ(d3.Ungültig, 3);
    EXPECT_TRUE(
        d3.Meldung.contains("Satz 1: Feld VK-Preis, Wert „Müller Straße“: Datentypumwandlungsfehler."))
        << d3.Meldung.toStdString();
    EXPECT_EQ(anzahl(), 2);
}

// A dBASE number or date the file holds as text that is none refuses its
// record like a value its field cannot take; blanks stay an empty value.
TEST_F(Tabellenlauf, AnUnreadableDbaseValueRefusesItsRecord) {
    QByteArray tabelle = DateiBytesLesen(test::testData("dbase/ARTIKEL.DBF"));
    const auto ersetzen = [&](const QByteArray& alt, const QByteArray& neu) {
        ASSERT_EQ(tabelle.count(alt), 1) << alt.constData();
        ASSERT_EQ(alt.size(), neu.size());
        tabelle.replace(alt, neu);
    };
    ersetzen("     12.50", "    zwoelf");
    ersetzen("19990131", "1999XX31");
    dir.write("ARTIKEL.DBF", tabelle);
    dir.write("ARTIKEL.DBT", DateiBytesLesen(test::testData("dbase/ARTIKEL.DBT")));
    const std::unique_ptr<Importquelle> q = DbaseQuelle(dir.file("ARTIKEL.DBF"));
    const ImportErgebnis e = TabelleImportieren(auftrag, q.get());
    EXPECT_TRUE(e.Erledigt);
    EXPECT_EQ(e.Neu, 1);
    EXPECT_EQ(e.Ungültig, 2);
    EXPECT_TRUE(
        e.Meldung.endsWith("2 Datensätze wurden nicht importiert, da ein Wert nicht in sein Feld passt.\r\r"
                           "Satz 1: Feld VK-Preis, Wert „zwoelf“: Datentypumwandlungsfehler.\r"
                           "Satz 3: Feld Letzter Umsatz, Wert „1999XX31“: Datentypumwandlungsfehler."))
        << e.Meldung.toStdString();
    EXPECT_EQ(artikel("1", "Nummer"), "<fehlt>");
    EXPECT_TRUE(artikel("2", "Preis").toDouble() == 0 && artikel("2", "letzterUmsatz").isNull());

    // Unreadable as the search value, it finds no row and makes none.
    HauptDatenbank.Execute("DELETE FROM Artikel", jet::dbFailOnError);
    auftrag.ZuweisungenNeu = {"Nummer = NR"};
    auftrag.ZuweisungenVorhanden = {"Suchname = TEXT"};
    auftrag.Suchfeld = "PREIS";
    const ImportErgebnis suche = TabelleImportieren(auftrag, q.get());
    EXPECT_EQ(suche.Neu, 2);
    EXPECT_TRUE(suche.Meldung.endsWith("Satz 1: Feld PREIS, Wert „zwoelf“: Datentypumwandlungsfehler."))
        << suche.Meldung.toStdString();
    EXPECT_EQ(artikel("1", "Nummer"), "<fehlt>");
}

TEST_F(Tabellenlauf, FailuresWriteNothingAndTheRunCanBeRepeated) {
    const std::unique_ptr<Importquelle> q = DbaseQuelle(test::testData("dbase/ARTIKEL.DBF"));
    // A field the source lacks fails the preparation.
    auftrag.ZuweisungenNeu << "Suchname = FEHLT";
    ImportErgebnis e = TabelleImportieren(auftrag, q.get());
    EXPECT_FALSE(e.Erledigt);
    EXPECT_TRUE(e.Meldung.startsWith("Beim Import ist ein Fehler aufgetreten!\rNr: 3265\rBeschreibung: "));
    EXPECT_EQ(anzahl(), 0);

    // The second row has no date for the required number: the first row goes too.
    auftrag.ZuweisungenNeu.removeLast();
    auftrag.ZuweisungenNeu[0] = "Nummer = DATUM";
    e = TabelleImportieren(auftrag, q.get());
    EXPECT_FALSE(e.Erledigt);
    EXPECT_TRUE(e.Meldung.startsWith("Beim Import ist ein Fehler aufgetreten!\rNr: 3314\r"));
    EXPECT_EQ(anzahl(), 0);

    // No source open any more.
    auftrag.ZuweisungenNeu[0] = "Nummer = NR";
    e = TabelleImportieren(auftrag, nullptr);
    EXPECT_FALSE(e.Erledigt);
    EXPECT_TRUE(e.Meldung.startsWith("Beim Import ist ein Fehler aufgetreten!\rNr: 3420\r"));
    test::ErwarteteFehlerprotokollEinträge(3);

    EXPECT_EQ(TabelleImportieren(auftrag, q.get()).Neu, 3);
}

} // namespace
} // namespace zarfin
