/*
 * Reads a Jet SQL statement by recursive descent and builds a tree of nodes or a filled statement
 * structure from it. The constructor cuts the text into tokens; after that the methods share the
 * position pos_, which next moves forward and nothing moves back, so choices are made by peeking
 * at the current token and the one after it. Expression methods call each other from the loosest
 * operator to the tightest, and statement methods call them for their clauses and finish with
 * expectEnd. Errors are thrown as JetError, so a caller never receives a half-built tree.
 */
#include "platform/jet/sql/Parser.h"

#include "platform/jet/JetError.h"
#include "platform/jet/sql/JetDate.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin::jet::sql {

namespace {

NodePtr makeNode(Node::Type type, const QString& text = {}) {
    auto node = std::make_shared<Node>();
    node->type = type;
    node->text = text;
    return node;
}

NodePtr binary(const QString& op, NodePtr left, NodePtr right) {
    auto node = makeNode(Node::Binary, op);
    node->args = {std::move(left), std::move(right)};
    return node;
}

// Words that cannot be an alias without AS or a bare column. In "FROM t WHERE" this list keeps
// WHERE from becoming the alias of t, so a clause word that may follow a table has to be in it.
const char* const kKeywords[] = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INNER", "LEFT", "RIGHT",
                                 "OUTER", "JOIN", "ON", "IN", "AS", "INTO", "PIVOT", "SET", "SELECT", "WITH"};

} // namespace

// An empty result means that the text is no date Jet reads. The UTF-8 bytes need a variable of
// their own because the view passed to parseDate points into them.
QString isoFromJetDate(const QString& literal) {
    const QByteArray utf8 = literal.toUtf8();
    const auto value = parseDate(std::string_view(utf8.constData(), size_t(utf8.size())));
    return value ? isoText(*value) : QString();
}

// The last token is End, so a closing semicolon is the one before it. Just one is removed; a
// second one is left over and fails in expectEnd. The text itself is kept for the error messages.
Parser::Parser(const QString& jetSql) : sql_(jetSql), tokens_(tokenize(jetSql)) {
    // A trailing semicolon ends the statement.
    if (tokens_.size() >= 2 && tokens_[tokens_.size() - 2].isSymbol(";"))
        tokens_.erase(tokens_.end() - 2);
}

// Looks at the first token without consuming it, so the parse methods still find their opening
// word. It is empty for a statement that does not start with a bare word.
QString Parser::statementWord() const {
    return tokens_.front().type == Token::Name ? tokens_.front().text.toUpper() : QString();
}

// Looking past the end gives the End token, so peek(1) needs no length check.
const Token& Parser::peek(int ahead) const {
    const size_t at = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_[at];
}

// Stays on End once it is reached. The reference remains usable after further calls because
// tokens_ is not changed after the constructor.
const Token& Parser::next() {
    const Token& t = tokens_[pos_];
    if (pos_ + 1 < tokens_.size())
        ++pos_;
    return t;
}

bool Parser::acceptWord(const char* word) {
    if (!peek().isWord(word))
        return false;
    next();
    return true;
}

bool Parser::acceptSymbol(const char* symbol) {
    if (!peek().isSymbol(symbol))
        return false;
    next();
    return true;
}

void Parser::expectWord(const char* word) {
    if (!acceptWord(word))
        fail(QStringLiteral("'%1' erwartet").arg(QLatin1String(word)));
}

void Parser::expectSymbol(const char* symbol) {
    if (!acceptSymbol(symbol))
        fail(QStringLiteral("'%1' erwartet").arg(QLatin1String(symbol)));
}

void Parser::expectEnd() {
    if (peek().type != Token::End)
        fail(QStringLiteral("Zeichen nach dem Ende der Anweisung"));
}

// The message quotes the statement from the current token on, so a check must run before the
// offending token is consumed if that token is to appear in it.
void Parser::fail(const QString& what) const {
    throw JetError(3075, QStringLiteral("Syntaxfehler (%1) in Abfrageausdruck '%2'.").arg(what, sql_.mid(peek().position)));
}

bool Parser::atKeyword() const {
    for (const char* word : kKeywords)
        if (peek().isWord(word))
            return true;
    return false;
}

