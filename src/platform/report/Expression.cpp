/*
 * Turns the text of an expression into a tree of nodes and computes its value against a Scope.
 * Parser cuts the text into tokens one at a time and builds the tree by recursive descent;
 * auswerten later walks that tree, asking the scope for names and the page. The tree is not
 * changed after parsing, so copies of an Expression share it. Syntax problems don't stop the
 * parser: the first message is kept, and evaluate then answers Null. Operands of mixed kinds are
 * converted through toText, toNumber and toBool, which therefore decide much of what an operator
 * does.
 */
#include "platform/report/Expression.h"

#include "platform/format/Format.h"
#include "platform/format/Rounding.h"
#include "platform/report/Rtf.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace zarfin::report {

bool typ::istBild(long code) {
    return code == Bitmap || code == Metafile || code == EnhMetafile || code == Icon;
}

namespace {

// Day 0 of the day numbers: 1 is 31 December 1899 and 45292 is 1 January 2024.
const QDate nullTag(1899, 12, 30);
// Day numbers at or above this stand for "no date" (the program passes 1e100).
constexpr double keinDatum = 1e99;

// A comma alone is the decimal sign, and with both signs present the points are thousands
// separators: "12,5" gives 12.5 and "1.234,56" gives 1234.56. A point alone stays decimal, so
// "1.234" is a little over one. Unreadable text gives 0, which only `ok` tells apart from a real
// zero.
double zahlLesen(const QString& text, bool* ok = nullptr) {
    QString t = text.trimmed();
    if (t.contains(',') && !t.contains('.')) t.replace(',', '.');
    else if (t.contains(',') && t.contains('.')) t.remove('.').replace(',', '.');
    bool gelesen = false;
    const double n = t.toDouble(&gelesen);
    if (ok) *ok = gelesen;
    return gelesen ? n : 0;
}

QDateTime alsDatum(double tag) {
    // floor rather than truncation keeps the time of day positive before day 0 as well: -0.25
    // becomes day -1 plus 0.75, that is 18:00. The fraction is then scaled by the 86400000
    // milliseconds of a day.
    const double ganz = std::floor(tag);
    const QDate d = nullTag.addDays(qint64(ganz));
    return QDateTime(d, QTime(0, 0).addMSecs(int(std::lround((tag - ganz) * 86400000.0))));
}

} // namespace

Value Value::fromDefinition(const QString& content, long type) {
    switch (type) {
    case typ::Zahl: {
        bool ok = false;
        const double n = zahlLesen(content, &ok);
        // Content that is no number is kept as text, so the report still shows it instead of a 0.
        return ok ? ofNumber(n) : ofText(content);
    }
    case typ::Datum: {
        bool ok = false;
        const double n = zahlLesen(content, &ok);
        // Tested before any calendar arithmetic, because 1e100 does not fit the day count alsDatum
        // converts to. The result is Null, which prints as nothing and counts as empty.
        if (!ok || n >= keinDatum) return {};
        return ofDate(n);
    }
    case typ::JaNein: return ofBool(content.trimmed().compare("T", Qt::CaseInsensitive) == 0);
    case typ::Rtf: return ofText(rtfPlainText(content));
    default: return ofText(content);
    }
}

QString Value::toText() const {
    switch (kind) {
    case Null: return {};
    case Text: return text;
    case Number: return format::generalNumber(number, QLocale());
    // The time of day is dropped here; formatiert passes it on to the format.
    case Date: return alsDatum(number).date().toString("dd.MM.yyyy");
    case Bool: return flag ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case Picture: return {};
    }
    return {};
}

double Value::toNumber() const {
    switch (kind) {
    case Number: case Date: return number;
    case Bool: return flag ? 1 : 0;
    // Text that can't be read as a number counts as 0, as do Null and pictures below.
    case Text: return zahlLesen(text);
    default: return 0;
    }
}

