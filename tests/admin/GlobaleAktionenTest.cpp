// Global delete and change on a company file: the table list, the preview and
// its fallback after a refused condition, one statement that fails as a whole,
// the assignment list and the saved statements.
#include "admin/GlobaleAktionen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "support/Abfragewerte.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/FremdeSperre.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

struct Global : test::OffeneFirma {
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    static QString wert(const QString& abfrage) { return test::Abfragewerte(abfrage); }
    void SetUp() override {
        OffeneFirma::SetUp();
        for (const char* n : {"A1", "A2", "B1"})
            sql(QString("INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('%1', 'S%1', 10)").arg(n));
    }
};

TEST_F(Global, TheTableListLeavesOutSystemTables) {
    const QStringList tabellen = GlobaleTabellen(HauptDatenbank);
    EXPECT_TRUE(tabellen.contains("Artikel"));
    EXPECT_TRUE(tabellen.contains("ProtokollKunden"));
    for (const jet::TableDef& t : HauptDatenbank.TableDefs())
        EXPECT_EQ(tabellen.contains(t.Name()), !(t.Attributes() & jet::dbSystemObject)) << t.Name().toStdString();
}

TEST_F(Global, ThePreviewCountsAndARefusedConditionFallsBackToTheWholeTable) {
    Voranzeigedaten v = VoranzeigeÖffnen(HauptDatenbank, "Artikel", "Nummer LIKE 'A*'");
    EXPECT_EQ(v.anzahl, 2);
    EXPECT_TRUE(v.fehler.isEmpty());
    EXPECT_EQ(VoranzeigeTitel(GlobaleArt::Löschen, v.anzahl), "Voranzeige der zu löschenden Daten  Anzahl: 2");
    EXPECT_EQ(VoranzeigeTitel(GlobaleArt::Ändern, 0), "Voranzeige der zu ändernden Daten  Anzahl: 0");

    test::ErwarteteFehlerprotokollEinträge(1);
    v = VoranzeigeÖffnen(HauptDatenbank, "Artikel", "Gibtsnicht = 1");
    EXPECT_FALSE(v.bedingungGilt);
    EXPECT_TRUE(v.bedingung.isEmpty());
    EXPECT_TRUE(v.fehler.startsWith("Fehler bei der Datenermittlung!\rNr: ")) << v.fehler.toStdString();
    EXPECT_TRUE(v.fehler.contains("\rBeschreibung: "));
    EXPECT_EQ(v.anzahl, 3);
}

TEST_F(Global, StatementsAndQuestionsAreBuiltAsTheUserWroteThem) {
    EXPECT_EQ(LöschAnweisung("Artikel", ""), "DELETE * FROM Artikel");
    EXPECT_EQ(LöschAnweisung("Artikel", "Preis > 5"), "DELETE * FROM Artikel WHERE Preis > 5");
    EXPECT_EQ(ÄnderungAnweisung("Artikel", "Preis = 1", "  "), "UPDATE Artikel SET Preis = 1");
    EXPECT_EQ(ZuweisungAnfügen(ZuweisungAnfügen("", "Preis", "Preis * 2"), "Suchname", "'X'"),
              "Preis = Preis * 2, \r\nSuchname = 'X'");
    EXPECT_EQ(GlobaleFrage(GlobaleArt::Löschen, "Artikel", 3),
              "Löschen von Daten aus der Tabelle: Artikel\rAnzahl der zu löschen Datensätze: 3\r\rMöchten Sie die Löschung jetzt durchführen?");
    EXPECT_EQ(GlobaleFrage(GlobaleArt::Ändern, "Artikel", 1),
              "Ändern von Daten aus der Tabelle: Artikel\rAnzahl der zu ändernden Datensätze: 1\r\rMöchten Sie die Änderung jetzt durchführen?");
}

