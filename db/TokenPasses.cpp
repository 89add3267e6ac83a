/*
 * Turns the flat token list of an Oracle statement into one that SQLite and the later tree passes
 * can read. One left-to-right walk copies tokens to a new list, replacing some, merging schema
 * paths into single names and throwing through fail on constructs that cannot run. Bind names are
 * appended to the shared context in the order they are met, which fixes the parameter order of the
 * translated statement. Identifiers come out in upper case, and the tree helpers rely on that when
 * they look words up in their sets.
 */
#include "TokenPasses.h"

#include "Schema.h"
#include "TranslationError.h"
#include "Vocabulary.h"

#include <QSet>

namespace db::translator {

std::vector<Token> rewriteTokens(const std::vector<Token> &in, Context &ctx)
{
    std::vector<Token> out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        Token t = in[i];
        // Looks at the output, not the input, so a schema path already merged into one token does
        // not count as a trailing dot.
        auto prevIsDot = [&] { return !out.empty() && isPunct(out.back(), "."); };
        auto nextIs = [&](size_t k, const char *p) { return k < n && isPunct(in[k], p); };
        switch (t.kind) {
        case Kind::Bind:
            t.kind = Kind::Synthetic;
            // Numbers follow occurrences, not names: ":ID ... :ID" becomes "?1 ... ?2" with
            // parameters ID, ID. The leading "?" is also how isOperand recognises a bind.
            t.text = QStringLiteral("?%1").arg(ctx.bindIndex(t.text));
            out.push_back(t);
            break;
        case Kind::String:
            if (t.text == QStringLiteral("''")) {  // Oracle reads the empty text as NULL
                t.kind = Kind::Ident;
                t.text = QStringLiteral("NULL");
            }
            out.push_back(t);
            break;
        case Kind::Punct:
            if (t.text == QStringLiteral("(") && nextIs(i + 1, "+") && nextIs(i + 2, ")"))
                fail(QStringLiteral("junção externa (+); use LEFT JOIN"), ctx.sql);
            // translateUnchecked has already stripped trailing semicolons and split blocks on the
            // inner ones, so a ";" found here separates a second statement.
            if (t.text == QStringLiteral(";") || t.text == QStringLiteral(":="))
                fail(QStringLiteral("mais de uma instrução ou atribuição PL/SQL"), ctx.sql);
            out.push_back(t);
            break;
        case Kind::Ident: {
            const QString word = upper(t.text);
            if (prevIsDot()) {  // column or member of an alias: never a keyword
                t.text = word;
                out.push_back(t);
                break;
            }
            if (unsupportedWords().contains(word))
                fail(unsupportedWords().value(word), ctx.sql);
            // A path takes two or three names. For a schema S, "S.T" becomes S__T, and "S.T.C"
            // becomes S__T.C when S__T is a known table and S__T__C is not a routine.
            if (schemaNames().contains(word) && nextIs(i + 1, ".") && i + 2 < n && in[i + 2].kind == Kind::Ident) {
                QStringList parts{word, upper(in[i + 2].text)};
                size_t j = i + 3;
                if (nextIs(j, ".") && j + 1 < n && in[j + 1].kind == Kind::Ident) {
                    parts << upper(in[j + 1].text);
                    j += 2;
                }
                const bool call = nextIs(j, "(");
                QString name = parts.join(QStringLiteral("__"));
                QString tail;
                // A following "(" rules out the column reading, so a three-part call must match a
                // host routine or a table by its full name, or it is refused below.
                if (parts.size() == 3 && !call && !hostRoutines().contains(name)
                    && knownTables().contains(parts[0] + QStringLiteral("__") + parts[1])) {
                    name = parts[0] + QStringLiteral("__") + parts[1];  // SCHEMA.TABLE.COLUMN
                    tail = QStringLiteral(".") + parts[2];
                } else if (hostRoutines().contains(name)) {
                    // Oracle calls a routine without arguments by its bare name; SQLite needs the
                    // parentheses to see a call.
                    if (!call) tail = QStringLiteral("()");
                } else if (!knownTables().contains(name)) {
                    fail(QStringLiteral("objeto desconhecido %1").arg(parts.join(u'.')), ctx.sql);
                }
                out.push_back({Kind::Ident, name + tail, t.trivia, parts.join(u'.')});
                // j is the first token after the path; the loop's own ++i then lands on it.
                i = j - 1;
                break;
            }
            // SQLite gets these as function calls, so parentheses are added unless the statement
            // has them. The original word stays in orig for the column title.
            if ((word == QLatin1String("SYSDATE") || word == QLatin1String("USER")) && !nextIs(i + 1, "(")) {
                out.push_back({Kind::Ident, word + QStringLiteral("()"), t.trivia, t.orig});
                break;
            }
            if (word == QLatin1String("MINUS")) {
                out.push_back({Kind::Ident, QStringLiteral("EXCEPT"), t.trivia, t.orig});
                break;
            }
            if (word == QLatin1String("DATE") && i + 1 < n && in[i + 1].kind == Kind::String) {
                // ANSI date literal DATE 'YYYY-MM-DD'
                out.push_back({Kind::Ident, QStringLiteral("ORA_DATE_LITERAL"), t.trivia, t.orig});
                // Separate parenthesis tokens let buildTree form a group, so parseTerm reads the
                // literal as an ordinary call. Their orig is empty, which keeps them out of the
                // column title.
                out.push_back({Kind::Punct, QStringLiteral("("), QString()});
                out.push_back({Kind::String, in[i + 1].text, QString(), in[i + 1].orig});
                out.push_back({Kind::Punct, QStringLiteral(")"), QString()});
                ++i;
                break;
            }
            // What remains before "(" is a column list, a type with a size such as VARCHAR2(10),
            // or a function that is not available. The last is refused here rather than left to
            // fail in SQLite.
            if (nextIs(i + 1, "(") && !reservedWords().contains(word) && !knownFunctions().contains(word)) {
                // A table name before "(" (INSERT INTO t (...), CREATE TABLE t (...),
                // CREATE INDEX i ON t (...)) opens a column list, not a call.
                static const QSet<QString> tableWords = {"INTO", "TABLE", "ON", "EXISTS"};
                const bool columnList = !out.empty() && out.back().kind == Kind::Ident
                                        && tableWords.contains(upper(out.back().text));
                static const QSet<QString> typeNames = {"NUMBER", "VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2",
                                                        "DECIMAL", "NUMERIC", "FLOAT", "RAW", "TIMESTAMP"};
                if (!columnList && !typeNames.contains(word))
                    fail(QStringLiteral("função %1").arg(word), ctx.sql);
            }
            t.text = word;
            out.push_back(t);
            break;
        }
        default:
            out.push_back(t);
        }
    }
    return out;
}

} // namespace db::translator
