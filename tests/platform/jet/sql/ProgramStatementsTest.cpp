// Every statement form the program writes translates (the file lists them).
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

TEST(ProgramStatementsTest, EveryStatementTranslates) {
    QFile file(zarfin::test::testData(u"jetsql/statements.txt"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    NoDataContext context;
    int count = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        ++count;
        try {
            const Translation t = translate(line, context);
            EXPECT_FALSE(t.sql.isEmpty()) << line.toStdString();
        } catch (const JetError& e) {
            ADD_FAILURE() << line.toStdString() << "\n  " << e.description().toStdString();
        }
    }
    EXPECT_GT(count, 60);
}

} // namespace

} // namespace zarfin::jet::sql::test
