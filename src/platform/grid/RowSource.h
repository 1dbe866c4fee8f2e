// Where a grid's rows come from: a recordset (rows read through a clone of it,
// by position in its keyset, so the bound recordset's current record stays) or
// an in-memory DatenArray. Bookmarks identify rows across re-reads. Rows are
// written through the bound recordset itself, so its LastModified and current
// record are the grid's.
#pragma once

#include "platform/jet/Recordset.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QVariantList>

namespace zarfin::grid {

class DatenArray;

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual qint64 rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    // The engine's field type code, 0 when unknown.
    virtual int fieldType(int field) const = 0;
    // The field a column shows: by data field, or for unbound data by the column index. -1 none.
    virtual int fieldOf(const QString& dataField, int column) const = 0;
    // Values of rows first..first+count-1 (fewer at the end).
    virtual QList<QVariantList> rows(qint64 first, qint64 count) = 0;
    virtual QByteArray bookmark(qint64 row) = 0;
    // -1 when the bookmark names no row.
    virtual qint64 rowOf(const QByteArray& bookmark) = 0;

    // False when rows cannot be changed (a read-only recordset).
    virtual bool writable() const = 0;
    // Writes the changed fields (field -> value) of the row with the bookmark, or
    // adds a row with them when the bookmark is empty. Throws JetError; a failed
    // write leaves the stored row as it was.
    virtual void write(const QByteArray& bookmark, const QMap<int, QVariant>& changes) = 0;
    virtual void remove(const QByteArray& bookmark) = 0;
};

class RecordsetSource final : public RowSource {
public:
    explicit RecordsetSource(const jet::Recordset& recordset);
    const jet::Recordset& recordset() const { return bound_; }
    qint64 rowCount() const override;
    QStringList fieldNames() const override { return names_; }
    int fieldType(int field) const override;
    int fieldOf(const QString& dataField, int column) const override;
    QList<QVariantList> rows(qint64 first, qint64 count) override;
    QByteArray bookmark(qint64 row) override;
    qint64 rowOf(const QByteArray& bookmark) override;
    bool writable() const override;
    void write(const QByteArray& bookmark, const QMap<int, QVariant>& changes) override;
    void remove(const QByteArray& bookmark) override;

private:
    jet::Recordset bound_;
    jet::Recordset reader_;
    QStringList names_;
    QStringList sources_;  // "Table.Field" of each field
    QList<int> types_;
};

class ArraySource final : public RowSource {
public:
    explicit ArraySource(DatenArray* array) : array_(array) {}
    DatenArray* array() const { return array_; }
    qint64 rowCount() const override;
    QStringList fieldNames() const override;
    int fieldType(int field) const override;
    int fieldOf(const QString& dataField, int column) const override;
    QList<QVariantList> rows(qint64 first, qint64 count) override;
    QByteArray bookmark(qint64 row) override;
    qint64 rowOf(const QByteArray& bookmark) override;
    bool writable() const override { return true; }
    void write(const QByteArray& bookmark, const QMap<int, QVariant>& changes) override;
    void remove(const QByteArray& bookmark) override;

private:
    DatenArray* array_;
};

} // namespace zarfin::grid
