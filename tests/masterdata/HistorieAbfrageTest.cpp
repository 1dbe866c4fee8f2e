// The history query: each choice of the window as SQL text, run on a small
// company file with transactions, lines and invoice-journal rows.
#include "masterdata/HistorieAbfrage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "support/OffeneFirma.h"

#include <algorithm>

namespace zarfin {
namespace {

using test::OffeneFirma;

// Builds the history query from the window's choices and proves it twice, as text and by the rows
// it returns. The first tests need no database: they cover the range condition, the list entries
// and the title. The fixture then fills customers, transactions, lines and invoice-journal rows
// with dates relative to today. Each case fills a HistorieAuswahl, has HistorieSQL turn it into
// one statement, compares the text and runs it on that data.
TEST(HistorieBereich, SplitsAtTheFirstDashAndComparesText) {
    struct Fall {
        int art;
        QString text, erwartet;
    };
    // The filter works on the other side of the history: a customer's history is narrowed by
    // article, an article's by customer. Just the first dash splits, so "A-1-B" runs from 'A' to
    // '1-B'. Blanks around the parts are trimmed, an open side gives a single comparison, and a
    // text with neither bound gives no condition.
    const Fall fälle[] = {
        {KundenHistorie, "100-200", " AND Vorgangszeilen.ArtikelNr BETWEEN '100' AND '200'"},
        {KundenHistorie, "100-", " AND Vorgangszeilen.ArtikelNr >= '100'"},
        {KundenHistorie, "-200", " AND Vorgangszeilen.ArtikelNr <= '200'"},
        {KundenHistorie, "150", " AND Vorgangszeilen.ArtikelNr = '150'"},
        {KundenHistorie, " 1 - 20 ", " AND Vorgangszeilen.ArtikelNr BETWEEN '1' AND '20'"},
        {KundenHistorie, "A-1-B", " AND Vorgangszeilen.ArtikelNr BETWEEN 'A' AND '1-B'"},
        {ArtikelHistorie, "O'K", " AND Vorgang.KundenNr = 'O''K'"},
        {KundenHistorie, "  ", ""},
        {KundenHistorie, " - ", ""},
    };
    for (const Fall& f : fälle) EXPECT_EQ(HistorieBereichBedingung(f.art, f.text), f.erwartet) << f.text.toStdString();
}

TEST(HistorieListen, YearsCountBackFromTheCurrentYear) {
    // Three years back give five entries: all years, the current year alone, then ranges that
    // start one, two and three years earlier. The position matches the jahr choice in the query,
    // where 2 means from last year on.
    EXPECT_EQ(HistorieStatusEinträge(3, 2026), QStringList({"Alle Jahre", "2026", "2025-2026", "2024-2026", "2023-2026"}));
    EXPECT_EQ(HistorieStatusEinträge(0, 2026).size(), 12);
    EXPECT_EQ(HistorieBereichBeschriftung(ArtikelHistorie), "Von - &Bis KundenNr");
    EXPECT_EQ(HistorieLayoutName(KundenHistorie, 2), "KundenHistorie2");
}

TEST(HistorieTitel, NamesTheSavedQueryOrTheNumber) {
    HistorieAuswahl a;
    a.nummer = "123";
    EXPECT_EQ(HistorieTitel(a, ""), "Historie für Kunden-Nr: 123");
    a.art = ArtikelHistorie;
    // A saved query takes over the title: the number is still set to 123 but no longer appears.
    a.suchvorlage = "Betreff LIKE 'D*'";
    EXPECT_EQ(HistorieTitel(a, "Dächer"), "Artikel-Historie Suchanfrage: Dächer");
}

struct HistorieDB : OffeneFirma {
    // Taken from the clock because the queries compare with Year(Date()). Fixed years in the data
    // would make the expected rows change with time.
    const int jahr = QDate::currentDate().year();

