// The statistics statement and title for every basis and form, character for
// character, and the parts that vary: periods, the comparison's part of the
// year, Top-X, the number ranges and their quoting.
#include "statistics/UmsatzAbfrage.h"

#include "database/FirmenEinstellungen.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// The expected statements are put together from the pieces below, one for each clause, so an
// expectation reads in the order head, WHERE, grouping, pivot or sorting. The tests fill a
// selection through auswahl, pass it to UmsatzSQL and compare the returned statement and title, or
// just the part that varies. In Jet, + with a Null operand gives Null, so the IIF keeps a customer
// without Suchname from losing the whole label.
const QString K = "(Trim(OPKontoNr) + ' ' + IIF(ISNULL(Suchname), '', Suchname)) AS Kunde";
const QString A = "(Trim(Artikel.Nummer) + ' ' + IIF(ISNULL(Suchname), '', Suchname)) AS Artikel";
// The parentheses matter because further conditions follow with AND, which binds tighter than OR.
// Without them the year would restrict only the 'G' documents.
const QString VA = "(Vorgang.Vorgangsart = 'R' OR Vorgang.Vorgangsart = 'G')";
// Starts with " AND " because it is appended to VA. The article head lists Artikel after a comma,
// without a join condition, so the comparison with Artikel.Nummer is what ties an article to its
// lines.
const QString ZA = " AND Vorgangszeilen.Zeilenart = 'A' AND Vorgangszeilen.ArtikelNr = Artikel.Nummer";
// The fixed list gives the crosstab twelve month columns in calendar order, even for months
// without sales. A plain PIVOT would create columns only for the months found.
const QString MONATE = " IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)";

// The sum of amounts converted into the main currency EUR with their documents' rates.
QString inEUR(const QString& t, const QString& betrag) {
    // k and e are the rate and the unit it is quoted for. An amount stays as it is when both are 1
    // or when the currency is Null, empty or EUR. Otherwise it becomes amount * rate / unit,
    // rounded to two places, with a Null or zero rate or unit counting as 1. For example, 200 at
    // rate 90 for unit 100 gives 180.
    const QString k = t + ".Währungkurs", e = t + ".Währungseinheit";
    // The rounding sits inside the Sum, so each row is rounded before it is added, not the total.
    return "CCur(Sum(IIf(" + k + " = 1 AND " + e + " = 1, " + betrag + ", IIf(IsNull(" + t + ".Währung) OR " + t +
           ".Währung = '' OR " + t + ".Währung = 'EUR', " + betrag + ", RoundHalfUp(" + betrag + " * IIf(Nz(" + k +
           ", 0) = 0, 1, " + k + ") / IIf(Nz(" + e + ", 0) = 0, 1, " + e + "), 2)))))";
}
const QString HV = inEUR("Vorgang", "Vorgang.GesamtNetto");
const QString HR = inEUR("Rechnungsbuch", "Rechnungsbuch.GesamtNetto");
// The amount comes from the line, but rate, unit and currency come from its document, which is why
// the table for the currency and the field for the amount are separate arguments.
const QString HZ = inEUR("Vorgang", "Vorgangszeilen.GesamtPreisNetto");

// Fills the inputs of the four forms at once. JahrVon and JahrBis serve grouping, summing and
// Top-X, JahrMonatsgruppierung the monthly form, and Vorjahr the comparison. A value leaking into
// a form that does not use it would therefore show up in the compared statement.
UmsatzAuswahl auswahl(Datenbasis basis, Anzeigeform form) {
    UmsatzAuswahl a;
    a.basis = basis;
    a.form = form;
    a.JahrVon = 2023;
    a.JahrBis = 2024;
    // Vorjahr holds the later year of the pair: 2024 compares 2024 with 2023.
    a.Vorjahr = 2024;
    a.JahrMonatsgruppierung = 2024;
    a.TopX = 10;
    return a;
}

