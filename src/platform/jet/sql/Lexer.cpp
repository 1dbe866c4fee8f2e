/*
 * Cuts a query text into a flat list of tokens closed by an End token. tokenize looks at the
 * character at i, chooses the kind of token from it, finds where that token stops and moves i past
 * it; white space between tokens is dropped. Quotes, brackets and # signs are taken off here, so a
 * user of the list tells a bare name from a bracketed one, or a string from a number, by the
 * token's type and not by its text. An opening quote, bracket or # without its partner throws, so
 * no half-read token gets out.
 */
#include "platform/jet/sql/Lexer.h"

#include "platform/jet/JetError.h"

namespace zarfin::jet::sql {

// A bracketed name never matches, so [Order] or [Select] can name a field without being taken for
// a clause.
bool Token::isWord(const char* word) const {
    return type == Name && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

namespace {

bool startsName(QChar c) { return c.isLetter() || c == u'_'; }
bool continuesName(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

[[noreturn]] void unterminated(const QString& sql, int at) {
    throw JetError(3075, QStringLiteral("Syntaxfehler in Abfrageausdruck '%1'.").arg(sql.mid(at)));
}

} // namespace

std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> tokens;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.position = i;
        if (startsName(c)) {
            int j = i + 1;
            while (j < n && continuesName(sql[j]))
                ++j;
            if (j < n && sql[j] == u'$') // Left$, Mid$, ...
                ++j;
            t.type = Token::Name;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (c == u'[') {
            // "]]" inside the brackets is a "]" of the name (see Quoting.h).
            int j = i + 1;
            // Each round copies up to the next "]". For [a]]b] the first round adds "a" and one
            // "]", the second adds "b", giving a]b.
            for (;;) {
                const int close = sql.indexOf(u']', j);
                if (close < 0)
                    unterminated(sql, i);
                t.text += QStringView(sql).mid(j, close - j);
                if (close + 1 < n && sql[close + 1] == u']') {
                    t.text += u']';
                    j = close + 2;
                    continue;
                }
                i = close + 1;
                break;
            }
            t.type = Token::BracketName;
        } else if (c == u'\'' || c == u'"') {
            QString value;
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    unterminated(sql, i);
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { // doubled quote
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += sql[j++];
            }
            t.type = Token::String;
            t.text = value;
            i = j + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            int j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == u'.') {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            // The exponent counts only when a digit follows it: 1e+5 is one number, while 2e is
            // the number 2 and then the name e.
            if (j + 1 < n && (sql[j] == u'e' || sql[j] == u'E')
                && (sql[j + 1].isDigit() || ((sql[j + 1] == u'+' || sql[j + 1] == u'-') && j + 2 < n && sql[j + 2].isDigit()))) {
                j += 2;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            t.type = Token::Number;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (c == u'#') {
            const int close = sql.indexOf(u'#', i + 1);
            if (close < 0)
                unterminated(sql, i);
            t.type = Token::Date;
            t.text = sql.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
        } else if (c == u'?') {
            t.type = Token::Parameter;
            t.text = QStringLiteral("?");
            ++i;
        } else if ((c == u':' || c == u'@') && i + 1 < n && startsName(sql[i + 1])) {
            int j = i + 1;
            while (j < n && continuesName(sql[j]))
                ++j;
            t.type = Token::Parameter;
            t.text = sql.mid(i, j - i);
            i = j;
        } else {
            t.type = Token::Symbol;
            const QString two = sql.mid(i, 2);
            // != becomes <> here, so the parser knows one spelling of the operator. The pairs are
            // tried before the single character, or <= would fall apart into < and =.
            if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=") {
                t.text = two == u"!=" ? QStringLiteral("<>") : two;
                i += 2;
            } else {
                t.text = QString(c);
                ++i;
            }
        }
        tokens.push_back(std::move(t));
    }
    // End is Token's default type. The list is thus never empty, even for empty text, and the
    // position n leaves nothing to quote in an error raised at the end.
    Token end;
    end.position = n;
    tokens.push_back(end);
    return tokens;
}

} // namespace zarfin::jet::sql