bool Value::toBool() const {
    switch (kind) {
    case Bool: return flag;
    case Number: return number != 0;
    // Compared without trimming; text other than these four forms is false.
    case Text: return text.compare("T", Qt::CaseInsensitive) == 0 || text.compare("Ja", Qt::CaseInsensitive) == 0 ||
                      text.compare("Wahr", Qt::CaseInsensitive) == 0 || text == "1";
    case Date: return true;
    case Picture: return handle != 0;
    case Null: return false;
    }
    return false;
}

// Zero, false and dates are values, not gaps, so Leer(0) is false while Leer("  ") is true.
bool Value::isEmpty() const {
    switch (kind) {
    case Null: return true;
    case Text: return text.trimmed().isEmpty();
    case Picture: return handle == 0;
    default: return false;
    }
}

// ---- parsing ---------------------------------------------------------------

struct Node {
    enum Kind { Literal, Name, Unary, Binary, Call } kind = Literal;
    Value literal;
    QString name;      // Name, Call (lower case for calls), operator for Unary/Binary
    // One operand for Unary, two for Binary, as many as were written for Call. auswerten indexes
    // the first two kinds without checking, so the parser must keep to these counts.
    std::vector<std::shared_ptr<const Node>> args;
};

namespace {

using NodeP = std::shared_ptr<const Node>;

struct Token {
    enum Kind { End, Number, String, Ident, Op, LParen, RParen, Comma } kind = End;
    QString text;
    double number = 0;
};

// Works with one token of lookahead: on entry to a grammar method tok_ is its first token, on
// return the first one it did not use. From loosest to tightest the levels are oder, und,
// vergleich, summe, produkt, einzeln, each calling the next for its operands.
class Parser {
public:
    explicit Parser(const QString& s) : s_(s) { next(); }

    NodeP parseAll() {
        NodeP n = oder();
        // Whatever remains after a complete expression is an error: in "1 2" the 2 is left over.
        if (tok_.kind != Token::End) fehler("Unerwartetes Zeichen: " + tok_.text);
        return n;
    }
    QString error;
    QStringList names;

private:
    // Parsing goes on after an error, so later messages may be mere consequences; the first one is
    // kept.
    void fehler(const QString& text) { if (error.isEmpty()) error = text; }

    static bool nameZeichen(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '.' || c == '@' || c == '$'; }