// Three bases times four forms make the twelve cases of the table.
TEST(UmsatzAbfrage, EveryBasisAndFormGivesItsStatementAndTitle) {
    using B = Datenbasis;
    using F = Anzeigeform;
    // A global that goes into the statement as the literal 'EUR', so it has to be set before
    // UmsatzSQL runs. Tests that look only at parts without a currency leave it alone.
    AktuelleHauptwährung = "EUR";
    // The upper bound comes before the lower one, and both are inclusive.
    const QString jahreV = " WHERE " + VA + " AND (Year(Vorgang.Vorgangsdatum) <=2024) AND (Year(Vorgang.Vorgangsdatum) >=2023)";
    const QString jahreR = " WHERE (Year(Rechnungsbuch.Vorgangsdatum) <=2024) AND (Year(Rechnungsbuch.Vorgangsdatum) >=2023)";
    // The line conditions stand between the document type and the years.
    const QString jahreA = " WHERE " + VA + ZA + " AND (Year(Vorgang.Vorgangsdatum) <=2024) AND (Year(Vorgang.Vorgangsdatum) >=2023)";
    // Suchname is grouped as well because the label in the SELECT list uses it outside an
    // aggregate.
    const QString kunden = " GROUP BY Kunden.OPKontoNr, Kunden.Suchname";
    const QString artikel = " GROUP BY Artikel.Nummer, Artikel.Suchname";
    // The customer heads join documents only. Lines come in just when an article range is given,
    // as a later test shows.
    const QString kopfV = "TRANSFORM " + HV + " AS Umsatz SELECT " + K +
                          " FROM Kunden INNER JOIN Vorgang ON Kunden.OPKontoNr = Vorgang.KundenNr";
    const QString kopfR = "TRANSFORM " + HR + " AS Umsatz SELECT " + K +
                          " FROM Kunden INNER JOIN Rechnungsbuch ON Kunden.OPKontoNr = Rechnungsbuch.KundenNr";
    const QString kopfA = "TRANSFORM " + HZ + " AS Umsatz SELECT " + A +
                          " FROM Artikel, Vorgang INNER JOIN Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr";
    // One expected statement and title for a basis and form. The order of the rows has no meaning.
    struct Fall {
        B basis;
        F form;
        QString sql, titel;
    } fälle[] = {
        {B::KundenVorgang, F::Gruppierung, kopfV + jahreV + kunden + " Pivot Format(Vorgang.Vorgangsdatum, 'yyyy')",
         "Kunden-Umsatz nach Vorgängen"},
        {B::KundenRechnung, F::Gruppierung,
         kopfR + jahreR + kunden + " Pivot Format(Rechnungsbuch.Vorgangsdatum, 'yyyy')", "Kunden-Umsatz nach Rechnungsbuch"},
        {B::Artikel, F::Gruppierung, kopfA + jahreA + artikel + " Pivot Format(Vorgang.Vorgangsdatum, 'yyyy')",
         "Artikel-Umsatz nach Vorgängen"},
        {B::KundenVorgang, F::Monatsgruppierung,
         kopfV + " WHERE " + VA + " AND Year(Vorgang.Vorgangsdatum) =2024" + kunden + " PIVOT Month(Vorgang.Vorgangsdatum)" + MONATE,
         "Kunden-Umsatz nach Vorgängen"},
        {B::KundenRechnung, F::Monatsgruppierung,
         kopfR + " WHERE Year(Rechnungsbuch.Vorgangsdatum) =2024" + kunden + " PIVOT Month(Rechnungsbuch.Vorgangsdatum)" + MONATE,
         "Kunden-Umsatz nach Rechnungsbuch"},
        {B::Artikel, F::Monatsgruppierung,
         kopfA + " WHERE " + VA + ZA + " AND Year(Vorgang.Vorgangsdatum) =2024" + artikel +
             " PIVOT Month(Vorgang.Vorgangsdatum)" + MONATE,
         "Artikel-Umsatz nach Vorgängen"},
        {B::KundenVorgang, F::Summierung,
         "TRANSFORM " + HV + " AS Umsatz SELECT YEAR(Vorgang.Vorgangsdatum) as Jahr FROM Vorgang" + jahreV +
             " GROUP BY Year(Vorgang.Vorgangsdatum) PIVOT Month(Vorgang.Vorgangsdatum)" + MONATE,
         "Kunden-Umsatz summiert nach Vorgängen"},
        {B::KundenRechnung, F::Summierung,
         "TRANSFORM " + HR + " AS Umsatz SELECT YEAR(Rechnungsbuch.Vorgangsdatum) as Jahr FROM "
         "Rechnungsbuch" + jahreR + " GROUP BY Year(Rechnungsbuch.Vorgangsdatum) PIVOT Month(Rechnungsbuch.Vorgangsdatum)" + MONATE,
         "Kunden-Umsatz summiert nach Rechnungsbuch"},
        {B::Artikel, F::Summierung,
         "TRANSFORM " + HZ + " AS Umsatz SELECT YEAR(Vorgang.Vorgangsdatum) as Jahr FROM Artikel, "
         "Vorgang INNER JOIN Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr" + jahreA +
             " GROUP BY Year(Vorgang.Vorgangsdatum) PIVOT Month(Vorgang.Vorgangsdatum)" + MONATE,
         "Artikel-Umsatz summiert nach Vorgängen"},
        {B::KundenVorgang, F::TopX,
         "SELECT Top 10 " + K + ", " + HV + " AS Umsatz FROM Kunden INNER JOIN Vorgang ON Kunden.OPKontoNr = "
         "Vorgang.KundenNr" + jahreV + kunden + " ORDER BY " + HV + " DESC",
         "Kunden-Umsatz nach Vorgängen (Top 10)"},
        {B::KundenRechnung, F::TopX,
         "SELECT Top 10 " + K + ", " + HR + "AS Umsatz FROM Kunden INNER JOIN Rechnungsbuch ON "
         "Kunden.OPKontoNr = Rechnungsbuch.KundenNr" + jahreR + kunden + " ORDER BY " + HR + " DESC",
         "Kunden-Umsatz nach Rechnungsbuch (Top 10)"},
        {B::Artikel, F::TopX,
         "SELECT Top 10 " + A + ", " + HZ + " AS Umsatz FROM Artikel, Vorgang INNER JOIN "
         "Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr" + jahreA + artikel +
             " ORDER BY " + HZ + " DESC",
         "Artikel-Umsatz nach Vorgängen (Top 10)"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the two numbers name the basis and
    // form that failed.
    for (const Fall& f : fälle) {
        const UmsatzAbfrage q = UmsatzSQL(auswahl(f.basis, f.form));
        EXPECT_EQ(q.sql, f.sql) << int(f.basis) << "/" << int(f.form);
        EXPECT_EQ(q.titel, f.titel) << int(f.basis) << "/" << int(f.form);
    }
}

// Whole statements with options combined, to fix the order in which the conditions are strung
// together.
TEST(UmsatzAbfrage, WrittenExamplesComeOutCharacterForCharacter) {
    AktuelleHauptwährung = "EUR";
    UmsatzAuswahl a = auswahl(Datenbasis::Artikel, Anzeigeform::Monatsgruppierung);
    // The first flag replaces the converted amount with the sum of Liefermenge. The second groups
    // by Warengruppe and adds the condition > '', which drops articles whose group is empty or
    // Null.
    a.ArtikelalsMenge = a.ArtikelalsWarengruppe = true;
    // On the article basis the first range limits articles and the second customers. On the
    // customer bases the first range limits customers.
    a.NrVonBis = "1000 bis 1999";
    a.NrVonBisArtikel = "K100-K200";
    UmsatzAbfrage q = UmsatzSQL(a);
    EXPECT_EQ(q.sql,
              "TRANSFORM SUM(Vorgangszeilen.Liefermenge) AS Umsatz SELECT Artikel.Warengruppe FROM Artikel, Vorgang INNER JOIN "
              "Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr WHERE (Vorgang.Vorgangsart = 'R' OR "
              "Vorgang.Vorgangsart = 'G') AND Vorgangszeilen.Zeilenart = 'A' AND Vorgangszeilen.ArtikelNr = Artikel.Nummer AND "
              "Artikel.Warengruppe > '' AND Year(Vorgang.Vorgangsdatum) =2024 AND Vorgangszeilen.ArtikelNr BETWEEN '1000' AND "
              "'1999' AND Vorgang.KundenNr BETWEEN 'K100' AND 'K200' GROUP BY Artikel.Warengruppe PIVOT "
              "Month(Vorgang.Vorgangsdatum) IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)");
    // Only the second range reaches the title, in the text as entered and not as the split bounds.
    EXPECT_EQ(q.titel, "Artikel-Umsatz nach Vorgängen - Kundenbereich: K100-K200");

    a = auswahl(Datenbasis::KundenRechnung, Anzeigeform::TopX);
    // With both years unset and no document type condition on the journal, the range is the first
    // condition and must follow WHERE directly, without a leading AND.
    a.JahrVon.reset();
    a.JahrBis.reset();
    a.NrVonBis = "10001";
    q = UmsatzSQL(a);
    EXPECT_EQ(q.sql, "SELECT Top 10 (Trim(OPKontoNr) + ' ' + IIF(ISNULL(Suchname), '', Suchname)) AS Kunde, " +
                     HR + "AS Umsatz FROM Kunden INNER JOIN Rechnungsbuch ON Kunden.OPKontoNr = "
                     "Rechnungsbuch.KundenNr WHERE Rechnungsbuch.KundenNr = '10001' GROUP BY Kunden.OPKontoNr, "
                     "Kunden.Suchname ORDER BY " + HR + " DESC");
    EXPECT_EQ(q.titel, "Kunden-Umsatz nach Rechnungsbuch (Top 10)");

    // The second range on the transaction basis sums the lines of those articles.
    a = auswahl(Datenbasis::KundenVorgang, Anzeigeform::Gruppierung);
    // An article range on documents needs the lines, so the join is nested and the summed field
    // changes from the document's total to the line's. Summing the document total over joined
    // lines would count it once per matching line.
    a.NrVonBisArtikel = "A1 BIS A9";
    q = UmsatzSQL(a);
    EXPECT_EQ(q.sql, "TRANSFORM " + HZ + " AS Umsatz SELECT " + K +
                         " FROM Kunden INNER JOIN (Vorgang INNER JOIN Vorgangszeilen ON Vorgangszeilen.VorgangNr = "
                         "Vorgang.Nummer) ON Kunden.OPKontoNr = Vorgang.KundenNr WHERE " + VA +
                         " AND (Year(Vorgang.Vorgangsdatum) <=2024) AND (Year(Vorgang.Vorgangsdatum) >=2023) AND "
                         "Vorgangszeilen.ArtikelNr BETWEEN 'A1' AND 'A9' GROUP BY Kunden.OPKontoNr, Kunden.Suchname Pivot "
                         "Format(Vorgang.Vorgangsdatum, 'yyyy')");
    EXPECT_EQ(q.titel, "Kunden-Umsatz nach Vorgängen - Artikelbereich: A1 BIS A9");
}

// Periode selects one of five Format patterns. The comparison needs whole years as columns and so
// overrides it.
TEST(UmsatzAbfrage, PeriodsPickTheirPatternAndTheComparisonAlwaysYears) {
    // The list index is the value of Periode. C++ halves the double backslashes, and in the Format
    // pattern a backslash makes the next character literal. The second pattern thus turns 10 May
    // 2024 into 2024/Quartal:2.
    const char* muster[] = {"'yyyy'", "'yyyy\\/\\Q\\u\\a\\r\\t\\a\\l\\:q'", "'yyyy\\/mm\\-mmm'", "'yyyy\\/K\\W\\:ww'",
                            "'yyyy\\/\\M\\o\\n\\-\\T\\a\\g\\:mm\\-dd'"};
    // The same selection is built twice per pattern, first without and then with the comparison,
    // so that flag alone accounts for the change to 'yyyy'.
    for (int p = 0; p < 5; ++p) {
        UmsatzAuswahl a = auswahl(Datenbasis::KundenVorgang, Anzeigeform::Gruppierung);
        a.Periode = p;
        EXPECT_TRUE(UmsatzSQL(a).sql.endsWith(" Pivot Format(Vorgang.Vorgangsdatum, " + QString(muster[p]) + ")")) << p;
        a.Vorjahresvergleich = true;
        EXPECT_TRUE(UmsatzSQL(a).sql.endsWith(" Pivot Format(Vorgang.Vorgangsdatum, 'yyyy')")) << p;
    }
    UmsatzAuswahl a = auswahl(Datenbasis::KundenVorgang, Anzeigeform::Gruppierung);
    // An index past the last pattern adds no Pivot clause, and the statement ends with the
    // grouping.
    a.Periode = 5;
    EXPECT_TRUE(UmsatzSQL(a).sql.endsWith("GROUP BY Kunden.OPKontoNr, Kunden.Suchname"));
}

// Covers how the comparison year and Zeitraum turn into conditions, and what happens when a year
// is unset.
TEST(UmsatzAbfrage, ComparisonTakesTheYearPairAndThePartOfTheYear) {
    // The comparison year comes first, then the one before it. The parentheses keep the OR
    // together once a month condition follows.
    const QString paar = "(Year(Vorgang.Vorgangsdatum) =2024 OR Year(Vorgang.Vorgangsdatum) =2023)";
    // Zeitraum 0 adds nothing and 3 gives the single month March. The larger values shown give
    // spans: 14 April to June, 16 October to December, 18 July to December.
    struct Fall {
        int zeitraum;
        QString teil;
    } fälle[] = {
        {0, ""},
        {3, " AND (Month(Vorgang.Vorgangsdatum) =3)"},
        {14, " AND (Month(Vorgang.Vorgangsdatum) >=4 AND Month(Vorgang.Vorgangsdatum) <=6)"},
        {16, " AND (Month(Vorgang.Vorgangsdatum) >=10 AND Month(Vorgang.Vorgangsdatum) <=12)"},
        {18, " AND (Month(Vorgang.Vorgangsdatum) >=7 AND Month(Vorgang.Vorgangsdatum) <=12)"},
    };
    for (const Fall& f : fälle) {
        UmsatzAuswahl a = auswahl(Datenbasis::KundenVorgang, Anzeigeform::Gruppierung);
        a.Vorjahresvergleich = true;
        a.Zeitraum = f.zeitraum;
        // Searching from WHERE through GROUP BY also proves that nothing else stands between the
        // conditions.
        EXPECT_TRUE(UmsatzSQL(a).sql.contains(" WHERE " + VA + " AND " + paar + f.teil + " GROUP BY")) << f.zeitraum;
        // Only the grouped form narrows the year.
        a.form = Anzeigeform::Summierung;
        // GROUP BY directly after the year pair shows that Zeitraum has no effect here, whatever
        // its value.
        EXPECT_TRUE(UmsatzSQL(a).sql.contains(" AND " + paar + " GROUP BY")) << f.zeitraum;
    }
    UmsatzAuswahl a = auswahl(Datenbasis::KundenVorgang, Anzeigeform::Gruppierung);
    a.Vorjahresvergleich = true;
    // With the comparison on but no year given, the condition is year 0, which no Jet date has.
    // The result is empty instead of covering the whole database.
    a.Vorjahr.reset();
    EXPECT_TRUE(UmsatzSQL(a).sql.contains(" WHERE " + VA + " AND (Year(Vorgang.Vorgangsdatum) =0) GROUP BY"));
    // The monthly form without its year sums every year.
    a = auswahl(Datenbasis::KundenRechnung, Anzeigeform::Monatsgruppierung);
    a.JahrMonatsgruppierung.reset();
    // The journal has no document type condition, so without the year no WHERE is left and GROUP
    // BY follows the join.
    EXPECT_TRUE(UmsatzSQL(a).sql.contains("Rechnungsbuch.KundenNr GROUP BY"));
}

// Unset, zero and negative counts all mean no limit. Neither the statement nor the title mentions
// a Top clause then.
TEST(UmsatzAbfrage, TopXOnlyFromOne) {
    for (std::optional<int> top : {std::optional<int>(), std::optional<int>(0), std::optional<int>(-3)}) {
        UmsatzAuswahl a = auswahl(Datenbasis::KundenVorgang, Anzeigeform::TopX);
        a.TopX = top;
        const UmsatzAbfrage q = UmsatzSQL(a);
        // The two blanks after SELECT are the place where "Top 10" would stand.
        EXPECT_TRUE(q.sql.startsWith("SELECT  (Trim(")) << q.sql.toStdString();
        EXPECT_EQ(q.titel, "Kunden-Umsatz nach Vorgängen");
    }
}

// UmsatzBereich returns the operator with its quoted bounds and a leading blank, ready to be put
// behind a field name.
TEST(UmsatzAbfrage, RangesSplitAtBisOrDashAndQuoteTheirBounds) {
    // "bis" is looked for in either letter case and wins over the dash, so "A-7 bis A-9" keeps its
    // inner dashes. Bounds are trimmed and apostrophes doubled. A missing lower bound becomes '',
    // which sorts before any other text, so "BIS 9" means everything up to 9.
    struct Fall {
        QString text, teil;
    } fälle[] = {
        {"100-200", " BETWEEN '100' AND '200'"},
        {"100 bis 200", " BETWEEN '100' AND '200'"},
        {"BIS 9", " BETWEEN '' AND '9'"},
        {"A-7 bis A-9", " BETWEEN 'A-7' AND 'A-9'"},
        {" 4711 ", " = '4711'"},
        {"O'Neil", " = 'O''Neil'"},
        {"A'1-B'2", " BETWEEN 'A''1' AND 'B''2'"},
    };
    for (const Fall& f : fälle) EXPECT_EQ(UmsatzBereich(f.text), f.teil) << f.text.toStdString();
}

// The head decides whether the lines are joined, and the condition refers to them. Both must judge
// blanks alike, or the statement would test a field of a table it does not join.
TEST(UmsatzAbfrage, SecondRangeOfBlanksCountsAsEmptyForHeadAndCondition) {
    UmsatzAuswahl a = auswahl(Datenbasis::KundenVorgang, Anzeigeform::Gruppierung);
    a.NrVonBisArtikel = "   ";
    const UmsatzAbfrage q = UmsatzSQL(a);
    EXPECT_FALSE(q.sql.contains("Vorgangszeilen"));
    EXPECT_EQ(q.titel, "Kunden-Umsatz nach Vorgängen");
    // The journal basis and the other forms ignore a filled second range.
    for (auto [basis, form] : {std::pair{Datenbasis::KundenRechnung, Anzeigeform::Gruppierung},
                               std::pair{Datenbasis::KundenVorgang, Anzeigeform::Summierung},
                               std::pair{Datenbasis::Artikel, Anzeigeform::TopX}}) {
        // A second range takes effect only in the two grouped forms, and only on the document and
        // article bases.
        UmsatzAuswahl b = auswahl(basis, form);
        b.NrVonBisArtikel = "K1";
        EXPECT_FALSE(UmsatzSQL(b).sql.contains("'K1'"));
        // "bereich" matches both title additions, Kundenbereich and Artikelbereich.
        EXPECT_FALSE(UmsatzSQL(b).titel.contains("bereich"));
    }
}

} // namespace
} // namespace zarfin
