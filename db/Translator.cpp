// The Oracle dialect adapter: a tokenizer and a rewriter over the token tree.
// Strings, quoted identifiers and comments pass through untouched; only the
// constructs SQLite lacks or reads differently are rewritten.

#include "Decimal.h"
#include "EmbeddedDatabase.h"
#include "Schema.h"
#include "SessionState.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace db {

namespace {

enum class Kind { Ident, Quoted, String, Number, Bind, Punct, Synthetic };

struct Token {
    Kind kind;
    QString text;      // as written (upper-cased later for identifiers)
    QString trivia;    // blanks and comments before the token
    QString orig = {}; // the text the statement wrote (column titles)
};

QString upper(const QString &s) { return s.toUpper(); }

// Hides the value of an IDENTIFIED BY clause before a statement reaches a message.
QString redacted(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"|\\S+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(re, QStringLiteral("\\1********"));
    return out;
}

[[noreturn]] void fail(const QString &why, const QString &sql)
{
    throw Error(QStringLiteral("Instrução não suportada pelo banco embutido (%1):\n%2")
                    .arg(why, redacted(sql))
                    .toStdString());
}

// An error Oracle itself raises for this statement, with its code.
[[noreturn]] void oracleError(const QString &message, const QString &sql)
{
    throw Error(QStringLiteral("%1\n%2").arg(message, redacted(sql)).toStdString());
}

// Qt's driver takes ":word" for a placeholder even inside a comment.
QString defused(QString comment)
{
    static const QRegularExpression colon(QStringLiteral(":(?=\\w)"));
    return comment.replace(colon, QStringLiteral(": "));
}

std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> out;
    QString trivia;
    const int n = sql.size();
    int i = 0;
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto isIdentPart = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            trivia += c;
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int e = sql.indexOf(u'\n', i);
            if (e < 0) e = n;
            // A line comment becomes a block comment so that joining lines never swallows code.
            trivia += defused(QStringLiteral("/*") + sql.mid(i + 2, e - i - 2).replace(QStringLiteral("*/"), QStringLiteral("* /")) + QStringLiteral("*/"));
            i = e;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int e = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (e < 0) fail(QStringLiteral("comentário sem fim"), sql);
            trivia += defused(sql.mid(i, e + 2 - i));
            i = e + 2;
        } else if (c == u'\'') {
            int j = i + 1;
            for (;;) {
                if (j >= n) fail(QStringLiteral("texto sem apóstrofo final"), sql);
                if (sql[j] == u'\'') {
                    if (j + 1 < n && sql[j + 1] == u'\'') { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out.push_back({Kind::String, sql.mid(i, j + 1 - i), trivia});
            trivia.clear();
            i = j + 1;
        } else if (c == u'"') {
            int j = sql.indexOf(u'"', i + 1);
            if (j < 0) fail(QStringLiteral("identificador sem aspas finais"), sql);
            out.push_back({Kind::Quoted, sql.mid(i, j + 1 - i), trivia});
            trivia.clear();
            i = j + 1;
        } else if (c == u':' && i + 1 < n && (isIdentPart(sql[i + 1]))) {
            int j = i + 1;
            while (j < n && isIdentPart(sql[j])) ++j;
            out.push_back({Kind::Bind, sql.mid(i + 1, j - i - 1), trivia});
            trivia.clear();
            i = j;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            int j = i;
            while (j < n && (sql[j].isDigit() || sql[j] == u'.')) ++j;
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                int k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-')) ++k;
                if (k < n && sql[k].isDigit()) {
                    j = k;
                    while (j < n && sql[j].isDigit()) ++j;
                }
            }
            out.push_back({Kind::Number, sql.mid(i, j - i), trivia});
            trivia.clear();
            i = j;
        } else if (isIdentStart(c)) {
            int j = i;
            while (j < n && isIdentPart(sql[j])) ++j;
            out.push_back({Kind::Ident, sql.mid(i, j - i), trivia});
            trivia.clear();
            i = j;
        } else {
            static const QStringList twoChar = {QStringLiteral("||"), QStringLiteral("<="), QStringLiteral(">="),
                                                QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("^="),
                                                QStringLiteral(":=")};
            QString p(c);
            if (i + 1 < n && twoChar.contains(sql.mid(i, 2))) p = sql.mid(i, 2);
            if (p == QStringLiteral("^=")) p = QStringLiteral("<>");
            out.push_back({Kind::Punct, p, trivia});
            trivia.clear();
            i += sql.mid(i, 2) == QStringLiteral("^=") ? 2 : p.size();
        }
    }
    if (!trivia.isEmpty()) out.push_back({Kind::Synthetic, QString(), trivia});
    for (Token &t : out) t.orig = t.kind == Kind::Bind ? u':' + t.text : t.text;
    return out;
}

bool isIdent(const Token &t, const char *word)
{
    return t.kind == Kind::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool isPunct(const Token &t, const char *p) { return t.kind == Kind::Punct && t.text == QLatin1String(p); }

const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "LIKE", "BETWEEN", "AS", "ON",
        "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "GROUP", "BY", "ORDER", "HAVING",
        "UNION", "ALL", "DISTINCT", "INTERSECT", "EXCEPT", "MINUS", "WHEN", "THEN", "ELSE", "END",
        "CASE", "EXISTS", "ASC", "DESC", "NULLS", "FIRST", "LAST", "INTO", "VALUES", "SET", "UPDATE",
        "DELETE", "INSERT", "WITH", "ESCAPE", "OVER", "PARTITION", "ROWS", "RANGE", "USING", "ANY",
        "SOME", "UNBOUNDED", "PRECEDING", "FOLLOWING", "CURRENT", "ROW"};
    return words;
}

// Oracle functions the adapter provides (registered by name) or that SQLite
// already computes as Oracle does.
const QSet<QString> &knownFunctions()
{
    static const QSet<QString> names = {
        // registered with Oracle semantics
        "NVL", "NVL2", "DECODE", "TO_CHAR", "TO_DATE", "TO_NUMBER", "TRUNC", "SUBSTR", "ROUND",
        "TRIM", "LTRIM", "RTRIM", "UPPER", "LOWER", "INITCAP", "LPAD", "RPAD", "MOD", "FLOOR",
        "CEIL", "GREATEST", "LEAST", "ADD_MONTHS", "LAST_DAY", "CONCAT", "SYSDATE", "USER",
        "ORA_CONCAT", "ORA_DATE_TEXT", "ORA_DATE_LITERAL", "ORA_SET_ROLE", "REPLACE", "INSTR",
        "ORA_DIV", "ORA_COMPARE", "ORA_SCALAR", "ORA_ADD", "ORA_SUB", "ORA_MUL", "ORA_CAST_DATE",
        "ORA_NUMBER_BIND", "ORA_DATE_TO_TEXT",
        // SQLite built-ins that behave as in Oracle for our statements
        "COUNT", "SUM", "MIN", "MAX", "AVG", "ABS", "COALESCE", "NULLIF", "LENGTH", "ROW_NUMBER",
        "RANK", "DENSE_RANK", "SIGN", "CAST"};
    return names;
}

