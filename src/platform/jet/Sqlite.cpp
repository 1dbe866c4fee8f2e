/*
 * Runs SQL on SQLite connections and converts values between QVariant and the stored form of a Jet
 * type. A Statement is prepared or taken from the connection's pool, then bound, stepped and read
 * by column; on release it goes to the pool or is finalized. Typed writes pass through
 * storedValue, which checks and converts before binding, and value turns the stored class back on
 * reading. The read lease is dealt with before the connection's mutex is taken, and the mutex is
 * held until an error has been read. Default expressions are parsed in one place for both their
 * SQL and their present value.
 */
#include "platform/jet/Sqlite.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Dialect.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JournalVfs.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/StatementPool.h"
#include "platform/jet/StoredValue.h"
#include "platform/jet/VectorState.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <sqlite3.h>
#include <string>

namespace zarfin::jet::detail {

QString quoteId(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }
QString quoteText(const QString& text) { return '\'' + QString(text).replace('\'', "''") + '\''; }

void exec(sqlite3* db, const QString& sql) {
    // Comes before the mutex is held, in the order of the lease's watchdog: lease first,
    // connection second.
    readLease::end(db);
    clearUpperVectorState();
    // Held until the error is read (see Statement::step).
    const HeldConnection held(db);
    // Runs the statements in the text one after another and stops at the first failure; what
    // earlier ones did stays unless a transaction around them is rolled back.
    int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
}

Connection::Connection(const QString& path, int flags) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, journalVfs()) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and a constructor that throws gets
        // no destructor call, so the handle is closed here.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        raise(kCannotOpenFile, path);
    }
    registerFunctions(db_);
}

// With close_v2, statements not yet finalized keep the connection alive until the last of them is
// gone.
Connection::~Connection() { sqlite3_close_v2(db_); }

namespace {

// Whether the plan of the statement steps through a whole table or index, or
// groups what it reads: a grouped statement adds each of its rows up once, and a
// large cache growing page by page under its seeks cost more than reading the
// pages again (a comparison over 200,000 lines took a second longer).
bool readsInFull(sqlite3* db, const QString& sql) {
    Statement plan = Statement::reused(db, "EXPLAIN QUERY PLAN " + sql);
    while (plan.step()) {
        // Column 3 of a plan row is its readable detail, such as "SCAN Orders" or "SEARCH Orders
        // USING INDEX ...".
        const QString step = plan.text(3);
        // A constant row, as in a SELECT without a table, reads no pages and does not count as a
        // scan.
        if (step.startsWith(QLatin1String("SCAN ")) && !step.startsWith(QLatin1String("SCAN CONSTANT ROW"))) return true;
        if (step.startsWith(QLatin1String("USE TEMP B-TREE FOR GROUP BY"))) return true;
    }
    return false;
}

} // namespace

ScanCache::ScanCache(sqlite3* db) { shrink(db); }

ScanCache::ScanCache(sqlite3* db, const QString& sql) {
    // A writing transaction keeps its cache whatever it reads: no plan to look at.
    if (sqlite3_txn_state(db, "main") != SQLITE_TXN_WRITE && readsInFull(db, sql)) shrink(db);
}

void ScanCache::shrink(sqlite3* db) {
    // Asked again here because the constructor without SQL comes straight to this point.
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE) return;
    if (sqlite3_exec(db, "PRAGMA cache_size = -2048", nullptr, nullptr, nullptr) == SQLITE_OK) db_ = db;
}

ScanCache::~ScanCache() {
    // Goes back to the engine's fixed size, 65536 KiB or 64 MiB, and not to whatever size was set
    // before the scan.
    if (db_) sqlite3_exec(db_, ("PRAGMA cache_size = -" + std::to_string(kCacheKiB)).c_str(), nullptr, nullptr, nullptr);
}

// The mutex of a connection is recursive, so SQLite calls and further holders on the same thread
// may enter it again while it is held.
HeldConnection::HeldConnection(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }

HeldConnection::~HeldConnection() { sqlite3_mutex_leave(mutex_); }

// The pool is not searched here: keep decides just where the statement goes on release.
Statement::Statement(sqlite3* db, const QString& sql, bool keep) : db_(db), reused_(keep) { prepare(sql.toUtf8()); }

