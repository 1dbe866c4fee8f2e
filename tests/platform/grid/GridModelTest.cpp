/*
 * Drives GridModel with two kinds of source, a recordset over test tables and an in-memory
 * DatenArray, and checks the text, colours, alignment and check states its cells report. Each
 * model test gives the model its source, then a column set, and reads cells by zero-based row and
 * column through the roles a view would ask for. The last test leaves the model out and exercises
 * the array's own bounds, sorting and row edits.
 */
#include "platform/grid/DatenArray.h"
#include "platform/grid/GridModel.h"
#include "support/GridTabellen.h"
#include "support/TempDir.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace zarfin::grid {
namespace {

class GridModelTest : public ::testing::Test {
protected:
    void SetUp() override { db = test::gridTabellen(dir.file("FIRMA.MDB")); }
    // The ORDER BY matters: the tests address customers by row number, for instance 10002 as row
    // 1.
    jet::Recordset kunden() { return db.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset); }
    // Declared before db so that it is destroyed after it; the database object goes first, while
    // its folder still exists.
    test::TempDir dir;
    jet::Database db;
};

TEST_F(GridModelTest, RecordsetModelPassesTheTesterAndFormatsCells) {
    jet::Recordset rs = kunden();
    GridModel model;
    // Attached before the source is set, so it also watches the model change from empty to filled.
    // In Fatal mode an inconsistency ends the test program instead of failing one expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSource(std::make_unique<RecordsetSource>(rs));
    ColumnSet set = plainColumns(model.source()->fieldNames());
    set.column("OPBetrag")->numberFormat = "#,##0.00";
    set.column("OPBetrag")->redNegatives = true;
    set.column("Aktiv")->checkBox = true;
    set.column("KreditLimit")->translate = true;
    // Keys are compared with the stored value, not with formatted text: the third customer's limit
    // matches "0" and shows as "kein Limit".
    set.column("KreditLimit")->valueItems = {{"0", "kein Limit"}};
    Column berechnet;
    // No field of the query has this name. The column lands at index 6, behind the six real
    // fields, and must yield empty text rather than an error.
    berechnet.dataField = "Berechnet";
    berechnet.caption = "Zwei\r\nZeilen";
    set.columns.append(berechnet);
    model.setColumnSet(set);
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.index(0, 1).data().toString(), "Müller GmbH");
    EXPECT_EQ(model.index(0, 2).data().toString(), "-12,50");
    EXPECT_EQ(model.index(0, 2).data(ForeColorRole).toLongLong(), kRed) << "negative amount drawn red";
    EXPECT_NE(model.index(1, 2).data(ForeColorRole).toLongLong(), kRed);
    // Masked because the role may carry a vertical flag beside the horizontal one.
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(model.index(2, 3).data().toString(), "kein Limit");
    EXPECT_EQ(model.index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.index(1, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model.index(0, 6).data().toString(), "") << "a column without a field stays empty";
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), "Zwei\nZeilen");
    // The cells read above reach down to row 2, yet the caller's recordset must still stand on its
    // first record.
    EXPECT_EQ(rs.AbsolutePosition(), 0) << "painting reads through a clone";
}

TEST_F(GridModelTest, RowStylesAndZebraGiveColours) {
    GridModel model;
    model.setSource(std::make_unique<RecordsetSource>(kunden()));
    ColumnSet set = plainColumns(model.source()->fieldNames());
    // Even and odd follow the zero-based row number, so the first row shown counts as even.
    set.ensureStyle(styles::EvenRow).backColor = 0xEEEEEE;
    set.ensureStyle(styles::OddRow).backColor = 0xFFFFFF;
    set.ensureStyle("Summe").backColor = 0x00FF00;
    model.setColumnSet(set);
    EXPECT_EQ(model.index(0, 0).data(BackColorRole).toLongLong(), 0xEEEEEE);
    EXPECT_EQ(model.index(1, 0).data(BackColorRole).toLongLong(), 0xFFFFFF);
    // The callback gets the row's values in field order and answers with a style name from the
    // column set. It is installed after row 1 was already read, so the new colour must win over
    // the zebra's without setting the columns again.
    model.setRowStyle([](qint64, const QVariantList& values) { return values[0] == "10002" ? QString("Summe") : QString(); });
    EXPECT_EQ(model.index(1, 0).data(BackColorRole).toLongLong(), 0x00FF00);
}

TEST_F(GridModelTest, JoinedQueryColumnsByTableAndField) {
    jet::Recordset rs = db.OpenRecordset("SELECT Vorgang.*, Kunden.Suchname FROM Vorgang INNER JOIN Kunden ON Kunden.OPKontoNr = Vorgang.KundenNr ORDER BY Nummer",
                                         jet::dbOpenDynaset);
    GridModel model;
    model.setSource(std::make_unique<RecordsetSource>(rs));
    ColumnSet set;
    set.columns.resize(2);
    // A field can be named with its table, as here, or alone and in another case, as in the next
    // column; both must find their field in the join.
    set.columns[0].dataField = "Kunden.Suchname";
    set.columns[1].dataField = "vorgangsdatum";
    model.setColumnSet(set);
    EXPECT_EQ(model.index(0, 0).data().toString(), "Müller GmbH");
    EXPECT_EQ(model.index(0, 1).data().toString(), "12.03.2024");
}