// Words that mean an Oracle feature without a faithful SQLite form.
const QHash<QString, QString> &unsupportedWords()
{
    static const QHash<QString, QString> words = {
        {"ROWNUM", "ROWNUM"}, {"CONNECT", "CONNECT BY"}, {"PRIOR", "CONNECT BY PRIOR"},
        {"NEXTVAL", "sequências"}, {"CURRVAL", "sequências"}, {"MERGE", "MERGE"},
        {"SYSTIMESTAMP", "SYSTIMESTAMP"}, {"ROWID", "ROWID"}, {"LEVEL", "LEVEL"},
        {"DECLARE", "blocos com declarações"}, {"KEEP", "KEEP (DENSE_RANK ...)"},
        {"PIVOT", "PIVOT"}, {"RETURNING", "RETURNING"}, {"FOR", "FOR UPDATE / laços"}};
    return words;
}

struct Context {
    const QString &sql;
    QStringList parameters;
    // Result names (AS alias) of plain column references, with the column's type:
    // a search dialog compares its texts with them.
    QHash<QString, ColumnKind> aliasKinds = {};
    // Every occurrence gets its own number: Qt's SQLite driver counts placeholders
    // by occurrence and refuses a statement that reuses one.
    int bindIndex(const QString &name)
    {
        parameters << upper(name);
        return int(parameters.size());
    }
};

// First pass, token by token: binds, empty texts, schema paths, pseudo-columns,
// upper-cased identifiers and the words that cannot be run.
std::vector<Token> rewriteTokens(const std::vector<Token> &in, Context &ctx)
{
    std::vector<Token> out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        Token t = in[i];
        auto prevIsDot = [&] { return !out.empty() && isPunct(out.back(), "."); };
        auto nextIs = [&](size_t k, const char *p) { return k < n && isPunct(in[k], p); };
        switch (t.kind) {
        case Kind::Bind:
            t.kind = Kind::Synthetic;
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
                if (parts.size() == 3 && !call && !hostRoutines().contains(name)
                    && knownTables().contains(parts[0] + QStringLiteral("__") + parts[1])) {
                    name = parts[0] + QStringLiteral("__") + parts[1];  // SCHEMA.TABLE.COLUMN
                    tail = QStringLiteral(".") + parts[2];
                } else if (hostRoutines().contains(name)) {
                    if (!call) tail = QStringLiteral("()");
                } else if (!knownTables().contains(name)) {
                    fail(QStringLiteral("objeto desconhecido %1").arg(parts.join(u'.')), ctx.sql);
                }
                out.push_back({Kind::Ident, name + tail, t.trivia, parts.join(u'.')});
                i = j - 1;
                break;
            }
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
                out.push_back({Kind::Punct, QStringLiteral("("), QString()});
                out.push_back({Kind::String, in[i + 1].text, QString(), in[i + 1].orig});
                out.push_back({Kind::Punct, QStringLiteral(")"), QString()});
                ++i;
                break;
            }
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

// Token tree: parentheses and CASE ... END are groups.
struct Node {
    Token tok;                       // the token, or the opening token of a group
    std::vector<Node> children;      // group content
    Token close;                     // closing token of a group
    bool group = false;
    bool rendered = false;           // tok.text already holds the final text
    // Of a rendered arithmetic chain: whether it reads no column, and its type.
    bool constant = false;
    ColumnKind kind = ColumnKind::Unknown;
};

// Oracle nests CASE expressions 255 deep; parentheses get the same bound here, so
// that no statement drives the rewriter into unbounded recursion.
constexpr int kMaxNesting = 255;

std::vector<Node> buildTree(const std::vector<Token> &tokens, size_t &pos, const char *closer, const QString &sql,
                            int depth = 0)
{
    if (depth > kMaxNesting)
        fail(QStringLiteral("mais de %1 níveis de parênteses ou CASE aninhados").arg(kMaxNesting), sql);
    std::vector<Node> items;
    while (pos < tokens.size()) {
        const Token &t = tokens[pos];
        if (closer && ((QLatin1String(closer) == QLatin1String(")") && isPunct(t, ")"))
                       || (QLatin1String(closer) == QLatin1String("END") && isIdent(t, "END"))))
            return items;
        if (isPunct(t, ")") || isIdent(t, "END"))
            fail(QStringLiteral("parênteses ou CASE/END desbalanceados"), sql);
        Node node;
        node.tok = t;
        ++pos;
        if (isPunct(t, "(") || isIdent(t, "CASE")) {
            const char *want = isPunct(t, "(") ? ")" : "END";
            node.group = true;
            node.children = buildTree(tokens, pos, want, sql, depth + 1);
            if (pos >= tokens.size()) fail(QStringLiteral("parênteses ou CASE/END desbalanceados"), sql);
            node.close = tokens[pos++];
        }
        items.push_back(std::move(node));
    }
    if (closer) fail(QStringLiteral("parênteses ou CASE/END desbalanceados"), sql);
    return items;
}

QString render(const std::vector<Node> &items, size_t from, size_t to, bool withFirstTrivia = true);

QString renderNode(const Node &n, bool withTrivia)
{
    QString s = withTrivia ? n.tok.trivia : QString();
    s += n.tok.text;
    if (n.group) {
        s += render(n.children, 0, n.children.size());
        s += n.close.trivia + n.close.text;
    }
    return s;
}

QString render(const std::vector<Node> &items, size_t from, size_t to, bool withFirstTrivia)
{
    QString s;
    for (size_t i = from; i < to; ++i) s += renderNode(items[i], i != from || withFirstTrivia);
    return s;
}

bool isOperand(const Node &n)
{
    if (n.group) return true;
    switch (n.tok.kind) {
    case Kind::String: case Kind::Number: case Kind::Quoted: return true;
    case Kind::Synthetic: return n.tok.text.startsWith(u'?') || n.rendered;
    case Kind::Ident: return !reservedWords().contains(n.tok.text) || n.tok.text == QLatin1String("NULL");
    default: return false;
    }
}

// End (exclusive) of the term that starts at i, or i when none starts there.
size_t parseTerm(const std::vector<Node> &items, size_t i)
{
    const size_t n = items.size();
    if (i >= n) return i;
    size_t signs = i;  // a run of signs, without recursion however long
    while (signs < n && !items[signs].group && (isPunct(items[signs].tok, "-") || isPunct(items[signs].tok, "+")))
        ++signs;
    if (signs > i) {
        const size_t e = signs < n ? parseTerm(items, signs) : signs;
        return e == signs ? i : e;
    }
    const Node &first = items[i];
    if (!isOperand(first)) return i;
    size_t j = i + 1;
    if (!first.group && (first.tok.kind == Kind::Ident || first.tok.kind == Kind::Quoted)) {
        while (j + 1 < n && !items[j].group && isPunct(items[j].tok, ".")
               && (items[j + 1].tok.kind == Kind::Ident || items[j + 1].tok.kind == Kind::Quoted
                   || isPunct(items[j + 1].tok, "*")))
            j += 2;
        if (j < n && items[j].group && isPunct(items[j].tok, "(")) ++j;  // call
        if (j + 1 < n && !items[j].group && isIdent(items[j].tok, "OVER") && items[j + 1].group) j += 2;
    }
    return j;
}

