/*
 * Exercises editing through GridModel, over a database in a temporary folder and over an in-memory
 * array. A typed cell is converted by its field type and held in the row in edit; update() then
 * writes that row whole or leaves the stored one as it was, and cancelUpdate() drops what was
 * typed. The fixture records the model's signals as strings and reads the table back through
 * separate snapshots, so tests can compare what the grid shows with what is stored. Where adding
 * is allowed, the row after the last record is the add row, which starts a new record once
 * something is typed into it.
 */
#include "platform/grid/CellValue.h"
#include "platform/grid/DatenArray.h"
#include "platform/grid/GridModel.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "support/GridTabellen.h"
#include "support/TempDir.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <gtest/gtest.h>

namespace zarfin::grid {
namespace {

TEST(CellValueTest, TypedTextsByFieldType) {
    // Halves round to the even neighbour for whole numbers: 12,5 gives 12 and 13,5 gives 14. The
    // dot is only a thousands separator, so 1.000 is one thousand, while 12.5 and 0.125 are
    // refused rather than read as 125. Numbers beyond the field's range are refused, not cut:
    // 70000 does not fit 16 bits, nor 256 a byte. Blank text is accepted as null, and type 0
    // passes the text on as typed.
    const struct {
        QVariant typed;
        int type;
        QVariant stored;  // invalid with `refused` for a text that does not fit
        bool refused;
    } cases[] = {
        {"1.234,56", jet::dbCurrency, 1234.56, false},
        {"12,5", jet::dbLong, qint64(12), false},
        {"13,5", jet::dbLong, qint64(14), false},
        {"70000", jet::dbInteger, {}, true},
        {"256", jet::dbByte, {}, true},
        {"abc", jet::dbDouble, {}, true},
        {"12abc", jet::dbLong, {}, true},
        {"-0,5", jet::dbDouble, -0.5, false},
        {"1.000", jet::dbCurrency, 1000.0, false},
        {"1.000", jet::dbLong, qint64(1000), false},
        {"12.5", jet::dbCurrency, {}, true},
        {"0.125", jet::dbDouble, {}, true},
        {"12.03.2024", jet::dbDate, QDate(2024, 3, 12).startOfDay(), false},
        {"12.03.2024 14:30", jet::dbDate, QDateTime(QDate(2024, 3, 12), QTime(14, 30)), false},
        {"31.02.2024", jet::dbDate, {}, true},
        {"Wahr", jet::dbBoolean, true, false},
        {"falsch", jet::dbBoolean, false, false},
        {"vielleicht", jet::dbBoolean, {}, true},
        {"", jet::dbLong, QVariant(), false},
        {"  ", jet::dbText, QVariant(), false},
        {"O'Brien", jet::dbText, "O'Brien", false},
        {"frei", 0, "frei", false},
    };
    for (const auto& c : cases) {
        // An empty optional means refused, while an optional holding an invalid QVariant means
        // null was accepted; has_value() keeps the two apart.
        std::optional<QVariant> v = cellValue(c.typed, c.type);
        ASSERT_EQ(!v.has_value(), c.refused) << c.typed.toString().toStdString();
        if (v) { EXPECT_EQ(*v, c.stored) << c.typed.toString().toStdString(); }
    }
    EXPECT_EQ(editText(1234.5, jet::dbCurrency), "1234,5") << "no thousands separator in the editor";
    EXPECT_EQ(editText(QDate(2024, 3, 12).startOfDay(), jet::dbDate), "12.03.2024");
    EXPECT_EQ(editText(true, jet::dbBoolean), "Wahr");
}

// Tests start from five Kunden records ordered by OPKontoNr, which makes row numbers predictable:
// row 1 is 10002, row 2 is 10003, and row 5 is the add row.
class GridModelEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = test::gridTabellen(dir.file("FIRMA.MDB"));
        rs = db.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset);
        // The source works on the same recordset that the fixture keeps, so tests can follow the
        // model's writes through rs.LastModified() and rs.EditMode().
        model.setSource(std::make_unique<RecordsetSource>(rs));
        ColumnSet set = plainColumns(model.source()->fieldNames());
        // All three switches start on; a test that needs a restriction takes one back through
        // updateColumnSet.
        set.allowUpdate = set.allowAddNew = set.allowDelete = true;
        set.column("Aktiv")->checkBox = true;
        model.setColumnSet(set);
        // These recorders are connected before a test's own handlers, and Qt calls slots in the
        // order of connection, so an event is noted even if a later handler vetoes it.
        QObject::connect(&model, &GridModel::AfterColUpdate, [this](int c) { events << QString("AfterColUpdate %1").arg(c); });
        QObject::connect(&model, &GridModel::BeforeColUpdate, [this](int c, const QVariant&, bool*) { events << QString("BeforeColUpdate %1").arg(c); });
        QObject::connect(&model, &GridModel::BeforeInsert, [this](bool*) { events << "BeforeInsert"; });
        QObject::connect(&model, &GridModel::OnAddNew, [this] { events << "OnAddNew"; });
        QObject::connect(&model, &GridModel::BeforeUpdate, [this](bool*) { events << "BeforeUpdate"; });
        QObject::connect(&model, &GridModel::AfterUpdate, [this] { events << "AfterUpdate"; });
        QObject::connect(&model, &GridModel::AfterInsert, [this] { events << "AfterInsert"; });
        QObject::connect(&model, &GridModel::AfterDelete, [this] { events << "AfterDelete"; });
        QObject::connect(&model, &GridModel::ValueRefused, [this](int c, const QVariant& typed) {
            events << QString("ValueRefused %1 %2").arg(c).arg(typed.toString());
        });
        QObject::connect(&model, &GridModel::Error, [this](int n, const QString& text) {
            events << QString("Error %1").arg(n);
            errorText = text;
        });
    }
    // Opens a new snapshot for each call, so it returns what the table holds and not what the
    // model has in edit. If no record has that key the result is an invalid QVariant, which is how
    // the delete test sees that a row is gone.
    QVariant stored(const QString& konto, const QString& field) {
        jet::Recordset r = db.OpenRecordset("SELECT * FROM Kunden WHERE OPKontoNr = '" + konto + "'", jet::dbOpenSnapshot);
        return r.Eof() ? QVariant() : r.value(field);
    }
    qint64 kundenAnzahl() { return db.OpenRecordset("SELECT Count(*) FROM Kunden", jet::dbOpenSnapshot).value(0).toLongLong(); }
    // Uses setData, the way an item delegate hands over its editor's value. True means that the
    // cell accepted the value, not that it was stored.
    bool type(int row, const QString& field, const QVariant& value) {
        return model.setData(model.index(row, model.columnSet().indexOf(field)), value);
    }
    // Reads through the model, so values still in edit are included.
    QVariant shown(int row, const QString& field) { return model.value(row, model.columnSet().indexOf(field)); }

    // Members are destroyed from the bottom up: the tester goes before the model it watches, then
    // the recordset and the database, and last the folder that holds the database file.
    test::TempDir dir;
    jet::Database db;
    jet::Recordset rs;
    GridModel model;
    // Watches the model during the whole test and aborts at the first breach of Qt's item model
    // rules, for example rows that appear without the matching begin and end signals.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QStringList events;
    QString errorText;
};

