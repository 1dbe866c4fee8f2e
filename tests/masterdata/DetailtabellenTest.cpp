// The detail tables of a master record: each slot's query on a key with a
// quote, which slots a page loads, and each slot's column layout over the
// columns its query delivers.
#include "core/ZahlenFormate.h"
#include "masterdata/Detailtabellen.h"
#include "platform/grid/ColumnSet.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

using test::OffeneFirma;

// Decides which detail tables a page has to load, and checks what each table's query and column
// layout deliver. The loading rule is tested on plain arrays. The fixture then fills each table
// with a row for a key containing a quote and a row for another record. For each slot the test
// builds the query, opens it, makes a column set from the delivered field names, lets the layout
// change that set in place and compares it as text.
TEST(ZuLadendeSlots, PageZeroAndTheVisiblePageOnlyWhileNotLoaded) {
    //                        slot: 0  1  2   3  4  5   6   7
    const std::array<int, 8> seite{0, 1, 2, -1, 1, 2, -1, 0};
    // Starts with nothing loaded, so the first calls show the page rule alone.
    std::array<bool, 8> geladen{};
    // Slot 7 sits on page 0 too but is missing here, because kind 1 has no such slot; the call for
    // kind 2 below returns it.
    EXPECT_EQ(ZuLadendeSlots(1, 1, seite, geladen), QList<int>({0, 1, 4}));
    EXPECT_EQ(ZuLadendeSlots(2, 2, seite, geladen), QList<int>({0, 2, 5, 7}));
    // Kind 4 has no detail tables, so no page makes it load anything.
    EXPECT_EQ(ZuLadendeSlots(4, 1, seite, geladen), QList<int>());
    // Slots 2 and 7 drop out once marked as loaded, which leaves 0 from page 0 and 5 from page 2.
    geladen[2] = geladen[7] = true;
    EXPECT_EQ(ZuLadendeSlots(2, 2, seite, geladen), QList<int>({0, 5}));
}

