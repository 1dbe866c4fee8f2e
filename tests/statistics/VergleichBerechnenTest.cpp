// The sales comparison: its two statements character for character, the
// column layout of both orders, the filled table with its sums on a small
// company, the stored inputs and the chart hand-over shapes.
#include "core/TextHilfen.h"
#include "core/ZahlenFormate.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/format/Format.h"
#include "platform/jet/Database.h"
#include "statistics/VergleichBerechnen.h"
#include "statistics/VergleichGrafik.h"
#include "statistics/VergleichVorgaben.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

using A = VergleichSpaltenart;

// Puts the article numbers into the entry cells from the first one on. An empty string leaves its
// cell free, which lets a test place gaps. The index is not checked, so the list must fit into
// Artikel. vorjahre counts the years before jahr: 2023 with 1 covers 2022 and 2023. The remaining
// inputs keep their defaults until a test sets them.
VergleichEingaben eingaben(std::initializer_list<QString> artikel, int jahr, int vorjahre) {
    VergleichEingaben e;
    int i = 0;
    for (const QString& a : artikel) e.Artikel[std::size_t(i++)] = a;
    e.Auswertungsjahr = jahr;
    e.Vorjahre = vorjahre;
    return e;
}

// VergleichAufbauen turns the inputs into the layout first, and both statement builders take
// inputs and layout together.
TEST(Vergleich, StatementsAreWrittenAsTheWindowSendsThem) {
    // Part of the expected text as the literal 'EUR', so it is set before the statement is built.
    AktuelleHauptwährung = "EUR";
    VergleichEingaben e = eingaben({"A1", "A2"}, 2023, 1);
    // The inputs name a year, so 2030 must not turn up in any statement or title.
    VergleichErgebnis a = VergleichAufbauen(e, 2030);
    // One row per customer over the whole span of years. Suchname comes from a subselect, so
    // grouping by KundenNr is enough.
    EXPECT_EQ(VergleichKundenSQL(e, a),
              "SELECT KundenNr, (SELECT Suchname From Kunden WHERE Kunden.OPKontoNr = Vorgang.KundenNr) as Suchname, "
              "CCur(Sum(IIf(Vorgang.Währungkurs = 1 AND Vorgang.Währungseinheit = 1, "
              "Vorgangszeilen.GesamtPreisNetto, IIf(IsNull(Vorgang.Währung) OR Vorgang.Währung = '' OR "
              "Vorgang.Währung = 'EUR', "
              "Vorgangszeilen.GesamtPreisNetto, RoundHalfUp(Vorgangszeilen.GesamtPreisNetto * IIf(Nz(Vorgang.Währungkurs, 0) "
              "= 0, 1, Vorgang.Währungkurs) / IIf(Nz(Vorgang.Währungseinheit, 0) = 0, 1, Vorgang.Währungseinheit), 2))))) "
              "AS Umsatz FROM Vorgang  INNER JOIN Vorgangszeilen ON Vorgang.Nummer = "
              "Vorgangszeilen.VorgangNr WHERE Vorgangsart IN('R', 'G') AND Vorgangszeilen.ArtikelNr IN('A1', 'A2') AND "
              "(Year(Vorgangsdatum) BETWEEN 2022 AND 2023) GROUP BY KundenNr");

    // The empty cell is dropped and " A1 " trimmed, leaving IN('A1'). No earlier years still gives
    // a BETWEEN, with the same year on both sides. The total form drops KundenNr from the fields
    // and the grouping, and the quantity form sums Liefermenge without any conversion.
    VergleichEingaben g = eingaben({"", " A1 "}, 2023, 0);
    g.NurGesamtsumme = true;
    g.ArtikelalsMenge = true;
    EXPECT_EQ(VergleichUmsatzSQL(g, VergleichAufbauen(g, 2030)),
              "SELECT Vorgangszeilen.ArtikelNr, Year(Vorgangsdatum) as Jahr, Month(Vorgangsdatum) as Monat, "
              "SUM(Vorgangszeilen.Liefermenge) AS Umsatz FROM Vorgang  INNER JOIN Vorgangszeilen ON Vorgang.Nummer = "
              "Vorgangszeilen.VorgangNr WHERE Vorgangsart IN('R', 'G') AND Vorgangszeilen.ArtikelNr IN('A1') AND "
              "(Year(Vorgangsdatum) BETWEEN 2023 AND 2023) GROUP BY Vorgangszeilen.ArtikelNr, Year(Vorgangsdatum), "
              "Month(Vorgangsdatum)");

    // Numbers with an apostrophe stay values, in both lists.
    VergleichEingaben q = eingaben({"O'1"}, 2023, 0);
    q.Kunden = {"K'1", "K2"};
    const QString sql = VergleichUmsatzSQL(q, VergleichAufbauen(q, 2030));
    EXPECT_TRUE(sql.contains("ArtikelNr IN('O''1')")) << sql.toStdString();
    // Checking up to GROUP BY fixes that the customer list is the last condition and that KundenNr
    // leads the grouping when rows per customer are wanted.
    EXPECT_TRUE(sql.contains(" AND Vorgang.KundenNr IN('K''1', 'K2') GROUP BY KundenNr, ")) << sql.toStdString();
}