    void SetUp() override {
        OffeneFirma::SetUp();
        for (const char* k : {"K1", "O'Neil"})
            ausführen("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (?, ?)", {QString(k), "Name " + QString(k)});
        // Nummer, kind, customer, years back
        vorgang(1, "R", "K1", 0);
        // Last year's transaction: it falls out when just the current year is chosen and stays in
        // from choice 2 on.
        vorgang(2, "G", "K1", 1);
        vorgang(3, "A", "O'Neil", 0);
        // Four years back puts this one just outside year choice 4, which reaches back three
        // years.
        vorgang(4, "N", "K1", 4);
        // transaction, line kind, article, delivered, ordered, serial number
        zeile(1, "A", "100", 1, 1, "");
        // One line serves two filters: 0 delivered of 2 ordered makes it open, and it is the one
        // line with a serial number.
        zeile(1, "A", "150", 0, 2, "S-1");
        // A line of another kind, which the fixed condition Zeilenart = 'A' has to keep out of the
        // article view.
        zeile(1, "T", "", 0, 0, "");
        zeile(2, "A", "1000", 1, 1, "");
        zeile(3, "A", "100", 0, 1, "");
        zeile(4, "A", "200", 1, 1, "");
        // invoice journal: transaction, customer, years back, rest
        ausführen("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, VorgangsDatum, Rest) VALUES (?, ?, ?, ?, ?)",
                  {1, "K1", "R-1", QDate(jahr, 1, 1), 10.0});
        ausführen("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, VorgangsDatum, Rest) VALUES (?, ?, ?, ?, ?)",
                  {2, "K1", "G-2", QDate(jahr - 1, 1, 1), 0.0});
    }
    void ausführen(const QString& sql, const QVariantList& werte) {
        HauptDatenbank.Execute(sql, jet::dbFailOnError, werte);
    }
    // The IdentNr is built from kind and number, as in "R-1", so sorting by it orders by the
    // kind's letter first.
    void vorgang(int nummer, const char* art, const char* kunde, int jahreZurück) {
        ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum) VALUES (?, ?, ?, ?, ?)",
                  {nummer, art, QString(art) + "-" + QString::number(nummer), kunde, QDate(jahr - jahreZurück, 1, 1)});
    }
    void zeile(int vorgang, const char* art, const char* artikel, double geliefert, double bestellt, const char* serie) {
        ausführen("INSERT INTO Vorgangszeilen (VorgangNr, Zeilenart, ArtikelNr, Liefermenge, Bestellmenge, SerienNr) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {vorgang, art, artikel, geliefert, bestellt, serie});
    }
    // One column of every row, in the query's order.
    static QStringList spalte(const QString& sql, const QString& feld) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbReadOnly);
        QStringList werte;
        // Values are read as text, so numbers and strings can be compared in the same list.
        for (; !rs.Eof(); rs.MoveNext()) werte << rs.value(feld).toString();
        return werte;
    }
};

TEST_F(HistorieDB, EachChoiceGivesItsConditionAndItsRows) {
    const QString jahrFeld = " AND YEAR(Vorgang.Vorgangsdatum)";
    struct Fall {
        int art, ansicht;
        QString nummer;
        // One status choice per view, picked by the view's index: {0, 5} filters view 1 and leaves
        // views 0 and 2 alone. The same number means different things in different views.
        std::array<int, 3> status;
        int jahr;
        QString bereich, suchvorlage, suchsql;
        QString bedingung; // the text between the base SELECT and ORDER BY
        QString feld;      // the column whose values identify the rows
        QStringList zeilen;
    };
    // The fixed part of K1's line view, shared by the cases so that each one shows just what its
    // choice adds.
    const QString art0 = " WHERE (Vorgang.KundenNr = 'K1') AND Vorgangszeilen.Zeilenart = 'A'";
    // In the case with both saved query and search, K1 has transactions 1, 2 and 4. The year
    // choice 4 drops number 4, "Nummer > 1" drops number 1, and 2 remains. Both texts are put in
    // brackets because the saved one contains an OR, which would otherwise reach past the customer
    // condition and bring in transactions of others.
    const Fall fälle[] = {
        {0, 0, "K1", {}, 0, "", "", "", art0, "ArtikelNr", {"100", "1000", "150", "200"}},
        {0, 0, "K1", {1}, 0, "", "", "", art0 + " AND Vorgangszeilen.Liefermenge > 0", "ArtikelNr", {"100", "1000", "200"}},
        {0, 0, "K1", {3}, 0, "", "", "", art0 + " AND Vorgangszeilen.Liefermenge < Vorgangszeilen.Bestellmenge",
         "ArtikelNr", {"150"}},
        {0, 0, "K1", {4}, 0, "", "", "", art0 + " AND LEN(Vorgangszeilen.SerienNr) > 0", "ArtikelNr", {"150"}},
        {0, 0, "K1", {9}, 0, "", "", "", art0 + " AND Vorgang.Vorgangsart = 'G'", "ArtikelNr", {"1000"}},
        {0, 0, "K1", {11}, 0, "", "", "", art0 + " AND (Vorgang.Vorgangsart = 'R' OR Vorgang.Vorgangsart = 'G')",
         "ArtikelNr", {"100", "1000", "150"}},
        // Text compare: "1000" lies within "100-200".
        {0, 0, "K1", {}, 0, "100-200", "", "", art0 + " AND Vorgangszeilen.ArtikelNr BETWEEN '100' AND '200'",
         "ArtikelNr", {"100", "1000", "150", "200"}},
        {0, 0, "K1", {}, 2, "-", "", "", art0 + jahrFeld + " >= Year(Date()) - 1", "ArtikelNr", {"100", "1000", "150"}},
        {1, 0, "100", {}, 0, "", "", "",
         " WHERE (Vorgangszeilen.ArtikelNr = '100') AND Vorgangszeilen.Zeilenart = 'A'", "KundenNr", {"K1", "O'Neil"}},
        {1, 0, "100", {}, 0, "O'Neil", "", "",
         " WHERE (Vorgangszeilen.ArtikelNr = '100') AND Vorgangszeilen.Zeilenart = 'A' AND Vorgang.KundenNr = 'O''Neil'",
         "KundenNr", {"O'Neil"}},
        {0, 1, "O'Neil", {}, 0, "", "", "", " WHERE (Vorgang.KundenNr = 'O''Neil')", "Nummer", {"3"}},
        {0, 1, "K1", {0, 5}, 0, "", "", "", " WHERE (Vorgang.KundenNr = 'K1') AND Vorgangsart = 'G'", "Nummer", {"2"}},
        {0, 1, "K1", {}, 1, "", "", "", " WHERE (Vorgang.KundenNr = 'K1')" + jahrFeld + " = Year(Date())", "Nummer", {"1"}},
        {0, 1, "K1", {}, 4, "", "Betreff IS NULL OR Nummer = 4", "Nummer > 1",
         " WHERE (Vorgang.KundenNr = 'K1' AND (Betreff IS NULL OR Nummer = 4))" + jahrFeld +
             " >= Year(Date()) - 3 AND (Nummer > 1)",
         "Nummer", {"2"}},
        {0, 2, "K1", {0, 0, 1}, 0, "", "", "", " WHERE (Rechnungsbuch.KundenNr = 'K1') AND Rest <> 0", "VorgangNr", {"1"}},
        {0, 2, "K1", {0, 0, 2}, 3, "", "", "",
         " WHERE (Rechnungsbuch.KundenNr = 'K1') AND Rest = 0 AND YEAR(Rechnungsbuch.Vorgangsdatum) >= Year(Date()) - 2",
         "VorgangNr", {"2"}},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.bedingung.toStdString());
        HistorieAuswahl a;
        a.art = f.art;
        a.ansicht = f.ansicht;
        a.nummer = f.nummer;
        a.status = f.status;
        a.jahr = f.jahr;
        a.bereich = f.bereich;
        a.suchvorlage = f.suchvorlage;
        a.suchsql = f.suchsql;
        const QString sql = HistorieSQL(a);
        // The full text is compared, so the order of the conditions is part of what is fixed here:
        // key, line kind or saved query, status, range, year, then the search.
        EXPECT_EQ(sql, HistorieGrundSQL(f.ansicht) + f.bedingung + " ORDER BY IdentNr DESC");
        QStringList zeilen = spalte(sql, f.feld);
        // The rows arrive sorted by IdentNr. Sorting the values again frees the expected lists
        // from that order; they are in text order, with "1000" before "150".
        std::sort(zeilen.begin(), zeilen.end());
        EXPECT_EQ(zeilen, f.zeilen);
    }
}