Statement Statement::reused(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    Statement s;
    s.db_ = db;
    s.reused_ = true;
    s.stmt_ = statementPool::take(db, utf8);
    // On a miss the statement is prepared with reused_ already set, so release offers it to the
    // pool and the next call with the same text can find it.
    if (!s.stmt_) s.prepare(utf8);
    return s;
}

void Statement::prepare(const QByteArray& utf8) {
    // Held until the error is read: the read lease's watchdog commits on the
    // connection from its thread, which would reset the error to "not an error".
    const HeldConnection held(db_);
    // The persistent flag tells SQLite that the statement may live long, as pooled ones do. Just
    // the first statement of the text is compiled, since the tail is not asked for.
    int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        raiseSqlite(db_, rc);
    }
}

bool Statement::compiles(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    // Once the pool accepts the statement it owns it. After a failure, for a text without any
    // statement, or when the pool declines, it is finalized here; finalizing null does nothing.
    if (rc != SQLITE_OK || !stmt || !statementPool::give(db, stmt)) sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

// The source is left without a statement, so its destructor releases nothing. The date cache is
// not carried over; it merely fills again.
Statement::Statement(Statement&& o) noexcept : db_(o.db_), stmt_(o.stmt_), reused_(o.reused_) { o.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        // The statement held so far must go before its pointer is overwritten, or it would leak.
        // The self check above keeps this from releasing the very statement being moved. Dates
        // already cached may stay, because their key is the stored text and not the statement.
        release();
        db_ = o.db_;
        stmt_ = o.stmt_;
        reused_ = o.reused_;
        o.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { release(); }

void Statement::release() {
    // Finalized unless the pool has taken it; doing both would leave the pool with a dead pointer.
    if (stmt_ && !(reused_ && statementPool::give(db_, stmt_))) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

bool Statement::step() {
    // A statement that is not busy is at the start of a run, so the lease is asked for once per
    // run and not again for every row.
    if (!sqlite3_stmt_busy(stmt_)) readLease::beforeStatement(db_, stmt_);
    // Each step: reading a row's values between two steps may hash.
    clearUpperVectorState();
    // Held after the lease is taken (see HeldConnection), until an error is read.
    const HeldConnection held(db_);
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Ends the failed run before the throw, so that the statement can be bound and stepped again.
    // The held mutex keeps other threads from replacing the error before raiseSqlite reads it.
    sqlite3_reset(stmt_);
    raiseSqlite(db_, rc);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the old parameters; with them cleared, one that is not bound for the
    // next run is Null instead of a leftover value.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }
QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

void Statement::bindInt64(int index, qint64 value) { sqlite3_bind_int64(stmt_, index, value); }

void Statement::bindText(int index, const QString& value) {
    QByteArray utf8 = value.toUtf8();
    // Transient makes SQLite copy the bytes, because the buffer is gone when this method returns,
    // before the statement is stepped.
    sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, const QVariant& v) {
    // An invalid QVariant is how Null travels through the engine.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt_, index);
        return;
    }
    switch (v.typeId()) {
    // True is stored as -1, the Jet form, here as well as in storedValue.
    case QMetaType::Bool: bindInt64(index, v.toBool() ? -1 : 0); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar: bindInt64(index, v.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt_, index, v.toDouble()); break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: bindText(index, isoDateTime(v)); break;
    case QMetaType::QByteArray: {
        QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: bindText(index, v.toString());
    }
}

namespace {

// Both limits are inclusive and are checked after rounding: for a dbByte, 255.4 becomes 255 and is
// stored, while 255.6 becomes 256 and overflows.
qint64 toInteger(const QVariant& v, qint64 low, qint64 high) {
    bool ok = true;
    qint64 n = 0;
    if (v.typeId() == QMetaType::Bool) n = v.toBool() ? -1 : 0;
    else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        // Jet rounds to the nearest integer, ties to even.
        n = Currency::fromDouble(v.toDouble()).round(0).units() / Currency::kScale;
    } else if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        n = s.toLongLong(&ok);
        if (!ok) {
            // Text that is no plain whole number is read as an amount and rounded like a real. If
            // that fails too, n means nothing, and the check of ok below raises before it is used.
            Currency c = Currency::fromString(s, &ok);
            n = c.round(0).units() / Currency::kScale;
        }
    } else n = v.toLongLong(&ok);
    if (!ok) raise(kTypeConversion);
    if (n < low || n > high) raise(kNumericOverflow);
    return n;
}

double toReal(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    bool ok = true;
    double d = v.toDouble(&ok);
    // The plain form with a decimal point is tried first, German second: "1.234" is 1.234, but
    // "1.234,5" fails the first reading and becomes 1234.5.
    if (!ok) d = QLocale(QLocale::German).toDouble(v.toString().trimmed(), &ok);
    if (!ok) raise(kTypeConversion);
    return d;
}

bool toBoolean(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed().toLower();
        if (s == "true" || s == "wahr" || s == "ja" || s == "yes" || s == "on") return true;
        if (s == "false" || s == "falsch" || s == "nein" || s == "no" || s == "off" || s.isEmpty()) return false;
        // Other text counts as a number: "2" is True, "0" is False, and text that is no number
        // raises a type conversion error.
        return toReal(v) != 0;
    }
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return toReal(v) != 0;
}

} // namespace

QVariant storedValue(const QVariant& v, int jetType) {
    // Null passes for any type; whether a field requires a value is not decided here.
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (jetType) {
    case dbBoolean: return qint64(toBoolean(v) ? -1 : 0);
    case dbByte:
    case dbInteger:
    case dbLong: {
        // Read without a check because storableRange has a range for these three types; a type
        // added to this case needs one there too.
        const NumberRange r = *storableRange(jetType);
        return toInteger(v, qint64(r.minimum), qint64(r.maximum));
    }
    case dbCurrency: return Currency::fromVariant(v).toDouble();
    case dbSingle:
    case dbDouble: return toReal(v);
    case dbDate: {
        bool ok = false;
        QString iso = isoDateTime(v, &ok);
        // Unreadable text is refused here, since isoDateTime would otherwise hand it back
        // unchanged and it would be stored as a date.
        if (!ok) raise(kTypeConversion);
        return iso;
    }
    case dbText:
    case dbMemo:
    case dbGUID: return v.toString();
    default: return v;
    }
}

// Conversion comes first, so a value that cannot be stored throws before the parameter is touched.
void Statement::bindAs(int index, const QVariant& v, int jetType) { bind(index, storedValue(v, jetType)); }

qint64 Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

// The pointer belongs to SQLite and is good until the statement is stepped, reset or released.
const char* Statement::utf8(int column) const {
    // A stored text is read as it is (the engine's files are UTF-8): as text it
    // would be copied to end it with a zero, which a value from a record lacks.
    const void* p = sqlite3_column_type(stmt_, column) == SQLITE_TEXT ? sqlite3_column_blob(stmt_, column)
                                                                       : sqlite3_column_text(stmt_, column);
    return static_cast<const char*>(p);
}

QString Statement::text(int column) const {
    // The bytes are fetched before their count is asked for, because reading a number as text
    // converts it and changes its length. A null pointer can also come from an empty text, so
    // isNull is the test for Null.
    const char* p = utf8(column);
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

namespace {

// "yyyy-mm-dd hh:mm:ss" as the number yyyymmddhhmmss; -1 for any other text.
qint64 packedDateTime(const char* text, int size) {
    static constexpr char layout[] = "9999-99-99 99:99:99";
    // The size of layout includes its closing zero, so the text must have exactly 19 bytes.
    if (!text || size != int(sizeof layout) - 1) return -1;
    qint64 packed = 0;
    for (int i = 0; i < size; ++i) {
        // A 9 in the layout stands for a digit, other characters must match. "2024-03-05 14:07:09"
        // gives 20240305140709. Ranges are not checked, so month 13 still packs and is turned away
        // later by the validity test of the date.
        if (layout[i] != '9') {
            if (text[i] != layout[i]) return -1;
        } else if (text[i] >= '0' && text[i] <= '9') packed = packed * 10 + (text[i] - '0');
        else return -1;
    }
    return packed;
}

} // namespace

QVariant Statement::value(int column, int jetType) const {
    int storage = sqlite3_column_type(stmt_, column);
    // A Jet Boolean knows no Null and reads as False; other types give an invalid QVariant.
    if (storage == SQLITE_NULL) return jetType == dbBoolean ? QVariant(false) : QVariant();
    switch (jetType) {
    case dbBoolean: return QVariant(sqlite3_column_int64(stmt_, column) != 0);
    case dbByte:
    case dbInteger:
    case dbLong: return QVariant(int(sqlite3_column_int64(stmt_, column)));
    case dbCurrency:
    case dbSingle:
    case dbDouble: return QVariant(sqlite3_column_double(stmt_, column));
    case dbDate: {
        const char* raw = utf8(column);
        if (qint64 packed = packedDateTime(raw, sqlite3_column_bytes(stmt_, column)); packed >= 0) {
            if (auto known = dates_.constFind(packed); known != dates_.cend()) return *known;
            // Takes the number apart by position: 20240305140709 divided by 10000000000 is 2024,
            // by 100000000 is 202403 with the remainder 3 for the month, by 1000000 is 20240305
            // with the remainder 5 for the day.
            QDate d(int(packed / 10000000000), int(packed / 100000000 % 100), int(packed / 1000000 % 100));
            QTime time(int(packed / 10000 % 100), int(packed / 100 % 100), int(packed % 100));
            QDateTime dt(d, time);
            if (dt.isValid()) {
                // A full cache is emptied as a whole, which bounds its size without tracking which
                // dates were used last.
                if (dates_.size() >= kKnownDates) dates_.clear();
                return *dates_.insert(packed, QVariant(dt));
            }
        }
        QString t = text(column);
        QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Text in another form keeps its date if the first ten characters are one, at midnight;
        // otherwise the text itself is returned, so the caller may get a string for a date column.
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
        return dt.isValid() ? QVariant(dt) : QVariant(t);
    }
    case dbText:
    case dbMemo:
    case dbGUID: return QVariant(text(column));
    case dbBinary:
    case dbLongBinary:
        // Copies the bytes, since SQLite's buffer does not outlast the row.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)), sqlite3_column_bytes(stmt_, column)));
    default: break;
    }
    switch (storage) {
    case SQLITE_INTEGER: {
        qint64 n = sqlite3_column_int64(stmt_, column);
        // Without a known type an integer comes as int when it fits and as qint64 otherwise:
        // 3000000000 stays qint64.
        return n == qint64(int(n)) ? QVariant(int(n)) : QVariant(n);
    }
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)), sqlite3_column_bytes(stmt_, column)));
    default: return QVariant(text(column));
    }
}

