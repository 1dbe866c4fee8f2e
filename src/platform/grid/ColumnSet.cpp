/*
 * Looks up columns and styles by name, ignoring case, and works out the order in which columns are
 * shown. Columns keep their place in the collection; only their order field says where they
 * appear, and displayOrder turns it into a list of indices.
 */
#include "platform/grid/ColumnSet.h"

#include <algorithm>

namespace zarfin::grid {

int ColumnSet::indexOf(const QString& dataField) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].dataField.compare(dataField, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The pointer leads into the columns list, so it must not be kept once columns are added or
// removed.
Column* ColumnSet::column(const QString& dataField) {
    int i = indexOf(dataField);
    return i < 0 ? nullptr : &columns[i];
}

const Column* ColumnSet::column(const QString& dataField) const {
    int i = indexOf(dataField);
    return i < 0 ? nullptr : &columns[i];
}

Style* ColumnSet::style(const QString& name) {
    for (Style& s : styles)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const Style* ColumnSet::style(const QString& name) const {
    return const_cast<ColumnSet*>(this)->style(name);
}

Style& ColumnSet::ensureStyle(const QString& name, const QString& parent) {
    // An existing style is returned as it is, and `parent` is then ignored.
    if (Style* s = style(name)) return *s;
    Style s;
    // The parent's settings are copied once; later changes to the parent do not reach this style.
    if (const Style* p = style(parent)) s = *p;
    s.name = name;
    s.parent = parent;
    styles.append(s);
    return styles.last();
}

QList<int> ColumnSet::displayOrder() const {
    QList<int> order;
    for (int i = 0; i < columns.size(); ++i) order.append(i);
    // A column without an order competes with its index. Orders -1, 0, -1 give the keys 0, 0, 2,
    // and the stable sort keeps the first two in collection order.
    auto key = [this](int i) { return columns[i].order < 0 ? i : columns[i].order; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    return order;
}

void ColumnSet::normaliseOrder() {
    // The full order is taken before the first write, since displayOrder reads the fields that are
    // changed here.
    const QList<int> order = displayOrder();
    for (int position = 0; position < order.size(); ++position) columns[order[position]].order = position;
}

ColumnSet plainColumns(const QStringList& fieldNames) {
    ColumnSet set;
    for (const QString& name : fieldNames) {
        Column c;
        c.dataField = name;
        c.caption = name;
        c.order = int(set.columns.size());
        set.columns.append(c);
    }
    return set;
}

} // namespace zarfin::grid