// Runs through both column orders with one to three articles and one to three years, 18 layouts,
// and looks columns up through the same index functions that callers use.
TEST(Vergleich, ColumnLayoutOfBothOrders) {
    for (bool monate : {false, true})
        for (int n = 1; n <= 3; ++n)
            for (int y = 1; y <= 3; ++y) {
                const QStringList artikel{"A1", "B2", "C3"};
                VergleichEingaben e;
                // Cells 2, 5 and 9: empty cells between them are skipped.
                const int zellen[3] = {1, 4, 8};
                // Articles are numbered by their place among the filled cells, so p, not the cell
                // index, is what the column functions expect.
                for (int p = 0; p < n; ++p) e.Artikel[std::size_t(zellen[p])] = artikel.at(p);
                e.MonateHintereinander = monate;
                e.Auswertungsjahr = 2024;
                // y includes the evaluated year, Vorjahre does not.
                e.Vorjahre = y - 1;
                const VergleichErgebnis r = VergleichAufbauen(e, 2030);
                const QString fall = QStringLiteral("%1 n=%2 y=%3").arg(monate).arg(n).arg(y);
                SCOPED_TRACE(fall.toStdString());
                // Columns per year. With months side by side, each article has twelve months and a
                // year sum. Otherwise each month has one column per article plus a sum, and the
                // year sum closes the block. Two articles give 26 and 37.
                const int block = monate ? 13 * n : 12 * (n + 1) + 1;
                // One customer column, the year blocks, and a last column over all years only when
                // there are several. The exact count is required before the loops below index into
                // the list.
                ASSERT_EQ(r.Spalten.size(), 1 + y * block + (y > 1 ? 1 : 0));
                // The table already has its columns here, and they must agree with the
                // descriptions, as both are addressed by the same number.
                EXPECT_EQ(r.Tabelle.Count(2), r.Spalten.size());
                EXPECT_EQ(r.Spalten.first().Titel, "Kunde");
                for (int k = 0; k < y; ++k) {
                    // Years run upwards: with y = 3, k = 0 is 2022 and k = 2 is 2024.
                    const QString jahr = QString::number(2024 - y + 1 + k);
                    for (int m = 1; m <= 12; ++m)
                        for (int p = 0; p < n; ++p) {
                            const VergleichSpalte& s = r.Spalten.at(VergleichArtikelSpalte(monate, n, k, m, p));
                            EXPECT_EQ(s.Art, A::Artikel);
                            EXPECT_EQ(s.Titel, Monatsname(m) + " " + jahr + "\r\n" + artikel.at(p));
                            // -1 marks a column without a colour of its own. The sum columns carry
                            // one value per kind.
                            EXPECT_EQ(s.Farbe, -1);
                        }
                    if (!monate) {
                        for (int m = 1; m <= 12; ++m) {
                            const VergleichSpalte& s = r.Spalten.at(VergleichMonatssummeSpalte(n, k, m));
                            EXPECT_EQ(s.Titel, Monatsname(m) + " " + jahr + "\r\nSumme");
                            EXPECT_EQ(s.Farbe, 0xFFFF00);
                        }
                        const VergleichSpalte& s = r.Spalten.at(VergleichJahressummeSpalte(n, k));
                        EXPECT_EQ(s.Titel, "Jahressumme\r\n" + jahr);
                        EXPECT_EQ(s.Farbe, 0x0000FF);
                    } else {
                        // This order has no month sums. Each article closes its own twelve months
                        // with a year sum.
                        for (int p = 0; p < n; ++p) {
                            const VergleichSpalte& s = r.Spalten.at(VergleichArtikelJahressummeSpalte(n, k, p));
                            EXPECT_EQ(s.Titel, "Jahressumme " + jahr + "\r\n" + artikel.at(p));
                            EXPECT_EQ(s.Farbe, 0x0000FF);
                        }
                    }
                }
                if (y > 1) {
                    EXPECT_EQ(r.Spalten.last().Titel, "Jahressummen\r\nAlle Jahre");
                    EXPECT_EQ(r.Spalten.last().Farbe, 0x00FF00);
                }
                // The title names a span only when more than one year is compared.
                EXPECT_EQ(r.Titel, y > 1 ? QStringLiteral("Umsatzvergleich Einzelkunden %1 - 2024").arg(2024 - y + 1)
                                         : QStringLiteral("Umsatzvergleich Einzelkunden 2024"));
            }
}