QString isoDateTime(const QVariant& v, bool* ok) {
    if (ok) *ok = true;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(format);
    case QMetaType::QDate: return v.toDate().startOfDay().toString(format);
    // A time without a date is put on 1899-12-30, the zero day of Jet dates.
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime()).toString(format);
    default: break;
    }
    QString s = v.toString().trimmed();
    // The first form that fits wins. "5.3.2024" is caught by the last one and gives "2024-03-05
    // 00:00:00"; the loop below takes what is left, such as "2024-03-05".
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "d.M.yyyy"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid()) return dt.toString(format);
    }
    for (const char* f : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy"}) {
        QDate d = QDate::fromString(s, QString::fromLatin1(f));
        if (d.isValid()) return d.startOfDay().toString(format);
    }
    // The trimmed text is still returned, so a caller that must have a date has to look at ok.
    if (ok) *ok = false;
    return s;
}

namespace {

// A Jet default expression read once, for the SQL that stores it and for the value it gives now.
struct ParsedDefault {
    // The kind tells which one of the members below holds the default.
    enum Kind { None, Boolean, Clock, Number, Text } kind = None;
    bool boolean = false;
    QString clock;  // "now()", "date()" or "time()"
    double number = 0;
    QString text;
};

ParsedDefault parseDefault(const QString& jetDefault, int jetType) {
    ParsedDefault p;
    QString d = jetDefault.trimmed();
    if (d.startsWith('=')) d = d.mid(1).trimmed();
    if (d.isEmpty()) {
        // A Boolean without a default gets False, so a new row does not start with Null.
        if (jetType == dbBoolean) p.kind = ParsedDefault::Boolean;
        return p;
    }
    const QString lower = d.toLower();
    if (lower == "true" || lower == "yes" || lower == "ja" || lower == "wahr" || lower == "false" || lower == "no" ||
        lower == "nein" || lower == "falsch") {
        p.kind = ParsedDefault::Boolean;
        p.boolean = lower == "true" || lower == "yes" || lower == "ja" || lower == "wahr";
        return p;
    }
    if (lower == "now()" || lower == "date()" || lower == "time()") {
        p.kind = ParsedDefault::Clock;
        p.clock = lower;
        return p;
    }
    // Text is the fallback for whatever is not recognized; a number found below replaces it.
    p.kind = ParsedDefault::Text;
    // The length test keeps a lone quote from counting as a pair. Quoted digits stay text, even
    // for a numeric field.
    if (d.size() >= 2 && (d.front() == '"' || d.front() == '\'') && d.back() == d.front()) {
        p.text = d.mid(1, d.size() - 2);
        return p;
    }
    p.text = d;
    bool numeric = false;
    double n = d.toDouble(&numeric);
    if (!numeric) n = QLocale(QLocale::German).toDouble(d, &numeric);
    // In a text or memo field the digits are kept as written, so 007 does not turn into 7.
    if (numeric && jetType != dbText && jetType != dbMemo) {
        p.kind = ParsedDefault::Number;
        p.number = n;
    }
    return p;
}

} // namespace

