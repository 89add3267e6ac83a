#pragma once
// The statement as tokens: texts, quoted names and binds as the shared scan finds
// them, then names, numbers and punctuation. Blanks and comments ride along as the
// next token's trivia.

#include <QString>
#include <vector>

namespace db::translator {

enum class Kind { Ident, Quoted, String, Number, Bind, Punct, Synthetic };

struct Token {
    Kind kind = Kind::Synthetic;
    QString text;      // as written (upper-cased later for identifiers)
    QString trivia;    // blanks and comments before the token
    QString orig = {}; // the text the statement wrote (column titles)
};

std::vector<Token> tokenize(const QString &sql);
// Without the trailing trivia-only token.
std::vector<Token> significant(const std::vector<Token> &tokens);

bool isIdent(const Token &t, const char *word);
bool isPunct(const Token &t, const char *p);
inline QString upper(const QString &s) { return s.toUpper(); }

} // namespace db::translator
