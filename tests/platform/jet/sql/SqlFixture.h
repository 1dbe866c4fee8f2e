// A small company database on a raw SQLite connection with the Jet functions,
// and a Context that attaches other files and answers queries on it.
#pragma once

#include "platform/jet/sql/JetSql.h"
#include "support/TempDir.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Readable QString values in test failures.
inline void PrintTo(const QString& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }

namespace zarfin::jet::sql::test {

class SqlFixture : public ::testing::Test, public Context {
protected:
    void SetUp() override;
    void TearDown() override;

    QString attach(const QString& path) override;
    QVariantList firstColumn(const QString& sqliteSql) override;

    // Runs raw SQLite SQL on the connection; fails the test on an error.
    void exec(const QString& sqliteSql);
    // Translates and runs a Jet statement; returns the column names as the
    // first row, then each row with its values joined by "|", Null as "<null>".
    QStringList query(const QString& jetSql);
    // The result rows of a Jet SELECT without the header row.
    QStringList rows(const QString& jetSql);
    // Translates and runs a Jet action statement; returns the changed rows.
    int run(const QString& jetSql);
    // A file database with one table, made with raw SQL.
    QString otherFile(const QString& name, const QString& createSql);

    zarfin::test::TempDir dir;
    sqlite3* db = nullptr;
    QHash<QString, QString> schemas;
    int pivotQueries = 0;
};

} // namespace zarfin::jet::sql::test
