// The Oracle dialect adapter: a tokenizer and a rewriter over the token tree.
// Strings, quoted identifiers and comments pass through untouched; only the
// constructs SQLite lacks or reads differently are rewritten.

#include "EmbeddedDatabase.h"
#include "Schema.h"
#include "SessionState.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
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
                out.push_back({Kind::Ident, name + tail, t.trivia});
                i = j - 1;
                break;
            }
            if ((word == QLatin1String("SYSDATE") || word == QLatin1String("USER")) && !nextIs(i + 1, "(")) {
                out.push_back({Kind::Ident, word + QStringLiteral("()"), t.trivia});
                break;
            }
            if (word == QLatin1String("MINUS")) {
                out.push_back({Kind::Ident, QStringLiteral("EXCEPT"), t.trivia});
                break;
            }
            if (word == QLatin1String("DATE") && i + 1 < n && in[i + 1].kind == Kind::String) {
                // ANSI date literal DATE 'YYYY-MM-DD'
                out.push_back({Kind::Ident, QStringLiteral("ORA_DATE_LITERAL"), t.trivia});
                out.push_back({Kind::Punct, QStringLiteral("("), QString()});
                out.push_back({Kind::String, in[i + 1].text, QString()});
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
};

std::vector<Node> buildTree(const std::vector<Token> &tokens, size_t &pos, const char *closer, const QString &sql)
{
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
            node.children = buildTree(tokens, pos, want, sql);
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
    const Node &first = items[i];
    if (!first.group && (isPunct(first.tok, "-") || isPunct(first.tok, "+"))) {
        const size_t e = parseTerm(items, i + 1);
        return e == i + 1 ? i : e;
    }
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

bool looksLikeDateText(const QString &literal)
{
    static const QRegularExpression re(
        QStringLiteral("^'\\d{1,2}/\\d{1,2}/\\d{4}( \\d{1,2}:\\d{2}(:\\d{2})?)?'$"));
    return re.match(literal).hasMatch();
}

bool isDateColumnRef(const std::vector<Node> &items, size_t start, size_t end)
{
    if (end == 0 || end <= start) return false;
    const Node &last = items[end - 1];
    return !last.group && last.tok.kind == Kind::Ident && dateColumnNames().contains(last.tok.text)
           && (end - start == 1 || isPunct(items[end - 2].tok, "."));
}

void wrapDateText(Node &n)
{
    n.tok.text = QStringLiteral("ORA_DATE_TEXT(") + n.tok.text + QStringLiteral(")");
    n.tok.kind = Kind::Synthetic;
    n.rendered = true;
}

void rewriteLevel(std::vector<Node> &items, const QString &sql);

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

void rewriteChildren(std::vector<Node> &items, const QString &sql)
{
    for (Node &n : items)
        if (n.group) rewriteLevel(n.children, sql);
}

// Oracle's || has the precedence of + and -, reads NULL as empty text and turns
// numbers into their shortest text; SQLite's binds tighter and yields NULL. Each
// expression chain that holds || is rebuilt with ORA_CONCAT.
void rewriteLevel(std::vector<Node> &items, const QString &sql)
{
    rewriteChildren(items, sql);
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
        const bool concat = std::find(ops.begin(), ops.end(), QStringLiteral("||")) != ops.end();
        // implicit conversion of a date text compared with a DATE column
        if (!concat && terms.size() == 1 && isDateColumnRef(items, i, e) && e + 1 < n) {
            const Node &op = items[e];
            static const QSet<QString> cmp = {"=", "<>", "!=", "<", ">", "<=", ">="};
            if (!op.group && op.tok.kind == Kind::Punct && cmp.contains(op.tok.text)
                && items[e + 1].tok.kind == Kind::String && looksLikeDateText(items[e + 1].tok.text)
                && (e + 2 >= n || !isArith(items[e + 2], true)))
                wrapDateText(items[e + 1]);
            if (!op.group && isIdent(op.tok, "BETWEEN") && e + 3 < n && items[e + 1].tok.kind == Kind::String
                && isIdent(items[e + 2].tok, "AND") && items[e + 3].tok.kind == Kind::String
                && looksLikeDateText(items[e + 1].tok.text) && looksLikeDateText(items[e + 3].tok.text)) {
                wrapDateText(items[e + 1]);
                wrapDateText(items[e + 3]);
            }
        }
        if (!concat) {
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
        // Fold with Oracle precedence: * and / first, then + - || from the left.
        std::vector<QString> factors;
        std::vector<QString> lowOps;
        QString current = render(items, terms[0].first, terms[0].second, false);
        for (size_t k = 0; k < ops.size(); ++k) {
            const QString rhs = render(items, terms[k + 1].first, terms[k + 1].second, false);
            if (ops[k] == QLatin1String("*") || ops[k] == QLatin1String("/")) {
                current = current + QStringLiteral(" ") + ops[k] + QStringLiteral(" ") + rhs;
            } else {
                factors.push_back(current);
                lowOps.push_back(ops[k]);
                current = rhs;
            }
        }
        factors.push_back(current);
        QString expr = factors[0];
        QStringList concatArgs;
        for (size_t k = 0; k < lowOps.size(); ++k) {
            if (lowOps[k] == QLatin1String("||")) {
                if (concatArgs.isEmpty()) concatArgs << expr;
                concatArgs << factors[k + 1];
                expr = QStringLiteral("ORA_CONCAT(") + concatArgs.join(QStringLiteral(", ")) + QStringLiteral(")");
            } else {
                concatArgs.clear();
                expr = QStringLiteral("(") + expr + QStringLiteral(") ") + lowOps[k] + QStringLiteral(" ") + factors[k + 1];
            }
        }
        Node synthetic;
        synthetic.tok = {Kind::Synthetic, expr, items[i].tok.trivia};
        synthetic.rendered = true;
        out.push_back(std::move(synthetic));
        i = j;
    }
    items = std::move(out);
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
    std::vector<Node> tree = buildTree(rewritten, pos, nullptr, ctx.sql);
    rewriteLevel(tree, ctx.sql);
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

Translated translateUnchecked(const QString &oracleSql);

} // namespace

Translated translate(const QString &oracleSql) { return checked(translateUnchecked(oracleSql), oracleSql); }

QStringList bindVariables(const QString &oracleSql)
{
    QStringList names;
    for (const Token &t : tokenize(oracleSql))
        if (t.kind == Kind::Bind) names << upper(t.text);
    return names;
}

namespace {

Translated translateUnchecked(const QString &oracleSql)
{
    Context ctx{oracleSql, {}};
    std::vector<Token> tokens = significant(tokenize(oracleSql));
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
