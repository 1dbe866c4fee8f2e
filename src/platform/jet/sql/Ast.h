// The parsed form of a Jet statement, as the translator walks it.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zarfin::jet::sql {

struct Node;
struct Select;
struct FromItem;
using NodePtr = std::shared_ptr<Node>;
using SelectPtr = std::shared_ptr<Select>;

struct Node {
    enum Type { Literal, Column, Star, Unary, Binary, Call, Between, In, IsNull, Like, Subquery, Exists, Parameter };
    Type type = Literal;
    QString text;            // Literal: SQLite text; Unary/Binary: operator; Call: function name; Parameter
    QStringList name;        // Column: qualifier parts and name; Star: the qualifier parts only
    bool negated = false;    // NOT BETWEEN, NOT IN, IS NOT NULL, NOT LIKE
    std::vector<NodePtr> args;
    SelectPtr select;        // IN (SELECT ...), (SELECT ...), EXISTS (SELECT ...)
};

struct SelectItem {
    NodePtr expr;
    QString alias;
};

struct OrderItem {
    NodePtr expr;
    bool descending = false;
};

// A table, a subquery or a parenthesised join as a FROM source.
struct FromSource {
    enum Kind { Table, Subquery, Group };
    Kind kind = Table;
    QString table;
    QString alias;
    QString file; // IN 'file'
    SelectPtr select;
    std::shared_ptr<FromItem> group;
    QString effectiveName() const { return alias.isEmpty() ? table : alias; }
};
using SourcePtr = std::shared_ptr<FromSource>;

struct JoinStep {
    QString type; // INNER, LEFT, RIGHT
    SourcePtr right;
    NodePtr on;
};

// One comma-separated entry of a FROM clause: a source and the joins on it.
struct FromItem {
    SourcePtr base;
    std::vector<JoinStep> joins;
};

struct Select {
    bool distinct = false;
    bool distinctRow = false;
    int top = -1;
    bool topPercent = false;
    std::vector<SelectItem> items;
    QString intoTable;
    QString intoFile;
    QString intoType; // IN '<location>' '<type>;': the file type the engine writes
    std::vector<FromItem> from;
    NodePtr where;
    std::vector<NodePtr> groupBy;
    NodePtr having;
    std::vector<OrderItem> orderBy; // of the whole UNION chain
    std::vector<std::pair<bool, SelectPtr>> unions; // (ALL, select)
};

struct Transform {
    NodePtr aggregate;
    SelectPtr select;
    NodePtr pivot;
    std::vector<NodePtr> pivotValues; // PIVOT ... IN (...)
};

struct Insert {
    QString table;
    QString file;
    QStringList columns;
    SelectPtr select;
    std::vector<NodePtr> values;
};

struct Update {
    std::vector<FromItem> targets; // UPDATE a, b, a INNER JOIN b ON ... names the join alone
    std::vector<std::pair<NodePtr, NodePtr>> assignments;
    NodePtr where;
};

struct Delete {
    QString qualifier; // t of DELETE t.*
    std::vector<FromItem> from;
    NodePtr where;
};

} // namespace zarfin::jet::sql
