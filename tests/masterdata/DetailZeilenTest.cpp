// The checks of a detail row before it is written: per table the first
// failing check with its message and column, the link fields, and the one
// revenue-accounts row per account.
#include "masterdata/DetailKopie.h"
#include "masterdata/DetailZeilen.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

// Checks detail rows against a small company file before they are written, and copies them between
// master records. The fixture seeds articles and accounts through the shared HauptDatenbank, after
// the base SetUp that must run first. Tests then hand a row to the check through a field callback
// and compare the message and column that come back, if any. The conversion and link-field tests
// need no database. The copy test adds its own rows on top of the seed and reads the tables back,
// so its expected numbers depend on the order of its inserts.
struct DetailZeilen : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        // T'1 carries a quote so that an article lookup which pastes the number into SQL unescaped
        // fails here. H serves as the master article in the check.
        for (const char* a : {"H", "T'1"})
            HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES (?, 'x')", jet::dbFailOnError, {QString(a)});
        // The second value decides whether an account passes as a supplier: K1 with "K" is
        // refused, while B1 with a lower-case "b" and O1 with an empty kind both get past that
        // check.
        const char* konten[][2] = {{"L1", "L"}, {"B1", "b"}, {"K1", "K"}, {"O1", ""}};
        for (auto& k : konten)
            HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, OPKontoArt) VALUES (?, ?)", jet::dbFailOnError,
                                   {QString(k[0]), QString(k[1])});
    }
};

// The order of the checks matters as much as their texts. The row with article H also lacks its
// Menge, yet the expected answer names ArtikelNr, because the article is checked first. A Menge of
// 0 passes while an empty one counts as missing, so the check has to tell zero from blank.
TEST_F(DetailZeilen, FirstFailingCheckGivesItsMessageAndColumn) {
    const QString ergänzen = "\r\rBitte ergänzen Sie die Eingabe!", korrigieren = "\r\rBitte korrigieren Sie die Eingabe!";
    struct Fall {
        int art, slot;
        QVariantMap zeile;
        QString text, spalte; // "" when the row passes
    };
    const Fall fälle[] = {
        {1, 0, {{"Menge", 1}}, "Die ArtikelNr fehlt noch!" + ergänzen, "ArtikelNr"},
        {1, 0, {{"ArtikelNr", "H"}}, "Der gewählte Stücklisten-Artikel ist der Haupt-Artikel!" + korrigieren, "ArtikelNr"},
        {1, 0, {{"ArtikelNr", "X"}, {"Menge", 1}}, "Der gewählte Stücklisten-Artikel ist leider nicht vorhanden!" + korrigieren, "ArtikelNr"},
        {1, 0, {{"ArtikelNr", "T'1"}, {"Menge", ""}}, "Die Menge fehlt noch!" + ergänzen, "Menge"},
        {1, 0, {{"ArtikelNr", "T'1"}, {"Menge", 0}}, "", ""},
        {1, 1, {{"KundenNr", "K1"}, {"Preis", 1}}, "Der gewählte Lieferant ist leider nicht vorhanden!" + korrigieren, "KundenNr"},
        {1, 1, {{"KundenNr", "B1"}}, "Die Preisangabe fehlt noch!" + ergänzen, "Preis"},
        {1, 1, {{"KundenNr", "O1"}, {"Preis", 2}}, "", ""},
        {1, 2, {{"VonMenge", 1}, {"Preis", 2}}, "Die Angabe Bis-Menge fehlt noch!" + ergänzen, "BisMenge"},
        {1, 3, {{"Preisgruppe", 2}}, "Die Preisangabe fehlt noch!" + ergänzen, "Preis"},
        {1, 4, {{"SerienNr", "S"}, {"KundenNr", "X'"}}, "Der gewählte Kunde ist leider nicht vorhanden!" + korrigieren, "KundenNr"},
        {1, 4, {{"SerienNr", "S"}}, "", ""},
        {2, 0, {{"Nummer", "Y"}}, "Der gewählte Artikel ist leider nicht vorhanden!" + korrigieren, "Nummer"},
        {2, 0, {{"Nummer", "T'1"}}, "", ""},
        {2, 7, {}, "Die LieferantNr fehlt noch!\rDie Nr (mit zugeordnetem Rabatt) darf nur\reinmal pro Kunde vergeben werden." + ergänzen, "LieferantenNrArtikel"},
        {2, 1, {}, "", ""},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(QString("%1/%2 %3").arg(f.art).arg(f.slot).arg(f.text).toStdString());
        // A field absent from the map comes back as an invalid QVariant, which is how a row leaves
        // a column out. The last argument is the key of the master record: "H" makes article H its
        // own component, and K1 stands for the person tables.
        const auto fehler = DetailZeilePrüfen(f.art, f.slot, [&](const QString& feld) { return f.zeile.value(feld); },
                                              f.art == 1 ? "H" : "K1");
        // A passing row yields no error object. The null QString used in its place compares equal
        // to the "" in the table.
        EXPECT_EQ(fehler ? fehler->text : QString(), f.text);
        EXPECT_EQ(fehler ? fehler->spalte : QString(), f.spalte);
    }
}