// A few columns worked out by hand, two articles A1 and B2 over 2023 and 2024.
TEST(Vergleich, ColumnNumbersWorkedOutByHand) {
    // Column 45, for instance: 1 for the customer, 37 for the block of 2023, 6 for January and
    // February 2024, and 1 to step past A1 in March. In the other order, 42 is 1 + 26 for 2023, 13
    // for the block of A1, and 2 months before March.
    struct Fall {
        bool monate;
        int spalte;
        A art;
        const char* titel;
    } fälle[] = {
        {false, 1, A::Artikel, "Januar 2023\r\nA1"},
        {false, 45, A::Artikel, "März 2024\r\nB2"},
        {false, 46, A::Monatssumme, "März 2024\r\nSumme"},
        {false, 74, A::Jahressumme, "Jahressumme\r\n2024"},
        {false, 75, A::AlleJahre, "Jahressummen\r\nAlle Jahre"},
        {true, 42, A::Artikel, "März 2024\r\nB2"},
        {true, 52, A::ArtikelJahressumme, "Jahressumme 2024\r\nB2"},
        {true, 53, A::AlleJahre, "Jahressummen\r\nAlle Jahre"},
    };
    for (const Fall& f : fälle) {
        VergleichEingaben e = eingaben({"A1", "B2"}, 2024, 1);
        e.MonateHintereinander = f.monate;
        const VergleichErgebnis r = VergleichAufbauen(e, 2030);
        SCOPED_TRACE(f.spalte);
        EXPECT_EQ(r.Spalten.size(), f.monate ? 54 : 76);
        EXPECT_EQ(r.Spalten.at(f.spalte).Art, f.art);
        EXPECT_EQ(r.Spalten.at(f.spalte).Titel, QString::fromUtf8(f.titel));
    }
    // The index functions must give the same numbers. Years and articles count from 0, months from
    // 1. The previous test finds its columns through these functions, so fixed numbers are needed
    // to catch a shift in layout and functions together.
    EXPECT_EQ(VergleichArtikelSpalte(false, 2, 1, 3, 1), 45);
    EXPECT_EQ(VergleichMonatssummeSpalte(2, 1, 3), 46);
    EXPECT_EQ(VergleichJahressummeSpalte(2, 1), 74);
    EXPECT_EQ(VergleichArtikelSpalte(true, 2, 1, 3, 1), 42);
    EXPECT_EQ(VergleichArtikelJahressummeSpalte(2, 1, 1), 52);
}

// The format needs a section of its own for zero, otherwise empty months would show as 0,00.
TEST(Vergleich, NegativesShowWithMinusAndOnlyZeroIsBlank) {
    ZahlenformateEinrichten();
    const QString format = VergleichZahlenformat(false);
    EXPECT_EQ(format::formatNumber(-1234.5, format), "-1.234,50");
    EXPECT_EQ(format::formatNumber(1234.5, format), "1.234,50");
    // The zero text may consist of blanks, so it is trimmed before the comparison.
    EXPECT_EQ(format::formatNumber(0.0, format).trimmed(), "");
}