    void next() {
        while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
        // The default token is End, which is what stays when only blanks were left.
        tok_ = {};
        if (pos_ >= s_.size()) return;
        const QChar c = s_[pos_];
        // Numbers take a point as decimal sign, since a comma separates arguments: Runden(12,5)
        // has the two arguments 12 and 5. Digits are tested before nameZeichen, which accepts them
        // too, so a name can't begin with one.
        if (c.isDigit()) {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == '.')) ++pos_;
            tok_.kind = Token::Number;
            tok_.text = s_.mid(start, pos_ - start);
            tok_.number = tok_.text.toDouble();
            return;
        }
        if (c == '"') {
            ++pos_;
            QString t;
            for (;;) {
                if (pos_ >= s_.size()) { fehler("Der Text ist nicht mit \" abgeschlossen."); break; }
                if (s_[pos_] == '"') {
                    // A doubled quote inside a text stands for one quote character and does not
                    // end it.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '"') { t += '"'; pos_ += 2; continue; }
                    ++pos_;
                    break;
                }
                t += s_[pos_++];
            }
            tok_.kind = Token::String;
            tok_.text = t;
            return;
        }
        if (nameZeichen(c)) {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && nameZeichen(s_[pos_])) ++pos_;
            tok_.kind = Token::Ident;
            tok_.text = s_.mid(start, pos_ - start);
            return;
        }
        ++pos_;
        tok_.text = c;
        if (c == '(') { tok_.kind = Token::LParen; return; }
        if (c == ')') { tok_.kind = Token::RParen; return; }
        if (c == ',' || c == ';') { tok_.kind = Token::Comma; return; }
        tok_.kind = Token::Op;
        // Joins <=, >= and <> into one token; other pairs stay two operators.
        if ((c == '<' || c == '>') && pos_ < s_.size() && (s_[pos_] == '=' || (c == '<' && s_[pos_] == '>')))
            tok_.text += s_[pos_++];
        if (!QStringLiteral("+-*/&=<>").contains(c)) fehler("Unbekanntes Zeichen: " + QString(c));
    }

    bool wort(const char* a, const char* b) const {
        return tok_.kind == Token::Ident && (tok_.text.compare(QLatin1String(a), Qt::CaseInsensitive) == 0 ||
                                             tok_.text.compare(QLatin1String(b), Qt::CaseInsensitive) == 0);
    }

    static NodeP binär(const QString& op, NodeP a, NodeP b) {
        auto n = std::make_shared<Node>();
        n->kind = Node::Binary;
        n->name = op;
        n->args = {std::move(a), std::move(b)};
        return n;
    }

    NodeP oder() {
        NodeP a = und();
        while (wort("Oder", "Or")) { next(); a = binär("oder", a, und()); }
        return a;
    }
    NodeP und() {
        NodeP a = vergleich();
        while (wort("Und", "And")) { next(); a = binär("und", a, vergleich()); }
        return a;
    }
    // One level of left-associative operators: the next level's operands joined by `ops`.
    NodeP stufe(const QStringList& ops, NodeP (Parser::*weiter)()) {
        NodeP a = (this->*weiter)();
        while (tok_.kind == Token::Op && ops.contains(tok_.text)) {
            // Copied because next() overwrites tok_, while the operator is needed after the right
            // operand has been parsed. Each result becomes the left operand of the next round: 10
            // - 4 - 3 is (10 - 4) - 3 = 3.
            const QString op = tok_.text;
            next();
            a = binär(op, a, (this->*weiter)());
        }
        return a;
    }
    NodeP vergleich() { return stufe({"=", "<>", "<", ">", "<=", ">="}, &Parser::summe); }
    // & shares the rank of + and -, so 1 & 2 + 3 first joins "12" and then, with text on the left,
    // appends the 3 to give "123".
    NodeP summe() { return stufe({"+", "-", "&"}, &Parser::produkt); }
    NodeP produkt() { return stufe({"*", "/"}, &Parser::einzeln); }
    NodeP einzeln() {
        auto n = std::make_shared<Node>();
        if (tok_.kind == Token::Op && tok_.text == "-") {
            next();
            n->kind = Node::Unary;
            n->name = "-";
            n->args = {einzeln()};
            return n;
        }
        // Binds tighter than a comparison: Nicht a = 1 compares the negated a with 1, while Nicht
        // (a = 1) negates the comparison.
        if (wort("Nicht", "Not")) {
            next();
            n->kind = Node::Unary;
            n->name = "nicht";
            n->args = {einzeln()};
            return n;
        }
        switch (tok_.kind) {
        case Token::Number: n->literal = Value::ofNumber(tok_.number); next(); return n;
        case Token::String: n->literal = Value::ofText(tok_.text); next(); return n;
        case Token::LParen: {
            next();
            NodeP inner = oder();
            if (tok_.kind != Token::RParen) fehler("Es fehlt eine schließende Klammer.");
            else next();
            return inner;
        }
        case Token::Ident: {
            const QString name = tok_.text;
            next();
            // Only the parenthesis makes a call; a function's name without one is read as an
            // ordinary name.
            if (tok_.kind == Token::LParen) {
                next();
                n->kind = Node::Call;
                // auswerten compares function names in lower case.
                n->name = name.toLower();
                if (!functionNames().contains(name, Qt::CaseInsensitive)) fehler("Unbekannte Funktion: " + name);
                if (tok_.kind != Token::RParen) {
                    n->args.push_back(oder());
                    while (tok_.kind == Token::Comma) { next(); n->args.push_back(oder()); }
                }
                if (tok_.kind != Token::RParen) fehler("Es fehlt eine schließende Klammer.");
                else next();
                return n;
            }
            if (name.compare("Wahr", Qt::CaseInsensitive) == 0 || name.compare("True", Qt::CaseInsensitive) == 0) {
                n->literal = Value::ofBool(true);
                return n;
            }
            if (name.compare("Falsch", Qt::CaseInsensitive) == 0 || name.compare("False", Qt::CaseInsensitive) == 0) {
                n->literal = Value::ofBool(false);
                return n;
            }
            n->kind = Node::Name;
            n->name = name;
            // Listed once per spelling, in order of appearance; Wahr and Falsch have returned
            // above as literals and do not get here.
            if (!names.contains(name)) names << name;
            return n;
        }
        default:
            fehler(tok_.kind == Token::End ? QStringLiteral("Der Ausdruck ist unvollständig.")
                                           : "Unerwartetes Zeichen: " + tok_.text);
            next();
            // Still the default node, a literal Null, so callers get a usable operand even after
            // an error.
            return n;
        }
    }

    const QString& s_;
    qsizetype pos_ = 0;
    Token tok_;
};

