// The plain-text line layout over a small transaction: columns, lengths and
// field sizes, alignment, formats, line breaks of Bezeichnung, the line
// buffer's end, overlapping items, fixed texts and the number reading of
// Position and Länge.
#include "correspondence/Einzelzeilen.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

#include <QLocale>

namespace zarfin {
namespace {

struct Einzelzeilen : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (int nummer : {1, 2, 3})
            HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (?, 'R')", jet::dbFailOnError, {nummer});
        zeile(1, 1, {"A", "SCHR-12", "Schraube", 12.5, "Stk"});
        zeile(1, 2, {"T", {}, {}, {}, {}});
        zeile(1, 3, {"+", {}, "Zuschlag", 10, {}});
        zeile(2, 1, {"A", "ABCDEFGHIJKL", "A\r\nB", 1234567.891, "Stk"});
    }
    void zeile(int vorgang, int nr, const QVariantList& werte) {
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                               "Liefermenge, Mengeneinheit) VALUES (?, ?, ?, ?, ?, ?, ?)",
                               jet::dbFailOnError, QVariantList{vorgang, nr} + werte);
    }
};

// A text line with each text starting at its column (counted from 1).
QString spalten(const QList<std::pair<int, QString>>& texte) {
    QString zeile;
    for (const auto& [spalte, text] : texte) {
        if (zeile.size() < spalte - 1 + text.size()) zeile = zeile.leftJustified(spalte - 1 + int(text.size()));
        zeile.replace(spalte - 1, text.size(), text);
    }
    return zeile;
}

TEST_F(Einzelzeilen, EveryLineOfTheTransactionAfterTheLayout) {
    // Three lines: the text line has nothing of the layout and stays empty; the
    // surcharge's percentage takes its sign in the field's last column.
    EXPECT_EQ(EinzelzeilenTextErzeugen("{Bezeichnung|1|20|links|} {Liefermenge|22|8|rechts|###,##0.00}", 1),
              spalten({{1, "Schraube"}, {22, "   12,50"}}) + "\r\n\r\n" + spalten({{1, "Zuschlag"}, {22, "  10,00%"}}));
    EXPECT_EQ(EinzelzeilenTextErzeugen("{Liefermenge|1|8|links|}", 1), "12,5\r\n\r\n10%");
    EXPECT_EQ(EinzelzeilenTextErzeugen("{Fixtext_SpalteFormat|30|3||EUR}", 1),
              spalten({{30, "EUR"}}) + "\r\n" + spalten({{30, "EUR"}}) + "\r\n" + spalten({{30, "EUR"}}));
    EXPECT_EQ(EinzelzeilenTextErzeugen("{Fixtext_SpalteFormat|30|0||EUR}", 1), "\r\n\r\n");
    EXPECT_EQ(EinzelzeilenTextErzeugen("", 1), "");
    EXPECT_EQ(EinzelzeilenTextErzeugen("{Bezeichnung|1|20|links|}", 3), "") << "a transaction without lines";
}

TEST_F(Einzelzeilen, ItemsOfOneLine) {
    const struct {
        const char* layout;
        QString zeile;
    } fälle[] = {
        // Länge below 1: a Text field's size (20), a Memo's 255, 10 for numbers.
        {"{ArtikelNr|1|0|rechts|}", spalten({{9, "ABCDEFGHIJKL"}})},
        {"{Bezeichnung|1|0|rechts|}", spalten({{252, "A B"}})},
        {"{Liefermenge|1|-3|rechts|}", spalten({{1, "1234567,89"}})},
        // Longer than Länge: left and unformatted keep the start, formatted right the end.
        {"{ArtikelNr|1|5|links|}", "ABCDE"},
        {"{ArtikelNr|1|5|rechts|}", "ABCDE"},
        {"{Liefermenge|1|8|rechts|###,##0.00}", "4.567,89"},
        {"{Liefermenge|1|8|links|###,##0.00}", "1.234.56"},
        // CR LF of Bezeichnung becomes one blank, also after right alignment,
        // which then leaves the field's last column as it was.
        {"{Fixtext_SpalteFormat|1|10||XXXXXXXXXX} {Bezeichnung|1|10|links|}", "A BXXXXXXX"},
        {"{Fixtext_SpalteFormat|1|10||XXXXXXXXXX} {BEZEICHNUNG|1|10|rechts|}", "      A BX"},
        // The buffer ends at column 255.
        {"{ArtikelNr|250|10|links|}", spalten({{250, "ABCDEF"}})},
        {"{ArtikelNr|256|10|links|}", ""},
        // The later item wins over the columns it writes.
        {"{Fixtext_SpalteFormat|1|6||XXXXXX} {ArtikelNr|3|2|links|}", "XXABXX"},
        {"{Fixtext_SpalteFormat|1|6||XXXXXX} {Mengeneinheit|2|10|links|}", "XStkXX"},
        {"{Fixtext_SpalteFormat|1|6||XXXXXX} {Mengeneinheit|2|4|rechts|}", "X StkX"},
        {"{Fixtext_SpalteFormat|1|6||XXXXXX} {Gibtesnicht|2|3|rechts|} {Gibtesnicht|5|0|rechts|}", "X   XX"},
        // Only "rechts" aligns right; a piece may lack its "{".
        {"{Mengeneinheit|1|6|Rechts|}", "Stk"},
        {"Mengeneinheit|2|6|links|}", " Stk"},
        {"  {  Mengeneinheit | 3 | 6 | rechts | }  ", "     Stk"},
        // Position and Länge: the leading number, halves to the even neighbour.
        {"{ArtikelNr|12.5|2|links|}", spalten({{12, "AB"}})},
        {"{ArtikelNr|13.5|2|links|}", spalten({{14, "AB"}})},
        {"{ArtikelNr|1,5|2,9|links|}", "AB"},
        {"{ArtikelNr|abc|2|links|} {ArtikelNr|0|2|links|}", ""},
        {"{|1|2|links|}", ""},
    };
    for (const auto& f : fälle) EXPECT_EQ(EinzelzeilenTextErzeugen(f.layout, 2), f.zeile) << f.layout;
}

} // namespace
} // namespace zarfin
