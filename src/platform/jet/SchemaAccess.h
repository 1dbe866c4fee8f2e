// Engine-internal access to the data behind the schema handles.
#pragma once

#include "platform/jet/Catalog.h"
#include "platform/jet/Schema.h"

namespace zarfin::jet {

// Wraps the engine's shared data records in the public handles and takes them out again, using its
// friendship with the four handle classes. A wrapping call fills a new handle with the given
// pointer, so handles made from one record share its changes. Reading gives a reference into the
// handle, valid while that handle lives.
struct FieldAccess {
    static Field field(detail::FieldPtr d, std::shared_ptr<detail::RecordsetImpl> recordset = {}, int column = -1) {
        Field f;
        f.d_ = std::move(d);
        f.recordset_ = std::move(recordset);
        f.column_ = column;
        return f;
    }
    static const detail::FieldPtr& data(const Field& f) { return f.d_; }
    static TableDef table(detail::TablePtr d) {
        TableDef t;
        t.d_ = std::move(d);
        return t;
    }
    static const detail::TablePtr& data(const TableDef& t) { return t.d_; }
    static Index index(detail::IndexPtr d) {
        Index i;
        i.d_ = std::move(d);
        return i;
    }
    static const detail::IndexPtr& data(const Index& i) { return i.d_; }
    static Relation relation(detail::RelationPtr d) {
        Relation r;
        r.d_ = std::move(d);
        return r;
    }
    static const detail::RelationPtr& data(const Relation& r) { return r.d_; }
};

} // namespace zarfin::jet