// Takes any bare word, keywords included, so an alias after AS may be called Order. Where a
// keyword must not be taken, the caller asks atKeyword first.
QString Parser::parseName() {
    const Token& t = peek();
    if (t.type != Token::Name && t.type != Token::BracketName)
        fail(QStringLiteral("Name erwartet"));
    return next().text;
}

// ---------------------------------------------------------------- SELECT

SelectPtr Parser::parseSelectStatement() {
    SelectPtr select = parseSelect();
    expectEnd();
    return select;
}

// For a condition that stands alone, without a SELECT around it; anything left behind the
// expression is an error.
NodePtr Parser::parseCondition() {
    NodePtr condition = parseExpr();
    expectEnd();
    return condition;
}

// The first SELECT carries the others in unions, each with its ALL flag, and also the ORDER BY,
// which stands after the last SELECT but sorts the whole union. It stops at the first token it
// cannot use and leaves the check of what follows to the caller, since a subquery ends at ")" and
// not at End.
SelectPtr Parser::parseSelect() {
    SelectPtr first = parseSelectCore();
    while (acceptWord("UNION")) {
        const bool all = acceptWord("ALL");
        first->unions.emplace_back(all, parseSelectCore());
    }
    if (peek().isWord("ORDER"))
        first->orderBy = parseOrderBy();
    return first;
}

SelectPtr Parser::parseSelectCore() {
    expectWord("SELECT");
    auto select = std::make_shared<Select>();
    // The loop takes these words in whatever order they come; ALL is the default and leaves no
    // mark.
    for (;;) {
        if (acceptWord("DISTINCT"))
            select->distinct = true;
        else if (acceptWord("DISTINCTROW"))
            select->distinctRow = true;
        else if (acceptWord("ALL"))
            ;
        else if (peek().isWord("TOP") && peek(1).type == Token::Number) {
            // TOP counts as the clause only in front of a number, so a field named Top can still
            // be selected.
            next();
            select->top = qRound(next().text.toDouble());
            select->topPercent = acceptWord("PERCENT");
        } else
            break;
    }
    // A column's alias needs AS. In "SELECT a b" the b is left unread and the caller rejects it.
    do {
        SelectItem item;
        item.expr = parseExpr();
        if (acceptWord("AS"))
            item.alias = parseName();
        select->items.push_back(std::move(item));
    } while (acceptSymbol(","));
    if (acceptWord("INTO")) {
        select->intoTable = parseName();
        if (peek().isWord("IN"))
            select->intoFile = parseFile(&select->intoType);
    }
    if (acceptWord("FROM")) {
        do
            select->from.push_back(parseFromItem());
        while (acceptSymbol(","));
    }
    if (acceptWord("WHERE"))
        select->where = parseExpr();
    if (acceptWord("GROUP")) {
        expectWord("BY");
        do
            select->groupBy.push_back(parseExpr());
        while (acceptSymbol(","));
    }
    if (acceptWord("HAVING"))
        select->having = parseExpr();
    return select;
}

// Ascending is the default, so ASC is only skipped.
std::vector<OrderItem> Parser::parseOrderBy() {
    expectWord("ORDER");
    expectWord("BY");
    std::vector<OrderItem> order;
    do {
        OrderItem item;
        item.expr = parseExpr();
        if (acceptWord("DESC"))
            item.descending = true;
        else
            acceptWord("ASC");
        order.push_back(std::move(item));
    } while (acceptSymbol(","));
    return order;
}

// Callers peek for IN before they come here, because a missing IN throws. Only a caller that
// passes type accepts a second string after the file name.
QString Parser::parseFile(QString* type) {
    expectWord("IN");
    if (peek().type != Token::String)
        fail(QStringLiteral("Dateiname erwartet"));
    QString file = next().text;
    if (peek().type == Token::String) {
        // Only a SELECT INTO writes a file of another type; a source of another type is not read.
        if (!type)
            fail(QStringLiteral("IN mit Verbindungszeichenfolge"));
        *type = next().text;
    }
    return file;
}