TEST(DetailSpalte, ACellIsTakenInItsFieldsTypeOrRefused) {
    struct Fall {
        int typ;
        QVariant wert;
        // Two kinds of nothing are kept apart: nullopt means the cell is refused, while an
        // optional holding a null QVariant means the cell is accepted as empty.
        std::optional<QVariant> ergebnis; // none: refused
    };
    // Numbers use the German form, so "1.234,5" is 1234.5. Halves go to the even neighbour in
    // whole-number fields: "2,5" gives 2 and "3,5" gives 4. "70000" is refused because dbInteger
    // holds 16 bits. An empty cell is refused for a number, becomes Null for a date and stays ""
    // for a text.
    const Fall fälle[] = {
        {jet::dbCurrency, "1,5", 1.5},
        {jet::dbDouble, "1.234,5", 1234.5},
        {jet::dbCurrency, "", std::nullopt},
        {jet::dbDouble, QVariant(), std::nullopt},
        {jet::dbCurrency, "abc", std::nullopt},
        {jet::dbInteger, "2,5", qint64(2)},
        {jet::dbLong, "3,5", qint64(4)},
        {jet::dbInteger, "70000", std::nullopt},
        {jet::dbDate, "13.12.2026", QDate(2026, 12, 13).startOfDay()},
        {jet::dbDate, "", QVariant()},
        {jet::dbDate, "abc", std::nullopt},
        {jet::dbText, "", ""},
        {jet::dbText, "abc", "abc"},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(QString("%1 '%2'").arg(f.typ).arg(f.wert.toString()).toStdString());
        const std::optional<QVariant> ergebnis = DetailSpalteUmwandeln(f.typ, f.wert);
        // ASSERT rather than EXPECT, because the comparison below dereferences both optionals and
        // must not be reached when just one of them holds a value.
        ASSERT_EQ(ergebnis.has_value(), f.ergebnis.has_value());
        if (ergebnis) {
            EXPECT_EQ(*ergebnis, *f.ergebnis);
        }
    }
}

TEST(DetailVerknüpfung, LinkFieldsAndTheSingleRevenueAccountsRow) {
    // The link field depends on the kind and the slot together: slot 3 of kind 2 links by KundenNr
    // but slot 7 by OPKontoNr, and slot 4 of kind 2 gives an empty name.
    EXPECT_EQ(DetailVerknüpfungsfeld(1, 0), "HauptArtikelNr");
    EXPECT_EQ(DetailVerknüpfungsfeld(2, 3), "KundenNr");
    EXPECT_EQ(DetailVerknüpfungsfeld(2, 4), "");
    EXPECT_EQ(DetailVerknüpfungsfeld(2, 7), "OPKontoNr");
    // The third argument is the number of rows already there. One row closes the revenue accounts
    // to a further one, while slot 3 of kind 1 still accepts a new row after five.
    EXPECT_FALSE(DetailNeueZeileErlaubt(2, 3, 1));
    EXPECT_TRUE(DetailNeueZeileErlaubt(2, 3, 0));
    EXPECT_TRUE(DetailNeueZeileErlaubt(1, 3, 5));
}