QString defaultSql(const QString& jetDefault, int jetType, bool* constant) {
    if (constant) *constant = true;
    const ParsedDefault p = parseDefault(jetDefault, jetType);
    switch (p.kind) {
    case ParsedDefault::None: return {};
    case ParsedDefault::Boolean: return p.boolean ? QStringLiteral("-1") : QStringLiteral("0");
    case ParsedDefault::Clock: {
        // SQLite refuses to add a column whose default is an expression to an existing table, so
        // the caller must be told.
        if (constant) *constant = false;
        const char* f = p.clock == "now()" ? "%Y-%m-%d %H:%M:%S" : p.clock == "date()" ? "%Y-%m-%d 00:00:00" : "1899-12-30 %H:%M:%S";
        // SQLite wants an expression default in parentheses. Local time matches the clock that
        // defaultValue reads.
        return QStringLiteral("(strftime('%1','now','localtime'))").arg(QString::fromLatin1(f));
    }
    // Seventeen significant digits bring back exactly the same double.
    case ParsedDefault::Number: return QString::number(p.number, 'g', 17);
    case ParsedDefault::Text: return quoteText(p.text);
    }
    return {};
}

QVariant defaultValue(const QString& jetDefault, int jetType) {
    const ParsedDefault p = parseDefault(jetDefault, jetType);
    switch (p.kind) {
    case ParsedDefault::None: return {};
    case ParsedDefault::Boolean: return p.boolean;
    case ParsedDefault::Clock: {
        const QDateTime now = QDateTime::currentDateTime();
        if (p.clock == "date()") return QDateTime(now.date(), QTime(0, 0));
        // Milliseconds are dropped because the stored form ends at seconds; the value then equals
        // what is read back from the file.
        if (p.clock == "time()") return QDateTime(QDate(1899, 12, 30), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    }
    case ParsedDefault::Number:
        if (jetType == dbByte || jetType == dbInteger || jetType == dbLong) return int(p.number);
        return p.number;
    case ParsedDefault::Text: return p.text;
    }
    return {};
}

} // namespace zarfin::jet::detail

namespace zarfin::jet {

// The converted value is thrown away: what counts is whether the conversion raises.
void checkStorable(const QVariant& value, int jetType) { detail::storedValue(value, jetType); }

std::optional<NumberRange> storableRange(int jetType) {
    switch (jetType) {
    case dbByte: return NumberRange{0, 255};
    case dbInteger: return NumberRange{-32768, 32767};
    // A double holds these limits exactly, so storedValue can cast them back to integers without
    // loss.
    case dbLong: return NumberRange{double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())};
    // What an amount takes from a number (a typed one is one): Currency::fromDouble's limit.
    case dbCurrency: return NumberRange{-kWidestAmount, kWidestAmount};
    // No range means that storableRange sets no limit for the type, not that nothing can be
    // stored.
    default: return std::nullopt;
    }
}

} // namespace zarfin::jet
