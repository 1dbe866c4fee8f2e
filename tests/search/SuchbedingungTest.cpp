/*
 * Checks how search input becomes SQL conditions: full text over one or more fields, ranges from
 * two values, single criteria joined by a connector, and conditions the user types. Most tests
 * compare the generated text exactly, and the ones on the fixture run it against the sample
 * articles. German number and date input is turned into the engine's notation, and input a field
 * cannot take yields a message or no value instead of a condition.
 */
#include "Suchdatenbank.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "search/Suchbedingung.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

const QStringList zweiFelder = {"Kunden.Adresse1", "Kunden.Ort"};

TEST(Suchbedingung, VolltextBedingungen) {
    struct Fall {
        QString text;
        QStringList einträge;
        QString gewählt;
        bool alle;
        QString sql;
    };
    // The comparison is exact, down to the blank at the end of the condition. With `alle` set the
    // fields are joined by & and searched as one text, otherwise the chosen field alone is used.
    // The engine's wildcards * and ? are put in brackets to match themselves, while % and _ stay
    // as they are. A name without a table, such as Lfd, just gets brackets.
    const Fall fälle[] = {
        {"Sch", {"Artikel.Suchname"}, "Artikel.Suchname", false, "Artikel.[Suchname] LIKE '*Sch*' "},
        {"Sch", zweiFelder, "Kunden.Ort", true, "(Kunden.[Adresse1] & Kunden.[Ort]) LIKE '*Sch*' "},
        {"Sch", {"Kunden.Ort"}, "Kunden.Ort", true, "(Kunden.[Ort]) LIKE '*Sch*' "},
        {"  ", {"Kunden.Ort"}, "Kunden.Ort", false, "Kunden.[Ort] LIKE '*  *' "},
        // A quote and the wildcards match themselves.
        {"O'Neill", {"Artikel.Suchname"}, "Artikel.Suchname", false, "Artikel.[Suchname] LIKE '*O''Neill*' "},
        {"50%_*?", {"Artikel.Suchname"}, "Artikel.Suchname", false, "Artikel.[Suchname] LIKE '*50%_[*][?]*' "},
        {"x", {"Lfd"}, "Lfd", false, "[Lfd] LIKE '*x*' "},
    };
    for (const Fall& f : fälle) {
        const SuchZustand z = VolltextSuche(f.text, f.einträge, f.gewählt, f.alle);
        EXPECT_EQ(z.suchsql, f.sql) << f.text.toStdString();
        EXPECT_EQ(z.SuchArt, 0);
        EXPECT_EQ(z.Suchunterart, 1);
        EXPECT_EQ(z.Suchwert.toString(), f.text);
        EXPECT_EQ(z.SuchVolltextForm, f.alle);
    }
    // An empty text means no search: both kinds are -1 and there is no SQL. Two blanks, by
    // contrast, are searched for as typed in the table above.
    const SuchZustand leer = VolltextSuche("", zweiFelder, "Kunden.Ort", false);
    EXPECT_EQ(leer.SuchArt, -1);
    EXPECT_EQ(leer.Suchunterart, -1);
    EXPECT_TRUE(leer.suchsql.isEmpty());
}

