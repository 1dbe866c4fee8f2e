// Expressions of report objects: literals, names of the defined variables and
// fields, + - * / & comparisons, Und/Oder/Nicht and functions (Wenn, Format,
// Datum, Betrag, Zahl, Text, Leer, Seite, Links, Rechts, Trim, Länge, Runden).
// Parsed once when a project loads, evaluated per printed record.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zarfin::report {

// The type codes the program passes with each definition.
namespace typ {
constexpr long Text = 0x10000000;
constexpr long Zahl = 0x08000000;
constexpr long Datum = 0x04000002;
constexpr long JaNein = 0x02000000;
constexpr long Rtf = 0x01000000;
constexpr long Bitmap = 0x20000004;
constexpr long Metafile = 0x20000001;
constexpr long EnhMetafile = 0x20000006;
constexpr long Icon = 0x20000005;
bool istBild(long code);
} // namespace typ

struct Value {
    enum Kind { Null, Text, Number, Date, Bool, Picture };
    Kind kind = Null;
    QString text;
    double number = 0;   // numbers; dates as the day number since 30 December 1899
    bool flag = false;
    long handle = 0;

    static Value ofText(QString t) { Value v; v.kind = Text; v.text = std::move(t); return v; }
    static Value ofNumber(double n) { Value v; v.kind = Number; v.number = n; return v; }
    static Value ofDate(double d) { Value v; v.kind = Date; v.number = d; return v; }
    static Value ofBool(bool b) { Value v; v.kind = Bool; v.flag = b; return v; }
    static Value ofPicture(long h) { Value v; v.kind = Picture; v.handle = h; return v; }

    // A definition's content text read by its type code: numbers in fixed form
    // (" 12.5") or locale form ("12,5"), dates as day numbers (1e100: none),
    // yes/no as "T"/"F", RTF as its plain text.
    static Value fromDefinition(const QString& content, long type);

    QString toText() const;      // as a report shows it, in German forms
    double toNumber() const;
    bool toBool() const;
    bool isEmpty() const;
};

// Where an expression finds its names and the page it is printed on.
class Scope {
public:
    virtual ~Scope() = default;
    virtual std::optional<Value> lookup(const QString& name) const = 0;
    virtual int page() const = 0;
};

struct Node;

class Expression {
public:
    Expression() = default;
    // Parses the text; a syntax error leaves the expression invalid with a German message.
    static Expression parse(const QString& text);

    bool valid() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    bool empty() const { return !root_; }
    QString source() const { return source_; }
    // The names the expression refers to.
    const QStringList& names() const { return names_; }
    Value evaluate(const Scope& scope) const;

private:
    std::shared_ptr<const Node> root_;
    QString source_;
    QString error_;
    QStringList names_;
};

// The names of the functions, for the designer's list.
QStringList functionNames();

} // namespace zarfin::report