bool isArith(const Node &n, bool withConcat)
{
    if (n.group || n.tok.kind != Kind::Punct) return false;
    const QString &p = n.tok.text;
    return p == QLatin1String("+") || p == QLatin1String("-") || p == QLatin1String("*")
           || p == QLatin1String("/") || (withConcat && p == QLatin1String("||"));
}

void rewriteLevel(std::vector<Node> &items, Context &ctx);

// Whether the next item of this level continues a select list.
bool inSelectList(const std::vector<Node> &out)
{
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        if (it->group) continue;
        if (isIdent(it->tok, "SELECT")) return true;
        if (it->tok.kind == Kind::Ident && reservedWords().contains(it->tok.text) && !isIdent(it->tok, "DISTINCT")
            && !isIdent(it->tok, "ALL") && !isIdent(it->tok, "AS"))
            return false;
    }
    return false;
}

void rewriteChildren(std::vector<Node> &items, Context &ctx)
{
    for (Node &n : items)
        if (n.group) rewriteLevel(n.children, ctx);
}

void wrapText(Node &n, const QString &function, const QString &firstArgument = {})
{
    n.tok.text = function + u'(' + (firstArgument.isEmpty() ? QString() : firstArgument + QStringLiteral(", "))
                 + n.tok.text + u')';
    n.tok.kind = Kind::Synthetic;
    n.rendered = true;
}

bool isSetOperator(const Node &n)
{
    return !n.group && (isIdent(n.tok, "UNION") || isIdent(n.tok, "INTERSECT") || isIdent(n.tok, "EXCEPT")
                        || isIdent(n.tok, "MINUS"));
}

bool isComparison(const Node &n)
{
    static const QSet<QString> ops = {"=", "<>", "!=", "<", ">", "<=", ">="};
    return !n.group && n.tok.kind == Kind::Punct && ops.contains(n.tok.text);
}

bool isAggregateCall(const std::vector<Node> &items, size_t i)
{
    static const QSet<QString> aggregates = {"COUNT", "SUM", "MIN", "MAX", "AVG"};
    return i + 1 < items.size() && !items[i].group && items[i].tok.kind == Kind::Ident
           && aggregates.contains(items[i].tok.text) && items[i + 1].group
           && !(i + 2 < items.size() && isIdent(items[i + 2].tok, "OVER"));
}

QString originalText(const Node &n)
{
    QString s = n.tok.orig;
    if (n.group) {
        for (const Node &c : n.children) s += originalText(c);
        s += n.close.orig;
    }
    return s;
}

// [first, last) of each item of the select list of this level.
std::vector<std::pair<size_t, size_t>> selectItems(const std::vector<Node> &items)
{
    std::vector<std::pair<size_t, size_t>> list;
    size_t i = 0;
    while (i < items.size() && !(!items[i].group && isIdent(items[i].tok, "SELECT"))) ++i;
    if (i == items.size()) return list;
    ++i;
    while (i < items.size() && !items[i].group && (isIdent(items[i].tok, "DISTINCT") || isIdent(items[i].tok, "ALL")
                                                   || isIdent(items[i].tok, "UNIQUE")))
        ++i;
    size_t start = i;
    for (; i <= items.size(); ++i) {
        const bool end = i == items.size() || (!items[i].group && (isIdent(items[i].tok, "FROM") || isSetOperator(items[i])));
        if (end || (!items[i].group && isPunct(items[i].tok, ","))) {
            if (i > start) list.push_back({start, i});
            if (end) break;
            start = i + 1;
        }
    }
    return list;
}

// Oracle titles an unaliased expression by its text, upper case and without
// blanks; SQLite would show the rewritten text.
void addTitles(std::vector<Node> &items)
{
    const auto list = selectItems(items);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto [first, last] = *it;
        const Node &end = items[last - 1];
        if (!end.group && (isPunct(end.tok, "*") || end.tok.kind == Kind::Quoted)) continue;
        bool plainColumn = true;  // NAME or A.NAME: SQLite names it as Oracle does
        for (size_t k = first; k < last; ++k)
            plainColumn = plainColumn && !items[k].group
                          && ((k - first) % 2 == 0 ? items[k].tok.kind == Kind::Ident : isPunct(items[k].tok, "."));
        if (plainColumn && (last - first) % 2 == 1) continue;  // also SYSDATE and USER, named further on
        const bool aliased = last - first >= 2 && !end.group && end.tok.kind == Kind::Ident
                             && !reservedWords().contains(end.tok.text) && isOperand(items[last - 2]);
        bool hasAs = false;
        for (size_t k = first; k < last; ++k) hasAs = hasAs || (!items[k].group && isIdent(items[k].tok, "AS"));
        if (aliased || hasAs) continue;
        QString title;
        for (size_t k = first; k < last; ++k) title += originalText(items[k]);
        title.remove(QRegularExpression(QStringLiteral("\\s+")));
        title = title.toUpper().replace(u'"', QStringLiteral("\"\""));
        if (title.isEmpty()) continue;
        Node alias;
        alias.tok = {Kind::Synthetic, QStringLiteral(" AS \"%1\"").arg(title), QString()};
        items.insert(items.begin() + qsizetype(last), std::move(alias));
    }
}

// CAST to a number converts as TO_NUMBER does (ORA-01722 for a text that is no
// number); to a text as TO_CHAR. Other targets are refused.
void rewriteCasts(std::vector<Node> &items, Context &ctx)
{
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].group || !isIdent(items[i].tok, "CAST") || !items[i + 1].group) continue;
        const std::vector<Node> &args = items[i + 1].children;
        size_t as = args.size();
        for (size_t k = 0; k < args.size(); ++k)
            if (!args[k].group && isIdent(args[k].tok, "AS")) as = k;
        if (as == 0 || as + 1 >= args.size()) fail(QStringLiteral("CAST sem 'AS tipo'"), ctx.sql);
        const QString type = args[as + 1].tok.text;
        const QString value = render(args, 0, as, false);
        QString text;
        if (type == QLatin1String("NUMBER") || type == QLatin1String("INTEGER")) {
            text = QStringLiteral("TO_NUMBER(") + value + u')';
            if (type == QLatin1String("INTEGER")) text = QStringLiteral("ROUND(") + text + u')';
            if (as + 2 < args.size() && args[as + 2].group) {
                const std::vector<Node> &ps = args[as + 2].children;
                const QString scale = ps.size() == 3 ? ps[2].tok.text : QStringLiteral("0");
                text = QStringLiteral("ROUND(") + text + QStringLiteral(", ") + scale + u')';
            }
        } else if (type == QLatin1String("VARCHAR2") || type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR")) {
            text = QStringLiteral("TO_CHAR(") + value + u')';
        } else if (type == QLatin1String("DATE") && as + 2 == args.size()) {
            // Stays a call over its own argument: a bound date remains a constant the
            // planner can bound an index range with.
            items[i].tok.text = QStringLiteral("ORA_CAST_DATE");
            items[i + 1].children.erase(items[i + 1].children.begin() + qsizetype(as), items[i + 1].children.end());
            ++i;
            continue;
        } else {
            fail(QStringLiteral("CAST para %1").arg(type), ctx.sql);
        }
        Node synthetic;
        synthetic.tok = {Kind::Synthetic, text, items[i].tok.trivia};
        synthetic.rendered = true;
        items[i] = std::move(synthetic);
        items.erase(items.begin() + qsizetype(i) + 1);
    }
}