// A text field's value goes quoted unless the engine reads it as an
// expression; a bare field name may be either and is asked about before the
// run. A written list names its first text without quotes.
TEST_F(Global, TextOrExpressionForATextField) {
    const QStringList felder{"Nummer", "Suchname", "Preis"};
    const struct {
        const char* wert;
        const char* gequotet;
        bool genannt; // as a typed "Suchname = wert"
        bool gefragt; // "Feld ... oder Text ...?"
    } fälle[] = {
        {"Müller GmbH", "'Müller GmbH'", true, false},
        {"Müller's", "'Müller''s'", true, false},
        {"4711", "'4711'", false, false},
        {"'Neu'", "'Neu'", false, false},
        {"\"Neu\"", "\"Neu\"", false, false},
        {"null", "null", false, false},
        {"Nummer & '-alt'", "Nummer & '-alt'", false, false},
        {"UCase(suchname)", "UCase(suchname)", false, false},
        {"Müller's GmbH", "'Müller''s GmbH'", true, false},
        {"#12-24-2026#", "#12-24-2026#", false, false},
        {"", "", false, false},
        {"Berlin", "'Berlin'", true, false},
        // A text that holds a field name is a text, never a statement the engine refuses.
        {"Nummer nur gegen Vorkasse", "'Nummer nur gegen Vorkasse'", true, false},
        // A bare field name is never copied without a word.
        {"Nummer", "Nummer", false, true},
        {"suchname", "suchname", false, true},
        {"[Nummer]", "[Nummer]", false, false},
    };
    for (const auto& f : fälle) {
        const QString wert = QString::fromUtf8(f.wert);
        EXPECT_EQ(Textwert(HauptDatenbank, "Artikel", wert, felder), QString::fromUtf8(f.gequotet)) << f.wert;
        const QString liste = "Preis = 2, \r\n[Suchname] = " + wert;
        const std::optional<Textzuweisung> z = TextOhneAnführungszeichen(HauptDatenbank, "Artikel", liste, {"Suchname"}, felder);
        EXPECT_EQ(z.has_value(), f.genannt) << f.wert;
        if (z) {
            EXPECT_EQ(z->feld + "|" + z->wert, "Suchname|" + wert);
        }
        d->clear();
        if (f.gefragt) d->answer(dialogs::Answer::No);
        const std::optional<QString> geklärt = FeldnamenKlären(HauptDatenbank, "Artikel", liste, {"Suchname"}, felder);
        EXPECT_EQ(d->shown().size(), f.gefragt ? 1u : 0u) << f.wert;
        EXPECT_EQ(geklärt, f.gefragt ? "Preis = 2, \r\n[Suchname] = " + jet::sql::quoted(wert) : liste) << f.wert;
    }
    // Commas inside quotes and parentheses do not split an assignment; a number field takes any expression.
    EXPECT_FALSE(TextOhneAnführungszeichen(HauptDatenbank, "Artikel", "Suchname = 'a, b', Preis = Round(Preis, 2)",
                                           {"Suchname"}, felder));
    EXPECT_FALSE(TextOhneAnführungszeichen(HauptDatenbank, "Artikel", "Preis = abc", {"Suchname"}, felder));
    EXPECT_EQ(TextOhneAnführungszeichenMeldung({"Ort", "Berlin"}),
              "Der Wert für das Textfeld Ort steht nicht in Anführungszeichen: Berlin\r\r"
              "Texte werden in Anführungszeichen geschrieben, zum Beispiel:\rOrt = 'Berlin'");

    // The field, the text or nothing at all, as the user answers.
    d->clear();
    d->answer(dialogs::Answer::Yes);
    EXPECT_EQ(FeldnamenKlären(HauptDatenbank, "Artikel", "Suchname=Nummer", {"Suchname"}, felder), "Suchname=[Nummer]");
    EXPECT_EQ(d->shown().back().text, "Feld Nummer oder Text \"Nummer\"?\r\r"
                                      "Ja: der Inhalt des Feldes Nummer wird übernommen.\r"
                                      "Nein: der Text \"Nummer\" wird eingetragen.");
    d->answer(dialogs::Answer::Cancel);
    EXPECT_EQ(FeldnamenKlären(HauptDatenbank, "Artikel", "Suchname = Nummer", {"Suchname"}, felder), std::nullopt);
}

TEST_F(Global, OneStatementChangesAllMatchingRowsOrNone) {
    EXPECT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "Nummer LIKE 'A*'",
                                      ÄnderungAnweisung("Artikel", "Preis = Preis * 2", "Nummer LIKE 'A*'")),
              std::nullopt);
    EXPECT_EQ(wert("SELECT Nummer, Preis FROM Artikel ORDER BY Nummer"), "A1|20;A2|20;B1|10");

    // Unquoted text for a number field: the engine refuses, nothing changes.
    test::ErwarteteFehlerprotokollEinträge(1);
    const std::optional<QString> fehler =
        AktionsabfrageAusführen(HauptDatenbank, "Artikel", "", ÄnderungAnweisung("Artikel", "Preis = abc", ""));
    ASSERT_TRUE(fehler);
    EXPECT_TRUE(fehler->startsWith("Fehler bei der Durchführung der Aktionsabfrage!\rNr: ")) << fehler->toStdString();
    EXPECT_EQ(wert("SELECT Sum(Preis) FROM Artikel"), "50");

    ASSERT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "Preis > 15", LöschAnweisung("Artikel", "Preis > 15")),
              std::nullopt);
    EXPECT_EQ(wert("SELECT Nummer FROM Artikel"), "B1");
}

TEST_F(Global, ARowHeldByAnotherWorkstationStopsTheWholeStatement) {
    test::ErwarteteFehlerprotokollEinträge(1);
    {
        test::FremdeSperre sperre(firma, "SELECT * FROM Artikel WHERE Nummer = 'A2'");
        const std::optional<QString> fehler =
            AktionsabfrageAusführen(HauptDatenbank, "Artikel", "", LöschAnweisung("Artikel", ""));
        ASSERT_TRUE(fehler);
        EXPECT_TRUE(fehler->contains("Nr: 3260")) << fehler->toStdString();
        EXPECT_EQ(wert("SELECT Count(*) FROM Artikel"), "3");
        // Rows outside the held one are free.
        EXPECT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "Nummer = 'B1'", LöschAnweisung("Artikel", "Nummer = 'B1'")),
                  std::nullopt);
    }
    EXPECT_EQ(wert("SELECT Nummer FROM Artikel ORDER BY Nummer"), "A1;A2");
}

TEST_F(Global, SavedStatementsAreReadBackAndTheSameNameIsReplaced) {
    ASSERT_TRUE(AnweisungSpeichern("Preise", "Preis = 1"));
    ASSERT_TRUE(AnweisungSpeichern("Namen", "Suchname = 'X', \r\nPreis = 2"));
    ASSERT_TRUE(AnweisungSpeichern("Preise", "Preis = 3"));
    QStringList gelesen;
    for (const GespeicherteAnweisung& a : GespeicherteAnweisungenLesen(HauptDatenbank)) gelesen << a.name + "=" + a.anweisung;
    gelesen.sort();
    EXPECT_EQ(gelesen, QStringList({"Namen=Suchname = 'X', \r\nPreis = 2", "Preise=Preis = 3"}));
}

} // namespace
} // namespace zarfin