// A small company with two customers and six documents, whose figures the tests below add up by
// hand. Changing one booking changes the expected sums of several tests.
struct VergleichFirma : test::OffeneFirma {
    // dbFailOnError makes a rejected insert fail at once instead of leaving a gap in the data.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    // Runs on across the documents, so a line number is not used twice within a test.
    int zeile = 0;
    // Books one document with one line, dated the 10th of the month. The amount is stored on the
    // line only, which is where the comparison reads it.
    void buchen(int nr, const char* art, const QString& kunde, int jahr, int monat, const QString& artikel, double netto,
                double menge = 1) {
        // The date literal is month-day-year. The customer number is inserted after the arg calls,
        // with doubled apostrophes, so a percent sign in it could not be taken for a placeholder.
        sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Vorgangsdatum) VALUES "
                    "(%1, '%2', '%2-%1', ?, #%3-10-%4#)")
                .arg(nr).arg(art).arg(monat).arg(jahr)
                .replace("?", "'" + QString(kunde).replace("'", "''") + "'"));
        // Passed as parameters, so article number and amounts need no quoting or decimal
        // conversion.
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, GesamtPreisNetto, "
                               "Liefermenge) VALUES (?, ?, 'A', ?, ?, ?)",
                               jet::dbFailOnError, {nr, ++zeile, artikel, netto, menge});
    }
    void SetUp() override {
        // The base class has to open the company first, since the inserts go to HauptDatenbank.
        OffeneFirma::SetUp();
        ZahlenformateEinrichten();
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Dachdecker')");
        // Without Suchname, the row caption ends in the blank that would separate number and name:
        // "K'2 ".
        sql("INSERT INTO Kunden (OPKontoNr) VALUES ('K''2')");
        buchen(1, "R", "K1", 2023, 3, "A1", 100, 2);
        buchen(2, "R", "K1", 2024, 3, "a1", 50, 1);  // the article in other letter case
        // A credit note is booked with negative figures and simply added: 50 - 30 leaves K1 with
        // 20 for March 2024.
        buchen(3, "G", "K1", 2024, 3, "A2", -30, -1);
        buchen(4, "R", "K'2", 2024, 12, "A2", 400, 4);
        buchen(5, "A", "K'2", 2024, 12, "A2", 999, 9);  // an offer is no sale
        buchen(6, "R", "K'2", 2022, 1, "A1", 7, 7);     // before the years
    }
    // Null also turns into 0 here, so a test that must tell an empty cell from a zero asks isNull
    // itself.
    static double wert(const VergleichErgebnis& r, qint64 z, int c) { return r.Tabelle.Value(z, c).toDouble(); }
};

