// The master list: its query from the three condition sources, running it
// (apostrophes, wildcards, joiner words), the fall-back, the position search
// and the panel settings.
#include "core/Einstellungen.h"
#include "core/Suchkriterien.h"
#include "masterdata/Stammliste.h"
#include "platform/grid/ColumnSet.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

using test::OffeneFirma;

TEST(StammlistenSQL, JoinsTheNonEmptyPartsEachInParentheses) {
    struct Fall {
        // The three parts are, in this order, the condition of the search, that of the filter row
        // and that of the full text.
        StammlistenBedingungen b;
        QString erwartet;
    };
    const QString basis = "SELECT * FROM Kunden";
    const Fall fälle[] = {
        {{}, basis + " ORDER BY OPKontoNr ASC"},
        {{"Ort = 'Köln' OR Ort = 'Bonn'", "(Suchname LIKE 'M*')", ""},
         basis + " WHERE (Ort = 'Köln' OR Ort = 'Bonn') AND ((Suchname LIKE 'M*')) ORDER BY OPKontoNr ASC"},
        {{"", "", "((F) LIKE '*x*' )"}, basis + " WHERE (((F) LIKE '*x*' )) ORDER BY OPKontoNr ASC"},
        {{"a = 1", "", "b = 2"}, basis + " WHERE (a = 1) AND (b = 2) ORDER BY OPKontoNr ASC"},
        // A full text of joiner words gives no criterion and no dangling AND.
        {{"a = 1", "", " "}, basis + " WHERE (a = 1) ORDER BY OPKontoNr ASC"},
    };
    // A part gets its own parentheses even if it already has some. Without them "a OR b" joined
    // with AND to the next part would bind wrongly, as AND comes before OR. A part of blanks is
    // dropped like an empty one.
    for (const Fall& f : fälle) EXPECT_EQ(StammlistenSQL(basis, f.b, {}, "OPKontoNr", "ASC"), f.erwartet);
}

struct StammlisteDB : OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        // "Stern*chen" and "Sternchen" differ just by the asterisk, which shows whether a typed *
        // is taken literally or as a wildcard.
        const char* kunden[][2] = {{"10", "O'Brien"}, {"11", "Stern*chen"}, {"12", "Meier"}, {"13", "Müller"}, {"14", "Sternchen"}};
        for (auto& k : kunden)
            HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (?, ?)", jet::dbFailOnError,
                                   {QString(k[0]), QString(k[1])});
    }
    QStringList liste(const StammlistenBedingungen& b, const QString& feld = "OPKontoNr", const QString& richtung = "ASC") {
        // Sends the query through StammlisteÖffnen with its fall-back, so a broken condition would
        // return the whole table and not throw. That is why the test using this helper also checks
        // that no message was shown.
        jet::Recordset satz = StammlisteÖffnen(HauptDatenbank, StammlistenSQL("SELECT * FROM Kunden", b, {}, feld, richtung),
                                               "SELECT * FROM Kunden", "OPKontoNr");
        QStringList nummern;
        for (satz.MoveFirst(); !satz.Eof(); satz.MoveNext()) nummern << satz.value("OPKontoNr").toString();
        return nummern;
    }
    QString volltext(const QString& eingabe) {
        jet::Recordset alle = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset);
        return SuchkriteriumAusEingabe(eingabe, alle);
    }
};

