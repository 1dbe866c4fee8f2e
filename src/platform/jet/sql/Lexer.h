// Splits Jet SQL text into tokens: names ([bracketed] or bare, umlauts
// included), numbers, strings in ' or ", #date# literals, operators.
#pragma once

#include <QString>
#include <vector>

namespace zarfin::jet::sql {

struct Token {
    enum Type { End, Name, BracketName, Number, String, Date, Symbol, Parameter };
    Type type = End;
    QString text; // Name/BracketName: the name; String: the value; Date: between the #; Symbol: the operator
    int position = 0;

    bool isWord(const char* word) const; // a bare name equal to word, case-insensitive
    bool isSymbol(const char* symbol) const { return type == Symbol && text == QLatin1String(symbol); }
};

// Throws JetError (3075) on an unterminated string, bracket or date.
std::vector<Token> tokenize(const QString& jetSql);

} // namespace zarfin::jet::sql