// K1 has 100 in 2023 and 20 in 2024, together 120. K'2 has 400 in 2024, so the footer over all
// years is 520.
TEST_F(VergleichFirma, RowsPerCustomerWithMonthYearAndAllYearsSums) {
    // The gap between the articles makes A2 article index 1, not 2.
    VergleichEingaben e = eingaben({"A1", "", "A2"}, 2024, 1);
    e.Spaltensummen = true;
    const VergleichErgebnis r = VergleichBerechnen(HauptDatenbank, e, 2030);
    ASSERT_TRUE(r.Meldungen.isEmpty()) << r.Meldungen.join("|").toStdString();
    ASSERT_EQ(r.Tabelle.Count(1), 2);
    // The order of the rows is not assumed, so they are found by their captions.
    QStringList zeilen{r.Tabelle.Value(0, 0).toString(), r.Tabelle.Value(1, 0).toString()};
    const qint64 k1 = zeilen.indexOf("K1 Dachdecker");
    const qint64 k2 = zeilen.indexOf("K'2 ");
    // indexOf gives -1 for a missing caption, which must not be used as a row number below.
    ASSERT_GE(k1, 0);
    ASSERT_GE(k2, 0);
    const int n = 2;
    EXPECT_EQ(wert(r, k1, VergleichArtikelSpalte(false, n, 0, 3, 0)), 100);
    EXPECT_EQ(wert(r, k1, VergleichArtikelSpalte(false, n, 1, 3, 0)), 50);  // "a1" is A1
    EXPECT_EQ(wert(r, k1, VergleichArtikelSpalte(false, n, 1, 3, 1)), -30);
    EXPECT_EQ(wert(r, k1, VergleichMonatssummeSpalte(n, 1, 3)), 20);
    EXPECT_EQ(wert(r, k1, VergleichJahressummeSpalte(n, 0)), 100);
    EXPECT_EQ(wert(r, k1, VergleichJahressummeSpalte(n, 1)), 20);
    EXPECT_EQ(wert(r, k1, int(r.Spalten.size()) - 1), 120);
    // A month without a sale stays empty, while a year sum is written even when it is 0, as the
    // checks for K'2 show.
    EXPECT_TRUE(r.Tabelle.Value(k1, VergleichArtikelSpalte(false, n, 0, 4, 0)).isNull());
    EXPECT_EQ(wert(r, k2, VergleichArtikelSpalte(false, n, 1, 12, 1)), 400);
    EXPECT_EQ(wert(r, k2, VergleichJahressummeSpalte(n, 0)), 0);
    EXPECT_FALSE(r.Tabelle.Value(k2, VergleichJahressummeSpalte(n, 0)).isNull());
    // Footers under non-zero sums only, a negative one with its sign.
    EXPECT_EQ(r.Fußtexte.value(VergleichArtikelSpalte(false, n, 1, 3, 1)), "-30,00");
    EXPECT_EQ(r.Fußtexte.value(int(r.Spalten.size()) - 1), "520,00");
    EXPECT_EQ(r.Fußtexte.value(VergleichArtikelSpalte(false, n, 0, 4, 0)), "");
    // The customer column has no footer.
    EXPECT_EQ(r.Fußtexte.value(0), "");
}

// The booking for "k1" must not create a third row. Its 5 raises the 2024 sum of K1 from 20 to 25
// and the sum over both years from 120 to 125.
TEST_F(VergleichFirma, CustomerNumberInOtherLetterCaseCountsForItsCustomer) {
    buchen(7, "R", "k1", 2024, 5, "A2", 5);
    const VergleichErgebnis r = VergleichBerechnen(HauptDatenbank, eingaben({"A1", "A2"}, 2024, 1), 2030);
    ASSERT_EQ(r.Tabelle.Count(1), 2);
    // The caption may carry either spelling, so it is matched regardless of case, and the other
    // customer is simply the other row.
    const qint64 k1 = r.Tabelle.Value(0, 0).toString().startsWith("K1", Qt::CaseInsensitive) ? 0 : 1;
    EXPECT_EQ(wert(r, k1, VergleichArtikelSpalte(false, 2, 1, 5, 1)), 5);
    EXPECT_EQ(wert(r, k1, VergleichJahressummeSpalte(2, 1)), 25);
    EXPECT_EQ(wert(r, k1, int(r.Spalten.size()) - 1), 125);
    EXPECT_EQ(wert(r, 1 - k1, VergleichJahressummeSpalte(2, 1)), 400);
}

// With quantities, A2 has 4 pieces in December and -1 in March 2024, which makes 3. A1 has just
// the piece booked as "a1".
TEST_F(VergleichFirma, TotalRowMonthsSideBySideAndCustomerFilter) {
    // A2 is entered first and therefore has index 0. Columns follow the order of entry, not the
    // article number.
    VergleichEingaben e = eingaben({"A2", "A1"}, 2024, 0);
    e.NurGesamtsumme = true;
    e.MonateHintereinander = true;
    e.ArtikelalsMenge = true;
    VergleichErgebnis r = VergleichBerechnen(HauptDatenbank, e, 2030);
    ASSERT_EQ(r.Tabelle.Count(1), 1);
    EXPECT_EQ(r.Tabelle.Value(0, 0), "Gesamtsumme");
    EXPECT_EQ(r.Titel, "Umsatzvergleich Kundensummen 2024");
    EXPECT_EQ(wert(r, 0, VergleichArtikelSpalte(true, 2, 0, 12, 0)), 4);
    EXPECT_EQ(wert(r, 0, VergleichArtikelSpalte(true, 2, 0, 3, 0)), -1);
    EXPECT_EQ(wert(r, 0, VergleichArtikelJahressummeSpalte(2, 0, 0)), 3);
    EXPECT_EQ(wert(r, 0, VergleichArtikelJahressummeSpalte(2, 0, 1)), 1);
    // The customer column and 13 columns for each of the two articles.
    EXPECT_EQ(r.Spalten.size(), 27);  // one year: no all-years column

    // The other inputs stay set. The filter leaves one row, now with the customer's caption
    // instead of the total's.
    e.NurGesamtsumme = false;
    e.Kunden = {"K'2"};
    r = VergleichBerechnen(HauptDatenbank, e, 2030);
    ASSERT_EQ(r.Tabelle.Count(1), 1);
    EXPECT_EQ(r.Tabelle.Value(0, 0), "K'2 ");
}