struct Detaildaten : OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        // The layout takes its formats from this shared array: entry 2 shows up in the price
        // columns and entry 3 in the quantity columns. Both are set after the base SetUp and
        // before a layout is built.
        ZahlenFormate[2] = "#,##0.00";
        ZahlenFormate[3] = "#,##0.###";
        // The main article and its component get different names, so the test can tell whether the
        // bill of material joined the component's article or the master's.
        sql("INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Bestand) VALUES (?, ?, ?, ?)", {"A'1", "Haupt", "Haupt", 0});
        sql("INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Bestand) VALUES (?, ?, ?, ?)", {"B", "Teil", "Teil", -2});
        sql("INSERT INTO Artikel (Nummer, Suchname) VALUES ('C', 'C')", {});
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (?, ?)", {"K'1", "Müller"});
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K2', 'Meier')", {});
        // One row for the key with the quote and one for another record in each table.
        for (const char* a : {"A'1", "C"}) {
            sql("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES (?, 'B', 2, 1)", {a});
            sql("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr, Preis) VALUES (?, 'K2', 3)", {a});
            sql("INSERT INTO Mengenpreise (Nummer, VonMenge, BisMenge, Preis) VALUES (?, 1, 10, 4)", {a});
            sql("INSERT INTO Preisgruppen (Nummer, Preisgruppe, Preis) VALUES (?, 1, 5)", {a});
            // The serial number of A'1 goes to K'1 and that of C to K2. This gives each person one
            // serial number, so the sold-articles slot of kind 2 also finds exactly one row.
            sql("INSERT INTO SerienNummern (SerienNr, ArtikelNr, KundenNr) VALUES (?, ?, ?)", {"S" + QString(a), a, a[0] == 'A' ? "K'1" : "K2"});
        }
        // The same pattern for persons: a query that drops its key condition would return two rows
        // here instead of one.
        for (const char* k : {"K'1", "K2"}) {
            sql("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES (?, 'B', 6)", {k});
            sql("INSERT INTO Rechnungsanschrift (OPKontoNr, Anschrift) VALUES (?, 'Hof 1')", {k});
            sql("INSERT INTO Lieferanschrift (OPKontoNr, Anschrift) VALUES (?, 'Lager')", {k});
            sql("INSERT INTO Erlöskonten (KundenNr, Erlöskonto1) VALUES (?, '8400')", {k});
            sql("INSERT INTO KundenVario (KundenNr, Variofeld1) VALUES (?, 'x')", {k});
            sql("INSERT INTO Kontakte (KundenNr, Kurzhinweis) VALUES (?, 'Anruf')", {k});
            sql("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel, LieferantenRabatt) VALUES (?, 'L', 5)",
                {k});
        }
    }
    static void sql(const QString& text, const QVariantList& werte) {
        HauptDatenbank.Execute(text, jet::dbFailOnError, werte);
    }
    // The visible columns in display order as "caption width% [format] [L] [R] [dd] [<n]".
    static QStringList spalten(const grid::ColumnSet& set, const DetailSpaltenErgebnis& e) {
        QStringList s;
        for (int i : set.displayOrder()) {
            const grid::Column& c = set.columns[i];
            if (!c.visible) continue;
            // The test lays out a grid 10000 wide, so dividing by 100 turns a width into percent:
            // 920 prints as 9.2. A column without a caption is shown under its field name.
            QString t = (c.caption.isEmpty() ? c.dataField : c.caption) + " " + QString::number(c.width / 100.0);
            if (!c.numberFormat.isEmpty()) t += " " + c.numberFormat;
            if (c.locked) t += " L";
            if (c.redNegatives) t += " R";
            // The number after "dd" is the value stored for the field in dropDown, so the expected
            // text also pins which list a column opens.
            if (e.dropDown.contains(c.dataField)) t += " dd" + QString::number(e.dropDown.value(c.dataField));
            // A dataWidth of 0 stands for no limit and is left out of the text.
            if (c.dataWidth > 0) t += " <" + QString::number(c.dataWidth);
            if (c.range) t += QString(" [%1..%2]").arg(c.range->minimum).arg(c.range->maximum);
            s << t;
        }
        return s;
    }
};