TEST_F(GridModelEditingTest, ARowIsWrittenWholeWhenUpdatedWithTheEventsInOrder) {
    EXPECT_EQ(model.rowCount(), 6) << "five customers and the row for adding";
    ASSERT_TRUE(type(1, "Suchname", "Mümmel & Co"));
    ASSERT_TRUE(type(1, "OPBetrag", "1.234,56"));
    // Column 4 is Aktiv, made a check box in SetUp, so it is edited through the check state role
    // instead of a text.
    ASSERT_TRUE(model.setData(model.index(1, 4), Qt::Checked, Qt::CheckStateRole));
    // Column 2 is OPBetrag. The typed 1.234,56 was converted to a number when the cell took it, so
    // it comes back without the thousands separator.
    EXPECT_EQ(model.index(1, 2).data().toString(), "1234,56") << "the row in edit shows the typed values";
    EXPECT_EQ(model.index(1, 2).data(Qt::EditRole).toString(), "1234,56");
    EXPECT_TRUE(model.hasChanges());
    EXPECT_EQ(stored("10002", "Suchname").toString(), "Mümmel KG") << "nothing is written before the row is";
    EXPECT_EQ(model.update(), Outcome::Done);
    EXPECT_FALSE(model.hasChanges());
    EXPECT_EQ(stored("10002", "Suchname").toString(), "Mümmel & Co");
    EXPECT_DOUBLE_EQ(stored("10002", "OPBetrag").toDouble(), 1234.56);
    EXPECT_TRUE(stored("10002", "Aktiv").toBool());
    EXPECT_EQ(rs.LastModified(), model.source()->bookmark(1)) << "written through the bound recordset";
    // Column events follow each cell as it is typed; the row events come only with update().
    // BeforeInsert and OnAddNew are absent because the row already existed.
    EXPECT_EQ(events, QStringList({"BeforeColUpdate 1", "AfterColUpdate 1", "BeforeColUpdate 2", "AfterColUpdate 2",
                                   "BeforeColUpdate 4", "AfterColUpdate 4", "BeforeUpdate", "AfterUpdate"}));
}