// Default date columns carry "Short Date", which once went to Qt as a date
// pattern and showed "012orUTC 29amUTCe".
TEST_F(GridModelTest, NamedFormatsRenderThroughTheFormatEngine) {
    // The time has seconds and the amount one decimal, so the expected texts show that the formats
    // drop the former and pad the latter.
    db.Execute("INSERT INTO Vorgang (Nummer, IdentNr, KundenNr, VorgangsDatum, GesamtNetto) VALUES (?, ?, ?, ?, ?)", 0,
               {5, "R-5", "10003", QDateTime(QDate(2024, 2, 29), QTime(14, 7, 9)), 1234.5});
    GridModel model;
    model.setSource(std::make_unique<RecordsetSource>(
        db.OpenRecordset("SELECT VorgangsDatum, VorgangsDatum AS Zeit, GesamtNetto FROM Vorgang WHERE Nummer = 5", jet::dbOpenDynaset)));
    ColumnSet set = plainColumns(model.source()->fieldNames());
    set.columns[0].numberFormat = "Short Date";
    // In this format nn stands for minutes, and a backslash makes the next character literal.
    // Without it the h of "Uhr" would be read as an hour, so 14:07:09 must give "14:07 Uhr".
    set.columns[1].numberFormat = "hh:nn \\U\\h\\r";
    set.columns[2].numberFormat = "Standard";
    model.setColumnSet(set);
    EXPECT_EQ(model.index(0, 0).data().toString(), "29.02.2024");
    EXPECT_EQ(model.index(0, 1).data().toString(), "14:07 Uhr");
    EXPECT_EQ(model.index(0, 2).data().toString(), "1.234,50");
}

TEST_F(GridModelTest, KeepsOnlyABoundedNumberOfRowsInMemory) {
    // Rows run from 1 to 5000 and columns from 0 to 1. Model rows start at 0, so model row r shows
    // array row r + 1.
    DatenArray array(1, 5000, 0, 1);
    for (int r = 1; r <= 5000; ++r) {
        array.setValue(r, 0, r);
        array.setValue(r, 1, QString("Zeile %1").arg(r));
    }
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSource(std::make_unique<ArraySource>(&array));
    model.setColumnSet(plainColumns({"0", "1"}));
    // Steps of 7 touch 715 rows spread over the whole array, enough to make the model drop pages
    // it loaded earlier.
    for (int r = 0; r < 5000; r += 7) ASSERT_EQ(model.index(r, 1).data().toString(), QString("Zeile %1").arg(r + 1));
    EXPECT_LE(model.rowsInMemory(), GridModel::kPageRows * GridModel::kPagesKept);
    // Row 4999 is not among the rows read above, so its bookmark must work without that row having
    // been displayed.
    EXPECT_EQ(model.source()->rowOf(model.source()->bookmark(4999)), 4999);
}

TEST(DatenArrayTest, BoundsInsertDeleteAndSort) {
    DatenArray a(0, 2, 0, 1);
    a.setValue(0, 0, "b");
    a.setValue(1, 0, "A");
    a.setValue(2, 0, QVariant());
    a.setValue(0, 1, 2);
    a.setValue(1, 1, 10);
    a.setValue(2, 1, 1);
    EXPECT_FALSE(a.setValue(3, 0, "x")) << "outside the bounds";
    EXPECT_EQ(a.UpperBound(1), 2);
    a.Sort(0);
    EXPECT_EQ(a.Value(0, 0), QVariant()) << "Null first";
    EXPECT_EQ(a.Value(1, 0).toString(), "A") << "texts without regard to case";
    // Descending by number gives 10, 2, 1; compared as text, 2 would come before 10.
    a.Sort(1, false);
    EXPECT_EQ(a.Value(0, 1).toInt(), 10) << "numbers by value";
    a.InsertRows(1);
    EXPECT_EQ(a.UpperBound(1), 3);
    EXPECT_FALSE(a.Value(1, 0).isValid());
    // The second argument is a count: two of the four rows go, starting at row 0.
    a.DeleteRows(0, 2);
    EXPECT_EQ(a.Count(1), 2);
    a.Clear();
    EXPECT_EQ(a.Count(1), 2) << "Clear keeps the bounds";
    EXPECT_FALSE(a.Value(1, 1).isValid()) << "and empties every cell";
    a.setColumnType(1, DatenArray::Currency);
    // An upper bound one below the lower one is the way to ask for no rows.
    a.ReDim(0, -1, 0, 1);
    EXPECT_EQ(a.Count(1), 0);
    EXPECT_EQ(a.ColumnType(1), DatenArray::Currency) << "ReDim keeps the column types";
}

} // namespace
} // namespace zarfin::grid