// Null stays empty whatever the format says. Kinds other than dates and numbers are formatted from
// their text, so a yes/no value arrives as Ja or Nein.
QString formatiert(const Value& v, const QString& fmt) {
    if (v.kind == Value::Date) return format::formatDate(alsDatum(v.number), fmt, QLocale());
    if (v.kind == Value::Number) return format::formatNumber(v.number, fmt, QLocale());
    if (v.kind == Value::Null) return {};
    return format::formatValue(format::Value::of(v.toText()), fmt, QLocale());
}

// Returns a negative number, 0 or a positive one. Numbers, dates and yes/no values compare by
// number, with a Null on the right counting as 0. A number against text compares as text, so 10
// comes before "9"; letter case is ignored there.
int vergleichen(const Value& a, const Value& b) {
    const bool zahlen = (a.kind == Value::Number || a.kind == Value::Date || a.kind == Value::Bool) &&
                        (b.kind == Value::Number || b.kind == Value::Date || b.kind == Value::Bool || b.kind == Value::Null);
    if (zahlen) {
        const double x = a.toNumber(), y = b.toNumber();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toText(), b.toText(), Qt::CaseInsensitive);
}

Value auswerten(const Node& n, const Scope& scope) {
    switch (n.kind) {
    case Node::Literal: return n.literal;
    // A name the scope doesn't know is Null, not an error.
    case Node::Name: return scope.lookup(n.name).value_or(Value{});
    case Node::Unary: {
        const Value v = auswerten(*n.args[0], scope);
        if (n.name == "-") return Value::ofNumber(-v.toNumber());
        return Value::ofBool(!v.toBool());
    }
    case Node::Binary: {
        const QString& op = n.name;
        // Und and Oder leave the right side unevaluated when the left one decides; the operators
        // below evaluate both.
        if (op == "und") return Value::ofBool(auswerten(*n.args[0], scope).toBool() && auswerten(*n.args[1], scope).toBool());
        if (op == "oder") return Value::ofBool(auswerten(*n.args[0], scope).toBool() || auswerten(*n.args[1], scope).toBool());
        const Value a = auswerten(*n.args[0], scope), b = auswerten(*n.args[1], scope);
        if (op == "&") return Value::ofText(a.toText() + b.toText());
        if (op == "+") {
            // Text on either side turns + into joining, so this test precedes the date and number
            // cases. A date on the left stays a date: day 45292 + 30 is the date 45322.
            if (a.kind == Value::Text || b.kind == Value::Text) return Value::ofText(a.toText() + b.toText());
            if (a.kind == Value::Date) return Value::ofDate(a.number + b.toNumber());
            return Value::ofNumber(a.toNumber() + b.toNumber());
        }
        if (op == "-") {
            // Date minus number is an earlier date, but date minus date is the number of days
            // between: 45292 - 45285 = 7.
            if (a.kind == Value::Date && b.kind != Value::Date) return Value::ofDate(a.number - b.toNumber());
            return Value::ofNumber(a.toNumber() - b.toNumber());
        }
        if (op == "*") return Value::ofNumber(a.toNumber() * b.toNumber());
        if (op == "/") {
            const double d = b.toNumber();
            // Division by zero gives 0 instead of infinity.
            return d == 0 ? Value::ofNumber(0) : Value::ofNumber(a.toNumber() / d);
        }
        const int c = vergleichen(a, b);
        if (op == "=") return Value::ofBool(c == 0);
        if (op == "<>") return Value::ofBool(c != 0);
        if (op == "<") return Value::ofBool(c < 0);
        if (op == ">") return Value::ofBool(c > 0);
        if (op == "<=") return Value::ofBool(c <= 0);
        return Value::ofBool(c >= 0);
    }
    case Node::Call: {
        const QString& f = n.name;
        // Evaluates an argument at the moment it is asked for, so Wenn computes just the branch it
        // returns. A missing argument is Null: Wenn without a third one prints nothing when the
        // condition is false.
        auto arg = [&](std::size_t i) { return i < n.args.size() ? auswerten(*n.args[i], scope) : Value{}; };
        if (f == "wenn") return arg(0).toBool() ? arg(1) : arg(2);
        if (f == "seite") return Value::ofNumber(scope.page());
        if (f == "format") return Value::ofText(formatiert(arg(0), arg(1).toText()));
        if (f == "betrag") {
            const Value v = arg(0);
            // Missing or blank amounts stay blank instead of showing as zero.
            return v.kind == Value::Null || (v.kind == Value::Text && v.text.trimmed().isEmpty())
                       ? Value::ofText({}) : Value::ofText(format::formatNumber(v.toNumber(), "#,##0.00", QLocale()));
        }
        if (f == "datum") {
            const Value v = arg(0);
            if (v.kind == Value::Date) return Value::ofText(alsDatum(v.number).date().toString("dd.MM.yyyy"));
            return v.kind == Value::Null ? Value::ofText({}) : Value::ofText(v.toText());
        }
        if (f == "zahl") return Value::ofNumber(arg(0).toNumber());
        if (f == "text") return Value::ofText(arg(0).toText());
        if (f == "leer") return Value::ofBool(arg(0).isEmpty());
        if (f == "trim") return Value::ofText(arg(0).toText().trimmed());
        if (f == "links") return Value::ofText(arg(0).toText().left(qsizetype(arg(1).toNumber())));
        if (f == "rechts") return Value::ofText(arg(0).toText().right(qsizetype(arg(1).toNumber())));
        if (f == "länge") return Value::ofNumber(double(arg(0).toText().size()));
        // The digits are limited to 0 to 4 before the conversion to int, so 9 rounds to four
        // places and a missing argument to whole numbers.
        if (f == "runden") {
            // Half away from zero, as amounts are rounded.
            return Value::ofNumber(format::roundHalfAway(arg(0).toNumber(), int(std::clamp(arg(1).toNumber(), 0.0, 4.0))));
        }
        return {};
    }
    }
    return {};
}

} // namespace

Expression Expression::parse(const QString& text) {
    Expression e;
    e.source_ = text;
    // Blank text is no error: the expression is then both valid and empty, and evaluates to Null.
    if (text.trimmed().isEmpty()) return e;
    Parser p(text);
    e.root_ = p.parseAll();
    e.error_ = p.error;
    e.names_ = p.names;
    return e;
}

Value Expression::evaluate(const Scope& scope) const {
    if (!root_ || !error_.isEmpty()) return {};
    return auswerten(*root_, scope);
}

// The parser rejects calls to names not in this list, and auswerten gives Null for those it has no
// branch for, so a new function must be added in both places.
QStringList functionNames() {
    return {"Wenn",  "Format", "Datum", "Betrag", "Zahl", "Text",
            "Leer",  "Seite",  "Links", "Rechts", "Trim", "Länge", "Runden"};
}

} // namespace zarfin::report
