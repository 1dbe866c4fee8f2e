// Recursive-descent parser of the Jet SQL the program writes. Literals are
// turned into SQLite literal text here (dates into ISO text, True into -1).
#pragma once

#include "platform/jet/sql/Ast.h"
#include "platform/jet/sql/JetSql.h"
#include "platform/jet/sql/Lexer.h"

namespace zarfin::jet::sql {

class Parser {
public:
    explicit Parser(const QString& jetSql);

    // The first word of the statement, upper-case (SELECT, TRANSFORM, ...).
    QString statementWord() const;

    SelectPtr parseSelectStatement();
    // A condition standing alone, as an index's condition is written.
    NodePtr parseCondition();
    Transform parseTransform();
    Insert parseInsert();
    Update parseUpdate();
    Delete parseDelete();
    Ddl parseDdl(Kind& kind);

private:
    const Token& peek(int ahead = 0) const;
    const Token& next();
    bool acceptWord(const char* word);
    bool acceptSymbol(const char* symbol);
    void expectWord(const char* word);
    void expectSymbol(const char* symbol);
    void expectEnd();
    [[noreturn]] void fail(const QString& what) const;
    bool atKeyword() const;
    QString parseName();

    SelectPtr parseSelect();
    SelectPtr parseSelectCore();
    FromItem parseFromItem();
    SourcePtr parseSource();
    // IN 'file'; with `type`, a second text (the file type) may follow.
    QString parseFile(QString* type = nullptr);
    std::vector<OrderItem> parseOrderBy();

    NodePtr parseExpr();
    NodePtr parseXor();
    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseNot();
    NodePtr parseComparison();
    NodePtr parseConcat();
    NodePtr parseAdditive();
    NodePtr parseMod();
    NodePtr parseIntDiv();
    NodePtr parseMultiplicative();
    NodePtr parseUnary();
    NodePtr parsePower();
    NodePtr parsePrimary();
    NodePtr parseNameOrCall();

    DdlField parseFieldDefinition();
    QStringList parseIndexFields();

    QString sql_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

// 'yyyy-mm-dd hh:mm:ss' for the text between the # of a Jet date literal;
// empty when it is no valid date.
QString isoFromJetDate(const QString& literal);

} // namespace zarfin::jet::sql