TEST_F(StammlisteDB, FullTextFilterRowAndSearchRunTogether) {
    struct Fall {
        QString suchsql, filter, eingabe;
        QStringList erwartet;
    };
    // A lone * finds only customer 11, so it is literal. "UND" by itself is a joiner without
    // operands and gives no condition, hence all five rows. "stern UND chen" needs both words
    // somewhere in the text, which 11 and 14 satisfy. In the search with 1=1 the filter row still
    // narrows the result to names starting with S.
    const Fall fälle[] = {
        {"", "", "o'brien", {"10"}},
        {"", "", "*", {"11"}},
        {"", "", "meier ODER müller", {"12", "13"}},
        {"", "", "UND", {"10", "11", "12", "13", "14"}},
        {"", "", "stern UND chen", {"11", "14"}},
        // The OR of a search stays inside its parentheses; the filter row still applies.
        {"OPKontoNr = '12' OR 1=1", "Suchname LIKE 'S*'", "", {"11", "14"}},
        {"OPKontoNr <> '99'", "", "meier oder sternchen", {"12", "14"}},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(liste({f.suchsql, f.filter, volltext(f.eingabe)}), f.erwartet) << f.eingabe.toStdString();
    // A message here would mean that one of the queries failed and the fall-back list was compared
    // instead.
    EXPECT_TRUE(d->shown().empty());
    // Sorting by name in descending order puts Sternchen before Stern*chen, because the asterisk
    // sorts below the letters.
    EXPECT_EQ(liste({}, "Suchname", "DESC"), (QStringList{"14", "11", "10", "13", "12"}));
}

TEST_F(StammlisteDB, FailingQueryFallsBackToKeyOrderAfterTheMessage) {
    bool ersatz = false;
    // LIKE without an operand is a syntax error, so opening this query fails.
    jet::Recordset satz = StammlisteÖffnen(HauptDatenbank, "SELECT * FROM Kunden WHERE (Suchname LIKE) ORDER BY Suchname DESC",
                                           "SELECT * FROM Kunden", "OPKontoNr", &ersatz);
    EXPECT_TRUE(ersatz);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler bei der Datenermittlung!\r\rFehler: "));
    EXPECT_TRUE(d->shown()[0].text.contains("\rBeschreibung: "));
    // The fall-back drops the condition along with the sorting: all five customers are there, and
    // the first is key 10, where Suchname DESC would start with 14.
    EXPECT_EQ(satz.RecordCount(), 5);
    EXPECT_EQ(satz.value("OPKontoNr").toString(), "10");
}

TEST(PositionsBedingung, QuotesTextKeysAndTakesOnlyNumbersForOthers) {
    struct Fall {
        int typ;
        QString text;
        std::optional<QString> erwartet;
    };
    // For a text key whatever was typed becomes one quoted literal, with its apostrophes doubled.
    // For a numeric key the text must read as a whole number: "1.000" has a thousands separator
    // and gives 1000, while "0.125" and "1 OR 1=1" give no condition at all.
    const Fall fälle[] = {
        {jet::dbText, "100", "Nummer = '100'"},
        {jet::dbText, "1' OR '1'='1", "Nummer = '1'' OR ''1''=''1'"},
        {jet::dbLong, "123", "Nummer = 123"},
        {jet::dbLong, "1 OR 1=1", std::nullopt},
        {jet::dbLong, "abc", std::nullopt},
        {jet::dbLong, "1.000", "Nummer = 1000"},
        {jet::dbLong, "0.125", std::nullopt},
    };
    for (const Fall& f : fälle) EXPECT_EQ(PositionsBedingung("Nummer", f.typ, f.text), f.erwartet) << f.text.toStdString();
}

TEST_F(StammlisteDB, PositionSearchFindsTheExactKeyOnly) {
    // Each key is the beginning of the next, so a search by prefix or pattern would stop at the
    // wrong one.
    for (const char* nr : {"1", "100", "1000"})
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (?, 'x')", jet::dbFailOnError, {QString(nr)});
    jet::Recordset satz = StammlisteÖffnen(HauptDatenbank, "SELECT * FROM Kunden ORDER BY OPKontoNr ASC", "SELECT * FROM Kunden",
                                           "OPKontoNr");
    EXPECT_TRUE(PositionSuchen(satz, "OPKontoNr", "100"));
    EXPECT_EQ(satz.value("OPKontoNr").toString(), "100");
    EXPECT_TRUE(PositionSuchen(satz, "OPKontoNr", "1000"));
    EXPECT_EQ(satz.value("OPKontoNr").toString(), "1000");
    EXPECT_FALSE(PositionSuchen(satz, "OPKontoNr", "x' OR '1'='1"));
    // A search without a hit leaves the list on the record where it stood before.
    EXPECT_EQ(satz.value("OPKontoNr").toString(), "1000");
}

TEST(EingabehilfeKriterium, TypedTextIsLiteral) {
    // The typed asterisk becomes [*] and matches itself; just the * appended at the end is a
    // wildcard, so the list shows names that begin with the typed text. A field name with a blank
    // needs square brackets.
    EXPECT_EQ(EingabehilfeKriterium("Suchname", "O'B*"), "Suchname LIKE 'O''B[*]*'");
    EXPECT_EQ(EingabehilfeKriterium("Lfd Nr", "M"), "[Lfd Nr] LIKE 'M*'");
}

TEST_F(OffeneFirma, SearchListSettingsPerKind) {
    const SuchlistenEinstellungen vorgabe = SuchlistenEinstellungenLesen(2);
    EXPECT_EQ(vorgabe.Anzeige, 0);
    EXPECT_EQ(vorgabe.Breite, 0.0f);
    EXPECT_TRUE(vorgabe.MitVolltextsuche);
    // The values are the display mode, the width and the full text switch. The kind is appended to
    // the setting's name, which keeps the kinds apart.
    SuchlistenEinstellungenSchreiben(2, {2, 42.5f, false});
    // The width is stored as text with a decimal point, and has to read back as the same number
    // below.
    EXPECT_EQ(EinstellungLesen("MaskeSuchlisteBreite2"), "42.5");
    EXPECT_EQ(EinstellungLesen("MaskeSuchlisteMitVolltextsuche2"), "0");
    const SuchlistenEinstellungen gelesen = SuchlistenEinstellungenLesen(2);
    EXPECT_EQ(gelesen.Anzeige, 2);
    EXPECT_EQ(gelesen.Breite, 42.5f);
    EXPECT_FALSE(gelesen.MitVolltextsuche);
    // Kind 1 still has its default after kind 2 was written.
    EXPECT_EQ(SuchlistenEinstellungenLesen(1).Anzeige, 0);
}

TEST(SuchlistenBreite, OutsideFiveToSeventyIsThirty) {
    // Both limits belong to the valid range. A width of 0, which is what an unset setting reads
    // as, also becomes 30.
    const std::pair<float, float> fälle[] = {{0, 30}, {4.9f, 30}, {5, 5}, {70, 70}, {70.5f, 30}, {-3, 30}, {42, 42}};
    for (auto [breite, wirksam] : fälle) EXPECT_EQ(SuchlistenBreiteWirksam(breite), wirksam) << breite;
}

} // namespace
} // namespace zarfin