// RecordCount, visible columns, last column and right-hand stretch are checked per slot, since one
// wrong slot number in a layout would otherwise go unnoticed.
TEST_F(Detaildaten, EachSlotFindsTheRowsOfAKeyWithAQuoteAndLaysOutItsColumns) {
    struct Fall {
        int art, slot;
        QString schlüssel;
        QStringList sichtbar;
        QString letzte; // DetailLetzteSpalte's field, "" for none
    };
    const QString menge = "#,##0.###", preis = "#,##0.00";
    // The widths need not fill the grid: slot 0 of kind 1 adds up to 85 percent, and some last
    // columns are just 1 wide. Such a layout relies on extendRightColumn, which is checked for
    // each case below.
    const Fall fälle[] = {
        {1, 0, "A'1", {"ArtikelNr 20 dd0", "Bezeichnung 35 L", "Bestand 15 " + menge + " L R", "Menge 15 " + menge + " R"}, "Menge"},
        {1, 1, "A'1", {"KundenNr 25 dd1", "Preis 25 " + preis, "Bemerkung 38 <50"}, "Preis"},
        {1, 2, "A'1", {"Von 28 " + menge, "Bis 28 " + menge, "Preis 25 " + preis}, "Preis"},
        {1, 3, "A'1", {"Preisgruppe 40 General Number", "Preis 25 " + preis}, "Preis"},
        {1, 4, "A'1", {"SerienNr 30", "Zugang 20 Short Date", "Abgang 20 Short Date", "KundenNr 1 dd2"}, "KundenNr"},
        {2, 0, "K'1", {"ArtikelNr 25 dd0", "Bemerkung 38", "Preis 25 " + preis}, "Preis"},
        {2, 1, "K'1", {"Anschrift (Zeilenschaltung Shift + Enter) 60", "Bemerkung 20 <50"}, "Bemerkung"},
        {2, 2, "K'1", {"Anschrift (Zeilenschaltung Shift + Enter) 60", "Bemerkung 20 <50"}, "Bemerkung"},
        {2, 3, "K'1", {"Erlös-0 9.2 <20", "USt-0 9.2 <20", "Erlös-1 9.2 <20", "USt-1 9.2 <20", "Erlös-2 9.2 <20",
                       "USt-2 9.2 <20", "Erlös-3 9.2 <20", "USt-3 9.2 <20", "Erlös-4 9.2 <20", "USt-4 9.2 <20"}, "UStKonto4"},
        {2, 4, "K'1", {"ArtikelNr 20 L", "Abgang 20 Short Date L", "SerienNr 1 L"}, ""},
        {2, 6, "K'1", {"Datum 16 Short Date", "WV-Datum 16 Short Date", "Verfasser 14", "Kategorie 16", "Kurzhinweis 25"},
         "Kurzhinweis"},
        {2, 7, "K'1", {"LieferantNr 20", "Bemerkung 40 <250", "Rabatt in % 20 ##0.00 \\%; ; ;  [-100..100]"}, "LieferantenRabatt"},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(QString("%1/%2").arg(f.art).arg(f.slot).toStdString());
        const QString sql = DetailAbfrage(f.art, f.slot, f.schlüssel);
        // The key must appear as an SQL literal with its quote doubled, so A'1 is expected as
        // 'A''1'.
        EXPECT_TRUE(sql.contains("'" + QString(f.schlüssel).replace("'", "''") + "'")) << sql.toStdString();
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbSeeChanges);
        EXPECT_EQ(rs.RecordCount(), 1);
        // The column set is built from the fields the query really delivers, so a layout that
        // names a field the query lacks shows up in the comparison.
        QStringList felder;
        for (int i = 0; i < rs.Fields().Count(); ++i) felder << rs.Fields()[i].Name();
        grid::ColumnSet set = grid::plainColumns(felder);
        // The callback reads the field size from the open recordset, which therefore has to
        // outlive this call. The sizes reappear as the "<50" or "<20" limits of some text columns.
        const DetailSpaltenErgebnis e = DetailSpaltenSetzen(f.art, f.slot, set, 10000, [&rs](const QString& feld) {
            return int(rs.Fields()[feld].Size());
        });
        EXPECT_EQ(spalten(set, e), f.sichtbar) << spalten(set, e).join(" | ").toStdString();
        // -1 means there is no last input column, as in slot 4 of kind 2, where each visible
        // column is locked.
        EXPECT_EQ(e.letzteSpalte, f.letzte.isEmpty() ? -1 : set.indexOf(f.letzte));
        EXPECT_TRUE(set.extendRightColumn);
    }
    // The component of the bill of material shows its article's name; a Null key finds nothing.
    jet::Recordset stückliste = HauptDatenbank.OpenRecordset(DetailAbfrage(1, 0, "A'1"), jet::dbOpenDynaset);
    EXPECT_EQ(stückliste.value("Bezeichnung").toString(), "Teil");
    EXPECT_EQ(HauptDatenbank.OpenRecordset(DetailAbfrage(2, 0, QVariant()), jet::dbOpenDynaset).RecordCount(), 0);
    // The read-only mark of the table agrees with the locked columns expected for this slot above.
    EXPECT_TRUE(DetailTabelleVon(2, 4)->nurLesen);
    // A slot or kind without a table gives a null pointer, so callers have to test the result
    // before using it.
    EXPECT_EQ(DetailTabelleVon(1, 5), nullptr);
    EXPECT_EQ(DetailTabelleVon(4, 0), nullptr);
}

} // namespace
} // namespace zarfin
