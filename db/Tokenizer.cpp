/*
 * Splits a statement into tokens whose trivia holds the blanks and comments before them, so
 * rendering can reproduce the spacing. The shared scan first separates texts, quoted names, binds
 * and comments from plain code, and tokenizeCode then cuts up the code pieces. One trivia string
 * runs through all pieces and is emptied by the next token, so a comment attaches to whatever
 * follows it. Once all tokens exist, orig is filled in, before later passes change the text.
 */
#include "Tokens.h"

#include "SqlText.h"
#include "TranslationError.h"

#include <QRegularExpression>
#include <QStringList>

namespace db::translator {

namespace {

// Qt's driver takes ":word" for a placeholder even inside a comment.
QString defused(QString comment)
{
    // The added space ends the placeholder: ":x" becomes ": x".
    static const QRegularExpression colon(QStringLiteral(":(?=\\w)"));
    return comment.replace(colon, QStringLiteral(": "));
}

// Names, numbers, punctuation and blanks: code holds no text, comment or bind.
void tokenizeCode(const QString &sql, std::vector<Token> &out, QString &trivia)
{
    const int n = int(sql.size());
    int i = 0;
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto push = [&](Kind kind, int from, int to) {
        out.push_back({kind, sql.mid(from, to - from), trivia});
        trivia.clear();
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            trivia += c;
            ++i;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            int j = i;
            while (j < n && (sql[j].isDigit() || sql[j] == u'.')) ++j;
            // The exponent is taken only when a digit follows it: "2.5E-3" is one number, while
            // "2ex" gives 2 and then the name ex.
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                int k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-')) ++k;
                if (k < n && sql[k].isDigit()) {
                    j = k;
                    while (j < n && sql[j].isDigit()) ++j;
                }
            }
            push(Kind::Number, i, j);
            i = j;
        } else if (isIdentStart(c)) {
            // isNamePart must accept every character isIdentStart accepts; otherwise j stays at i
            // and the loop does not advance.
            int j = i;
            while (j < n && sqltext::isNamePart(sql[j])) ++j;
            push(Kind::Ident, i, j);
            i = j;
        } else {
            // Longer operators are tried first, so "<=" is not cut into "<" and "=". ":=" has to
            // be one token for rewriteTokens to recognise and refuse it.
            static const QStringList twoChar = {QStringLiteral("||"), QStringLiteral("<="), QStringLiteral(">="),
                                                QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("^="),
                                                QStringLiteral(":=")};
            QString p(c);
            if (i + 1 < n && twoChar.contains(sql.mid(i, 2))) p = sql.mid(i, 2);
            const int width = int(p.size());
            if (p == QStringLiteral("^=")) p = QStringLiteral("<>");
            out.push_back({Kind::Punct, p, trivia});
            trivia.clear();
            i += width;
        }
    }
}

} // namespace

std::vector<Token> tokenize(const QString &sql)
{
    const sqltext::Scan scanned = sqltext::scan(sql);
    // The scan reports an unclosed region as a message, which becomes the reason in the error.
    if (!scanned.unterminated.isEmpty()) fail(scanned.unterminated, sql);
    std::vector<Token> out;
    QString trivia;
    auto push = [&](Kind kind, const QString &text) {
        out.push_back({kind, text, trivia});
        trivia.clear();
    };
    for (const sqltext::Piece &piece : scanned.pieces) {
        const QString text = sql.mid(piece.start, piece.length);
        switch (piece.region) {
        case sqltext::Region::Text: push(Kind::String, text); break;
        case sqltext::Region::QuotedName: push(Kind::Quoted, text); break;
        // The colon is dropped here, so bind names compare and number without it; orig gets it
        // back below.
        case sqltext::Region::Bind: push(Kind::Bind, text.mid(1)); break;
        case sqltext::Region::LineComment:
            // A line comment becomes a block comment so that joining lines never swallows code.
            trivia += defused(QStringLiteral("/*") + text.mid(2).replace(QStringLiteral("*/"), QStringLiteral("* /"))
                              + QStringLiteral("*/"));
            break;
        case sqltext::Region::BlockComment: trivia += defused(text); break;
        case sqltext::Region::Code: tokenizeCode(text, out, trivia); break;
        }
    }
    // Trailing blanks and comments have no next token, so an empty one carries them.
    if (!trivia.isEmpty()) out.push_back({Kind::Synthetic, QString(), trivia});
    for (Token &t : out) t.orig = t.kind == Kind::Bind ? u':' + t.text : t.text;
    return out;
}

// Ignores case because callers also use it on tokens not yet in upper case. A quoted name is
// another kind and so never matches a keyword.
bool isIdent(const Token &t, const char *word)
{
    return t.kind == Kind::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool isPunct(const Token &t, const char *p) { return t.kind == Kind::Punct && t.text == QLatin1String(p); }

// Without the empty last token, tokens.back() is the statement's real last token, which the tests
// for ";" and END depend on.
std::vector<Token> significant(const std::vector<Token> &tokens)
{
    std::vector<Token> out;
    for (const Token &t : tokens)
        if (t.kind != Kind::Synthetic || !t.text.isEmpty()) out.push_back(t);
    return out;
}

} // namespace db::translator