void collectAliases(const std::vector<Token> &tokens, Context &ctx)
{
    for (size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (!isIdent(tokens[k], "AS") || tokens[k - 1].kind != Kind::Ident || reservedWords().contains(tokens[k - 1].text))
            continue;
        const Token &alias = tokens[k + 1];
        if (alias.kind != Kind::Ident && alias.kind != Kind::Quoted) continue;
        const QString key = alias.kind == Kind::Quoted ? alias.text.mid(1, alias.text.size() - 2) : upper(alias.text);
        const ColumnKind kind = columnKind(tokens[k - 1].text);
        const auto known = ctx.aliasKinds.constFind(key);
        ctx.aliasKinds.insert(key, known == ctx.aliasKinds.constEnd() || *known == kind ? kind : ColumnKind::Unknown);
    }
}

// The type an operand [first, last) has for Oracle, as far as the text shows it.
ColumnKind operandKind(const std::vector<Node> &items, size_t first, size_t last, const Context &ctx,
                       bool alone = false)
{
    if (first >= last) return ColumnKind::Unknown;
    if (!alone && ((first > 0 && isArith(items[first - 1], false)) || (last < items.size() && isArith(items[last], false))))
        return ColumnKind::Number;  // part of an arithmetic chain
    const Node &head = items[first];
    if (last - first == 1 && !head.group && head.kind != ColumnKind::Unknown) return head.kind;
    if (last - first == 1 && !head.group) {
        switch (head.tok.kind) {
        case Kind::Number: return ColumnKind::Number;
        case Kind::String: return ColumnKind::Text;
        case Kind::Quoted: {
            const QString name = head.tok.text.mid(1, head.tok.text.size() - 2);
            return ctx.aliasKinds.contains(name) ? ctx.aliasKinds.value(name) : columnKind(name);
        }
        case Kind::Ident:
            if (head.tok.text == QLatin1String("SYSDATE()")) return ColumnKind::Date;
            return ctx.aliasKinds.contains(head.tok.text) ? ctx.aliasKinds.value(head.tok.text) : columnKind(head.tok.text);
        case Kind::Synthetic:
            if (head.tok.text.startsWith(QLatin1String("ORA_DIV("))) return ColumnKind::Number;
            if (head.tok.text.startsWith(QLatin1String("ORA_CONCAT("))) return ColumnKind::Text;
            if (head.tok.text.startsWith(QLatin1String("TO_NUMBER("))) return ColumnKind::Number;
            return ColumnKind::Unknown;
        default: return ColumnKind::Unknown;
        }
    }
    // ALIAS.COLUMN
    if (last - first == 3 && isPunct(items[first + 1].tok, ".") && items[first + 2].tok.kind == Kind::Ident)
        return columnKind(items[first + 2].tok.text);
    // a call
    if (last - first == 2 && !head.group && head.tok.kind == Kind::Ident && items[first + 1].group) {
        static const QSet<QString> dates = {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "ORA_DATE_TEXT", "ORA_DATE_LITERAL",
                                            "ORA_CAST_DATE"};
        static const QSet<QString> numbers = {"TO_NUMBER", "COUNT", "SUM", "AVG", "LENGTH", "MOD", "ABS", "FLOOR",
                                              "CEIL", "INSTR", "SIGN", "ORA_DIV"};
        static const QSet<QString> texts = {"TO_CHAR", "SUBSTR", "UPPER", "LOWER", "INITCAP", "TRIM", "LTRIM", "RTRIM",
                                            "LPAD", "RPAD", "REPLACE", "CONCAT", "ORA_CONCAT"};
        const QString &f = head.tok.text;
        if (dates.contains(f)) return ColumnKind::Date;
        if (numbers.contains(f)) return ColumnKind::Number;
        if (texts.contains(f)) return ColumnKind::Text;
        if (f == QLatin1String("TRUNC") || f == QLatin1String("ROUND")) {
            const std::vector<Node> &args = items[first + 1].children;
            size_t comma = 0;
            while (comma < args.size() && !isPunct(args[comma].tok, ",")) ++comma;
            return operandKind(args, 0, comma, ctx) == ColumnKind::Date ? ColumnKind::Date : ColumnKind::Number;
        }
    }
    return ColumnKind::Unknown;
}

// A text literal met by a number or a date converts as Oracle converts it: to a
// number (ORA-01722 when it is none) or with the session's date format.
void convertText(Node &literal, ColumnKind other, Context &ctx)
{
    if (literal.group || literal.tok.kind != Kind::String) return;
    switch (other) {
    case ColumnKind::Date:
        wrapText(literal, QStringLiteral("ORA_DATE_TEXT"));
        return;
    case ColumnKind::Number: {
        const QString inner = literal.tok.text.mid(1, literal.tok.text.size() - 2).trimmed();
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        if (!number.match(inner).hasMatch())
            oracleError(QStringLiteral("ORA-01722: número inválido (%1)").arg(literal.tok.text), ctx.sql);
        literal.tok.text = inner.startsWith(u'+') ? inner.mid(1) : inner;
        literal.tok.kind = Kind::Synthetic;
        literal.rendered = true;
        return;
    }
    case ColumnKind::Text:
        return;
    case ColumnKind::Unknown:  // the caller compares at run time
        return;
    }
}