// Joins are kept as a flat list in reading order: a JOIN b ON ... JOIN c ON ... has the base a and
// the steps b and c. Another nesting comes only from parentheses, which parseSource reads as a
// group. The ON expression ends by itself at the next join word, since that is no operator.
FromItem Parser::parseFromItem() {
    FromItem item;
    item.base = parseSource();
    for (;;) {
        QString type;
        if (acceptWord("INNER"))
            type = QStringLiteral("INNER");
        else if (acceptWord("LEFT"))
            type = QStringLiteral("LEFT");
        else if (acceptWord("RIGHT"))
            type = QStringLiteral("RIGHT");
        else
            break;
        // OUTER may follow LEFT or RIGHT and changes nothing; after INNER it is not accepted, and
        // expectWord throws.
        if (type != u"INNER")
            acceptWord("OUTER");
        expectWord("JOIN");
        JoinStep step;
        step.type = type;
        step.right = parseSource();
        expectWord("ON");
        step.on = parseExpr();
        item.joins.push_back(std::move(step));
    }
    return item;
}

SourcePtr Parser::parseSource() {
    auto source = std::make_shared<FromSource>();
    if (acceptSymbol("(")) {
        // The word after the parenthesis decides: SELECT starts a subquery, anything else is a
        // group of joins, which may itself contain parentheses.
        if (peek().isWord("SELECT")) {
            source->kind = FromSource::Subquery;
            source->select = parseSelect();
        } else {
            source->kind = FromSource::Group;
            source->group = std::make_shared<FromItem>(parseFromItem());
        }
        expectSymbol(")");
    } else {
        source->table = parseName();
        if (acceptSymbol(".")) // owner.table is not Jet
            fail(QStringLiteral("Tabellenname mit Punkt"));
        if (peek().isWord("IN"))
            source->file = parseFile();
    }
    // The alias may stand without AS. A bare word counts only if it is no keyword, so in "t INNER
    // JOIN u" the INNER is left for parseFromItem; a bracketed word always counts.
    if (acceptWord("AS"))
        source->alias = parseName();
    else if ((peek().type == Token::Name && !atKeyword()) || peek().type == Token::BracketName)
        source->alias = parseName();
    if (source->kind == FromSource::Table && source->file.isEmpty() && peek().isWord("IN")) // t AS x IN 'file'
        source->file = parseFile();
    return source;
}

// ---------------------------------------------------------- expressions

NodePtr Parser::parseExpr() {
    // From here each level reads its operands with the next tighter one: XOR, OR, AND, NOT,
    // comparisons, &, + and -, MOD, \, * and /, signs, ^. So a OR b AND c becomes OR(a, AND(b,
    // c)). EQV and IMP are refused by name.
    NodePtr left = parseXor();
    while (peek().isWord("EQV") || peek().isWord("IMP"))
        fail(QStringLiteral("Operator %1").arg(peek().text));
    return left;
}

NodePtr Parser::parseXor() {
    NodePtr left = parseOr();
    while (acceptWord("XOR"))
        left = binary(QStringLiteral("XOR"), left, parseOr());
    return left;
}

NodePtr Parser::parseOr() {
    NodePtr left = parseAnd();
    while (acceptWord("OR"))
        left = binary(QStringLiteral("OR"), left, parseAnd());
    return left;
}

NodePtr Parser::parseAnd() {
    NodePtr left = parseNot();
    while (acceptWord("AND"))
        left = binary(QStringLiteral("AND"), left, parseNot());
    return left;
}

// NOT binds looser than a comparison but tighter than AND: NOT a = 1 AND b negates a = 1 and
// leaves b as it is. The recursion allows NOT NOT a.
NodePtr Parser::parseNot() {
    if (acceptWord("NOT")) {
        auto node = makeNode(Node::Unary, QStringLiteral("NOT"));
        node->args.push_back(parseNot());
        return node;
    }
    return parseComparison();
}