TEST_F(DetailZeilen, RowCopyAppendsWithTheTablesOwnFieldsAndReplacesTheRevenueAccounts) {
    auto sql = [](const QString& text, const QVariantList& werte = {}) {
        HauptDatenbank.Execute(text, jet::dbFailOnError, werte);
    };
    // Joins the first two columns of each row as "a:b", so a single list comparison covers
    // content, row count and order.
    auto zeilen = [](const QString& text) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(text, jet::dbOpenSnapshot);
        QStringList s;
        for (; !rs.Eof(); rs.MoveNext()) s << rs.value(0).toString() + ":" + rs.value(1).toString();
        return s;
    };
    for (const char* a : {"Q'2", "C1", "C2", "C3"})
        sql("INSERT INTO Artikel (Nummer, Suchname, Bestand) VALUES (?, 'x', 7)", {QString(a)});
    sql("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('H', 'C1', 1, 1)");
    sql("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('H', 'C2', 1, 2)");
    // LfdNr runs against the article number: C1 gets 9, C2 gets 8 and C3 gets 7. A copy that
    // follows LfdNr therefore starts with C3, which a copy in insertion order would not.
    for (int i = 1; i <= 3; ++i)
        sql("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('Q''2', ?, ?, ?)",
            {"C" + QString::number(i), i * 10, 10 - i});
    // The component's stock changes meanwhile; the copy must not write it back.
    sql("UPDATE Artikel SET Bestand = 99 WHERE Nummer = 'C3'");

    // H already ends at LfdNr 2, so the three copies continue with 3, 4 and 5 in the source's
    // order C3, C2, C1. C2 then stands in H twice, as 2 and 4, since the copy does not merge equal
    // articles.
    EXPECT_EQ(DetailZeilenKopieren(1, 0, "Q'2", "H"), 3);
    EXPECT_EQ(zeilen("SELECT LfdNr, ArtikelNr FROM Stückliste WHERE HauptArtikelNr = 'H' ORDER BY LfdNr"),
              QStringList({"1:C1", "2:C2", "3:C3", "4:C2", "5:C1"}));
    EXPECT_EQ(zeilen("SELECT Nummer, Bestand FROM Artikel WHERE Nummer = 'C3'"), QStringList({"C3:99"}));
    // A source without rows copies nothing and reports 0.
    EXPECT_EQ(DetailZeilenKopieren(1, 0, "T'1", "H"), 0);
    EXPECT_EQ(DetailZeilenKopieren(1, 4, "Q'2", "H"), 0);

    sql("INSERT INTO Erlöskonten (KundenNr, Erlöskonto1) VALUES ('K1', '8400')");
    sql("INSERT INTO Erlöskonten (KundenNr, Erlöskonto1) VALUES ('L1', '8300')");
    EXPECT_EQ(DetailZeilenKopieren(2, 3, "B1", "K1"), 0);
    // K1 has a row already and may hold just one, so the copy replaces it: 8400 gives way to 8300,
    // and the table still has one row per account.
    EXPECT_EQ(DetailZeilenKopieren(2, 3, "L1", "K1"), 1);
    EXPECT_EQ(zeilen("SELECT KundenNr, Erlöskonto1 FROM Erlöskonten ORDER BY KundenNr"),
              QStringList({"K1:8300", "L1:8300"}));
}

} // namespace
} // namespace zarfin