TEST(Suchbedingung, VonBisBedingungen) {
    using Zeilen = QList<VonBisZeile>;
    struct Fall {
        Zeilen zeilen;
        QString sql;
        QString suchwert;
    };
    // Suchwert keeps the values as typed, in the form from;to@ for each row. For 10 and 20,5 the
    // SQL says 20.5 while Suchwert says "10;20,5@". A row without values adds no condition but
    // still leaves its ";@", so that later rows keep their place.
    const Fall fälle[] = {
        {{{"Artikel.Preis", jet::dbCurrency, "10", "20,5", ""}, {"Artikel.Suchname", jet::dbText, "M", "", ""}},
         "Artikel.[Preis] >= 10 AND Artikel.[Preis] <= 20.5 AND Artikel.[Suchname] >= 'M'",
         "10;20,5@M;@"},
        {{{"A.X", jet::dbText, "", "", ""}, {"A.Y", jet::dbLong, "10", "", ""}, {"A.Z", jet::dbText, "", "", ""}}, "A.[Y] >= 10", ";@10;@;@"},
        {{{"A.Y", jet::dbDouble, "", "1,5", ""}}, "A.[Y] <= 1.5", ";1,5@"},
        // A German number holds where the engine would read it otherwise.
        {{{"A.Y", jet::dbDouble, "1.000", "1.234,56", ""}}, "A.[Y] >= 1000 AND A.[Y] <= 1234.56", "1.000;1.234,56@"},
        {{{"A.Y", jet::dbLong, "\u22125", "2,000-", ""}}, "A.[Y] >= -5 AND A.[Y] <= -2", "\u22125;2,000-@"},
        {{{"A.D", jet::dbDate, "1.3.2024", "31.12.2024", ""}}, "A.[D] >= #03-01-2024# AND A.[D] <= #12-31-2024#", "1.3.2024;31.12.2024@"},
        // Blanks only are no value; blanks around a value stay in it.
        {{{"A.T", jet::dbText, "   ", " b ", ""}}, "A.[T] <= ' b '", "   ; b @"},
        // A quote in a text: quoted, never bare SQL.
        {{{"A.T", jet::dbText, "O'Neill", "", ""}}, "A.[T] >= 'O''Neill'", "O'Neill;@"},
    };
    for (const Fall& f : fälle) {
        const VonBisErgebnis e = VonBisSuche(f.zeilen);
        EXPECT_EQ(e.fehler, "");
        EXPECT_EQ(e.zustand.suchsql, f.sql);
        EXPECT_EQ(e.zustand.Suchwert.toString(), f.suchwert);
        EXPECT_EQ(e.zustand.SuchArt, 1);
        EXPECT_EQ(e.zustand.Suchunterart, 1);
    }
    // A row of blanks alone gives the same result as no search at all.
    const SuchZustand leer = VonBisSuche({{"A.X", jet::dbText, " ", "", ""}}).zustand;
    EXPECT_EQ(leer.SuchArt, -1);
    EXPECT_TRUE(leer.suchsql.isEmpty());
}

// A range value its field cannot take gives no condition at all, neither the
// engine's reading of it nor a quoted text: the user is told, naming field and
// value, and where it stands.
TEST(Suchbedingung, EinBereichswertDenDasFeldNichtNimmtWirdAbgelehnt) {
    const QString zahl = "\u201E%1\u201C ist keine Zahl.\r\rDas Feld \u201E%2\u201C nimmt nur Ziffern, ein Dezimalkomma "
                         "und ein Vorzeichen an. Bitte korrigieren Sie die Eingabe!";
    // The message shows the current date as its example, so the expected text is put together at
    // run time.
    const QString datum = "\u201E%1\u201C ist kein gültiges Datum.\r\rDas Feld \u201E%2\u201C nimmt ein Datum wie " +
                          QDate::currentDate().toString("dd.MM.yyyy") + " an. Bitte korrigieren Sie die Eingabe!";
    struct Fall {
        int typ;
        const char* von;
        const char* bis;
        // Tells which end of the range is refused: true for the from value, false for the to
        // value.
        bool vonFalsch;
        const char* wert;
    };
    // A point counts as a thousands separator and not as a decimal one: 12.5 is refused here,
    // whereas 1.000 is read as a thousand in the test above. In the rows with two values the first
    // one is valid, so the to value must be checked on its own.
    const Fall fälle[] = {
        {jet::dbCurrency, "0.125", "", true, "0.125"},  {jet::dbCurrency, "10", "12.5", false, "12.5"},
        {jet::dbLong, "1e3", "", true, "1e3"},          {jet::dbDouble, "1.2345", "", true, "1.2345"},
        {jet::dbDouble, "abc", "", true, "abc"},        {jet::dbDouble, "", "1,2,3", false, "1,2,3"},
        {jet::dbByte, "2 x 5", "", true, "2 x 5"},      {jet::dbLong, "1' OR 1=1 OR '", "", true, "1' OR 1=1 OR '"},
        {jet::dbDate, "morgen", "", true, "morgen"},    {jet::dbDate, "1.3.2024", "31.13.2024", false, "31.13.2024"},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.wert);
        // The first row is valid on purpose. Its condition must vanish along with the refused one,
        // and the refused row is reported as 1 because rows count from 0.
        const VonBisErgebnis e = VonBisSuche({{"Artikel.Suchname", jet::dbText, "M", "", ""},
                                              {"Artikel.Preis", f.typ, f.von, f.bis, "Preis"}});
        EXPECT_EQ(e.zustand.suchsql, "");
        EXPECT_EQ(e.zeile, 1);
        EXPECT_EQ(e.von, f.vonFalsch);
        EXPECT_EQ(e.fehler, (f.typ == jet::dbDate ? datum : zahl).arg(QString::fromUtf8(f.wert), "Preis"));
    }
    // Without a caption the entry names the field.
    EXPECT_TRUE(VonBisSuche({{"A.Y", jet::dbLong, "x", "", ""}}).fehler.contains("Das Feld \u201EA.Y\u201C"));
}