void convertTexts(std::vector<Node> &items, Context &ctx)
{
    // operand spans of this level
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t i = 0; i < items.size();) {
        const size_t e = parseTerm(items, i);
        if (e == i) {
            ++i;
            continue;
        }
        spans.push_back({i, e});
        i = e;
    }
    auto spanEndingAt = [&](size_t k) -> std::pair<size_t, size_t> {
        for (const auto &sp : spans)
            if (sp.second == k) return sp;
        return {k, k};
    };
    auto spanStartingAt = [&](size_t k) -> std::pair<size_t, size_t> {
        for (const auto &sp : spans)
            if (sp.first == k) return sp;
        return {k, k};
    };
    auto isLiteral = [&](std::pair<size_t, size_t> sp) {
        return sp.second == sp.first + 1 && !items[sp.first].group && items[sp.first].tok.kind == Kind::String;
    };
    auto isBind = [&](std::pair<size_t, size_t> sp) {
        const Node &n = items[sp.first];
        return sp.second == sp.first + 1 && !n.group && n.tok.kind == Kind::Synthetic && !n.rendered
               && n.tok.text.startsWith(u'?');
    };
    auto isNumberLiteral = [&](std::pair<size_t, size_t> sp) {
        if (sp.first == sp.second || items[sp.second - 1].group || items[sp.second - 1].tok.kind != Kind::Number)
            return false;
        for (size_t m = sp.first; m + 1 < sp.second; ++m)
            if (!isPunct(items[m].tok, "-") && !isPunct(items[m].tok, "+")) return false;
        return true;
    };
    // Oracle converts a text bind met by a number literal to a number; SQLite would
    // compare a text with a number and find them unequal. The stand-in refuses the text.
    auto numericBind = [&](Node &bind) {
        wrapText(bind, QStringLiteral("ORA_NUMBER_BIND"));
        bind.constant = true;
        bind.kind = ColumnKind::Number;
    };
    // Where Oracle wants a text of a date (LIKE, UPPER, LOWER) it writes the date
    // with the session's format.
    auto dateAsText = [](std::vector<Node> &nodes, size_t first, size_t last) {
        Node text{};
        text.tok = {Kind::Synthetic, QStringLiteral("ORA_DATE_TO_TEXT(%1)").arg(render(nodes, first, last, false)),
                    nodes[first].tok.trivia};
        text.rendered = true;
        text.kind = ColumnKind::Text;
        nodes.erase(nodes.begin() + qsizetype(first), nodes.begin() + qsizetype(last));
        nodes.insert(nodes.begin() + qsizetype(first), std::move(text));
    };
    for (size_t k = 0; k + 1 < items.size(); ++k) {
        if (items[k].group || (!isIdent(items[k].tok, "UPPER") && !isIdent(items[k].tok, "LOWER")) || !items[k + 1].group
            || items[k + 1].children.empty())
            continue;
        std::vector<Node> &args = items[k + 1].children;
        if (operandKind(args, 0, args.size(), ctx, true) == ColumnKind::Date) dateAsText(args, 0, args.size());
    }
    for (size_t k = 0; k < items.size(); ++k) {
        if (!items[k].group && isIdent(items[k].tok, "LIKE")) {
            const size_t end = k > 0 && !items[k - 1].group && isIdent(items[k - 1].tok, "NOT") ? k - 1 : k;
            const auto left = spanEndingAt(end);
            if (left.first != left.second && operandKind(items, left.first, left.second, ctx, true) == ColumnKind::Date) {
                dateAsText(items, left.first, left.second);
                return convertTexts(items, ctx);  // the spans moved
            }
            continue;
        }
        const Node &op = items[k];
        if (isComparison(op)) {
            const auto left = spanEndingAt(k), right = spanStartingAt(k + 1);
            if (left.first == left.second || right.first == right.second) continue;
            if (isBind(left) && isNumberLiteral(right)) {
                numericBind(items[left.first]);
                continue;
            }
            if (isBind(right) && isNumberLiteral(left)) {
                numericBind(items[right.first]);
                continue;
            }
            const bool literalRight = isLiteral(right) && !isLiteral(left);
            const bool literalLeft = isLiteral(left) && !isLiteral(right);
            if (!literalRight && !literalLeft) continue;
            const auto other = literalRight ? left : right;
            const ColumnKind kind = operandKind(items, other.first, other.second, ctx);
            if (kind != ColumnKind::Unknown) {
                convertText(items[literalRight ? right.first : left.first], kind, ctx);
                continue;
            }
            // The operand's type shows only at run time: a function compares as Oracle does.
            Node compare;
            compare.tok = {Kind::Synthetic,
                           QStringLiteral("ORA_COMPARE(%1, %2, '%3') = 1")
                               .arg(render(items, left.first, left.second, false),
                                    render(items, right.first, right.second, false), op.tok.text),
                           items[left.first].tok.trivia};
            compare.rendered = true;
            items.erase(items.begin() + qsizetype(left.first), items.begin() + qsizetype(right.second));
            items.insert(items.begin() + qsizetype(left.first), std::move(compare));
            return convertTexts(items, ctx);  // the spans moved
        } else if (!op.group && (isIdent(op.tok, "IN") || isIdent(op.tok, "BETWEEN"))) {
            size_t end = k;
            if (k > 0 && !items[k - 1].group && isIdent(items[k - 1].tok, "NOT")) end = k - 1;
            const auto left = spanEndingAt(end);
            if (left.first == left.second) continue;
            const ColumnKind kind = operandKind(items, left.first, left.second, ctx);
            if (kind != ColumnKind::Date && kind != ColumnKind::Number) continue;
            if (isIdent(op.tok, "IN") && k + 1 < items.size() && items[k + 1].group) {
                for (Node &c : items[k + 1].children) convertText(c, kind, ctx);
            } else if (isIdent(op.tok, "BETWEEN") && k + 3 < items.size() && isIdent(items[k + 2].tok, "AND")) {
                if (isLiteral({k + 1, k + 2})) convertText(items[k + 1], kind, ctx);
                if (isLiteral({k + 3, k + 4}) && spanStartingAt(k + 3).second == k + 4) convertText(items[k + 3], kind, ctx);
            }
        }
    }
}

// Oracle sorts NULL last going up and first going down; SQLite the other way.
void orderNullsAsOracle(std::vector<Node> &items)
{
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].group || !isIdent(items[i].tok, "ORDER") || !isIdent(items[i + 1].tok, "BY")) continue;
        size_t start = i + 2;
        for (size_t k = start; k <= items.size(); ++k) {
            const bool end = k == items.size() || isSetOperator(items[k])
                             || (!items[k].group && (isIdent(items[k].tok, "ROWS") || isIdent(items[k].tok, "RANGE")));
            if (end || (!items[k].group && isPunct(items[k].tok, ","))) {
                bool explicitNulls = false, descending = false;
                for (size_t m = start; m < k; ++m) {
                    explicitNulls = explicitNulls || (!items[m].group && isIdent(items[m].tok, "NULLS"));
                    descending = !items[m].group && isIdent(items[m].tok, "DESC");
                }
                if (k > start && !explicitNulls) {
                    Node nulls;
                    nulls.tok = {Kind::Synthetic, descending ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"),
                                 QString()};
                    items.insert(items.begin() + qsizetype(k), std::move(nulls));
                    ++k;
                }
                if (end) break;
                start = k + 1;
            }
        }
    }
}

// The clause of this level that position k belongs to.
QString clauseAt(const std::vector<Node> &items, size_t k)
{
    static const QSet<QString> clauses = {"SELECT", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "SET", "VALUES", "ON", "USING"};
    for (size_t i = k; i-- > 0;)
        if (!items[i].group && items[i].tok.kind == Kind::Ident && clauses.contains(items[i].tok.text))
            return items[i].tok.text;
    return {};
}