TEST_F(GridModelEditingTest, HandlersVetoOrCorrectCellsAndRows) {
    QObject::connect(&model, &GridModel::BeforeColUpdate, [this](int column, const QVariant&, bool* cancel) {
        // By the time BeforeColUpdate fires, the row in edit already holds the typed value, so the
        // handler can read it from the model. On a veto the model has to put the old value back.
        const QString typed = model.value(model.editRow(), column).toString();
        if (typed == "nein") *cancel = true;
        // The handler overwrites the cell while setData is still running; the model must not put
        // the typed text back over it afterwards.
        if (typed == "klein") model.setCellValue(model.editRow(), column, "KLEIN");
    });
    EXPECT_FALSE(type(2, "Suchname", "nein"));
    EXPECT_EQ(shown(2, "Suchname").toString(), "Meier") << "a refused cell keeps its value";
    EXPECT_FALSE(model.hasChanges());
    EXPECT_TRUE(type(2, "Suchname", "klein"));
    EXPECT_EQ(shown(2, "Suchname").toString(), "KLEIN") << "the handler's correction is taken";
    // Refusing this cell leaves the accepted KLEIN in edit, and that is what update() writes
    // below.
    EXPECT_FALSE(type(2, "KreditLimit", "viel"));
    // Refused as typed, with no engine error: nothing was written, the grid tells it by its column.
    EXPECT_EQ(events.last(), QString("ValueRefused %1 viel").arg(model.columnSet().indexOf("KreditLimit")));
    EXPECT_FALSE(events.contains(QString("Error %1").arg(kDataErrorWrite)));
    EXPECT_EQ(shown(2, "KreditLimit").toInt(), 0);

    bool veto = true;
    // The flag is captured by reference, so one handler first blocks the row and then lets the
    // same row through without retyping.
    QObject::connect(&model, &GridModel::BeforeUpdate, [&veto](bool* cancel) { *cancel = veto; });
    EXPECT_EQ(model.update(), Outcome::Cancelled);
    EXPECT_TRUE(model.hasChanges()) << "a vetoed row stays in edit as typed";
    EXPECT_EQ(stored("10003", "Suchname").toString(), "Meier");
    veto = false;
    EXPECT_EQ(model.update(), Outcome::Done);
    EXPECT_EQ(stored("10003", "Suchname").toString(), "KLEIN");
}