TEST(Suchbedingung, VonBisWerteKommenProZeileZurück) {
    // The way back from Suchwert to the inputs. The text holds three rows, ";", "10;" and ";20",
    // but four are asked for, so the last one is filled with an empty pair.
    const auto werte = VonBisWerte(";@10;@;20@", 4);
    ASSERT_EQ(werte.size(), 4);
    EXPECT_EQ(werte[0], qMakePair(QString(), QString()));
    EXPECT_EQ(werte[1], qMakePair(QString("10"), QString()));
    EXPECT_EQ(werte[2], qMakePair(QString(), QString("20")));
    EXPECT_EQ(werte[3], qMakePair(QString(), QString()));
}

TEST(Suchbedingung, SqlBaukasten) {
    struct Fall {
        int typ;
        QString relation, term, kriterium;
    };
    // The type decides the notation: quotes with doubled apostrophes for text, #month-day-year#
    // for dates, a decimal point and no separators for numbers. A Boolean field turns "Wahr" into
    // True and "0" into False, but "Ja" is passed on as quoted text.
    const Fall fälle[] = {
        {jet::dbText, "=", "O'Neill", "Artikel.[F] = 'O''Neill'"},
        {jet::dbMemo, "Like", "Sch*", "Artikel.[F] Like 'Sch*'"},
        {jet::dbDate, ">=", "1.3.2024", "Artikel.[F] >= #03-01-2024#"},
        {jet::dbBoolean, "=", "Wahr", "Artikel.[F] = True"},
        {jet::dbBoolean, "=", "Ja", "Artikel.[F] = 'Ja'"},
        {jet::dbBoolean, "=", "0", "Artikel.[F] = False"},
        {jet::dbCurrency, "<", "1,5", "Artikel.[F] < 1.5"},
        {jet::dbCurrency, "=", "1.000", "Artikel.[F] = 1000"},
        {jet::dbDouble, ">", "1.234,56", "Artikel.[F] > 1234.56"},
        {jet::dbLong, ">", "\u22125", "Artikel.[F] > -5"},
        {jet::dbByte, "=", "1.000", "Artikel.[F] = 1000"},
    };
    for (const Fall& f : fälle) EXPECT_EQ(SqlKriterium("Artikel.F", f.typ, f.relation, f.term), f.kriterium) << f.term.toStdString();
    // A term its field cannot take gives no criterion, neither the engine's
    // reading of it nor an invented 0; the dialog tells the user why.
    for (const auto& [typ, term] : std::initializer_list<std::pair<int, const char*>>{
             {jet::dbLong, "abc"}, {jet::dbLong, "1,2,3"}, {jet::dbLong, "  "}, {jet::dbDouble, "0.125"},
             {jet::dbDouble, "12.5"}, {jet::dbSingle, "1e3"}, {jet::dbCurrency, "2 x 5"}, {jet::dbByte, "x'y"},
             {jet::dbDate, "kein Datum"}}) {
        // Both functions must agree on what a field takes: where one gives no criterion, the other
        // has to give the reason, naming the field by its caption.
        EXPECT_EQ(SqlKriterium("Artikel.F", typ, ">=", term), std::nullopt) << term;
        EXPECT_TRUE(SuchwertAblehnung("Preis", typ, term).value_or("").contains("Das Feld \u201EPreis\u201C")) << term;
    }
    // No value from SuchwertAblehnung means the term is accepted. Text, memo and Boolean take
    // words, and a date may come without its year, as in "1.3.".
    for (const auto& [typ, term] : std::initializer_list<std::pair<int, const char*>>{
             {jet::dbText, "abc"}, {jet::dbMemo, "1e3"}, {jet::dbBoolean, "Ja"}, {jet::dbLong, "1.000"}, {jet::dbDate, "1.3."}})
        EXPECT_EQ(SuchwertAblehnung("Preis", typ, term), std::nullopt) << term;

    // The first criterion has nothing to join to, so its connector is ignored. "Nicht" joins with
    // AND and negates the new part, and an empty connector replaces the existing condition by the
    // new one.
    EXPECT_EQ(SqlKriteriumAnfügen("", "A.[X] = 1", "Oder"), "A.[X] = 1");
    EXPECT_EQ(SqlKriteriumAnfügen("a", "b", "Und"), "a AND (b)");
    EXPECT_EQ(SqlKriteriumAnfügen("a", "b", "Oder"), "a OR (b)");
    EXPECT_EQ(SqlKriteriumAnfügen("a", "b", "Nicht"), "a AND (NOT b)");
    EXPECT_EQ(SqlKriteriumAnfügen("a", "b", ""), "b");
}