// A subquery used as a value must find one row at most (ORA-01427); SQLite would
// take the first. Its value goes through an aggregate that counts the rows.
void guardScalarSubqueries(std::vector<Node> &items, Context &ctx)
{
    for (size_t i = 0; i < items.size(); ++i) {
        Node &n = items[i];
        if (!n.group || !isPunct(n.tok, "(") || n.children.empty() || !isIdent(n.children[0].tok, "SELECT")) continue;
        const Node *prev = i > 0 ? &items[i - 1] : nullptr;
        const Node *next = i + 1 < items.size() ? &items[i + 1] : nullptr;
        static const QSet<QString> setContext = {"IN", "EXISTS", "FROM", "JOIN", "ANY", "ALL", "SOME", "AS",
                                                 "UNION", "INTERSECT", "EXCEPT", "MINUS"};
        if (prev && !prev->group && prev->tok.kind == Kind::Ident && setContext.contains(prev->tok.text)) continue;
        if (next && isSetOperator(*next)) continue;
        if (prev && !prev->group && isPunct(prev->tok, ",") && clauseAt(items, i) == QLatin1String("FROM")) continue;
        if (!prev && !(next && (isPunct(next->tok, ",") || isComparison(*next) || isArith(*next, true)))) continue;
        std::vector<Node> &sub = n.children;
        const auto list = selectItems(sub);
        bool several = false;
        for (const Node &c : sub)
            several = several || (!c.group && (isIdent(c.tok, "GROUP") || isIdent(c.tok, "DISTINCT")
                                               || isIdent(c.tok, "UNIQUE") || isSetOperator(c)));
        if (several || list.size() != 1)
            fail(QStringLiteral("subconsulta de valor com GROUP BY, DISTINCT, operação de conjunto ou mais de uma coluna"),
                 ctx.sql);
        auto [first, last] = list[0];
        // leave the alias out of the value
        if (last - first >= 2 && !sub[last - 1].group && sub[last - 1].tok.kind == Kind::Synthetic
            && sub[last - 1].tok.text.startsWith(QLatin1String(" AS ")))
            --last;
        if (last - first >= 3 && isIdent(sub[last - 2].tok, "AS")) last -= 2;
        else if (last - first >= 2 && !sub[last - 1].group
                 && (sub[last - 1].tok.kind == Kind::Ident || sub[last - 1].tok.kind == Kind::Quoted)
                 && !reservedWords().contains(sub[last - 1].tok.text) && isOperand(sub[last - 2]))
            --last;
        if (last - first == 1 && !sub[first].group) {  // a bare SYSDATE or USER carries its name
            const qsizetype as = sub[first].tok.text.indexOf(QLatin1String("() AS "));
            if (as > 0) sub[first].tok.text.truncate(as + 2);
        }
        bool aggregate = false;  // without GROUP BY, one row at most
        for (size_t k = first; k < last; ++k) aggregate = aggregate || isAggregateCall(sub, k);
        if (aggregate) continue;
        Node open, close;
        open.tok = {Kind::Synthetic, QStringLiteral(" ORA_SCALAR("), QString()};
        close.tok = {Kind::Synthetic, QStringLiteral(")"), QString()};
        sub.insert(sub.begin() + qsizetype(last), std::move(close));
        sub.insert(sub.begin() + qsizetype(first), std::move(open));
    }
}

// Whether [first, last) holds no column: binds, literals, arithmetic and calls on them.
bool isRunConstant(const std::vector<Node> &items, size_t first, size_t last)
{
    static const QRegularExpression wrappedLiteral(QStringLiteral("^[A-Z_]+\\('[^']*'\\)$"));
    for (size_t k = first; k < last; ++k) {
        const Node &n = items[k];
        if (n.group) {
            if (!isRunConstant(n.children, 0, n.children.size())) return false;
            continue;
        }
        switch (n.tok.kind) {
        case Kind::Number: case Kind::String: continue;
        case Kind::Punct:
            if (isArith(n, true) || isPunct(n.tok, ",")) continue;
            return false;
        case Kind::Synthetic:
            if ((n.tok.text.startsWith(u'?') && !n.rendered) || n.constant || wrappedLiteral.match(n.tok.text).hasMatch())
                continue;
            return false;
        case Kind::Ident:  // a function's name, or SYSDATE
            if (n.tok.text == QLatin1String("SYSDATE()") || (k + 1 < last && items[k + 1].group && !isIdent(n.tok, "CASE")))
                continue;
            return false;
        case Kind::Quoted: case Kind::Bind: return false;
        }
        return false;
    }
    return true;
}

// Debian's SQLite is built without STAT4: it takes any range to keep a quarter
// of an index, so in a join of twenty tables the plan reached from a line or a
// company wins over the one reached from a period of days. For a DATE column
// between two values known before the run, each side is told to hold for a
// hundredth of the rows, as narrow as a few days of a plant's years;
// x BETWEEN a AND b is x >= a AND x <= b, so the result is the same.
void hintDateRanges(std::vector<Node> &items, const Context &ctx)
{
    for (size_t k = 1; k + 3 < items.size(); ++k) {
        if (items[k].group || !isIdent(items[k].tok, "BETWEEN") || isIdent(items[k - 1].tok, "NOT")) continue;
        size_t colFirst = k - 1;
        if (k >= 3 && isPunct(items[k - 2].tok, ".")) colFirst = k - 3;
        if (items[colFirst].group || items[k - 1].group || items[k - 1].tok.kind != Kind::Ident
            || items[colFirst].tok.kind != Kind::Ident
            || operandKind(items, colFirst, k, ctx) != ColumnKind::Date
            || (colFirst > 0 && (isPunct(items[colFirst - 1].tok, ".") || isArith(items[colFirst - 1], true))))
            continue;
        size_t andAt = k + 1;
        while (andAt < items.size() && !(!items[andAt].group && isIdent(items[andAt].tok, "AND"))) ++andAt;
        if (andAt >= items.size() || andAt == k + 1) continue;
        size_t end = parseTerm(items, andAt + 1);
        if (end == andAt + 1) continue;
        while (end < items.size() && isArith(items[end], true)) {
            const size_t next = parseTerm(items, end + 1);
            if (next == end + 1) break;
            end = next;
        }
        if (!isRunConstant(items, k + 1, andAt) || !isRunConstant(items, andAt + 1, end)) continue;
        const QString column = render(items, colFirst, k, false).trimmed();
        Node hinted;
        hinted.tok = {Kind::Synthetic,
                      QStringLiteral("(LIKELIHOOD(%1 >= %2, 0.01) AND LIKELIHOOD(%1 <= %3, 0.01))")
                          .arg(column, render(items, k + 1, andAt, false).trimmed(),
                               render(items, andAt + 1, end, false).trimmed()),
                      items[colFirst].tok.trivia};
        hinted.rendered = true;
        items.erase(items.begin() + qsizetype(colFirst), items.begin() + qsizetype(end));
        items.insert(items.begin() + qsizetype(colFirst), std::move(hinted));
        k = colFirst;
    }
}

