// Walks the parsed Jet statement and writes the SQLite statement that means
// the same. Functions Jet has and SQLite lacks are the jet_* functions that
// registerFunctions() installs; text comparisons of expressions use the JET
// collation, as column comparisons do through their declared collation.
#include "platform/jet/sql/JetSql.h"

#include "platform/jet/JetError.h"
#include "platform/jet/sql/NativeDates.h"
#include "platform/jet/sql/Parser.h"
#include "platform/jet/sql/Quoting.h"

#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <functional>
#include <optional>

namespace zarfin::jet::sql {

namespace {

// Starts with a blank because it is appended directly to a finished expression.
const QString kCollate = QStringLiteral(" COLLATE \"JET\"");

// Doubles quotes inside the name and wraps it, so a name with blanks or one that is an SQL keyword
// stays a single identifier.
QString quoteName(QString name) {
    name.replace(u'"', QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

// Ends the translation with an error the caller sees as Jet's. Being noreturn, it may stand where
// a function would otherwise have to return a value, as at the end of Emitter::expr.
[[noreturn]] void untranslatable(const QString& construct) {
    throw JetError(3075, QStringLiteral("Nicht unterstützter Ausdruck in der SQL-Anweisung: %1.").arg(construct));
}

bool isComparison(const QString& op) {
    return op == u"="_qs || op == u"<>"_qs || op == u"<"_qs || op == u">"_qs || op == u"<="_qs || op == u">="_qs;
}

// Tells whether SQLite computes the node as a truth value of its own, 1 for true, which
// Emitter::value turns into Jet's -1. Only the node itself is looked at, not its operands. Of the
// calls just IsNull counts, because it is written as IS NULL; the result of a jet_ function such
// as jet_isdate is taken as it comes.
bool isBoolean(const Node& node) {
    switch (node.type) {
    case Node::Binary:
        return isComparison(node.text) || node.text == u"AND"_qs || node.text == u"OR"_qs || node.text == u"XOR"_qs;
    case Node::Unary:
        return node.text == u"NOT"_qs;
    case Node::Between:
    case Node::In:
    case Node::IsNull:
    case Node::Like:
    case Node::Exists:
        return true;
    case Node::Call:
        return node.text.compare(u"IsNull"_qs, Qt::CaseInsensitive) == 0;
    default:
        return false;
    }
}

// Date parts are whole numbers: Jet's Integer.
bool isDatePart(const Node& node) {
    // Emitter::sortKey leaves the collation off these calls, and translateTransform gives row
    // headings made of them the Integer type.
    static const QSet<QString> parts = {u"year"_qs, u"month"_qs, u"day"_qs, u"weekday"_qs,
                                        u"hour"_qs, u"minute"_qs, u"second"_qs, u"datepart"_qs};
    return node.type == Node::Call && parts.contains(node.text.toLower());
}

// Expects the Jet name in lower case; several of these, such as first or stdev, become jet_
// functions in the SQLite text.
bool isAggregateName(const QString& lower) {
    static const QSet<QString> names = {u"sum"_qs, u"count"_qs, u"avg"_qs, u"min"_qs, u"max"_qs, u"first"_qs,
                                        u"last"_qs, u"stdev"_qs, u"stdevp"_qs, u"var"_qs, u"varp"_qs};
    return names.contains(lower);
}

// Searches the node and its arguments at any depth, so CCur(Sum(x)) counts. The select of a
// subquery is not entered: an aggregate in there groups the subquery, not the statement around it.
bool hasAggregate(const NodePtr& node) {
    if (!node)
        return false;
    if (node->type == Node::Call && isAggregateName(node->text.toLower()))
        return true;
    for (const NodePtr& arg : node->args)
        if (hasAggregate(arg))
            return true;
    return false;
}

// Gathers pointers into the tree, in the order of the text; they hold only as long as the tree
// does. Columns inside a subquery's select are not reported, as they do not belong to this select.
void collectColumns(const NodePtr& node, std::vector<const Node*>& out) {
    if (!node)
        return;
    if (node->type == Node::Column || node->type == Node::Star)
        out.push_back(node.get());
    for (const NodePtr& arg : node->args)
        collectColumns(arg, out);
}

// Declared ahead because groups nest: collectSourceNames and collectTableNames call each other.
void collectTableNames(const FromItem& item, QStringList& out);

void collectSourceNames(const FromSource& source, QStringList& out) {
    if (source.kind == FromSource::Group)
        collectTableNames(*source.group, out);
    else
        out << source.effectiveName().toLower();
}

// Collects the names under which the sources of an item can be referred to, in lower case for
// comparing. A bracketed group has no entry of its own but adds those of its members.
void collectTableNames(const FromItem& item, QStringList& out) {
    collectSourceNames(*item.base, out);
    for (const JoinStep& join : item.joins)
        collectSourceNames(*join.right, out);
}

// The Jet idiom "FROM A, B, A LEFT JOIN B ON ..." means the join alone: plain
// tables that a join names again are dropped, and joins starting from a table
// an earlier join already holds are continued on that join.
std::vector<FromItem> mergeJoins(std::vector<FromItem> items) {
    std::vector<FromItem> merged;
    for (FromItem& item : items) {
        bool appended = false;
        if (!item.joins.empty() && item.base->kind == FromSource::Table) {
            // From "A JOIN B ON ..., B JOIN C ON ..." the second item starts at B, which the first
            // already holds, so its step is added there: A JOIN B JOIN C. Its base is not written
            // again, or B would appear twice.
            const QString base = item.base->effectiveName().toLower();
            for (FromItem& earlier : merged) {
                // Plain tables are no place to continue a join; the second pass drops them if a
                // join names them.
                if (earlier.joins.empty())
                    continue;
                QStringList names;
                collectTableNames(earlier, names);
                if (names.contains(base)) {
                    earlier.joins.insert(earlier.joins.end(), item.joins.begin(), item.joins.end());
                    appended = true;
                    break;
                }
            }
        }
        if (!appended)
            merged.push_back(std::move(item));
    }
    // Names are gathered only after all items are merged, because a plain table may stand before
    // the join that names it. For "A, B, A LEFT JOIN B" this gives a and b, and both plain entries
    // go.
    QStringList joined;
    for (const FromItem& item : merged)
        if (!item.joins.empty())
            collectTableNames(item, joined);
    std::vector<FromItem> result;
    for (FromItem& item : merged) {
        // Only plain tables are dropped; derived tables and bracketed groups stay as separate
        // items even under a name that a join uses.
        if (item.joins.empty() && item.base->kind == FromSource::Table
            && joined.contains(item.base->effectiveName().toLower()))
            continue;
        result.push_back(std::move(item));
    }
    return result;
}

// How one Jet function is written. Emitter::call checks the number of arguments before it calls
// write, so write may index the first minArgs entries directly but has to read the optional ones
// with a default.
struct FunctionSpec {
    int minArgs;
    int maxArgs;
    std::function<QString(const QStringList&)> write;
};

// Joins finished argument texts into a call, such as jet_left("name", 2). Inside Emitter the
// member of the same name hides this one.
QString call(const char* name, const QStringList& args) {
    return QLatin1String(name) + u'(' + args.join(QStringLiteral(", ")) + u')';
}

// jet_concat takes a limited number of operands: a longer chain becomes a shallow tree of calls.
QString concatenation(QStringList operands) {
    // Each round packs neighbouring operands into calls, keeping their order, until one call can
    // take the rest. With a limit of 100, 250 operands become three calls of 100, 100 and 50, then
    // one call around them. The limit has to be at least 2, or the list would not shrink.
    while (operands.size() > kMostConcatOperands) {
        QStringList groups;
        for (qsizetype i = 0; i < operands.size(); i += kMostConcatOperands)
            groups << call("jet_concat", operands.mid(i, kMostConcatOperands));
        operands = groups;
    }
    return call("jet_concat", operands);
}

// The returned function keeps the bare pointer, so name has to outlive the table; string literals
// do.
std::function<QString(const QStringList&)> plain(const char* name) {
    return [name](const QStringList& args) { return call(name, args); };
}

// The functions a statement may call, under their lower-case names without a trailing $. A name
// that is absent here ends the translation with error 3085.
const QHash<QString, FunctionSpec>& functions() {
    static const QHash<QString, FunctionSpec> table = {
        {u"iif"_qs, {2, 3, [](const QStringList& a) {
             // CASE takes a NULL condition as not met and goes to ELSE. Without a third argument
             // the result is NULL in that case.
             return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(a[0], a[1], a.value(2, u"NULL"_qs));
         }}},
        {u"isnull"_qs, {1, 1, [](const QStringList& a) { return QStringLiteral("(%1 IS NULL)").arg(a[0]); }}},
        {u"nz"_qs, {1, 2, [](const QStringList& a) { return call("coalesce", {a[0], a.value(1, u"''"_qs)}); }}},
        {u"isdate"_qs, {1, 1, plain("jet_isdate")}},
        {u"isnumeric"_qs, {1, 1, plain("jet_isnumeric")}},
        {u"trim"_qs, {1, 1, plain("trim")}},
        {u"ltrim"_qs, {1, 1, plain("ltrim")}},
        {u"rtrim"_qs, {1, 1, plain("rtrim")}},
        {u"left"_qs, {2, 2, plain("jet_left")}},
        {u"right"_qs, {2, 2, plain("jet_right")}},
        {u"mid"_qs, {2, 3, plain("jet_mid")}},
        {u"len"_qs, {1, 1, plain("jet_len")}},
        {u"ucase"_qs, {1, 1, plain("jet_ucase")}},
        {u"lcase"_qs, {1, 1, plain("jet_lcase")}},
        {u"instr"_qs, {2, 4, plain("jet_instr")}},
        {u"replace"_qs, {3, 3, plain("jet_replace")}},
        {u"space"_qs, {1, 1, plain("jet_space")}},
        {u"string"_qs, {2, 2, plain("jet_string")}},
        {u"chr"_qs, {1, 1, plain("jet_chr")}},
        {u"asc"_qs, {1, 1, plain("jet_asc")}},
        {u"val"_qs, {1, 1, plain("jet_val")}},
        {u"str"_qs, {1, 1, plain("jet_str")}},
        {u"cstr"_qs, {1, 1, plain("jet_cstr")}},
        {u"cint"_qs, {1, 1, plain("jet_cint")}},
        {u"clng"_qs, {1, 1, plain("jet_cint")}},
        {u"cdbl"_qs, {1, 1, plain("jet_cdbl")}},
        {u"csng"_qs, {1, 1, plain("jet_cdbl")}},
        {u"ccur"_qs, {1, 1, plain("jet_ccur")}},
        {u"cdate"_qs, {1, 1, plain("jet_cdate")}},
        {u"cbool"_qs, {1, 1, plain("jet_cbool")}},
        {u"int"_qs, {1, 1, plain("jet_int")}},
        {u"fix"_qs, {1, 1, plain("jet_fix")}},
        {u"abs"_qs, {1, 1, plain("abs")}},
        {u"round"_qs, {1, 2, plain("jet_round")}},
        {u"roundhalfup"_qs, {1, 2, plain("jet_roundhalfup")}},
        {u"sgn"_qs, {1, 1, plain("jet_sgn")}},
        {u"format"_qs, {1, 2, plain("jet_format")}},
        {u"year"_qs, {1, 1, plain("jet_year")}},
        {u"month"_qs, {1, 1, plain("jet_month")}},
        {u"day"_qs, {1, 1, plain("jet_day")}},
        {u"weekday"_qs, {1, 2, plain("jet_weekday")}},
        {u"hour"_qs, {1, 1, plain("jet_hour")}},
        {u"minute"_qs, {1, 1, plain("jet_minute")}},
        {u"second"_qs, {1, 1, plain("jet_second")}},
        {u"date"_qs, {0, 0, plain("jet_date")}},
        {u"now"_qs, {0, 0, plain("jet_now")}},
        {u"time"_qs, {0, 0, plain("jet_time")}},
        {u"dateserial"_qs, {3, 3, plain("jet_dateserial")}},
        {u"datevalue"_qs, {1, 1, plain("jet_datevalue")}},
        {u"timeserial"_qs, {3, 3, plain("jet_timeserial")}},
        {u"dateadd"_qs, {3, 3, plain("jet_dateadd")}},
        {u"datediff"_qs, {3, 4, plain("jet_datediff")}},
        {u"datepart"_qs, {2, 3, plain("jet_datepart")}},
        {u"sum"_qs, {1, 1, plain("sum")}},
        {u"count"_qs, {1, 1, plain("count")}},
        {u"avg"_qs, {1, 1, plain("avg")}},
        {u"min"_qs, {1, 1, plain("min")}},
        {u"max"_qs, {1, 1, plain("max")}},
        {u"first"_qs, {1, 1, plain("jet_first")}},
        {u"last"_qs, {1, 1, plain("jet_last")}},
        {u"stdev"_qs, {1, 1, plain("jet_stdev")}},
        {u"stdevp"_qs, {1, 1, plain("jet_stdevp")}},
        {u"var"_qs, {1, 1, plain("jet_var")}},
        {u"varp"_qs, {1, 1, plain("jet_varp")}},
    };
    return table;
}

// Writes the parsed tree as SQLite text and serves for one statement: the counters and flags below
// run through all its selects and are not reset. Results besides the text are left in the public
// fields, to be read after the select has been written. The context is held by reference and has
// to outlive the emitter.
class Emitter {
public:
    explicit Emitter(Context& context) : context_(context) {}

    // Once the context has been asked for a schema or for columns this stays true, and
    // translateUncached then marks the statement as not to be cached.
    bool usedContext() const { return usedContext_; }

    QString expr(const NodePtr& node);
    // The form for values that are shown or stored: a = 1 becomes -("a" = 1), so true comes out as
    // -1. Conditions go through expr, where the sign makes no difference.
    QString value(const NodePtr& node) { return isBoolean(*node) ? u"-"_qs + expr(node) : expr(node); }
    QString select(const Select& select);
    QString source(const FromSource& source);
    QString fromItem(const FromItem& item);
    QString tableName(const QString& table, const QString& file);
    QString schemaOf(const QString& file);
    QStringList columnsOf(const QString& table, const QString& schema);
    QString owningTable(const Node& column, const QStringList& tables, const QHash<QString, QString>& schemas);

    // Head and tail come back apart because select puts a rank() column between the select list
    // and FROM, and repeats the tail in the subqueries that count rows for TOP.
    QString core(const Select& select, QString& tail);
    QString orderBy(const std::vector<OrderItem>& order);
    QString sortKey(const NodePtr& node);

    // Keyed by the lower-case column name; only columns whose whole expression is a conversion
    // call have an entry.
    QHash<QString, JetType> computedTypes; // of the outermost select's columns, see Translation
    QStringList itemNames;                 // the outermost select's column names, as written
    QStringList lastNames;                 // the column names of the select last written by core (empty for *)

private:
    QString call(const Node& node);
    QString comparand(const NodePtr& node, bool collate);

    Context& context_;
    bool usedContext_ = false;
    // Numbers unnamed columns as Expr1000, Expr1001 and so on. It runs on through subqueries and
    // unions, so a name is not given out twice in one statement.
    int exprNumber_ = 1000;
    // The number of selects being written at the moment; above zero, core is inside another
    // select.
    int depth_ = 0;
    // Set when the first select at depth zero is done, so the later parts of a UNION do not add
    // their names and types.
    bool typesTaken_ = false;
};

// The result type of a conversion function; none for any other expression.
std::optional<JetType> conversionType(const Node& node) {
    // Only the outermost call counts: CInt(x) is Integer, while CInt(x) + 1 has no type here.
    if (node.type != Node::Call)
        return std::nullopt;
    static const QHash<QString, JetType> types = {
        {u"cbool"_qs, JetType::Boolean}, {u"cbyte"_qs, JetType::Byte},   {u"cint"_qs, JetType::Integer},
        {u"clng"_qs, JetType::Long},     {u"ccur"_qs, JetType::Currency}, {u"csng"_qs, JetType::Single},
        {u"cdbl"_qs, JetType::Double},   {u"cdate"_qs, JetType::Date},    {u"cstr"_qs, JetType::Text}};
    const auto found = types.constFind(node.text.toLower());
    if (found == types.constEnd())
        return std::nullopt;
    return *found;
}

QString Emitter::schemaOf(const QString& file) {
    // The schema name in the text comes from this context, so the finished statement must not be
    // reused with another one.
    usedContext_ = true;
    return context_.attach(file);
}

QString Emitter::tableName(const QString& table, const QString& file) {
    // A table without a file goes out bare; one from a file is written as schema and name, which
    // has the file attached on the way.
    if (file.isEmpty())
        return quoteName(table);
    return quoteName(schemaOf(file)) + u'.' + quoteName(table);
}

QStringList Emitter::columnsOf(const QString& table, const QString& schema) {
    // The answer depends on the database as it is now, so a statement built on it cannot be
    // cached.
    usedContext_ = true;
    QString sql = QStringLiteral("SELECT name FROM pragma_table_info(%1").arg(quoted(table));
    if (!schema.isEmpty())
        sql += u", "_qs + quoted(schema);
    QStringList columns;
    for (const QVariant& v : context_.firstColumn(sql + u')'))
        columns << v.toString();
    // SQLite gives no rows for a table it does not know instead of an error, so an empty list is
    // reported as a missing table.
    if (columns.isEmpty())
        throw JetError(3078, QStringLiteral("Das Microsoft Jet-Datenbankmodul findet die Eingabetabelle oder Abfrage '%1' nicht.").arg(table));
    return columns;
}

// The entry of a table list that a qualifier names (names compare without case).
QString listedTable(const QStringList& tables, const QString& name) {
    // Returns the spelling of the list, not of the reference, so that callers can go on comparing
    // exactly and look up schemas by it. An unknown name comes back unchanged, and the caller has
    // to notice it.
    for (const QString& table : tables)
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return name;
}

// The table of a list whose field a column reference names.
QString Emitter::owningTable(const Node& column, const QStringList& tables, const QHash<QString, QString>& schemas) {
    // With a qualifier no query is needed: the part before the field is the table, in a.b.field
    // thus b.
    if (column.name.size() > 1)
        return listedTable(tables, column.name.at(column.name.size() - 2));
    // Without a qualifier the tables are asked one after the other, and the first that has the
    // field wins, so the order of the list matters.
    for (const QString& table : tables)
        for (const QString& field : columnsOf(table, schemas.value(table)))
            if (field.compare(column.name.last(), Qt::CaseInsensitive) == 0)
                return table;
    throw JetError(3265, QStringLiteral("Element in dieser Auflistung nicht gefunden: %1.").arg(column.name.last()));
}

QString Emitter::comparand(const NodePtr& node, bool collate) {
    QString text = expr(node);
    return collate ? text + kCollate : text;
}

// Writes one expression by recursion. Each operator is put in parentheses of its own or becomes a
// function call, so the grouping of the tree holds whatever precedence SQLite gives its operators.
// Literals and parameters are copied as the parser left them. The node must not be null.
QString Emitter::expr(const NodePtr& node) {
    const auto& a = node->args;
    switch (node->type) {
    case Node::Literal:
    case Node::Parameter:
        return node->text;
    case Node::Column: {
        QStringList parts;
        for (const QString& part : node->name)
            parts << quoteName(part);
        return parts.join(u'.');
    }
    case Node::Star: {
        if (node->name.isEmpty())
            return QStringLiteral("*");
        QStringList parts;
        for (const QString& part : node->name)
            parts << quoteName(part);
        return parts.join(u'.') + QStringLiteral(".*");
    }
    case Node::Unary:
        // The parser's unary nodes are taken as NOT or minus; whatever is not NOT is written as a
        // sign change.
        return node->text == u"NOT"_qs ? QStringLiteral("(NOT %1)").arg(expr(a[0])) : QStringLiteral("(-%1)").arg(expr(a[0]));
    case Node::Binary: {
        const QString& op = node->text;
        if (isComparison(op)) {
            // Expressions carry no collation of their own; compare their text like Jet.
            const bool collate = a[0]->type != Node::Column && a[1]->type != Node::Column;
            // A COLLATE after the right operand is enough, since SQLite applies it to the whole
            // comparison: (jet_left("name", 2) = 'ab' COLLATE "JET"). If either side is a column,
            // its declared collation is left to decide.
            return u'(' + expr(a[0]) + u' ' + op + u' ' + comparand(a[1], collate) + u')';
        }
        if (op == u"AND"_qs || op == u"OR"_qs)
            return u'(' + expr(a[0]) + u' ' + op + u' ' + expr(a[1]) + u')';
        // Both sides are first reduced to 0 or 1. Compared directly, two true values such as -1
        // and 1 would differ and give true.
        if (op == u"XOR"_qs)
            return QStringLiteral("((%1 <> 0) <> (%2 <> 0))").arg(expr(a[0]), expr(a[1]));
        if (op == u"*"_qs)
            return QStringLiteral("(%1 * %2)").arg(expr(a[0]), expr(a[1]));
        if (op == u"&"_qs) {
            // The node may hold a whole chain of operands, not just two; they are passed on
            // together so the calls stay shallow.
            QStringList operands;
            for (const NodePtr& operand : a)
                operands << expr(operand);
            return concatenation(operands);
        }
        static const QHash<QString, QString> functionsOf = {
            {u"+"_qs, u"jet_add"_qs}, {u"-"_qs, u"jet_sub"_qs}, {u"/"_qs, u"jet_div"_qs},
            {u"\\"_qs, u"jet_idiv"_qs}, {u"MOD"_qs, u"jet_mod"_qs}, {u"^"_qs, u"jet_pow"_qs}};
        return functionsOf.value(op) + u'(' + expr(a[0]) + u", "_qs + expr(a[1]) + u')';
    }
    case Node::Between: {
        // SQLite reads x BETWEEN y AND z as two comparisons with x on the left, so the collation
        // on x governs both bounds.
        const bool collate = a[0]->type != Node::Column;
        return u'(' + comparand(a[0], collate) + (node->negated ? u" NOT BETWEEN "_qs : u" BETWEEN "_qs) + expr(a[1])
            + u" AND "_qs + expr(a[2]) + u')';
    }
    case Node::In: {
        // For IN the collation of the left operand decides, so it is put on the tested value and
        // not on the list.
        const bool collate = a[0]->type != Node::Column;
        QString text = u'(' + comparand(a[0], collate) + (node->negated ? u" NOT IN ("_qs : u" IN ("_qs);
        if (node->select) {
            text += select(*node->select);
        } else {
            // The first argument is the tested value; the list starts at the second.
            QStringList items;
            for (size_t i = 1; i < a.size(); ++i)
                items << expr(a[i]);
            text += items.join(u", "_qs);
        }
        return text + u"))"_qs;
    }
    case Node::IsNull:
        return u'(' + expr(a[0]) + (node->negated ? u" IS NOT NULL)"_qs : u" IS NULL)"_qs);
    case Node::Like:
        // SQLite's own LIKE has % and _ as wildcards where Jet has * and ?, so the test goes to
        // jet_like with the value first and the pattern second.
        return (node->negated ? u"(NOT jet_like("_qs : u"(jet_like("_qs) + expr(a[0]) + u", "_qs + expr(a[1]) + u"))"_qs;
    case Node::Subquery:
        return u'(' + select(*node->select) + u')';
    case Node::Exists:
        return u"EXISTS ("_qs + select(*node->select) + u')';
    case Node::Call:
        return call(*node);
    }
    untranslatable(QStringLiteral("Ausdruck"));
}

QString Emitter::call(const Node& node) {
    // Left$ and Left share one entry. The error texts below still show the name as it was written.
    QString name = node.text.toLower();
    if (name.endsWith(u'$'))
        name.chop(1);
    const auto found = functions().constFind(name);
    if (found == functions().constEnd())
        throw JetError(3085, QStringLiteral("Undefinierte Funktion '%1' in Ausdruck.").arg(node.text));
    const int count = int(node.args.size());
    // Checked before write runs, because the writers index their required arguments without a test
    // of their own.
    if (count < found->minArgs || count > found->maxArgs)
        throw JetError(3075, QStringLiteral("Falsche Anzahl von Argumenten für die Funktion '%1'.").arg(node.text));
    // The pattern has to be known while translating, hence a literal, and the value a bare column.
    // Where nativeDateFormat has no answer, the normal jet_format call is written.
    if (name == u"format"_qs && count == 2 && node.args[0]->type == Node::Column && node.args[1]->type == Node::Literal) {
        // Format of a stored date without a function call per row.
        if (std::optional<QString> native = nativeDateFormat(expr(node.args[0]), node.args[1]->text))
            return *native;
    }
    QStringList args;
    for (const NodePtr& arg : node.args) {
        // The one star allowed as an argument is the bare one of Count(*); Count(t.*) is refused
        // like any other.
        if (arg->type == Node::Star && !(name == u"count"_qs && arg->name.isEmpty()))
            untranslatable(node.text + QStringLiteral("(*)"));
        args << expr(arg);
    }
    return found->write(args);
}

QString Emitter::source(const FromSource& source) {
    QString text;
    switch (source.kind) {
    case FromSource::Table:
        // A table from another file without an alias gets its own name as one, so columns
        // qualified with the table name refer to it.
        text = tableName(source.table, source.file);
        if (!source.file.isEmpty() && source.alias.isEmpty())
            text += u" AS "_qs + quoteName(source.table);
        break;
    case FromSource::Subquery:
        text = u'(' + select(*source.select) + u')';
        break;
    // The brackets stay, so a join nested in the statement is joined in the same order here.
    case FromSource::Group:
        text = u'(' + fromItem(*source.group) + u')';
        break;
    }
    if (!source.alias.isEmpty())
        text += u" AS "_qs + quoteName(source.alias);
    return text;
}

QString Emitter::fromItem(const FromItem& item) {
    // The steps follow in their order, so each one joins to the result of all before it.
    QString text = source(*item.base);
    for (const JoinStep& join : item.joins)
        text += u' ' + join.type + u" JOIN "_qs + source(*join.right) + u" ON "_qs + expr(join.on);
    return text;
}

// An expression grouped or sorted by: texts compare like Jet's. A column has
// its declared collation, and a date part is a number, which sorts the same
// without one (a grouping of it stays a grouping of whole numbers).
QString Emitter::sortKey(const NodePtr& node) {
    const bool collated = node->type != Node::Column && !isDatePart(*node);
    return collated ? expr(node) + kCollate : expr(node);
}

QString Emitter::orderBy(const std::vector<OrderItem>& order) {
    QStringList items;
    for (const OrderItem& item : order) {
        // A literal goes out bare, because ORDER BY 2 names the second column of the result rather
        // than a value.
        const QString text = item.expr->type == Node::Literal ? expr(item.expr) : sortKey(item.expr);
        items << (item.descending ? text + u" DESC"_qs : text);
    }
    return items.join(u", "_qs);
}

// SELECT list and the clauses from FROM to HAVING; tail receives the latter.
QString Emitter::core(const Select& s, QString& tail) {
    // Subqueries are written inside; only the first select at the top names the columns.
    const bool top = depth_ == 0 && !typesTaken_;
    // Selects nested in FROM, in conditions or in the list come back here at a greater depth. The
    // guard lowers the count on an exception too.
    ++depth_;
    const auto leave = qScopeGuard([this] { --depth_; });
    std::vector<FromItem> from = mergeJoins(s.from);
    // Cleared first because translateTransform passes the same string several times; a select
    // without FROM has just its later clauses in it.
    tail.clear();
    if (!from.empty()) {
        QStringList items;
        for (const FromItem& item : from)
            items << fromItem(item);
        tail += u" FROM "_qs + items.join(u", "_qs);
    }
    if (s.where)
        tail += u" WHERE "_qs + expr(s.where);
    QStringList groups;
    for (const NodePtr& group : s.groupBy)
        groups << sortKey(group);
    // DISTINCTROW is passed over in a select that groups or aggregates, and DISTINCT takes
    // precedence over it.
    bool aggregated = !s.groupBy.empty() || s.having;
    for (const SelectItem& item : s.items)
        aggregated = aggregated || hasAggregate(item.expr);
    if (s.distinctRow && !aggregated && !s.distinct) {
        // DISTINCTROW: one row per combination of the records whose fields
        // are shown; a table that only filters does not multiply them.
        QStringList tables;
        QHash<QString, QString> schemas;
        bool plainTables = true;
        // A std::function because it calls itself for bracketed groups. Derived tables are only
        // noted, since they matter only if more than one table is counted.
        std::function<void(const FromItem&)> collect = [&](const FromItem& item) {
            auto add = [&](const FromSource& src) {
                if (src.kind == FromSource::Group)
                    collect(*src.group);
                else if (src.kind == FromSource::Table) {
                    tables << src.effectiveName();
                    schemas.insert(src.effectiveName(), src.file.isEmpty() ? QString() : schemaOf(src.file));
                } else
                    plainTables = false;
            };
            add(*item.base);
            for (const JoinStep& join : item.joins)
                add(*join.right);
        };
        for (const FromItem& item : from)
            collect(item);
        // With a single table each record already gives one row, so nothing has to be grouped.
        if (tables.size() > 1) {
            if (!plainTables)
                untranslatable(QStringLiteral("DISTINCTROW mit Unterabfrage in FROM"));
            QStringList shown;
            std::vector<const Node*> columns;
            for (const SelectItem& item : s.items)
                collectColumns(item.expr, columns);
            for (const Node* column : columns) {
                // A bare star shows all tables, which makes the lists equally long and leaves the
                // rows ungrouped.
                if (column->type == Node::Star && column->name.isEmpty()) {
                    shown = tables;
                    break;
                }
                const QString table = column->type == Node::Star ? listedTable(tables, column->name.last())
                                                                 : owningTable(*column, tables, schemas);
                if (!shown.contains(table))
                    shown << table;
            }
            // For SELECT DISTINCTROW a.x FROM a INNER JOIN b, only a is shown, and GROUP BY
            // "a".rowid gives one row per record of a however many records of b match. If all
            // tables are shown, each combination is already a row of its own.
            if (shown.size() < tables.size())
                for (const QString& table : shown)
                    groups << quoteName(table) + QStringLiteral(".rowid");
        }
    }
    // The clauses are appended in the order SQL demands: WHERE, GROUP BY, HAVING.
    if (!groups.isEmpty())
        tail += u" GROUP BY "_qs + groups.join(u", "_qs);
    if (s.having)
        tail += u" HAVING "_qs + expr(s.having);

    QStringList items;
    QStringList names;
    for (const SelectItem& item : s.items) {
        QString text = value(item.expr);
        QString name = item.alias;
        if (!item.alias.isEmpty())
            text += u" AS "_qs + quoteName(item.alias);
        else if (item.expr->type != Node::Column && item.expr->type != Node::Star) {
            // Expressions without an alias get a generated name; plain columns and stars keep
            // theirs.
            name = QStringLiteral("Expr%1").arg(exprNumber_++);
            text += QStringLiteral(" AS \"%1\"").arg(name);
        }
        if (top) {
            // Keyed by the final name, generated ones included, so CDate(x) without an alias is
            // found under expr1000.
            if (const auto type = conversionType(*item.expr))
                computedTypes.insert(name.toLower(), *type);
            // For a plain column this is the last part of its name. A bare star has no parts;
            // value() then gives an empty string instead of reading out of range.
            itemNames << (name.isEmpty() ? item.expr->name.value(item.expr->name.size() - 1) : name);
        }
        names << (name.isEmpty() && item.expr->type == Node::Column ? item.expr->name.value(item.expr->name.size() - 1) : name);
        items << text;
    }
    // A star leaves an empty entry, and then the list no longer tells the columns, so it is
    // dropped altogether; rankableInOnePass refuses an empty list.
    lastNames = names.contains(QString()) ? QStringList() : names;
    // Set only now, after the items, so it marks the first select at the top as done.
    typesTaken_ = typesTaken_ || top;
    return (s.distinct ? u"SELECT DISTINCT "_qs : u"SELECT "_qs) + items.join(u", "_qs);
}

// Whether a grouped TOP with ties can rank its rows in the same pass: its
// columns have names of their own that the ranking's columns do not take.
bool rankableInOnePass(const Select& s, const QStringList& names) {
    bool aggregated = !s.groupBy.empty() || s.having;
    for (const SelectItem& item : s.items)
        aggregated = aggregated || hasAggregate(item.expr);
    // A select without grouping takes the other way in select, and so does one whose columns are
    // not known by name.
    if (!aggregated || names.isEmpty())
        return false;
    // The outer select refers to the columns by name, so a name used twice, or one of the two
    // ranking names, would be ambiguous. SQLite compares names without case, hence the lower case.
    QSet<QString> seen{u"jet_rank"_qs, u"jet_count"_qs};
    for (const QString& name : names)
        if (seen.contains(name.toLower()))
            return false;
        else
            seen.insert(name.toLower());
    return true;
}

QString Emitter::select(const Select& s) {
    QString tail;
    const QString head = core(s, tail);
    // Copied at once, because writing a union part or a subquery in ORDER BY runs core again and
    // overwrites lastNames.
    const QStringList names = lastNames;
    QString text = head + tail;
    // The parts follow in their order; ORDER BY comes after the last one and sorts the whole
    // union.
    for (const auto& [all, next] : s.unions) {
        if (next->top >= 0)
            untranslatable(QStringLiteral("TOP in UNION"));
        QString nextTail;
        text += (all ? u" UNION ALL "_qs : u" UNION "_qs) + core(*next, nextTail) + nextTail;
    }
    if (!s.orderBy.empty())
        text += u" ORDER BY "_qs + orderBy(s.orderBy);
    // A negative top means the statement has none; TOP 0 goes on and becomes a limit of 0.
    if (s.top < 0)
        return text;
    if (!s.unions.empty())
        untranslatable(QStringLiteral("TOP in UNION"));
    const QString n = QString::number(s.top);
    // Without an order there are no ties, so a plain LIMIT will do.
    if (s.orderBy.empty()) {
        if (!s.topPercent)
            return text + u" LIMIT "_qs + n;
        // The integer division rounds up: 25 percent of 7 rows is (7 * 25 + 99) / 100 = 2. The
        // subquery repeats the clauses of the tail to count the rows.
        return text + QStringLiteral(" LIMIT (SELECT (count(*) * %1 + 99) / 100 FROM (SELECT 1%2))").arg(n, tail);
    }
    // The ranking counts rows from the tail, which does not hold the DISTINCT, so its bound would
    // not fit the distinct rows.
    if (s.distinct)
        untranslatable(QStringLiteral("TOP mit DISTINCT und ORDER BY"));
    // Jet returns the rows that tie with the last one as well.
    if (rankableInOnePass(s, names)) {
        // A grouping is computed once: ranked, then cut at the bound.
        QStringList columns;
        // The outer select names the columns one by one, which keeps jet_rank and jet_count out of
        // the result.
        for (const QString& name : names)
            columns << quoteName(name);
        const QString bound = s.topPercent ? QStringLiteral("(\"jet_count\" * %1 + 99) / 100").arg(n) : n;
        // rank() gives equal rows the same number: for TOP 2 over 9, 7, 7, 5 the ranks are 1, 2,
        // 2, 4, and the bound 2 keeps three rows. The outer ORDER BY is needed because the order
        // of an inner query does not carry over.
        return u"SELECT "_qs + columns.join(u", "_qs) + u" FROM ("_qs + head + u", rank() OVER (ORDER BY "_qs
            + orderBy(s.orderBy) + u") AS \"jet_rank\""_qs
            + (s.topPercent ? u", count(*) OVER () AS \"jet_count\""_qs : QString()) + tail
            + u") WHERE \"jet_rank\" <= "_qs + bound + u" ORDER BY \"jet_rank\""_qs;
    }
    // Here the ranking only counts. The limit becomes the number of rows whose rank is within the
    // bound, three for TOP 2 over 9, 7, 7, 5, and the ordered statement is cut there.
    const QString bound = s.topPercent ? QStringLiteral("(c * %1 + 99) / 100").arg(n) : n;
    return text
        + QStringLiteral(" LIMIT (SELECT count(*) FROM (SELECT rank() OVER (ORDER BY %1) AS r, count(*) OVER () AS c%2) WHERE r <= %3)")
              .arg(orderBy(s.orderBy), tail, bound);
}

Translation translateSelect(Parser& parser, Emitter& emitter) {
    SelectPtr select = parser.parseSelectStatement();
    Translation t;
    const QString sql = emitter.select(*select);
    // Read after select(), which fills the types while writing.
    t.computedTypes = emitter.computedTypes;
    if (select->intoTable.isEmpty()) {
        t.kind = Kind::Select;
        t.sql = sql;
        return t;
    }
    // In both forms of INTO the SQL stays the bare select; only the target recorded beside it
    // differs.
    t.kind = Kind::SelectInto;
    if (!select->intoType.isEmpty()) {
        const QString type = select->intoType.trimmed().toUpper();
        // The type is compared trimmed and in upper case, with its semicolon. Any other type is
        // refused with Jet's error for a missing driver.
        if (type != u"TEXT;"_qs && type != u"HTML EXPORT;"_qs && type != u"EXCEL 5.0;"_qs)
            throw JetError(3170, QStringLiteral("Installierbares ISAM nicht gefunden: '%1'.").arg(select->intoType));
        t.exportTarget = ExportTarget{select->intoFile, select->intoTable, type};
        t.sql = sql;
        return t;
    }
    // The engine creates the table with the fields' Jet types and fills it.
    t.intoTable = select->intoFile.isEmpty() ? select->intoTable : emitter.tableName(select->intoTable, select->intoFile);
    t.sql = sql;
    return t;
}

// TRANSFORM a SELECT h FROM ... GROUP BY k PIVOT p [IN (...)]: one pass grouped
// by k and p that the engine pivots (see Crosstab), instead of a pass for the
// column values and one aggregate per column.
Translation translateTransform(Parser& parser, Emitter& emitter) {
    const Transform transform = parser.parseTransform();
    const Select& s = *transform.select;
    // These clauses would change which rows or groups exist, which the single grouped pass below
    // has no place for.
    if (s.top >= 0 || !s.unions.empty() || s.distinct || !s.intoTable.isEmpty() || s.having)
        untranslatable(QStringLiteral("TRANSFORM mit TOP, DISTINCT, INTO, HAVING oder UNION"));
    if (s.groupBy.empty())
        untranslatable(QStringLiteral("TRANSFORM ohne GROUP BY"));
    bool aggregatedHeadings = false;
    for (const SelectItem& item : s.items)
        aggregatedHeadings = aggregatedHeadings || hasAggregate(item.expr);
    if (aggregatedHeadings && !s.orderBy.empty())
        untranslatable(QStringLiteral("TRANSFORM mit ORDER BY und Aggregat in der Zeilenüberschrift"));

    // The two counts tell how a row of the cells is laid out: first the keys, then the headings
    // unless they aggregate, then jet_column and jet_value.
    Crosstab crosstab;
    crosstab.keys = int(s.groupBy.size());
    crosstab.headings = int(s.items.size());
    std::vector<SelectItem> keys;
    for (size_t i = 0; i < s.groupBy.size(); ++i)
        keys.push_back(SelectItem{s.groupBy[i], QStringLiteral("jet_key%1").arg(i)});
    // The groups in their order (the statement's own first), so the cells of a row follow each other.
    QStringList order;
    // The group keys follow the statement's own order, so rows equal in that order still stay
    // together by group.
    if (!s.orderBy.empty())
        order << emitter.orderBy(s.orderBy);
    for (const NodePtr& group : s.groupBy)
        order << emitter.sortKey(group);
    const QString orderBy = u" ORDER BY "_qs + order.join(u", "_qs);

    QString tail;
    // An aggregate in a heading is meant per row of the result. Grouped by the pivot as well it
    // would be computed per cell, so the headings get a query of their own, grouped by the keys
    // alone and in the same order.
    if (aggregatedHeadings) {
        Select headings = s;
        headings.items = keys;
        headings.items.insert(headings.items.end(), s.items.begin(), s.items.end());
        crosstab.headingRows = emitter.core(headings, tail) + tail + orderBy;
    }
    // A copy of the select: lists can be changed freely, but the expression nodes are shared with
    // the original and must stay as they are.
    Select cells = s;
    cells.orderBy.clear();
    cells.items = keys;
    if (!aggregatedHeadings)
        cells.items.insert(cells.items.end(), s.items.begin(), s.items.end());
    // The pivot is the last group, which the order of the cells below has to match.
    cells.groupBy.push_back(transform.pivot);
    QString text = emitter.core(cells, tail);

    QString column = emitter.expr(transform.pivot);
    if (!transform.pivotValues.empty()) {
        // With a list, jet_column is the position in the list instead of the value: PIVOT m IN (1,
        // 2) gives CASE "m" WHEN 1 THEN 0 WHEN 2 THEN 1 END. A value outside the list gets NULL.
        crosstab.listed = true;
        const QString pivot = column;
        // The pivot is computed once per row and compared with each listed value.
        column = u"CASE "_qs + emitter.sortKey(transform.pivot);
        QString nullColumn;
        for (size_t i = 0; i < transform.pivotValues.size(); ++i) {
            const Node& v = *transform.pivotValues[i];
            if (v.type != Node::Literal)
                untranslatable(QStringLiteral("PIVOT IN mit Ausdruck"));
            QString name = v.text;
            // Takes the quotes off a text literal and undoubles those inside, so 'O''Neil' names
            // the column O'Neil.
            if (name.startsWith(u'\''))
                name = name.mid(1, name.size() - 2).replace(u"''"_qs, u"'"_qs);
            const bool null = v.text == u"NULL"_qs;
            crosstab.listedColumns << (null ? u"<>"_qs : name);
            // CASE compares with equality, which NULL does not fulfil even against NULL. Its
            // position is therefore kept aside and tested with IS NULL around the CASE.
            if (null)
                nullColumn = QString::number(i);
            else
                column += u" WHEN "_qs + v.text + u" THEN "_qs + QString::number(i);
        }
        column += u" END"_qs;
        if (!nullColumn.isEmpty())
            column = u"(CASE WHEN "_qs + pivot + u" IS NULL THEN "_qs + nullColumn + u" ELSE "_qs + column + u" END)"_qs;
    }
    // Ordered as grouped (the pivot last), SQLite sorts the cells once for both.
    const QString cellsOrder = orderBy + u", "_qs + emitter.sortKey(transform.pivot);
    // tail still belongs to the cells here; it has to be used before the argument query below
    // overwrites it.
    crosstab.cells = text + u", "_qs + column + u" AS \"jet_column\", "_qs + emitter.expr(transform.aggregate)
        + u" AS \"jet_value\""_qs + tail + cellsOrder;

    const Node& aggregate = *transform.aggregate;
    // A single aggregate is described by its name and what it is applied to, from which
    // aggregateType can work out the type of the cells. Count(*) has only the name, as a star is
    // neither a column nor a conversion.
    if (aggregate.type == Node::Call && aggregate.args.size() == 1 && isAggregateName(aggregate.text.toLower())) {
        crosstab.aggregate = aggregate.text.toLower();
        if (aggregate.args[0]->type == Node::Column) {
            // Leaves a select of the bare field over the same FROM: conditions, groups and order
            // are taken off the copy.
            Select argument = s;
            argument.items = {SelectItem{aggregate.args[0], {}}};
            argument.where.reset();
            argument.groupBy.clear();
            argument.orderBy.clear();
            argument.distinctRow = false;
            crosstab.argument = emitter.core(argument, tail) + tail;
        } else if (const auto type = conversionType(*aggregate.args[0])) {
            // Sum(CCur(x)) keeps the name sum and the type Currency; CCur(Sum(x)) below has the
            // type without a name, for which aggregateType returns it unchanged.
            crosstab.argumentType = int(*type);
        }
    } else if (const auto type = conversionType(aggregate)) {
        // A converted aggregate, CCur(Sum(...)): the cells take the conversion's type.
        crosstab.argumentType = int(*type);
    }
    // The names come from whichever select was written first. Both that of the headings and that
    // of the cells start with the keys, so heading i stands at keys + i.
    for (int i = 0; i < crosstab.headings; ++i)
        if (isDatePart(*s.items[size_t(i)].expr))
            emitter.computedTypes.insert(emitter.itemNames.value(crosstab.keys + i).toLower(), JetType::Integer);

    Translation t;
    // The sql member stays empty; the queries to run are in the crosstab.
    t.kind = Kind::Select;
    t.computedTypes = emitter.computedTypes;
    t.crosstab = crosstab;
    return t;
}

// The table whose fields a select list of one star names: t.* over any FROM
// clause that lists t, * over a FROM clause of one table. Null for other lists.
const FromSource* starTable(const Select& s) {
    if (s.items.size() != 1 || s.items[0].expr->type != Node::Star || !s.unions.empty())
        return nullptr;
    // Sources within a bracketed group are not searched, but the group counts as one entry, so a
    // bare star over a table and a group has no single table.
    std::vector<const FromSource*> tables;
    for (const FromItem& item : s.from) {
        tables.push_back(item.base.get());
        for (const JoinStep& join : item.joins)
            tables.push_back(join.right.get());
    }
    const QStringList& qualifier = s.items[0].expr->name;
    for (const FromSource* src : tables)
        if (src->kind == FromSource::Table
            && (qualifier.isEmpty() ? tables.size() == 1 : src->effectiveName().compare(qualifier.last(), Qt::CaseInsensitive) == 0))
            return src;
    return nullptr;
}

Translation translateInsert(Parser& parser, Emitter& emitter) {
    // Not const, because the select list of the statement may be rewritten below.
    Insert insert = parser.parseInsert();
    Translation t;
    t.kind = Kind::Insert;
    QString text = u"INSERT INTO "_qs + emitter.tableName(insert.table, insert.file);
    QStringList columns;
    for (const QString& column : insert.columns)
        columns << quoteName(column);
    if (insert.select) {
        Select& s = *insert.select;
        // A column list in the statement is kept as it is; only without one is a star resolved.
        const FromSource* star = columns.isEmpty() ? starTable(s) : nullptr;
        if (star) {
            // Jet fills the fields of the same name, not by position.
            const FromSource& src = *star;
            const QString schema = src.file.isEmpty() ? QString() : emitter.schemaOf(src.file);
            s.items.clear();
            // With fields a and b in u, INSERT INTO t SELECT * FROM u becomes INSERT INTO "t"
            // ("a", "b") SELECT "u"."a", "u"."b" FROM "u". Columns and items are filled together,
            // so they match one to one.
            for (const QString& column : emitter.columnsOf(src.table, schema)) {
                columns << quoteName(column);
                auto node = std::make_shared<Node>();
                node->type = Node::Column;
                // Uses the alias if there is one, since the FROM clause knows the table only under
                // that name.
                node->name = QStringList{src.effectiveName(), column};
                s.items.push_back(SelectItem{node, {}});
            }
        }
        if (!columns.isEmpty())
            text += u" ("_qs + columns.join(u", "_qs) + u')';
        text += u' ' + emitter.select(s);
    } else {
        if (!columns.isEmpty())
            text += u" ("_qs + columns.join(u", "_qs) + u')';
        QStringList values;
        // Written by value(), so a comparison or NOT is stored as -1 when true.
        for (const NodePtr& v : insert.values)
            values << emitter.value(v);
        text += u" VALUES ("_qs + values.join(u", "_qs) + u')';
    }
    t.sql = text;
    return t;
}

Translation translateUpdate(Parser& parser, Emitter& emitter) {
    const Update update = parser.parseUpdate();
    Translation t;
    t.kind = Kind::Update;
    QStringList sets;
    // SQLite takes only bare field names on the left of SET, so the qualifier is dropped; which
    // table it meant is checked further down.
    for (const auto& [column, v] : update.assignments)
        sets << quoteName(column->name.last()) + u" = "_qs + emitter.value(v);
    const std::vector<FromItem> targets = mergeJoins(update.targets);
    if (targets.size() == 1 && targets[0].joins.empty()) {
        if (targets[0].base->kind != FromSource::Table)
            untranslatable(QStringLiteral("UPDATE einer Unterabfrage"));
        t.sql = u"UPDATE "_qs + emitter.source(*targets[0].base) + u" SET "_qs + sets.join(u", "_qs);
        if (update.where)
            t.sql += u" WHERE "_qs + emitter.expr(update.where);
        return t;
    }
    // UPDATE a INNER JOIN b ON ... SET ... (or UPDATE a, b ... WHERE): the other
    // tables move to FROM, the ON conditions to WHERE; the table whose fields
    // are set is updated.
    std::vector<SourcePtr> sources;
    QStringList conditions;
    for (const FromItem& target : targets) {
        sources.push_back(target.base);
        for (const JoinStep& join : target.joins) {
            // An ON condition may move to WHERE only for an inner join. With an outer join the
            // rows without a partner would be lost.
            if (join.type != u"INNER"_qs)
                untranslatable(u"UPDATE mit "_qs + join.type + u" JOIN"_qs);
            sources.push_back(join.right);
            conditions << emitter.expr(join.on);
        }
    }
    QStringList tables;
    QHash<QString, QString> schemas;
    for (const SourcePtr& src : sources) {
        if (src->kind != FromSource::Table)
            untranslatable(QStringLiteral("UPDATE mit geklammertem JOIN oder Unterabfrage"));
        // Names and schemas are kept under the same spelling, because owningTable looks one up by
        // the other.
        tables << src->effectiveName();
        schemas.insert(tables.last(), src->file.isEmpty() ? QString() : emitter.schemaOf(src->file));
    }
    QString updated;
    for (const auto& [column, v] : update.assignments) {
        const QString table = emitter.owningTable(*column, tables, schemas);
        // An UPDATE in SQLite changes one table, so all assignments have to lead to the same one.
        // An exact comparison is enough, as owningTable returns the spelling of the list.
        if (!updated.isEmpty() && updated != table)
            untranslatable(QStringLiteral("UPDATE von Feldern mehrerer Tabellen"));
        updated = table;
    }
    QStringList others;
    SourcePtr updatedSource;
    for (const SourcePtr& src : sources) {
        // The first source of that name is updated; all others, a later one of the same name
        // included, go to FROM.
        if (src->effectiveName().compare(updated, Qt::CaseInsensitive) == 0 && !updatedSource)
            updatedSource = src;
        else
            others << emitter.source(*src);
    }
    // Reached when a qualifier names no listed table, since listedTable hands unknown names back
    // unchanged.
    if (!updatedSource)
        throw JetError(3265, QStringLiteral("Element in dieser Auflistung nicht gefunden: %1.").arg(updated));
    if (update.where)
        conditions << emitter.expr(update.where);
    // UPDATE a INNER JOIN b ON a.id = b.id SET a.x = b.y becomes UPDATE "a" SET "x" = "b"."y" FROM
    // "b" WHERE ("a"."id" = "b"."id").
    t.sql = u"UPDATE "_qs + emitter.source(*updatedSource) + u" SET "_qs + sets.join(u", "_qs) + u" FROM "_qs
        + others.join(u", "_qs);
    // Conditions can be strung together with AND as they are, because expr brackets an OR itself.
    if (!conditions.isEmpty())
        t.sql += u" WHERE "_qs + conditions.join(u" AND "_qs);
    return t;
}

Translation translateDelete(Parser& parser, Emitter& emitter) {
    Delete del = parser.parseDelete();
    Translation t;
    t.kind = Kind::Delete;
    std::vector<FromItem> from = mergeJoins(del.from);
    // The direct form, for one plain table; bracketed groups and derived tables go on to the
    // search below.
    if (from.size() == 1 && from[0].joins.empty() && from[0].base->kind == FromSource::Table) {
        t.sql = u"DELETE FROM "_qs + emitter.source(*from[0].base);
        if (del.where)
            t.sql += u" WHERE "_qs + emitter.expr(del.where);
        return t;
    }
    // DELETE t.* FROM t LEFT JOIN u ...: delete the rows of t the join selects.
    SourcePtr target;
    // Searches bases before their joins and goes into groups. The first table of the given name is
    // the target, or simply the first table if the statement gives none.
    std::function<void(const FromItem&)> find = [&](const FromItem& item) {
        auto check = [&](const SourcePtr& src) {
            if (src->kind == FromSource::Group)
                find(*src->group);
            else if (!target && src->kind == FromSource::Table
                     && (del.qualifier.isEmpty() || src->effectiveName().compare(del.qualifier, Qt::CaseInsensitive) == 0))
                target = src;
        };
        check(item.base);
        for (const JoinStep& join : item.joins)
            check(join.right);
    };
    for (const FromItem& item : from)
        find(item);
    if (!target)
        throw JetError(3128, QStringLiteral("Geben Sie die Tabelle an, die die zu löschenden Datensätze enthält."));
    QStringList items;
    for (const FromItem& item : from)
        items << emitter.fromItem(item);
    // Going by rowid allows any join in the subselect: a record found several times is deleted
    // once, and a NULL rowid from an outer join matches nothing. The outer name is the real table,
    // the inner one its alias if it has one.
    t.sql = u"DELETE FROM "_qs + emitter.tableName(target->table, target->file) + u" WHERE rowid IN (SELECT "_qs
        + quoteName(target->effectiveName()) + u".rowid FROM "_qs + items.join(u", "_qs);
    if (del.where)
        t.sql += u" WHERE "_qs + emitter.expr(del.where);
    t.sql += u')';
    return t;
}

// For a condition on one table's own fields, which needs nothing from the database.
class NoContext : public Context {
public:
    QString attach(const QString&) override { untranslatable(QStringLiteral("IN")); }
    QVariantList firstColumn(const QString&) override { untranslatable(QStringLiteral("*")); }
};

Translation translateUncached(const QString& jetSql, Context& context, bool& cacheable) {
    Parser parser(jetSql);
    Emitter emitter(context);
    const QString word = parser.statementWord();
    Translation t;
    if (word == u"SELECT"_qs)
        t = translateSelect(parser, emitter);
    else if (word == u"TRANSFORM"_qs)
        t = translateTransform(parser, emitter);
    else if (word == u"INSERT"_qs)
        t = translateInsert(parser, emitter);
    else if (word == u"UPDATE"_qs)
        t = translateUpdate(parser, emitter);
    else if (word == u"DELETE"_qs)
        t = translateDelete(parser, emitter);
    else if (word == u"CREATE"_qs || word == u"ALTER"_qs || word == u"DROP"_qs)
        t.ddl = parser.parseDdl(t.kind);
    else
        throw JetError(3129, QStringLiteral("Ungültige SQL-Anweisung; 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' oder 'UPDATE' erwartet."));
    // Asked only after the whole statement is written, as any part of it may have used the
    // context.
    cacheable = !emitter.usedContext();
    return t;
}

} // namespace

// The Jet type of an aggregate's result, from its lower-case name and the type of its argument; 0
// means that no type can be given. Sums of whole numbers become Long, averages Double, and
// Currency stays Currency in both: sum over Byte is Long, avg over Long is Double.
int aggregateType(const QString& aggregate, int fieldType) {
    const auto type = JetType(fieldType);
    const bool whole = type == JetType::Boolean || type == JetType::Byte || type == JetType::Integer || type == JetType::Long;
    const bool fractional = type == JetType::Single || type == JetType::Double;
    if (aggregate == u"count"_qs)
        return int(JetType::Long);
    if (aggregate == u"sum"_qs)
        return whole ? int(JetType::Long) : fractional ? int(JetType::Double) : type == JetType::Currency ? fieldType : 0;
    if (aggregate == u"avg"_qs)
        return type == JetType::Currency ? fieldType : (whole || fractional) ? int(JetType::Double) : 0;
    if (aggregate == u"min"_qs || aggregate == u"max"_qs || aggregate == u"first"_qs || aggregate == u"last"_qs)
        return fieldType;
    // The prefixes cover stdevp and varp as well; the type of the field does not matter.
    if (aggregate.startsWith(u"stdev"_qs) || aggregate.startsWith(u"var"_qs))
        return int(JetType::Double);
    // No aggregate of its own: a conversion around one gives its type, anything else none.
    return aggregate.isEmpty() ? fieldType : 0;
}

Translation translate(const QString& jetSql, Context& context) {
    // Statements that needed no facts from the database translate the same
    // way every time; grids and searches repeat them often.
    static QMutex mutex;
    static QHash<QString, Translation> cache;
    {
        // The lock covers only the lookup and is released before translating, which may query the
        // database through the context. Two threads may thus translate the same text at once; the
        // later one stores an equal result.
        QMutexLocker lock(&mutex);
        const auto found = cache.constFind(jetSql);
        if (found != cache.constEnd())
            return *found;
    }
    bool cacheable = false;
    // A statement that cannot be translated leaves here by exception, so failures are not cached.
    Translation t = translateUncached(jetSql, context, cacheable);
    if (cacheable) {
        QMutexLocker lock(&mutex);
        // The key is the full text, so statements that differ only in a literal take separate
        // entries. At 2000 entries the cache is emptied as a whole, which bounds its size without
        // tracking use.
        if (cache.size() >= 2000)
            cache.clear();
        cache.insert(jetSql, t);
    }
    return t;
}

QString translateCondition(const QString& jetCondition) {
    Parser parser(jetCondition);
    const NodePtr condition = parser.parseCondition();
    // Declared before the emitter, which keeps a reference to it.
    NoContext none;
    Emitter emitter(none);
    // Written by expr, since the result stands as a condition and needs no -1 for true: name Like
    // 'A*' becomes (jet_like("name", 'A*')).
    return emitter.expr(condition);
}

} // namespace zarfin::jet::sql
