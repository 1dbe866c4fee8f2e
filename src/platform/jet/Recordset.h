// A recordset: table (Index + Seek), dynaset (keyset of rowids, rows read when shown), snapshot, or
// forward-only (a query's rows read in one pass at opening, read-only).
// Move*/Bof()/Eof() (EOF is a C macro), value(name)/setValue inside AddNew or Edit, then Update; Bookmark, Find*, Clone.
#pragma once

#include "platform/jet/Schema.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace zarfin::jet {

class Recordset {
public:
    Recordset() = default;
    bool isOpen() const;
    int Type() const;
    QString Name() const;
    bool Updatable() const;

    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(qint64 rows);
    qint64 RecordCount() const;
    qint64 AbsolutePosition() const;  // -1 without a current record
    void setAbsolutePosition(qint64 position);
    QByteArray Bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const;

    // Table recordsets: the index Seek uses and the order of the rows.
    QString Index() const;
    void setIndex(const QString& name);
    // comparison "=", ">=", ">", "<=", "<"; keys for the first index fields: rs.Seek("=", {nummer}).
    void Seek(const QString& comparison, const QVariantList& keys);
    bool NoMatch() const;

    // criteria is a Jet WHERE condition over the recordset's fields.
    void FindFirst(const QString& criteria);
    void FindLast(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindPrevious(const QString& criteria);

    Collection<Field> Fields() const;
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    void setValue(const QString& field, const QVariant& value);
    void setValue(int index, const QVariant& value);

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;

    Recordset Clone() const;
    // The given columns (ordinal positions) of every row the recordset's statement
    // yields now, read in one pass without moving the recordset: a sum over a long
    // list then needs no read per row.
    void ScanColumns(const QList<int>& columns, const std::function<void(const QVariantList&)>& row) const;
    // How many of a dynaset's rows, as they stand now, meet the condition (Jet, over its
    // table's fields), counted by one statement over its keys: rows its own condition no
    // longer selects still count. 3251 for a recordset of several tables.
    qint64 CountWhere(const QString& criteria) const;
    void Requery();
    void Close();
    // True when another session holds one of the records in an edit: an action
    // statement over the same rows would be refused.
    bool AnyLockedByOther() const;

private:
    friend class Database;
    explicit Recordset(std::shared_ptr<detail::RecordsetImpl> d) : d_(std::move(d)) {}
    detail::RecordsetImpl& impl() const;
    std::shared_ptr<detail::RecordsetImpl> d_;
};

} // namespace zarfin::jet
