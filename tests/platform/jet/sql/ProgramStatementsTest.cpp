// Every statement form the program writes translates to the SQLite text that
// does what Jet does (the file pairs each statement with that text).
#include "platform/jet/JetError.h"
#include "platform/jet/sql/JetSql.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zarfin::jet::sql::test {

namespace {

// Knows no data: attached files get a schema name, field lists name the one
// unqualified field the DISTINCTROW statement shows.
class NoDataContext : public Context {
public:
    QString attach(const QString&) override { return u"datei1"_qs; }
    QVariantList firstColumn(const QString& sql) override {
        if (sql.contains(u"pragma_table_info('Artikel'"_qs))
            return {u"Nummer"_qs, u"Dateianhang"_qs};
        if (sql.contains(u"pragma_table_info"_qs))
            return {u"LfdNr"_qs};
        return {};
    }
};

// What a translation runs: the statements before, the statement, the new table
// of a SELECT INTO; of a crosstab its grouped pass, the listed columns and the
// pass of aggregating row headings.
QString rendered(const Translation& t) {
    if (t.crosstab) {
        const Crosstab& x = *t.crosstab;
        QString text = QStringLiteral("[CROSSTAB %1 keys, %2 headings").arg(x.keys).arg(x.headings);
        if (x.listed)
            text += u", IN "_qs + x.listedColumns.join(u'|');
        text += u"] "_qs + x.cells;
        if (!x.headingRows.isEmpty())
            text += u"  [HEADINGS] "_qs + x.headingRows;
        return text;
    }
    QString text = (t.before + QStringList{t.sql}).join(u"; "_qs);
    if (!t.intoTable.isEmpty())
        text += u"  [INTO "_qs + t.intoTable + u']';
    return text;
}

TEST(ProgramStatementsTest, EveryStatementTranslatesAsExpected) {
    QFile file(zarfin::test::testData(u"jetsql/statements.txt"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    NoDataContext context;
    int count = 0;
    QString statement;
    const auto check = [&](const QString& expected) {
        ++count;
        try {
            EXPECT_EQ(rendered(translate(statement, context)), expected) << statement.toStdString();
        } catch (const JetError& e) {
            ADD_FAILURE() << statement.toStdString() << "\n  " << e.description().toStdString();
        }
        statement.clear();
    };
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"= "_qs)) {
            EXPECT_FALSE(statement.isEmpty()) << "an expected text without its statement: " << line.toStdString();
            check(line.mid(2));
            continue;
        }
        if (!statement.isEmpty())
            check(u"(no expected text in the file)"_qs);
        statement = line;
    }
    if (!statement.isEmpty())
        check(u"(no expected text in the file)"_qs);
    EXPECT_GT(count, 60);
}

} // namespace

} // namespace zarfin::jet::sql::test
