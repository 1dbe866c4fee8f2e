// Thin RAII over the SQLite C API for the engine's own use: statements, quoting,
// and the conversion of values between QVariant and the stored form per Jet type.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_mutex;

namespace zarfin::jet::detail {

QString quoteId(const QString& name);   // "name" with inner quotes doubled
QString quoteText(const QString& text); // 'text' with apostrophes doubled

// The value a field of the Jet type stores (an integer, a real, a text or
// Null); throws as checkStorable does.
QVariant storedValue(const QVariant& value, int jetType);

// Runs one or more statements without results; throws JetError.
void exec(sqlite3* db, const QString& sql);

// A connection of the engine's own outside any session (compaction, repair,
// copies), through the file layer and with the engine's functions; JetError
// 3051 where the file cannot be opened.
class Connection {
public:
    Connection(const QString& path, int flags);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// The page cache of a connection, in KiB: seeks and grid pages over large
// tables stay in memory instead of going back to the file.
inline constexpr int kCacheKiB = 65536;

// While a scan reads every page of a table or an index once (a keyset), the
// cache stays small so that its pages are reused: growing a large cache page
// by page made a cold 1,000,000-row keyset four times slower than the bare
// scan. Not while a write transaction is open, whose pages must stay.
class ScanCache {
public:
    explicit ScanCache(sqlite3* db);
    // For one statement: only when its plan reads a table or an index in full or groups. A statement that
    // searches an index keeps the large cache: shrinking it dropped the pages that its seeks into
    // the other table read again from the file each time (a page of the article information).
    ScanCache(sqlite3* db, const QString& sql);
    ~ScanCache();
    ScanCache(const ScanCache&) = delete;
    ScanCache& operator=(const ScanCache&) = delete;

private:
    void shrink(sqlite3* db);
    sqlite3* db_ = nullptr;
};

// The connection's mutex held for a whole read instead of taken again by every
// call. Not before the read's first step: that step may start a read lease,
// whose watchdog takes the lease lock before the connection's mutex.
class HeldConnection {
public:
    explicit HeldConnection(sqlite3* db);
    ~HeldConnection();
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;

private:
    sqlite3_mutex* mutex_;
};

class Statement {
public:
    Statement() = default;
    // With `keep` the statement goes to the connection's pool when it is done.
    Statement(sqlite3* db, const QString& sql, bool keep = false);
    // A statement whose text repeats (a write, a row fetch, a parameterized
    // command): taken prepared from the connection's pool when it keeps one,
    // and given back to it instead of finalized. A kept statement shows its
    // columns as they were when it was prepared until it is stepped: what reads
    // columns without stepping prepares afresh.
    static Statement reused(sqlite3* db, const QString& sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Whether the statement compiles on db; probes of several forms ask this
    // instead of catching the failure of each. A form that compiles is kept in
    // the pool for the reused statement that runs it next.
    static bool compiles(sqlite3* db, const QString& sql);

    bool valid() const { return stmt_ != nullptr; }
    sqlite3_stmt* handle() const { return stmt_; }
    // Steps once: true while a row is there; throws on failure.
    bool step();
    void reset();
    int columnCount() const;
    QString columnName(int i) const;

    // Binds a value with no field type behind it (parameters of Execute).
    void bind(int index, const QVariant& value);
    // Binds a value for a field of the given Jet type (converted and checked).
    void bindAs(int index, const QVariant& value, int jetType);
    void bindInt64(int index, qint64 value);
    void bindText(int index, const QString& value);

    qint64 int64(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;
    // Reads a column as the given Jet type would show it; 0 takes the stored class.
    QVariant value(int column, int jetType = 0) const;

private:
    void prepare(const QByteArray& utf8);
    void release();
    // A column's bytes as UTF-8, not ended by a zero; null for Null.
    const char* utf8(int column) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool reused_ = false;
    // Dates read so far, by their stored text packed into a number: building a
    // local QDateTime asks the time zone each time, and a column repeats its days.
    static constexpr qsizetype kKnownDates = 4096;
    mutable QHash<qint64, QVariant> dates_;
};

// Dates as stored: 'yyyy-mm-dd hh:mm:ss'.
QString isoDateTime(const QVariant& value, bool* ok = nullptr);

// SQL for a Jet default value expression ("0", "\"DM\"", "Now()", "Ja"); empty when none.
// *constant tells whether ALTER TABLE ADD COLUMN may carry it.
QString defaultSql(const QString& jetDefault, int jetType, bool* constant = nullptr);
// The value that expression gives a new row now, as a recordset reads it back
// (Date() today at midnight, a Boolean without default False); Null when none.
QVariant defaultValue(const QString& jetDefault, int jetType);

} // namespace zarfin::jet::detail
