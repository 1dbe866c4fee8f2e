/*
 * Builds a small SQLite database in a temporary folder for each test and runs Jet statements on
 * it. A statement passes through translate, which receives the fixture itself as its Context, the
 * interface behind attach and firstColumn. The statements returned in before are executed first,
 * then the main SQL runs on the same connection db. Once SetUp has opened the database, SQL errors
 * are reported with ADD_FAILURE, so a test goes on after them and its later checks still run.
 */
#include "SqlFixture.h"

namespace zarfin::jet::sql::test {

void SqlFixture::SetUp() {
    ASSERT_EQ(sqlite3_open(dir.file(u"firma.db"_qs).toUtf8().constData(), &db), SQLITE_OK);
    // JET is not a collation SQLite knows by itself, so this must come before the tables whose
    // columns name it.
    registerFunctions(db);
    exec(u"CREATE TABLE Kunden (OPKontoNr TEXT COLLATE JET PRIMARY KEY, Suchname TEXT COLLATE JET, "
         "Ort TEXT COLLATE JET, Geburtstag TEXT, Umsatz REAL, Aktiv INTEGER)"_qs);
    // The rows hold edge cases: K2 has no Ort, K3 has neither Suchname nor Geburtstag, and Umsatz
    // 100 occurs twice. Aktiv stores true as -1, as Jet does.
    exec(u"INSERT INTO Kunden VALUES "
         "('K1', 'MÜLLER', 'Berlin', '1980-02-29 00:00:00', 100, -1), "
         "('K2', 'Schmidt', NULL, '1975-06-01 00:00:00', 250, 0), "
         "('K3', NULL, 'Bergheim', NULL, 100, -1), "
         "('K4', 'Bergmann', 'Köln', '2001-12-24 00:00:00', 50, 0), "
         "('K5', 'Ärmel', 'Hamburg', '1990-01-01 00:00:00', 80, -1)"_qs);
    exec(u"CREATE TABLE Vorgang (Nummer INTEGER PRIMARY KEY, KundenNr TEXT COLLATE JET, "
         "Vorgangsart TEXT COLLATE JET, Vorgangsdatum TEXT, GesamtNetto REAL, Verbucht INTEGER)"_qs);
    // Row 5 names K9, which is missing from Kunden, and K3 to K5 have no row here, so inner and
    // outer joins differ. Row 3 carries a time and is not equal to the bare date of row 2.
    exec(u"INSERT INTO Vorgang VALUES "
         "(1, 'K1', 'R', '2023-03-15 00:00:00', 100, -1), "
         "(2, 'K1', 'R', '2024-02-29 00:00:00', 200, 0), "
         "(3, 'K2', 'G', '2024-02-29 10:30:00', 50, -1), "
         "(4, 'K2', 'R', '2024-12-01 00:00:00', 75, 0), "
         "(5, 'K9', 'A', '2024-07-04 00:00:00', 10, 0)"_qs);
    exec(u"CREATE TABLE Sonderpreise (LfdNr INTEGER PRIMARY KEY, OPKontoNr TEXT COLLATE JET, Preis REAL)"_qs);
    exec(u"INSERT INTO Sonderpreise VALUES (1, 'K1', 9.5), (2, 'K7', 3), (3, 'K2', 4), (4, 'K8', 1)"_qs);
}

void SqlFixture::TearDown() { sqlite3_close(db); }

// Attaches a file at its first request and afterwards returns the same name. Names are numbered by
// the paths known so far: the first becomes datei1, the second datei2.
QString SqlFixture::attach(const QString& path) {
    if (!schemas.contains(path)) {
        const QString schema = u"datei"_qs + QString::number(schemas.size() + 1);
        // The path stands inside an SQL string literal, so a quote in it is doubled: a'b becomes
        // a''b.
        exec(u"ATTACH DATABASE '"_qs + QString(path).replace(u'\'', u"''"_qs) + u"' AS "_qs + schema);
        schemas.insert(path, schema);
    }
    return schemas.value(path);
}

QVariantList SqlFixture::firstColumn(const QString& sqliteSql) {
    // Counted before the query runs, so a failing one counts too.
    ++pivotQueries;
    QVariantList values;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sqliteSql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sqliteSql.toStdString();
        return values;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Values keep SQLite's storage class: 100 from a REAL column arrives as a double, -1 from
        // an INTEGER column as a qlonglong.
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_NULL: values << QVariant(); break;
        case SQLITE_INTEGER: values << QVariant(qlonglong(sqlite3_column_int64(stmt, 0))); break;
        case SQLITE_FLOAT: values << QVariant(sqlite3_column_double(stmt, 0)); break;
        default: values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
    }
    sqlite3_finalize(stmt);
    return values;
}

void SqlFixture::exec(const QString& sqliteSql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << error << " in " << sqliteSql.toStdString();
        sqlite3_free(error);
    }
}

QStringList SqlFixture::query(const QString& jetSql) {
    const Translation t = translate(jetSql, *this);
    // SQLite resolves schema and table names while preparing, so these statements have to run
    // before the prepare below.
    for (const QString& before : t.before)
        exec(before);
    QStringList result;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, t.sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << t.sql.toStdString();
        return result;
    }
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    // The header is added even when no row follows, so an empty result has one element and a
    // failed prepare none.
    result << names.join(u'|');
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            if (sqlite3_column_type(stmt, i) == SQLITE_NULL)
                values << u"<null>"_qs;
            else
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        }
        result << values.join(u'|');
    }
    // The loop also ends on an error in the middle of the rows; only SQLITE_DONE means that all
    // were read.
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << t.sql.toStdString();
    sqlite3_finalize(stmt);
    return result;
}

QStringList SqlFixture::rows(const QString& jetSql) {
    QStringList result = query(jetSql);
    if (!result.isEmpty())
        result.removeFirst();
    return result;
}

int SqlFixture::run(const QString& jetSql) {
    const Translation t = translate(jetSql, *this);
    for (const QString& before : t.before)
        exec(before);
    exec(t.sql);
    // Counts the rows of the latest INSERT, UPDATE or DELETE; a statement of another kind leaves
    // the earlier number standing.
    return sqlite3_changes(db);
}

QString SqlFixture::otherFile(const QString& name, const QString& createSql) {
    const QString path = dir.file(name);
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // Collations and functions belong to one connection, so createSql can use them only after this
    // second registration.
    registerFunctions(other);
    char* error = nullptr;
    if (!createSql.isEmpty() && sqlite3_exec(other, createSql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << error;
        sqlite3_free(error);
    }
    sqlite3_close(other);
    return path;
}

} // namespace zarfin::jet::sql::test