TEST_F(VergleichFirma, WithoutArticlesNothingRunsAndFailuresAreReported) {
    // A cell of blanks counts as no article. The result is then just the customer column, without
    // rows, title or message.
    const VergleichErgebnis leer = VergleichBerechnen(HauptDatenbank, eingaben({" "}, 2024, 2), 2030);
    EXPECT_EQ(leer.Tabelle.Count(1), 0);
    EXPECT_EQ(leer.Spalten.size(), 1);
    EXPECT_EQ(leer.Titel, "");
    EXPECT_TRUE(leer.Meldungen.isEmpty());

    // Announced before the call, one entry for each of the two failing statements.
    test::ErwarteteFehlerprotokollEinträge(2);
    // A database object that is not open, so running a statement on it fails.
    jet::Database geschlossen;
    const VergleichErgebnis r = VergleichBerechnen(geschlossen, eingaben({"A1"}, 2024, 0), 2030);
    // Two messages show that the second statement is still tried after the first has failed. Both
    // must exist before they are indexed.
    ASSERT_EQ(r.Meldungen.size(), 2);
    EXPECT_TRUE(r.Meldungen.at(0).startsWith("Fehler beim Ermitteln der Kundenumsätze.\rNr: "));
    EXPECT_TRUE(r.Meldungen.at(1).startsWith("Fehler beim Ermitteln der Kunden/Artikelumsätze.\rNr: "));
    EXPECT_EQ(r.Tabelle.Count(1), 0);
}

// The stored text has two switches, the number of earlier years, nine article cells and two more
// switches. Short texts are filled up and anything after the fourteenth field is dropped.
TEST(VergleichVorgaben, FourteenFieldsCutOrPadded) {
    // In "1;x;;A1" the unreadable switch becomes 0, while the empty years field stays empty
    // because it is kept as text.
    struct Fall {
        QString text;
        QString zurück;
    } fälle[] = {
        {"0;0;1", "0;0;1;;;;;;;;;;0;0"},
        {"1;1;0;A1;;A3;;;;;;;1;1", "1;1;0;A1;;A3;;;;;;;1;1"},
        {"1;x;;A1", "1;0;;A1;;;;;;;;;0;0"},
        {"0;1;2;1;2;3;4;5;6;7;8;9;1;0;weiter;mehr", "0;1;2;1;2;3;4;5;6;7;8;9;1;0"},
    };
    // Reading and writing back shows the filling and cutting in one step.
    for (const Fall& f : fälle) EXPECT_EQ(VergleichVorgabenText(VergleichVorgabenAusText(f.text)), f.zurück) << f.text.toStdString();
    const VergleichVorgaben v = VergleichVorgabenAusText("1;1;0;A1;;A3;;;;;;;1;1");
    EXPECT_TRUE(v.NurGesamtsumme && v.MonateHintereinander && v.ArtikelalsMenge && v.Spaltensummen);
    EXPECT_EQ(v.Vorjahre, "0");
    // Empty article cells keep their place here, unlike in the column layout, which closes the
    // gaps.
    EXPECT_EQ(v.Artikel[2], "A3");
}