// Comparisons group from the left, so a = b = c compares the result of a = b with c. Operands come
// from parseConcat, hence a & b = c compares the joined text.
NodePtr Parser::parseComparison() {
    NodePtr left = parseConcat();
    for (;;) {
        const Token& t = peek();
        if (t.type == Token::Symbol && (t.text == u"=" || t.text == u"<>" || t.text == u"<" || t.text == u">"
                                        || t.text == u"<=" || t.text == u">=")) {
            const QString op = next().text;
            left = binary(op, left, parseConcat());
            continue;
        }
        // NOT is consumed only in front of LIKE, BETWEEN or IN. In another place it stays unread,
        // and the loop returns what it has.
        bool negated = false;
        if (t.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"))) {
            next();
            negated = true;
        }
        if (acceptWord("LIKE")) {
            auto node = makeNode(Node::Like);
            node->negated = negated;
            node->args = {left, parseConcat()};
            left = node;
        } else if (acceptWord("BETWEEN")) {
            // The bounds are read by parseConcat, which stops at AND. In x BETWEEN 1 AND 5 AND y
            // the first AND separates the bounds and the second is left for parseAnd. The operands
            // are stored as value, low, high.
            auto node = makeNode(Node::Between);
            node->negated = negated;
            NodePtr low = parseConcat();
            expectWord("AND");
            node->args = {left, low, parseConcat()};
            left = node;
        } else if (acceptWord("IN")) {
            // The tested value is always args[0]. Either the list follows it in args, or select is
            // set and args holds nothing else. An empty list throws, because parseExpr finds no
            // operand at ")".
            auto node = makeNode(Node::In);
            node->negated = negated;
            node->args.push_back(left);
            expectSymbol("(");
            if (peek().isWord("SELECT"))
                node->select = parseSelect();
            else
                do
                    node->args.push_back(parseExpr());
                while (acceptSymbol(","));
            expectSymbol(")");
            left = node;
        } else if (acceptWord("IS")) {
            auto node = makeNode(Node::IsNull);
            node->negated = acceptWord("NOT");
            expectWord("NULL");
            node->args.push_back(left);
            left = node;
        } else {
            return left;
        }
    }
}

// A chain of & is one node with all its operands: nested calls would overflow SQLite's parser.
NodePtr Parser::parseConcat() {
    // A lone operand is returned without a chain around it, so a & node has at least two operands
    // and can have more: a & b & c is one node with three. Code that handles Binary nodes must not
    // count on two here.
    NodePtr first = parseAdditive();
    if (!peek().isSymbol("&"))
        return first;
    auto chain = makeNode(Node::Binary, QStringLiteral("&"));
    chain->args.push_back(first);
    while (acceptSymbol("&"))
        chain->args.push_back(parseAdditive());
    return chain;
}

// The loop groups from the left, as subtraction needs: 10 - 4 - 3 is (10 - 4) - 3 = 3.
NodePtr Parser::parseAdditive() {
    NodePtr left = parseMod();
    while (peek().isSymbol("+") || peek().isSymbol("-")) {
        const QString op = next().text;
        left = binary(op, left, parseMod());
    }
    return left;
}

NodePtr Parser::parseMod() {
    NodePtr left = parseIntDiv();
    while (acceptWord("MOD"))
        left = binary(QStringLiteral("MOD"), left, parseIntDiv());
    return left;
}

NodePtr Parser::parseIntDiv() {
    NodePtr left = parseMultiplicative();
    while (acceptSymbol("\\"))
        left = binary(QStringLiteral("\\"), left, parseMultiplicative());
    return left;
}

NodePtr Parser::parseMultiplicative() {
    NodePtr left = parseUnary();
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const QString op = next().text;
        left = binary(op, left, parseUnary());
    }
    return left;
}

// A sign binds looser than ^, so -2 ^ 2 is -(2 ^ 2) = -4. A plus sign leaves no node.
NodePtr Parser::parseUnary() {
    if (acceptSymbol("-")) {
        auto node = makeNode(Node::Unary, QStringLiteral("-"));
        node->args.push_back(parseUnary());
        return node;
    }
    if (acceptSymbol("+"))
        return parseUnary();
    return parsePower();
}