TEST_F(GridModelEditingTest, ARefusedWriteLeavesTheStoredRowAndKeepsTheTypedOneInEdit) {
    ASSERT_TRUE(type(1, "Suchname", "Doppelt"));
    // 10001 is the key of another customer, so the write fails on this field alone; the Suchname
    // typed beside it must not reach the table either.
    ASSERT_TRUE(type(1, "OPKontoNr", "10001"));
    EXPECT_EQ(model.update(), Outcome::Failed);
    EXPECT_EQ(events.last(), QString("Error %1").arg(kDataErrorWrite));
    EXPECT_EQ(errorText, jet::errorText(jet::kDuplicateKey)) << "the engine's text";
    EXPECT_EQ(stored("10002", "Suchname").toString(), "Mümmel KG") << "no half-written record";
    EXPECT_EQ(shown(1, "Suchname").toString(), "Doppelt") << "nothing typed is lost";
    EXPECT_EQ(model.editRow(), 1);
    // Two edit states are involved: the recordset must have left its edit, while the model keeps
    // the row in edit. A recordset still in edit would get in the way of the next write.
    EXPECT_EQ(rs.EditMode(), jet::dbEditNone);
    model.cancelUpdate();
    EXPECT_EQ(shown(1, "Suchname").toString(), "Mümmel KG");
    ASSERT_TRUE(type(1, "Suchname", "Danach"));
    EXPECT_EQ(model.update(), Outcome::Done) << "the recordset is usable after the refusal";
}

TEST_F(GridModelEditingTest, TheAddRowStartsANewRecord) {
    // OnAddNew fires with the new row already in edit, so a handler can fill in defaults through
    // editRow(). Column 3 is KreditLimit.
    QObject::connect(&model, &GridModel::OnAddNew, [this] { model.setCellValue(model.editRow(), 3, 250); });
    ASSERT_TRUE(type(5, "OPKontoNr", "10006"));
    ASSERT_TRUE(type(5, "Suchname", "Neu"));
    // The add row itself has become the record in edit; a fresh add row appears only after the
    // write, which takes the count from 6 to 7.
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.update(), Outcome::Done);
    EXPECT_EQ(model.rowCount(), 7) << "the record and a new add row";
    EXPECT_EQ(model.recordCount(), 6);
    EXPECT_EQ(shown(5, "Suchname").toString(), "Neu");
    EXPECT_EQ(stored("10006", "KreditLimit").toInt(), 250) << "the new-row default is written";
    // BeforeInsert comes first because it can still stop the insert; the first cell's own column
    // events follow only after OnAddNew.
    EXPECT_EQ(events.mid(0, 2), QStringList({"BeforeInsert", "OnAddNew"}));
    EXPECT_EQ(events.mid(events.size() - 2), QStringList({"AfterUpdate", "AfterInsert"}));

    ASSERT_TRUE(type(6, "OPKontoNr", "10001"));
    EXPECT_EQ(model.update(), Outcome::Failed) << "a duplicate key";
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(kundenAnzahl(), 6);
    EXPECT_EQ(shown(6, "OPKontoNr").toString(), "10001") << "the new row stays in edit as typed";
    model.cancelUpdate();
    EXPECT_TRUE(shown(6, "OPKontoNr").isNull()) << "the add row is empty again";

    // A veto here refuses the cell that would have started the record, and no row is left in edit,
    // which editRow() reports as -1.
    QObject::connect(&model, &GridModel::BeforeInsert, [](bool* cancel) { *cancel = true; });
    EXPECT_FALSE(type(6, "OPKontoNr", "10007"));
    EXPECT_EQ(model.editRow(), -1);
}

// An editor closed without a change begins no edit: a command that stores the
// row in edit first (with what an open cell holds) writes nothing then, and the
// add row takes no new record's defaults.
TEST_F(GridModelEditingTest, AnEditorClosedWithoutAChangeBeginsNoEdit) {
    // If the typing below did begin a record, this default would be set and make it a real edit.
    QObject::connect(&model, &GridModel::OnAddNew, [this] { model.setCellValue(model.editRow(), 3, 250); });
    // Empty text in an empty cell, or the same text in a filled one, is no change: setData returns
    // true, yet no row goes into edit.
    EXPECT_TRUE(type(5, "Suchname", ""));
    EXPECT_TRUE(type(1, "Suchname", shown(1, "Suchname")));
    EXPECT_EQ(model.editRow(), -1);
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
    // With no row in edit update() returns Done, so a command may call it without checking first.
    EXPECT_EQ(model.update(), Outcome::Done);
    EXPECT_EQ(kundenAnzahl(), 5);
}