// Oracle's || has the precedence of + and -, reads NULL as empty text and turns
// numbers into their shortest text; SQLite's binds tighter and yields NULL. Each
// expression chain that holds || is rebuilt with ORA_CONCAT.
void rewriteLevel(std::vector<Node> &items, Context &ctx)
{
    addTitles(items);
    rewriteChildren(items, ctx);
    rewriteCasts(items, ctx);
    std::vector<Node> out;
    size_t i = 0;
    const size_t n = items.size();
    while (i < n) {
        size_t e = parseTerm(items, i);
        if (e == i) {
            out.push_back(std::move(items[i]));
            ++i;
            continue;
        }
        // chain: term (op term)*
        std::vector<std::pair<size_t, size_t>> terms{{i, e}};
        std::vector<QString> ops;
        size_t j = e;
        while (j < n && isArith(items[j], true)) {
            const size_t te = parseTerm(items, j + 1);
            if (te == j + 1) break;
            ops.push_back(items[j].tok.text);
            terms.push_back({j + 1, te});
            j = te;
        }
        if (ops.empty()) {
            // A bare SYSDATE or USER in a select list is named as Oracle names it.
            if (j == i + 1 && !items[i].group
                && (items[i].tok.text == QLatin1String("SYSDATE()") || items[i].tok.text == QLatin1String("USER()"))
                && inSelectList(out) && !out.back().group
                && (isIdent(out.back().tok, "SELECT") || isIdent(out.back().tok, "DISTINCT") || isPunct(out.back().tok, ","))
                && (j == n || isPunct(items[j].tok, ",") || isIdent(items[j].tok, "FROM"))) {
                items[i].tok.text += QStringLiteral(" AS ") + items[i].tok.text.chopped(2);
            }
            for (size_t k = i; k < j; ++k) out.push_back(std::move(items[k]));
            i = j;
            continue;
        }
        // Oracle's NUMBER arithmetic is decimal: each operation is a call of the exact
        // one. Folded with Oracle precedence: * and / first, then + - || from the left.
        bool constant = true;
        std::vector<ColumnKind> kinds;
        for (const auto &[first, last] : terms) {
            constant = constant && isRunConstant(items, first, last);
            kinds.push_back(operandKind(items, first, last, ctx, true));
        }
        std::vector<QString> factors;
        std::vector<QString> lowOps;
        std::vector<ColumnKind> factorKinds;
        QString current = render(items, terms[0].first, terms[0].second, false);
        ColumnKind currentKind = kinds[0];
        for (size_t k = 0; k < ops.size(); ++k) {
            const QString rhs = render(items, terms[k + 1].first, terms[k + 1].second, false);
            if (ops[k] == QLatin1String("/") || ops[k] == QLatin1String("*")) {
                current = (ops[k] == QLatin1String("/") ? QStringLiteral("ORA_DIV(") : QStringLiteral("ORA_MUL("))
                          + current + QStringLiteral(", ") + rhs + QStringLiteral(")");
                currentKind = ColumnKind::Number;
            } else {
                factors.push_back(current);
                factorKinds.push_back(currentKind);
                lowOps.push_back(ops[k]);
                current = rhs;
                currentKind = kinds[k + 1];
            }
        }
        factors.push_back(current);
        factorKinds.push_back(currentKind);
        QString expr = factors[0];
        ColumnKind kind = factorKinds[0];
        QStringList concatArgs;
        for (size_t k = 0; k < lowOps.size(); ++k) {
            if (lowOps[k] == QLatin1String("||")) {
                if (concatArgs.isEmpty()) concatArgs << expr;
                concatArgs << factors[k + 1];
                expr = QStringLiteral("ORA_CONCAT(") + concatArgs.join(QStringLiteral(", ")) + QStringLiteral(")");
                kind = ColumnKind::Text;
            } else {
                concatArgs.clear();
                const bool add = lowOps[k] == QLatin1String("+");
                expr = (add ? QStringLiteral("ORA_ADD(") : QStringLiteral("ORA_SUB(")) + expr + QStringLiteral(", ")
                       + factors[k + 1] + QStringLiteral(")");
                // a date moved by days is a date; the days between two dates a number
                const bool leftDate = kind == ColumnKind::Date, rightDate = factorKinds[k + 1] == ColumnKind::Date;
                kind = leftDate != rightDate && (add || leftDate) ? ColumnKind::Date : ColumnKind::Number;
            }
        }
        Node synthetic;
        synthetic.tok = {Kind::Synthetic, expr, items[i].tok.trivia};
        synthetic.rendered = true;
        synthetic.constant = constant;
        synthetic.kind = kind;
        out.push_back(std::move(synthetic));
        i = j;
    }
    items = std::move(out);
    convertTexts(items, ctx);
    hintDateRanges(items, ctx);
    orderNullsAsOracle(items);
    guardScalarSubqueries(items, ctx);
}

std::vector<Token> significant(const std::vector<Token> &tokens)
{
    std::vector<Token> out;
    for (const Token &t : tokens)
        if (t.kind != Kind::Synthetic || !t.text.isEmpty()) out.push_back(t);
    return out;
}

QString translateExpression(std::vector<Token> tokens, Context &ctx)
{
    std::vector<Token> rewritten = rewriteTokens(tokens, ctx);
    size_t pos = 0;
    collectAliases(rewritten, ctx);
    std::vector<Node> tree = buildTree(rewritten, pos, nullptr, ctx.sql);
    rewriteLevel(tree, ctx);
    return render(tree, 0, tree.size(), true).trimmed();
}

QString literal(const QString &text)
{
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// An empty copy of the catalogue on which every translated statement is prepared
// once, so that a construct SQLite reads differently or a name the catalogue lacks
// fails here, with the statement, instead of at run time.
class CatalogCheck {
public:
    CatalogCheck()
    {
        if (sqlite3_open(":memory:", &m_handle) != SQLITE_OK) return;
        m_session.handle = m_handle;
        try {
            registerOracleFunctions(m_handle, &m_session);
            registerHostRoutines(m_handle, &m_session);
        } catch (const Error &) {
            close();
            return;
        }
        const QByteArray ddl = (schemaStatements() + sessionStatements()).toUtf8();
        if (sqlite3_exec(m_handle, ddl.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) close();
    }
    ~CatalogCheck() { close(); }

    // SQLite's message when the statement cannot be prepared on the catalogue; empty when it can,
    // or when it names a table of its own (a table outside the host schemas).
    QString problem(const QString &sql)
    {
        if (!m_handle) return {};
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_handle, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) return {};
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
        static const QRegularExpression foreignTable(QStringLiteral("^no such table: (?!VELTO)"),
                                                     QRegularExpression::CaseInsensitiveOption);
        return foreignTable.match(message).hasMatch() ? QString() : message;
    }

private:
    void close()
    {
        m_session.finalizeStatements();
        sqlite3_close(m_handle);
        m_handle = nullptr;
    }
    sqlite3 *m_handle = nullptr;
    SessionState m_session;
};

Translated checked(Translated t, const QString &oracleSql)
{
    // One catalogue for the process, not one per thread: a thread_local with a
    // destructor would keep the library loaded after the host unloads it.
    static CatalogCheck catalog;
    static std::mutex guard;
    const QString problem = [&] {
        const std::lock_guard<std::mutex> lock(guard);
        return catalog.problem(t.sql);
    }();
    if (!problem.isEmpty()) fail(problem, oracleSql);
    return t;
}

Translated translateUnchecked(const QString &oracleSql, const KnownNumbers &known);

} // namespace

Translated translate(const QString &oracleSql) { return checked(translateUnchecked(oracleSql, {}), oracleSql); }