// Powers group from the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64.
NodePtr Parser::parsePower() {
    NodePtr left = parsePrimary();
    while (acceptSymbol("^")) {
        NodePtr right;
        // parsePrimary takes no sign, so a minus in the exponent is read here, as in 2 ^ -1. It
        // covers just the one operand after it.
        if (acceptSymbol("-")) {
            right = makeNode(Node::Unary, QStringLiteral("-"));
            right->args.push_back(parsePrimary());
        } else {
            right = parsePrimary();
        }
        left = binary(QStringLiteral("^"), left, right);
    }
    return left;
}

// Literal nodes hold text that is ready to write: numbers as typed, strings quoted again, dates as
// quoted ISO text, TRUE as -1 and FALSE as 0. The reference t keeps pointing to the first token,
// even after next has moved on.
NodePtr Parser::parsePrimary() {
    const Token& t = peek();
    switch (t.type) {
    case Token::Number:
        return makeNode(Node::Literal, next().text);
    case Token::String:
        return makeNode(Node::Literal, quoted(next().text));
    case Token::Date: {
        const QString iso = isoFromJetDate(t.text);
        if (iso.isEmpty())
            throw JetError(3075, QStringLiteral("Syntaxfehler in Datum in Abfrageausdruck '#%1#'.").arg(t.text));
        next();
        return makeNode(Node::Literal, quoted(iso));
    }
    case Token::Parameter:
        return makeNode(Node::Parameter, next().text);
    case Token::Symbol:
        // Parentheses leave no node of their own; the shape of the tree keeps the grouping.
        if (acceptSymbol("(")) {
            NodePtr inner;
            if (peek().isWord("SELECT")) {
                inner = makeNode(Node::Subquery);
                inner->select = parseSelect();
            } else {
                inner = parseExpr();
            }
            expectSymbol(")");
            return inner;
        }
        // A * is the operator only after an operand, where parseMultiplicative takes it. At the
        // start of an operand it means all columns, as in SELECT * or Count(*).
        if (acceptSymbol("*"))
            return makeNode(Node::Star);
        fail(QStringLiteral("Operand erwartet"));
    case Token::Name:
        if (acceptWord("TRUE"))
            return makeNode(Node::Literal, QStringLiteral("-1"));
        if (acceptWord("FALSE"))
            return makeNode(Node::Literal, QStringLiteral("0"));
        if (acceptWord("NULL"))
            return makeNode(Node::Literal, QStringLiteral("NULL"));
        // Without a parenthesis behind it, Exists is read as an ordinary name. The two calls of
        // next skip the word and the "(".
        if (t.isWord("EXISTS") && peek(1).isSymbol("(")) {
            next();
            next();
            auto node = makeNode(Node::Exists);
            node->select = parseSelect();
            expectSymbol(")");
            return node;
        }
        if (atKeyword() && !peek(1).isSymbol("(")) // Left(...), Right(...) are functions
            fail(QStringLiteral("Operand erwartet"));
        return parseNameOrCall();
    case Token::BracketName:
        return parseNameOrCall();
    case Token::End:
        break;
    }
    fail(QStringLiteral("Operand erwartet"));
}

