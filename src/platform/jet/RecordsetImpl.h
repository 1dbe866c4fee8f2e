// Engine-internal recordset: the keyset (rowids of one base table in the
// recordset's order, also of a join with that table first) or, for queries
// that do not map onto one table, the rows themselves; the current position,
// the edit buffer and the record lock.
#pragma once

#include "platform/jet/Catalog.h"
#include "platform/jet/Crosstab.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/sql/JetSql.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zarfin::jet::detail {

class DatabaseImpl;

// A partner key where a left join found no row.
inline constexpr qint64 kNoRow = std::numeric_limits<qint64>::min();

struct Keyset {
    std::vector<qint64> keys;
    std::unordered_map<qint64, qint64> positions;  // built on demand
    bool positionsValid = false;
    bool stale = false;  // rows were added out of order (table recordsets)
    bool unread = false; // not read yet: a table recordset reads its keys when a position is first needed
    bool materialized = false;       // shared, so that clones follow when a requery has to read rows
    std::vector<QVariantList> rows;  // materialized recordsets: keys are row numbers
    // Of a join keyed on its first table: the keys of its other tables, row by row in the
    // order of keys (kNoRow where a left join found none), so a row is read by them alone.
    std::vector<qint64> partners;
    PivotRows pivot;                 // a crosstab's rows instead: keys are their numbers
};

class RecordsetImpl : public std::enable_shared_from_this<RecordsetImpl> {
public:
    // Without `readRows` a query's rows are left for the first position asked for or a scan,
    // which then steps the statement itself instead of reading the rows into memory first.
    static std::shared_ptr<RecordsetImpl> open(const std::shared_ptr<DatabaseImpl>& db, const QString& source, int type,
                                               int options, int lockEdit, bool readRows = true);
    std::shared_ptr<RecordsetImpl> clone() const;
    // A recordset dropped in an edit gives its record back like Close does.
    ~RecordsetImpl() { close(); }

    std::shared_ptr<DatabaseImpl> db;
    int type = 0;
    QString name;
    bool updatable = false;
    bool pessimistic = true;
    QList<FieldPtr> fields;

    int column(const QString& field) const;  // 3265 when missing
    int findColumn(const QString& field) const;  // -1 when missing
    QVariant value(int column);
    void setValue(int column, const QVariant& value);

    bool bof() const;
    bool eof() const;
    qint64 count() const {
        const_cast<RecordsetImpl*>(this)->readKeys();
        return qint64(keyset_->keys.size());
    }
    qint64 position() const {
        resolve();
        return pos_;
    }
    void moveTo(qint64 position);  // clamps to BOF (-1) / EOF (count)
    void moveRelative(qint64 rows);
    QByteArray bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    QByteArray lastModified() const;
    bool currentDeleted() const { return deleted_; }
    void clearDeleted() { deleted_ = false; }

    QString index() const { return index_; }
    void setIndex(const QString& name);
    void seek(const QString& comparison, const QVariantList& keys);
    bool noMatch = false;
    void find(const QString& criteria, bool forward, bool fromEnd);

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void remove();
    int editMode() const { return editMode_; }

    void scan(const QList<int>& columns, const std::function<void(const QVariantList&)>& row);
    qint64 countWhere(const QString& criteria);
    void requery();
    bool anyLockedByOther() const;
    void close();
    bool isOpen() const;

private:
    void ensureOpen() const;
    void ensureCurrent() const;
    void ensureUpdatable() const;
    void refreshIfStale();
    // Reads the keys left unread at opening or at a change of index; a pending Seek stays.
    void readKeys();
    // A table's ORDER BY of its current index; empty for other recordsets.
    QString tableOrder() const;
    // The key of a table's first row in its order without reading the others; -1 when empty.
    qint64 firstKey();
    qint64 positionOf(qint64 key);
    // As positionOf; a table's keys are read again once when the key is missing.
    qint64 tablePositionOf(qint64 key);
    // After Seek the current row is known by its key only; its position is looked up when needed.
    void resolve() const;
    qint64 currentKey() const;
    const QVariantList& row(bool fresh = false);
    QVariantList fetch(qint64 key);
    // The row by the keys of every table of the join; false when they are not known or no longer join.
    bool fetchByPartners(qint64 key, QVariantList& row);
    void buildKeyset();
    // Keys a query whose rows stand for rows of its first table (a join, computed columns).
    void keyOnFirstTable(const QString& sql);
    // Keys it on table keyCandidate_ of its FROM clause; false when that table cannot key it.
    bool keyOnTable();
    // Locks the record for this recordset's session; JetError 3260 when another holds it.
    void lock(qint64 key);
    void releaseLock();
    QString lockName() const;
    void writeChanges(sqlite3* h, const QStringList& columns, const QList<int>& indexes);
    void runKept(sqlite3* h, const QString& sql, const QList<int>& indexes, std::optional<qint64> key);
    // The statement a scan of these columns runs: it reads them alone, in the order given.
    QString scanSql(const QList<int>& columns) const;

    QString source_;
    QString keySql_;        // the translated statement a join is keyed from
    std::size_t keyCandidate_ = 0; // the table of its FROM clause that keys it
    int keyColumns_ = 1;    // the keys the keyset statement gives: the first table's, or every table's of a join
    TablePtr table_;        // base table when rows map onto one table
    QString base_;          // qualified SQLite name of the base table
    QStringList fetchColumns_;
    QString keysetSql_;     // rowids in order; empty for materialized
    QString querySql_;      // the translated statement of a query: read in full when materialized, and by scan
    QString rowSql_;        // keyed on the first table of several: one row by its key
    QString anyRowSql_;     // the same without the condition, for a row that no longer meets it
    QString partnerRowSql_; // one row by the keys of every table of the join, without the condition
    QStringList findSql_;   // keyed on the first table of several: its keys of the rows a condition names
    std::shared_ptr<const sql::Translation> crosstab_;  // a crosstab's statement, pivoted again by a requery
    std::shared_ptr<Keyset> keyset_ = std::make_shared<Keyset>();
    Statement fetch_;
    Statement fetchAny_;
    Statement fetchPartners_;
    QHash<QString, std::shared_ptr<Statement>> seeks_;

    mutable qint64 pos_ = -1;
    mutable qint64 pendingKey_ = -1;
    bool deleted_ = false;
    qint64 cachedKey_ = -1;
    bool cacheValid_ = false;
    QVariantList cached_;

    QString index_;
    QList<FieldPtr> indexFields_;
    // The column of each field name as spelt in `fields`.
    mutable QHash<QString, int> columnsBySpelling_;

    int editMode_ = 0;
    QVariantList buffer_, original_;
    QVector<bool> dirty_;
    qint64 editKey_ = 0;
    bool holdsLock_ = false;
    qint64 lastModified_ = -1;
    bool closed_ = false;
};

} // namespace zarfin::jet::detail
