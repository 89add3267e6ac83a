/*
 * Builds a tree from the flat token list, gives the rewrite passes helpers to read one level of
 * it, and renders it back to SQL. Parentheses and CASE ... END become a single node at their
 * level, so a scan for commas, operators or clause words does not see what lies inside them.
 * Ranges are half-open index pairs into one level's vector, and they go stale once a pass inserts
 * or removes nodes there. Word tests against sets expect the upper-case text that rewriteTokens
 * leaves.
 */
#include "TokenTree.h"

#include "TranslationError.h"
#include "Vocabulary.h"

#include <QSet>

namespace db::translator {

// Oracle nests CASE expressions 255 deep; parentheses get the same bound here, so
// that no statement drives the rewriter into unbounded recursion.
constexpr int kMaxNesting = 255;

// pos is shared by the whole recursion. An inner call returns with pos on its closer, not past it,
// and the caller stores that token in close and steps over it. The top level passes a null closer
// and ends when the tokens do.
std::vector<Node> buildTree(const std::vector<Token> &tokens, size_t &pos, const char *closer, const QString &sql,
                            int depth)
{
    if (depth > kMaxNesting)
        fail(QStringLiteral("mais de %1 níveis de parênteses ou CASE aninhados").arg(kMaxNesting), sql);
    std::vector<Node> items;
    while (pos < tokens.size()) {
        const Token &t = tokens[pos];
        if (closer && ((QLatin1String(closer) == QLatin1String(")") && isPunct(t, ")"))
                       || (QLatin1String(closer) == QLatin1String("END") && isIdent(t, "END"))))
            return items;
        // The wanted closer was handled above, so this one is stray or crossed, as in "( CASE )".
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
    // The tokens ran out while a group was still open.
    if (closer) fail(QStringLiteral("parênteses ou CASE/END desbalanceados"), sql);
    return items;
}


namespace {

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

} // namespace

// withFirstTrivia drops the blanks and comments before the first node only; those inside it and
// before later nodes stay.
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
    // A synthetic token counts as a value when it is a numbered bind or already holds finished
    // text from a pass.
    case Kind::Synthetic: return n.tok.text.startsWith(u'?') || n.rendered;
    // NULL is let through by name because it stands as a value even if listed among the reserved
    // words.
    case Kind::Ident: return !reservedWords().contains(n.tok.text) || n.tok.text == QLatin1String("NULL");
    default: return false;
    }
}

// Takes signs, a dotted name, its call and its window as one term. For "- T . C + 1" the sign run
// ends at 1, the name reaches 4, and 4 is returned, leaving "+ 1" to the caller.
size_t parseTerm(const std::vector<Node> &items, size_t i)
{
    const size_t n = items.size();
    if (i >= n) return i;
    size_t signs = i;  // a run of signs, without recursion however long
    while (signs < n && !items[signs].group && (isPunct(items[signs].tok, "-") || isPunct(items[signs].tok, "+")))
        ++signs;
    if (signs > i) {
        const size_t e = signs < n ? parseTerm(items, signs) : signs;
        // Signs with no operand after them are not a term, so the answer is i, as for any other
        // failure.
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
        // The window belongs to the call: "SUM (x) OVER (...)" is four nodes and one term.
        if (j + 1 < n && !items[j].group && isIdent(items[j].tok, "OVER") && items[j + 1].group) j += 2;
    }
    return j;
}

// Looks at the text alone, so a sign before an operand also answers true; the caller must know
// that it stands between two terms.
bool isArith(const Node &n, bool withConcat)
{
    if (n.group || n.tok.kind != Kind::Punct) return false;
    const QString &p = n.tok.text;
    return p == QLatin1String("+") || p == QLatin1String("-") || p == QLatin1String("*")
           || p == QLatin1String("/") || (withConcat && p == QLatin1String("||"));
}

// The node's tok.text must be its whole text: a group's children and closing token would render
// after the added ")". Function F with first argument x turns C into "F(x, C)". Trivia and orig
// are untouched, so spacing and column title survive.
void wrapText(Node &n, const QString &function, const QString &firstArgument)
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
    // "^=" is absent because the tokenizer has already turned it into "<>".
    static const QSet<QString> ops = {"=", "<>", "!=", "<", ">", "<=", ">="};
    return !n.group && n.tok.kind == Kind::Punct && ops.contains(n.tok.text);
}

bool isAggregateCall(const std::vector<Node> &items, size_t i)
{
    static const QSet<QString> aggregates = {"COUNT", "SUM", "MIN", "MAX", "AVG"};
    // With OVER the call is a window function, which keeps its rows instead of collapsing them, so
    // it does not count.
    return i + 1 < items.size() && !items[i].group && items[i].tok.kind == Kind::Ident
           && aggregates.contains(items[i].tok.text) && items[i + 1].group
           && !(i + 2 < items.size() && isIdent(items[i + 2].tok, "OVER"));
}

// Joins orig without trivia, so "sum( x )" gives "sum(x)" whatever the passes have done to the
// text.
QString originalText(const Node &n)
{
    QString s = n.tok.orig;
    if (n.group) {
        for (const Node &c : n.children) s += originalText(c);
        s += n.close.orig;
    }
    return s;
}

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
    // Running one step past the last node closes an item that no FROM follows: "SELECT a , b"
    // gives [1, 2) and [3, 4).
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

QString clauseAt(const std::vector<Node> &items, size_t k)
{
    static const QSet<QString> clauses = {"SELECT", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "SET", "VALUES", "ON", "USING"};
    // Searches backwards from k - 1, so a clause word at k itself belongs to the clause before it.
    // With k at 0 nothing is read and the result is empty.
    for (size_t i = k; i-- > 0;)
        if (!items[i].group && items[i].tok.kind == Kind::Ident && clauses.contains(items[i].tok.text))
            return items[i].tok.text;
    return {};
}


} // namespace db::translator