// Only a bare name before "(" is a call; a bracketed one is always a column. The token is copied,
// and its text serves as function name or as first part of the column name.
NodePtr Parser::parseNameOrCall() {
    const Token first = next();
    if (first.type == Token::Name && peek().isSymbol("(")) {
        next();
        auto call = makeNode(Node::Call, first.text);
        if (!acceptSymbol(")")) {
            do
                call->args.push_back(parseExpr());
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        return call;
    }
    // Now, Date and Time may stand without parentheses.
    if (first.type == Token::Name && !peek().isSymbol(".")
        && (first.isWord("NOW") || first.isWord("DATE") || first.isWord("TIME")))
        return makeNode(Node::Call, first.text);
    // The parts are kept in the order written, so t.[a b] gives t and "a b". A word like Date gets
    // here too when a dot follows it or when it is in brackets.
    auto node = makeNode(Node::Column);
    node->name << first.text;
    while (acceptSymbol(".")) {
        // t.* is a Star node that still carries t in name, while a plain * has no name.
        if (acceptSymbol("*")) {
            node->type = Node::Star;
            return node;
        }
        node->name << parseName();
    }
    return node;
}

// ------------------------------------------------ INSERT, UPDATE, DELETE

Transform Parser::parseTransform() {
    expectWord("TRANSFORM");
    Transform transform;
    transform.aggregate = parseExpr();
    if (acceptWord("AS"))
        parseName(); // the name of the value column, shown by no crosstab column
    // parseSelectCore is used because a crosstab has no UNION; its ORDER BY stands between the
    // SELECT and PIVOT and so is read separately.
    transform.select = parseSelectCore();
    if (peek().isWord("ORDER"))
        transform.select->orderBy = parseOrderBy();
    expectWord("PIVOT");
    transform.pivot = parseConcat(); // stops before IN (...), which lists the columns
    // Without the list pivotValues stays empty, which tells that the statement does not fix the
    // columns.
    if (acceptWord("IN")) {
        expectSymbol("(");
        do
            transform.pivotValues.push_back(parseExpr());
        while (acceptSymbol(","));
        expectSymbol(")");
    }
    expectEnd();
    return transform;
}

// The result has either values or select filled. Without a field list columns stays empty.
Insert Parser::parseInsert() {
    expectWord("INSERT");
    expectWord("INTO");
    Insert insert;
    insert.table = parseName();
    if (peek().isWord("IN"))
        insert.file = parseFile();
    if (acceptSymbol("(")) {
        do {
            const Token& t = peek();
            // Only the field name is kept, so a table name and its dot are skipped.
            if (t.type == Token::Name && peek(1).isSymbol(".")) // t.field
                next(), next();
            insert.columns << parseName();
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    if (acceptWord("VALUES")) {
        expectSymbol("(");
        do
            insert.values.push_back(parseExpr());
        while (acceptSymbol(","));
        expectSymbol(")");
    } else {
        insert.select = parseSelect();
    }
    expectEnd();
    return insert;
}

// Targets are read like a FROM clause, so an UPDATE over joined tables needs no code of its own.
Update Parser::parseUpdate() {
    expectWord("UPDATE");
    Update update;
    do
        update.targets.push_back(parseFromItem());
    while (acceptSymbol(","));
    expectWord("SET");
    do {
        // parseExpr would read "a = 1" as one comparison, so only the name is read here. The value
        // does go through parseExpr: a = b = 2 assigns the result of b = 2. The type test turns
        // away calls and t.*.
        NodePtr column = parseNameOrCall();
        if (column->type != Node::Column)
            fail(QStringLiteral("Feldname erwartet"));
        expectSymbol("=");
        update.assignments.emplace_back(column, parseExpr());
    } while (acceptSymbol(","));
    if (acceptWord("WHERE"))
        update.where = parseExpr();
    expectEnd();
    return update;
}

// What stands before FROM only names a table. The first name with a dot behind it becomes the
// qualifier, so DELETE t.*, u.* keeps t; for DELETE * or DELETE FROM the qualifier stays empty.
Delete Parser::parseDelete() {
    expectWord("DELETE");
    Delete del;
    if (!peek().isWord("FROM")) {
        // DELETE *, DELETE t.*, DELETE t.field, ...: the table to delete from
        do {
            // In a do-while loop continue jumps to the condition, so the comma after * is still
            // tested.
            if (acceptSymbol("*"))
                continue;
            const QString name = parseName();
            if (acceptSymbol(".")) {
                if (!acceptSymbol("*"))
                    parseName();
                if (del.qualifier.isEmpty())
                    del.qualifier = name;
            }
        } while (acceptSymbol(","));
    }
    expectWord("FROM");
    do
        del.from.push_back(parseFromItem());
    while (acceptSymbol(","));
    if (acceptWord("WHERE"))
        del.where = parseExpr();
    expectEnd();
    return del;
}

// ------------------------------------------------------------------ DDL

DdlField Parser::parseFieldDefinition() {
    DdlField field;
    field.name = parseName();
    const QString type = parseName().toUpper();
    // Type names are looked up in capitals. INTEGER and INT mean Long here; the short type is
    // reached through SHORT, SMALLINT or INTEGER2. Both counter names map to Long and differ from
    // it only by autoIncrement.
    static const QHash<QString, JetType> types = {
        {QStringLiteral("TEXT"), JetType::Text},        {QStringLiteral("CHAR"), JetType::Text},
        {QStringLiteral("VARCHAR"), JetType::Text},     {QStringLiteral("STRING"), JetType::Text},
        {QStringLiteral("ALPHANUMERIC"), JetType::Text}, {QStringLiteral("MEMO"), JetType::Memo},
        {QStringLiteral("LONGTEXT"), JetType::Memo},    {QStringLiteral("NOTE"), JetType::Memo},
        {QStringLiteral("BYTE"), JetType::Byte},        {QStringLiteral("SHORT"), JetType::Integer},
        {QStringLiteral("SMALLINT"), JetType::Integer}, {QStringLiteral("INTEGER2"), JetType::Integer},
        {QStringLiteral("INTEGER"), JetType::Long},     {QStringLiteral("LONG"), JetType::Long},
        {QStringLiteral("INT"), JetType::Long},         {QStringLiteral("SINGLE"), JetType::Single},
        {QStringLiteral("REAL"), JetType::Single},      {QStringLiteral("DOUBLE"), JetType::Double},
        {QStringLiteral("FLOAT"), JetType::Double},     {QStringLiteral("NUMBER"), JetType::Double},
        {QStringLiteral("CURRENCY"), JetType::Currency}, {QStringLiteral("MONEY"), JetType::Currency},
        {QStringLiteral("DATETIME"), JetType::Date},    {QStringLiteral("DATE"), JetType::Date},
        {QStringLiteral("TIME"), JetType::Date},        {QStringLiteral("BIT"), JetType::Boolean},
        {QStringLiteral("YESNO"), JetType::Boolean},    {QStringLiteral("LOGICAL"), JetType::Boolean},
        {QStringLiteral("BINARY"), JetType::Binary},    {QStringLiteral("LONGBINARY"), JetType::LongBinary},
        {QStringLiteral("OLEOBJECT"), JetType::LongBinary}, {QStringLiteral("GUID"), JetType::Guid},
        {QStringLiteral("COUNTER"), JetType::Long},     {QStringLiteral("AUTOINCREMENT"), JetType::Long},
    };
    const auto found = types.constFind(type);
    if (found == types.constEnd())
        throw JetError(3259, QStringLiteral("Ungültiger Felddatentyp '%1'.").arg(type));
    field.type = *found;
    field.autoIncrement = type == u"COUNTER" || type == u"AUTOINCREMENT";
    if (acceptSymbol("(")) {
        if (peek().type != Token::Number)
            fail(QStringLiteral("Feldgröße erwartet"));
        field.size = next().text.toInt();
        if (acceptSymbol(",")) // COUNTER(seed, increment)
            next();
        expectSymbol(")");
    }
    // Only the word TEXT gets the default length; CHAR, VARCHAR and the other text names without a
    // length keep size 0.
    if (field.type == JetType::Text && field.size == 0 && type == u"TEXT")
        field.size = 255;
    if (acceptWord("NOT")) {
        expectWord("NULL");
        field.notNull = true;
    }
    return field;
}

// The direction travels inside the string: "b DESC" stands for a descending field b, and an
// ascending one is just its name.
QStringList Parser::parseIndexFields() {
    expectSymbol("(");
    QStringList fields;
    do {
        QString field = parseName();
        if (acceptWord("DESC"))
            field += QStringLiteral(" DESC");
        else
            acceptWord("ASC");
        fields << field;
    } while (acceptSymbol(","));
    expectSymbol(")");
    return fields;
}

// kind is set as soon as the words name the object, and it tells the caller which members of the
// result are filled. A first word other than CREATE, ALTER or DROP leaves kind as it was.
Ddl Parser::parseDdl(Kind& kind) {
    Ddl ddl;
    const QString word = next().text.toUpper();
    // Runs after CONSTRAINT has been consumed and reads the name and the sort of key. The fields
    // are left to the caller, because a constraint behind a field has no list of its own. The
    // result holds one index, so a second clause throws.
    auto constraint = [&] {
        // CONSTRAINT name PRIMARY KEY (...) | UNIQUE (...)
        if (!ddl.index.isEmpty())
            fail(QStringLiteral("mehrere CONSTRAINT-Klauseln"));
        ddl.index = parseName();
        if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            ddl.primary = ddl.unique = true;
        } else if (acceptWord("UNIQUE")) {
            ddl.unique = true;
        } else {
            fail(QStringLiteral("CONSTRAINT ohne PRIMARY KEY oder UNIQUE"));
        }
    };
    if (word == u"CREATE") {
        // UNIQUE is read first because it can only belong to an index; CREATE UNIQUE TABLE ends in
        // the error of expectWord.
        const bool unique = acceptWord("UNIQUE");
        if (!unique && acceptWord("TABLE")) {
            kind = Kind::CreateTable;
            ddl.table = parseName();
            expectSymbol("(");
            do {
                if (acceptWord("CONSTRAINT")) {
                    constraint();
                    ddl.indexFields = parseIndexFields();
                    continue;
                }
                ddl.fields << parseFieldDefinition();
                // A key written behind a field covers that field alone. PRIMARY KEY without
                // CONSTRAINT has no name, so it gets a fixed one.
                if (acceptWord("CONSTRAINT")) {
                    constraint();
                    ddl.indexFields = {ddl.fields.last().name};
                } else if (acceptWord("PRIMARY")) {
                    expectWord("KEY");
                    ddl.index = QStringLiteral("PrimaryKey");
                    ddl.primary = ddl.unique = true;
                    ddl.indexFields = {ddl.fields.last().name};
                }
            } while (acceptSymbol(","));
            expectSymbol(")");
        } else {
            expectWord("INDEX");
            kind = Kind::CreateIndex;
            ddl.unique = unique;
            ddl.index = parseName();
            expectWord("ON");
            ddl.table = parseName();
            ddl.indexFields = parseIndexFields();
            if (acceptWord("WITH")) {
                // The options follow each other without commas, so the loop goes on while a bare
                // word follows. A primary index is also unique; the two NULL options are accepted
                // but leave no mark in the result.
                do {
                    if (acceptWord("PRIMARY"))
                        ddl.primary = ddl.unique = true;
                    else if (acceptWord("DISALLOW") || acceptWord("IGNORE"))
                        expectWord("NULL");
                    else
                        fail(QStringLiteral("PRIMARY, DISALLOW NULL oder IGNORE NULL erwartet"));
                } while (peek().type == Token::Name);
            }
        }
    } else if (word == u"ALTER") {
        // alterAction alone does not say what changes: ADD fills either fields or the index
        // members, DROP either dropColumns or index. The word COLUMN may be left out.
        expectWord("TABLE");
        kind = Kind::AlterTable;
        ddl.table = parseName();
        if (acceptWord("ADD")) {
            ddl.alterAction = QStringLiteral("ADD");
            if (acceptWord("CONSTRAINT")) {
                constraint();
                ddl.indexFields = parseIndexFields();
            } else {
                acceptWord("COLUMN");
                ddl.fields << parseFieldDefinition();
            }
        } else if (acceptWord("DROP")) {
            ddl.alterAction = QStringLiteral("DROP");
            if (acceptWord("CONSTRAINT")) {
                ddl.index = parseName();
            } else {
                acceptWord("COLUMN");
                ddl.dropColumns << parseName();
            }
        } else if (acceptWord("ALTER")) {
            ddl.alterAction = QStringLiteral("ALTER");
            acceptWord("COLUMN");
            ddl.fields << parseFieldDefinition();
        } else {
            fail(QStringLiteral("ADD, DROP oder ALTER erwartet"));
        }
    } else if (word == u"DROP") {
        if (acceptWord("TABLE")) {
            kind = Kind::DropTable;
            ddl.table = parseName();
        } else {
            // The table is named as well, since the index name is given together with the table it
            // belongs to.
            expectWord("INDEX");
            kind = Kind::DropIndex;
            ddl.index = parseName();
            expectWord("ON");
            ddl.table = parseName();
        }
    }
    expectEnd();
    return ddl;
}

} // namespace zarfin::jet::sql