TEST_F(GridModelEditingTest, DeletingARowAsksFirst) {
    bool veto = true;
    QObject::connect(&model, &GridModel::BeforeDelete, [&veto](bool* cancel) { *cancel = veto; });
    EXPECT_EQ(model.deleteRow(2), Outcome::Cancelled);
    EXPECT_EQ(kundenAnzahl(), 5);
    veto = false;
    EXPECT_EQ(model.deleteRow(2), Outcome::Done);
    EXPECT_EQ(kundenAnzahl(), 4);
    EXPECT_FALSE(stored("10003", "Suchname").isValid());
    EXPECT_EQ(model.rowCount(), 5);
    // Later rows move up: row 2 showed 10003 before and shows 10004 now.
    EXPECT_EQ(shown(2, "OPKontoNr").toString(), "10004");
    EXPECT_EQ(events.last(), "AfterDelete");
    model.updateColumnSet([](ColumnSet& s) { s.allowDelete = false; });
    // A delete forbidden by the switch is Failed, whereas a handler's veto above was Cancelled, so
    // callers can tell the two apart.
    EXPECT_EQ(model.deleteRow(0), Outcome::Failed);
    EXPECT_EQ(kundenAnzahl(), 4);
}

TEST_F(GridModelEditingTest, OnlyWhatTheSwitchesAllowIsEditable) {
    model.updateColumnSet([](ColumnSet& s) {
        s.allowUpdate = false;
        // The lock works by column and on top of the row switches, so it holds even in the add
        // row, where allowAddNew permits typing.
        s.columns[1].locked = true;
    });
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable) << "existing rows without allowUpdate";
    EXPECT_TRUE(model.flags(model.index(5, 0)) & Qt::ItemIsEditable) << "the add row with allowAddNew";
    EXPECT_FALSE(model.flags(model.index(5, 1)) & Qt::ItemIsEditable) << "a locked column";
    EXPECT_FALSE(type(0, "OPKontoNr", "x"));

    // A snapshot cannot be written, and this outweighs allowUpdate and allowAddNew in the column
    // set.
    GridModel readOnly;
    readOnly.setSource(std::make_unique<RecordsetSource>(db.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenSnapshot)));
    ColumnSet set = plainColumns(readOnly.source()->fieldNames());
    set.allowUpdate = set.allowAddNew = true;
    readOnly.setColumnSet(set);
    EXPECT_EQ(readOnly.rowCount(), 5) << "no add row over a read-only recordset";
    EXPECT_FALSE(readOnly.flags(readOnly.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(GridModelArrayEditingTest, AnArrayTakesTypedRowsAddsAndDeletes) {
    DatenArray array(0, 1, 0, 1);
    // An array has no field types of its own to convert by, so the column is given one: as
    // Currency it turns the typed 2,5 into the number 2.5.
    array.setColumnType(1, DatenArray::Currency);
    array.setValue(0, 0, "Skonto");
    array.setValue(1, 0, "Frist");
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The source works on the array through this pointer, so the array must outlive the model;
    // being declared earlier, it is destroyed later.
    model.setSource(std::make_unique<ArraySource>(&array));
    ColumnSet set = plainColumns({"0", "1"});
    set.allowUpdate = set.allowAddNew = set.allowDelete = true;
    model.setColumnSet(set);
    ASSERT_TRUE(model.setData(model.index(1, 1), "2,5"));
    EXPECT_FALSE(array.Value(1, 1).isValid()) << "the array is written with the row";
    EXPECT_EQ(model.update(), Outcome::Done);
    EXPECT_DOUBLE_EQ(array.Value(1, 1).toDouble(), 2.5);
    ASSERT_TRUE(model.setData(model.index(2, 0), "Neu"));
    EXPECT_EQ(model.update(), Outcome::Done);
    // Dimension 1 is the rows: the bounds 0 to 1 have grown to 0 to 2 with the added row.
    EXPECT_EQ(array.UpperBound(1), 2);
    EXPECT_EQ(array.Value(2, 0).toString(), "Neu");
    EXPECT_EQ(model.deleteRow(0), Outcome::Done);
    EXPECT_EQ(array.Value(0, 0).toString(), "Frist");
    // Two rows plus one added, less one deleted, leaves two, and the add row makes three.
    EXPECT_EQ(model.rowCount(), 3);
}

} // namespace
} // namespace zarfin::grid