// A table of `zeilen` customers with two articles over two years, cell value = row * 1000 + column.
VergleichErgebnis tabelle(int zeilen, bool monate) {
    // The free cell in the middle makes B2 the second article, index 1, for the column functions.
    VergleichEingaben e = eingaben({"A1", "", "B2"}, 2024, 1);
    e.MonateHintereinander = monate;
    VergleichErgebnis r = VergleichAufbauen(e, 2030);
    // The layout comes without rows, so they are inserted before any cell is set.
    r.Tabelle.InsertRows(0, zeilen);
    for (int z = 0; z < zeilen; ++z) {
        r.Tabelle.setValue(z, 0, QStringLiteral("K%1").arg(z));
        // There are fewer than 1000 columns, so a value names both its row and its column, and it
        // is small enough to survive the conversion to float exactly.
        for (int c = 1; c < r.Spalten.size(); ++c) r.Tabelle.setValue(z, c, double(z * 1000 + c));
    }
    return r;
}

// In Werte, row 0 holds the series names and column 0 the labels along the axis, so data starts at
// [1][1].
TEST(VergleichGrafik, ArticlesOrCustomersAsSeries) {
    // Stands in for the name lookup, so the expected names need no database.
    auto suchname = [](const QString& nummer) { return "Name " + nummer; };
    for (bool monate : {false, true}) {
        // 80 customers, more than the limit of 50 passed below, so the cut is visible.
        const VergleichErgebnis r = tabelle(80, monate);
        // Total row: 24 months, the two articles as series.
        GrafikDaten d = VergleichGrafikDaten(r, true, monate, std::nullopt, 50, suchname);
        ASSERT_EQ(d.Werte.size(), 25u);
        ASSERT_EQ(d.Werte[0].size(), 3u);
        EXPECT_EQ(d.Werte[1][0], "Januar 2023");
        EXPECT_EQ(d.Werte[24][0], "Dezember 2024");
        EXPECT_EQ(d.Werte[0][2], "B2 Name B2");
        // Row 14 is February 2024, twelve months of 2023 and two more, and series 2 is B2. The
        // value equals the plain column number because the totals are read from table row 0.
        EXPECT_EQ(d.Werte[14][2].toFloat(), float(VergleichArtikelSpalte(monate, 2, 1, 2, 1)));
        EXPECT_EQ(d.Titel, "Umsatzvergleich Einzelkunden 2023 - 2024");

        // A chosen customer: its row, its name in the title.
        d = VergleichGrafikDaten(r, false, monate, 3, 50, suchname);
        // The same point for table row 3, hence 3000 more.
        EXPECT_EQ(d.Werte[14][2].toFloat(), float(3000 + VergleichArtikelSpalte(monate, 2, 1, 2, 1)));
        EXPECT_EQ(d.Titel, "Umsatzvergleich Einzelkunden 2023 - 2024 (K3)");
        // The title for saving leaves out the customer.
        EXPECT_EQ(d.SpeicherTitelText, "Umsatzvergleich Einzelkunden 2023 - 2024");

        // No choice: the first 50 customers over the 48 article months, no sums.
        d = VergleichGrafikDaten(r, false, monate, std::nullopt, 50, suchname);
        // 24 months times two articles, plus the row of names. The sum columns are skipped.
        ASSERT_EQ(d.Werte.size(), 49u);
        ASSERT_EQ(d.Werte[0].size(), 51u);
        EXPECT_EQ(d.Werte[0][50], "K49");
        EXPECT_EQ(d.Werte[1][0], monate ? "Januar 2023 A1" : "Januar 2023 A1");
        // The labels follow the column order of the table: the next month with months side by
        // side, otherwise the next article of the same month.
        EXPECT_EQ(d.Werte[2][0], monate ? "Februar 2023 A1" : "Januar 2023 B2");
        const int c = monate ? VergleichArtikelSpalte(true, 2, 0, 2, 0) : VergleichArtikelSpalte(false, 2, 0, 1, 1);
        // Series 7 is the seventh customer, table row 6, because column 0 holds the labels.
        EXPECT_EQ(d.Werte[2][7].toFloat(), float(6000 + c));
        // A limit of 0 leaves the label column without any series.
        EXPECT_EQ(VergleichGrafikDaten(r, false, monate, std::nullopt, 0, suchname).Werte[0].size(), 1u);
    }
}

} // namespace
} // namespace zarfin