TEST_F(HistorieDB, WorkedExampleAndSortAndTheNumberList) {
    HistorieAuswahl a;
    a.nummer = "123";
    a.ansicht = 2;
    // The third entry belongs to view 2 and asks for open items, which becomes "Rest <> 0".
    a.status = {0, 0, 1};
    a.jahr = 1;
    EXPECT_EQ(HistorieSQL(a), "SELECT Rechnungsbuch.*, Kunden.Suchname FROM Rechnungsbuch LEFT JOIN Kunden ON "
                              "Kunden.OPKontonr = Rechnungsbuch.KundenNr WHERE (Rechnungsbuch.KundenNr = '123') AND "
                              "Rest <> 0 AND YEAR(Rechnungsbuch.Vorgangsdatum) = Year(Date()) ORDER BY IdentNr DESC");
    a.nummer = "K1";
    a.ansicht = 1;
    a.jahr = 0;
    // The status for view 2 is still set but has no effect in view 1. IdentNr descending gives
    // R-1, N-4, G-2, hence the numbers 1, 4, 2.
    EXPECT_EQ(spalte(HistorieSQL(a), "Nummer"), QStringList({"1", "4", "2"}));
    // The sort goes through the grid's sort query: a column's field quoted as a
    // name, and nothing but a direction after it.
    a.spalten.columns.resize(1);
    // The field has to be known as a column to be quoted as a name; the blank in it makes the
    // brackets necessary.
    a.spalten.columns[0].dataField = "Ident Nr";
    a.sortFeld = "Ident Nr";
    a.sortRichtung = "desc, (SELECT 1)";
    // The direction is not one the query knows, so it is dropped as a whole and the sort falls
    // back to no direction.
    EXPECT_TRUE(HistorieSQL(a).endsWith(" ORDER BY [Ident Nr]"));
    a.spalten = {};
    a.sortFeld = "IdentNr";
    a.sortRichtung = "DESC";
    a.sortRichtung.clear();
    // With no columns in the set the field name goes in without brackets.
    EXPECT_TRUE(HistorieSQL(a).endsWith(" ORDER BY IdentNr"));
    a.sortFeld.clear();
    // An empty sort field leaves the clause out altogether; the default order appears just while
    // the selection keeps its initial sort field.
    EXPECT_FALSE(HistorieSQL(a).contains("ORDER BY"));
    // The number list has no order of its own, which is why one can be appended. Its display
    // column joins number and name with a blank.
    EXPECT_EQ(spalte(HistorieNrAuswahlSQL(KundenHistorie) + " ORDER BY OPKontoNr", "NrSuchname"),
              QStringList({"K1 Name K1", "O'Neil Name O'Neil"}));
}

} // namespace
} // namespace zarfin