Translated translate(const QString &oracleSql, const KnownNumbers &known)
{
    return checked(translateUnchecked(oracleSql, known), oracleSql);
}

QStringList bindVariables(const QString &oracleSql)
{
    QStringList names;
    for (const Token &t : tokenize(oracleSql))
        if (t.kind == Kind::Bind) names << upper(t.text);
    return names;
}

namespace {

// "(:NAME = number OR rest)" with NAME's value known: SQLite cannot use an index
// for any term of such an OR, so a report's optional date filter would read the
// whole table. Decided here, the group keeps Oracle's truth in every case (TRUE OR
// x is TRUE, FALSE OR x is x, NULLs included) and rest's terms become indexable.
// A known value as the exact number Oracle compares; none for NaN, infinity or a text.
std::optional<Decimal> knownDecimal(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::Bool:
        return Decimal::fromInteger(value.toLongLong());
    case QMetaType::Double: case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return Decimal::fromDouble(d);
    }
    default:
        return std::nullopt;
    }
}

void decideSwitches(std::vector<Token> &tokens, const KnownNumbers &known)
{
    if (known.isEmpty()) return;
    for (size_t i = 0; i + 4 < tokens.size(); ++i) {
        if (!isPunct(tokens[i], "(") || tokens[i + 1].kind != Kind::Bind || !isPunct(tokens[i + 2], "=")
            || tokens[i + 3].kind != Kind::Number || !isIdent(tokens[i + 4], "OR"))
            continue;
        const auto value = known.constFind(upper(tokens[i + 1].text));
        if (value == known.constEnd()) continue;
        const std::optional<Decimal> bound = knownDecimal(*value);
        const std::optional<Decimal> literal = Decimal::fromLiteral(tokens[i + 3].text.toLatin1().constData());
        if (!bound || !literal) continue;  // only an exact comparison is decided
        size_t close = i + 1;
        for (int depth = 1; close < tokens.size(); ++close) {
            if (isPunct(tokens[close], "(")) ++depth;
            else if (isPunct(tokens[close], ")") && --depth == 0) break;
        }
        if (close >= tokens.size()) return;  // unbalanced: the tree builder says so
        const QString trivia = tokens[i + 1].trivia;
        if (*bound == *literal) {
            const Token one{Kind::Number, QStringLiteral("1"), trivia};
            const Token equals{Kind::Punct, QStringLiteral("="), QStringLiteral(" ")};
            tokens.erase(tokens.begin() + std::ptrdiff_t(i + 1), tokens.begin() + std::ptrdiff_t(close));
            tokens.insert(tokens.begin() + std::ptrdiff_t(i + 1), {one, equals, {Kind::Number, QStringLiteral("1"), QStringLiteral(" ")}});
        } else {
            tokens.erase(tokens.begin() + std::ptrdiff_t(i + 1), tokens.begin() + std::ptrdiff_t(i + 5));
            tokens[i + 1].trivia = trivia;
        }
    }
}

Translated translateUnchecked(const QString &oracleSql, const KnownNumbers &known)
{
    Context ctx{oracleSql, {}};
    std::vector<Token> tokens = significant(tokenize(oracleSql));
    // SQLite binds NaN as NULL, where Oracle would compare a number: refused, not answered otherwise.
    for (const Token &t : tokens) {
        if (t.kind != Kind::Bind) continue;
        const QVariant v = known.value(upper(t.text));
        if (v.typeId() == QMetaType::Double && !std::isfinite(v.toDouble()))
            oracleError(QStringLiteral("Banco embutido: o parâmetro :%1 não é um número finito (%2).")
                            .arg(upper(t.text), QString::number(v.toDouble())),
                        oracleSql);
    }
    decideSwitches(tokens, known);
    // A trailing ";" ends the one statement.
    while (!tokens.empty() && isPunct(tokens.back(), ";")) tokens.pop_back();
    if (tokens.empty()) fail(QStringLiteral("instrução vazia"), oracleSql);

    for (size_t i = 0; i + 2 < tokens.size(); ++i)
        if (isPunct(tokens[i], "(") && isPunct(tokens[i + 1], "+") && isPunct(tokens[i + 2], ")"))
            fail(QStringLiteral("junção externa (+); use LEFT JOIN"), oracleSql);

    Translated result;
    if (isIdent(tokens[0], "SET") && tokens.size() > 1 && isIdent(tokens[1], "ROLE")) {
        // SET ROLE name IDENTIFIED BY password. Passwords compare with their case; an
        // unquoted one must be a name (a letter first).
        static const QRegularExpression form(
            QStringLiteral("^\\s*SET\\s+ROLE\\s+(\\w+)\\s+IDENTIFIED\\s+BY\\s+(?:\"([^\"]*)\"|([^\\s;\"]+))\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = form.match(oracleSql);
        if (!m.hasMatch())
            fail(QStringLiteral("SET ROLE sem a forma 'SET ROLE papel IDENTIFIED BY senha'"), oracleSql);
        static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
        if (m.capturedLength(3) > 0 && !name.match(m.captured(3)).hasMatch())
            oracleError(QStringLiteral("ORA-00988: senha(s) ausente(s) ou inválida(s)"), oracleSql);
        const QString password = m.capturedLength(3) > 0 ? m.captured(3) : m.captured(2);
        result.sql = QStringLiteral("SELECT ORA_SET_ROLE(%1, %2)").arg(literal(upper(m.captured(1))), literal(password));
        return result;
    }
    if (isIdent(tokens[0], "BEGIN")) {
        // An anonymous block of procedure calls: each call becomes a column of one SELECT.
        if (!isIdent(tokens.back(), "END"))
            fail(QStringLiteral("bloco sem END"), oracleSql);
        QStringList calls;
        std::vector<Token> current;
        for (size_t i = 1; i + 1 < tokens.size(); ++i) {
            if (isPunct(tokens[i], ";")) {
                if (!current.empty()) calls << translateExpression(current, ctx);
                current.clear();
            } else {
                current.push_back(tokens[i]);
            }
        }
        if (!current.empty()) calls << translateExpression(current, ctx);
        if (calls.isEmpty()) fail(QStringLiteral("bloco vazio"), oracleSql);
        for (const QString &call : calls) {
            static const QRegularExpression callForm(QStringLiteral("^(NULL|\\w+(\\s*\\(.*\\))?)$"),
                                                     QRegularExpression::DotMatchesEverythingOption);
            if (!callForm.match(call).hasMatch())
                fail(QStringLiteral("bloco PL/SQL com algo além de chamadas de procedimento"), oracleSql);
        }
        result.sql = QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "));
        result.parameters = ctx.parameters;
        return result;
    }
    if (isIdent(tokens[0], "DELETE") && tokens.size() > 1 && !isIdent(tokens[1], "FROM")) {
        Token from{Kind::Ident, QStringLiteral("FROM"), QStringLiteral(" ")};
        tokens.insert(tokens.begin() + 1, from);
    }
    result.sql = translateExpression(tokens, ctx);
    result.parameters = ctx.parameters;
    return result;
}

} // namespace

} // namespace db