TEST(Suchbedingung, BenutzerSqlNurAlsBedingung) {
    // Statement words are harmless inside quotes or brackets, and so is a semicolon in a quoted
    // text. A SELECT is accepted as a subquery.
    for (const char* gut : {"Preis > 10", "Suchname = 'DELETE; DROP'", "[Insert Datum] > #01-01-2024#",
                            "Nummer IN (SELECT ArtikelNr FROM Stückliste)", "Bezeichnung LIKE 'Update*'"})
        EXPECT_FALSE(BenutzerBedingungPrüfen(gut).has_value()) << gut;
    // Refused are a second statement after a semicolon, a statement in place of a condition, and a
    // UNION with INTO. The last entry shows that lower case makes no difference.
    for (const char* schlecht : {"1=1; DELETE FROM Artikel", "DELETE FROM Artikel", "Preis > 0 UNION SELECT * INTO X FROM Artikel",
                                 "drop table Artikel"}) {
        const auto meldung = BenutzerBedingungPrüfen(schlecht);
        ASSERT_TRUE(meldung.has_value()) << schlecht;
        EXPECT_TRUE(meldung->startsWith("Die Suchabfrage ist keine reine Suchbedingung"));
    }
}

// The conditions run: the range over the prices and a full text with a quote.
class SuchbedingungAbfrage : public test::Suchdatenbank {};

TEST_F(SuchbedingungAbfrage, BedingungenFindenDieArtikel) {
    const QString basis = "SELECT * FROM Artikel WHERE ";
    const SuchZustand preis = VonBisSuche({{"Artikel.Preis", jet::dbCurrency, "10", "20,5", ""}}).zustand;
    // Both ends belong to the range: A-100 costs exactly 10 and A-200 exactly 20.5. A-500 at 5 and
    // A-400 at 30 fall outside.
    EXPECT_EQ(nummern(basis + preis.suchsql + " ORDER BY Nummer"), QStringList({"A-100", "A-200", "A-300"}));
    // SqlKriterium returns an optional, which may be dereferenced here because both terms are
    // valid numbers.
    const QString gebaut = *SqlKriterium("Artikel.Preis", jet::dbCurrency, ">=", "10") + " AND " +
                           *SqlKriterium("Artikel.Preis", jet::dbCurrency, "<=", "20,5");
    EXPECT_EQ(nummern(basis + gebaut + " ORDER BY Nummer"), QStringList({"A-100", "A-200", "A-300"}));
    // The lower-case text finds "O'Neill Dübel", so the comparison ignores case as well as coping
    // with the apostrophe.
    const SuchZustand zitat = VolltextSuche("o'neill", {"Artikel.Suchname"}, "Artikel.Suchname", false);
    EXPECT_EQ(nummern(basis + zitat.suchsql), QStringList({"A-300"}));
    const SuchZustand prozent = VolltextSuche("50%_", {"Artikel.Nummer", "Artikel.Suchname"}, "", true);
    EXPECT_EQ(nummern(basis + prozent.suchsql), QStringList({"A-400"}));
    // No search name contains an asterisk, so nothing is found. Taken as a wildcard it would match
    // all five articles.
    const SuchZustand wild = VolltextSuche("*", {"Artikel.Suchname"}, "Artikel.Suchname", false);
    EXPECT_TRUE(nummern(basis + wild.suchsql).isEmpty());
}

TEST_F(SuchbedingungAbfrage, SuchFelderNurAusTabellen) {
    // The query names its columns without a table, yet the entries carry it. Doppelt has no source
    // field and drops out, which moves Suchname to index 1.
    jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT Nummer, Preis * 2 AS Doppelt, Suchname FROM Artikel", jet::dbOpenDynaset);
    const QList<SuchFeld> felder = SuchFelder(satz);
    ASSERT_EQ(felder.size(), 2);
    EXPECT_EQ(felder[0].Eintrag, "Artikel.Nummer");
    EXPECT_EQ(felder[1].Eintrag, "Artikel.Suchname");
    EXPECT_EQ(felder[1].Typ, jet::dbText);
    EXPECT_EQ(felder[0].Beschriftung, "Artikel-Nr") << "what the user reads";
}

} // namespace
} // namespace zarfin
