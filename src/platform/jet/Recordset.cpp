/*
 * Forwards a recordset's calls to the RecordsetImpl behind the handle and adds the checks on the
 * current position. impl() raises kObjectInvalid for a handle without an implementation, so a
 * method that calls it first can use d_ directly afterwards. Moves that need a record raise
 * kNoCurrentRecord before the position changes.
 */
#include "platform/jet/Recordset.h"

#include "platform/jet/Errors.h"
#include "platform/jet/RecordsetImpl.h"
#include "platform/jet/SchemaAccess.h"

namespace zarfin::jet {

detail::RecordsetImpl& Recordset::impl() const {
    if (!d_) raise(kObjectInvalid);
    return *d_;
}

// Asks d_ itself instead of impl(), so a handle without an implementation answers false and does
// not raise.
bool Recordset::isOpen() const { return d_ && d_->isOpen(); }
int Recordset::Type() const { return impl().type; }
QString Recordset::Name() const { return impl().name; }
bool Recordset::Updatable() const { return impl().updatable; }

bool Recordset::Bof() const { return impl().bof(); }
bool Recordset::Eof() const { return impl().eof(); }

void Recordset::MoveFirst() {
    if (impl().count() == 0) raise(kNoCurrentRecord);
    d_->moveTo(0);
}

void Recordset::MoveLast() {
    if (impl().count() == 0) raise(kNoCurrentRecord);
    // Positions count from 0: with five records the last is 4. The check above keeps an empty set
    // from asking for -1.
    d_->moveTo(d_->count() - 1);
}

void Recordset::MoveNext() {
    // Past the last record there is nothing to step to, but a deleted current record lets the step
    // through even where eof() is true.
    if (impl().eof() && !d_->currentDeleted()) raise(kNoCurrentRecord);
    d_->moveRelative(1);
}

void Recordset::MovePrevious() {
    if (impl().bof()) raise(kNoCurrentRecord);
    d_->moveRelative(-1);
}

void Recordset::Move(qint64 rows) {
    if (rows != 0 && (impl().bof() || d_->eof()) && !d_->currentDeleted()) raise(kNoCurrentRecord);
    d_->moveRelative(rows);
}

qint64 Recordset::RecordCount() const { return impl().count(); }
// Gives -1 before the first and after the last record; with three records the positions between
// are 0 to 2.
qint64 Recordset::AbsolutePosition() const { return impl().bof() || d_->eof() ? -1 : d_->position(); }

void Recordset::setAbsolutePosition(qint64 position) {
    // An empty set has a count of 0 and so refuses every position.
    if (position < 0 || position >= impl().count()) raise(kNoCurrentRecord);
    d_->moveTo(position);
}

QByteArray Recordset::Bookmark() const { return impl().bookmark(); }
void Recordset::setBookmark(const QByteArray& bookmark) { impl().setBookmark(bookmark); }
QByteArray Recordset::LastModified() const { return impl().lastModified(); }

QString Recordset::Index() const { return impl().index(); }
void Recordset::setIndex(const QString& name) { impl().setIndex(name); }
void Recordset::Seek(const QString& comparison, const QVariantList& keys) { impl().seek(comparison, keys); }
bool Recordset::NoMatch() const { return impl().noMatch; }

// The first flag is true for First and Next, the second for First and Last; one find() thus serves
// all four searches.
void Recordset::FindFirst(const QString& criteria) { impl().find(criteria, true, true); }
void Recordset::FindLast(const QString& criteria) { impl().find(criteria, false, true); }
void Recordset::FindNext(const QString& criteria) { impl().find(criteria, true, false); }
void Recordset::FindPrevious(const QString& criteria) { impl().find(criteria, false, false); }

Collection<Field> Recordset::Fields() const {
    auto d = d_;
    // Called only for its check, so an invalid handle raises here and not later inside the
    // lambdas, which use their own copy of d_.
    impl();
    Collection<Field>::Source s;
    s.items = [d] {
        QList<Field> fields;
        for (int i = 0; i < d->fields.size(); ++i) fields.append(FieldAccess::field(d->fields[i], d, i));
        return fields;
    };
    // The set of fields is fixed from here: adding or removing one raises kInvalidOperation.
    s.append = [](const Field&) { raise(kInvalidOperation); };
    s.remove = [](const QString&) { raise(kInvalidOperation); };
    s.find = [d](const QString& name) -> std::optional<Field> {
        const int i = d->findColumn(name);
        // A negative index means no such column; the lookup then returns empty and leaves the
        // reaction to the collection.
        if (i < 0) return std::nullopt;
        return FieldAccess::field(d->fields[i], d, i);
    };
    return Collection<Field>(s);
}

// impl() is evaluated before the argument, as C++17 orders it, so its check comes before d_ is
// used to look up the column.
QVariant Recordset::value(const QString& field) const { return impl().value(d_->column(field)); }
QVariant Recordset::value(int index) const { return impl().value(index); }
void Recordset::setValue(const QString& field, const QVariant& value) { impl().setValue(d_->column(field), value); }
void Recordset::setValue(int index, const QVariant& value) { impl().setValue(index, value); }

void Recordset::AddNew() { impl().addNew(); }
void Recordset::Edit() { impl().edit(); }
void Recordset::Update() { impl().update(); }
void Recordset::CancelUpdate() { impl().cancelUpdate(); }
void Recordset::Delete() { impl().remove(); }
int Recordset::EditMode() const { return impl().editMode(); }

Recordset Recordset::Clone() const { return Recordset(impl().clone()); }
void Recordset::ScanColumns(const QList<int>& columns, const std::function<void(const QVariantList&)>& row) const {
    impl().scan(columns, row);
}
qint64 Recordset::CountWhere(const QString& criteria) const { return impl().countWhere(criteria); }
void Recordset::Requery() { impl().requery(); }
bool Recordset::AnyLockedByOther() const { return impl().anyLockedByOther(); }

void Recordset::Close() {
    // Closing a handle without an implementation does nothing. d_ is kept, so isOpen() goes on
    // asking the implementation.
    if (d_) d_->close();
}

} // namespace zarfin::jet
