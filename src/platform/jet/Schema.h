// Schema objects as DAO shows them: TableDef, Field, Index, Relation and their collections.
// db.CreateTableDef("T") -> td.Fields().Append(td.CreateField("F", dbText, 50)) -> db.TableDefs().Append(td);
// changing a property of an appended object writes it into the file at once.
#pragma once

#include "platform/jet/Constants.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace zarfin::jet {

namespace detail {
struct FieldData;
struct IndexData;
struct TableData;
struct RelationData;
class RecordsetImpl;
} // namespace detail

// A named collection: Count, Item by position or name (3265 when missing), Append, Delete.
template <class T>
class Collection {
public:
    struct Source {
        std::function<QList<T>()> items;
        std::function<void(const T&)> append;
        std::function<void(const QString&)> remove;
        // The item of a name without building all items (none: not there); optional.
        std::function<std::optional<T>(const QString&)> find;
    };
    explicit Collection(Source source) : source_(std::move(source)) {}

    int Count() const { return int(source_.items().size()); }
    T operator[](int index) const;
    T operator[](const QString& name) const;
    T operator[](const char* name) const { return (*this)[QString::fromUtf8(name)]; }
    bool Contains(const QString& name) const;
    void Append(const T& item) { source_.append(item); }
    void Delete(const QString& name) { source_.remove(name); }
    void Refresh() const {}

    typename QList<T>::const_iterator begin() const { cache_ = source_.items(); return cache_.cbegin(); }
    typename QList<T>::const_iterator end() const { return cache_.cend(); }

private:
    Source source_;
    mutable QList<T> cache_;
};

// Raises 3265 for a missing item (kept out of the template).
[[noreturn]] void raiseNoSuchItem(const QString& name);
bool sameObjectName(const QString& a, const QString& b);

template <class T>
T Collection<T>::operator[](int index) const {
    QList<T> list = source_.items();
    if (index < 0 || index >= list.size()) raiseNoSuchItem(QString::number(index));
    return list[index];
}

template <class T>
T Collection<T>::operator[](const QString& name) const {
    if (source_.find) {
        if (std::optional<T> item = source_.find(name)) return *item;
        raiseNoSuchItem(name);
    }
    for (const T& item : source_.items())
        if (sameObjectName(item.Name(), name)) return item;
    raiseNoSuchItem(name);
}

template <class T>
bool Collection<T>::Contains(const QString& name) const {
    if (source_.find) return source_.find(name).has_value();
    for (const T& item : source_.items())
        if (sameObjectName(item.Name(), name)) return true;
    return false;
}

class Field {
public:
    Field();
    QString Name() const;
    void setName(const QString& name);
    int Type() const;
    void setType(int type);
    long Size() const;
    void setSize(long size);
    long Attributes() const;
    void setAttributes(long attributes);
    bool Required() const;
    void setRequired(bool required);
    bool AllowZeroLength() const;
    void setAllowZeroLength(bool allow);
    QString DefaultValue() const;
    void setDefaultValue(const QString& value);
    // What a new row holds in the field when nothing is written into it: the
    // default value evaluated now, False for a Boolean without one, else Null.
    QVariant NewRowValue() const;
    QString ForeignName() const;        // relation fields
    void setForeignName(const QString& name);
    QString SourceTable() const;        // recordset fields: the table and field a column comes from
    QString SourceField() const;
    // A field's place in its table's order. Set on a new field before it is
    // appended, it takes that place instead of the end.
    int OrdinalPosition() const;
    void setOrdinalPosition(int position);
    // Recordset fields: the current record's value (edit buffer while editing); Null is an invalid QVariant.
    QVariant Value() const;
    void setValue(const QVariant& value);

private:
    friend struct FieldAccess;
    std::shared_ptr<detail::FieldData> d_;
    std::shared_ptr<detail::RecordsetImpl> recordset_;
    int column_ = -1;
};

class Index {
public:
    Index();
    QString Name() const;
    void setName(const QString& name);
    Collection<Field> Fields() const;
    Field CreateField(const QString& name, int type = 0, long size = 0) const;
    bool Primary() const;
    void setPrimary(bool on);
    bool Unique() const;
    void setUnique(bool on);
    bool Required() const;
    void setRequired(bool on);
    bool IgnoreNulls() const;
    void setIgnoreNulls(bool on);
    // The rows the index holds: a Jet condition on the table's own fields, empty for all
    // rows. Our own property: a statement whose condition has the same term reads the
    // index instead of every row. Set before the index is appended.
    QString Condition() const;
    void setCondition(const QString& condition);
    bool Foreign() const;
    bool Clustered() const;
    void setClustered(bool on);

private:
    friend struct FieldAccess;
    std::shared_ptr<detail::IndexData> d_;
};

class TableDef {
public:
    TableDef();
    QString Name() const;
    void setName(const QString& name);   // renames an appended table
    long Attributes() const;
    void setAttributes(long attributes);
    QString Connect() const;             // ";DATABASE=<path>" for attached tables
    void setConnect(const QString& connect);
    QString SourceTableName() const;
    void setSourceTableName(const QString& name);
    Collection<Field> Fields() const;
    Collection<Index> Indexes() const;
    Field CreateField(const QString& name, int type = dbText, long size = 0) const;
    Index CreateIndex(const QString& name) const;
    // Runs `change`, which sets properties of this table's fields, and writes
    // them together: one rewrite of the rows however many defaults or types
    // change. A failure restores every field as it was before.
    void ChangeFields(const std::function<void()>& change);
    bool isAppended() const;
    // When the table's design last changed (made, fields, indexes, name, attributes);
    // invalid for a table the engine did not make and for one not yet appended.
    QDateTime LastUpdated() const;
    // The exact number of rows (an attached table counts its file's rows); 0 while
    // the table is not appended.
    qint64 RecordCount() const;

private:
    friend struct FieldAccess;
    std::shared_ptr<detail::TableData> d_;
};

class Relation {
public:
    Relation();
    QString Name() const;
    void setName(const QString& name);
    QString Table() const;
    void setTable(const QString& name);
    QString ForeignTable() const;
    void setForeignTable(const QString& name);
    long Attributes() const;
    void setAttributes(long attributes);
    Collection<Field> Fields() const;
    Field CreateField(const QString& name) const;

private:
    friend struct FieldAccess;
    std::shared_ptr<detail::RelationData> d_;
};

// The file a connect text names (";DATABASE=<path>;", with or without the closing
// ";"), empty where it names none.
QString connectFile(const QString& connect);

} // namespace zarfin::jet
