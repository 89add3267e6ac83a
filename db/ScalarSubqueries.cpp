/*
 * Finds parenthesised SELECTs that stand as a single value among the given nodes and wraps their
 * one selected expression in ORA_SCALAR. The neighbouring nodes decide whether a subquery is a
 * value or a row source. Next the select list is checked and its alias set aside, and only then
 * are the wrapping nodes inserted. Those inserts go into the subquery's own children, so the outer
 * list keeps its size and the references into it stay valid.
 */
#include "TreePasses.h"

#include "TranslationError.h"
#include "Vocabulary.h"

#include <QSet>

namespace db::translator {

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
        // After a comma in FROM the subquery is another table of the join and may return many
        // rows.
        if (prev && !prev->group && isPunct(prev->tok, ",") && clauseAt(items, i) == QLatin1String("FROM")) continue;
        // With nothing before it, the group counts as a value only if a comma, comparison or
        // arithmetic operator follows.
        if (!prev && !(next && (isPunct(next->tok, ",") || isComparison(*next) || isArith(*next, true)))) continue;
        std::vector<Node> &sub = n.children;
        const auto list = selectItems(sub);
        bool several = false;
        for (const Node &c : sub)
            several = several || (!c.group && (isIdent(c.tok, "GROUP") || isIdent(c.tok, "DISTINCT")
                                               || isIdent(c.tok, "UNIQUE") || isSetOperator(c)));
        // The wrapper would collapse rows per group, or before DISTINCT could act, so these forms
        // are refused. list[0] below relies on exactly one column.
        if (several || list.size() != 1)
            fail(QStringLiteral("subconsulta de valor com GROUP BY, DISTINCT, operação de conjunto ou mais de uma coluna"),
                 ctx.sql);
        auto [first, last] = list[0];
        // leave the alias out of the value
        if (last - first >= 2 && !sub[last - 1].group && sub[last - 1].tok.kind == Kind::Synthetic
            && sub[last - 1].tok.text.startsWith(QLatin1String(" AS ")))
            --last;
        // last is exclusive: for "SELECT x AS y" it goes from 4 to 2, leaving only x. Without AS,
        // the name must follow an operand, so the b in "a + b" is not taken for an alias.
        if (last - first >= 3 && isIdent(sub[last - 2].tok, "AS")) last -= 2;
        else if (last - first >= 2 && !sub[last - 1].group
                 && (sub[last - 1].tok.kind == Kind::Ident || sub[last - 1].tok.kind == Kind::Quoted)
                 && !reservedWords().contains(sub[last - 1].tok.text) && isOperand(sub[last - 2]))
            --last;
        if (last - first == 1 && !sub[first].group) {  // a bare SYSDATE or USER carries its name
            const qsizetype as = sub[first].tok.text.indexOf(QLatin1String("() AS "));
            // Keeps the text through the closing parenthesis, so "F() AS G" becomes "F()"; an
            // alias is not allowed inside a function's arguments.
            if (as > 0) sub[first].tok.text.truncate(as + 2);
        }
        bool aggregate = false;  // without GROUP BY, one row at most
        for (size_t k = first; k < last; ++k) aggregate = aggregate || isAggregateCall(sub, k);
        if (aggregate) continue;
        Node open, close;
        open.tok = {Kind::Synthetic, QStringLiteral(" ORA_SCALAR("), QString()};
        close.tok = {Kind::Synthetic, QStringLiteral(")"), QString()};
        // The closing node goes in first, because inserting at first would shift last by one.
        sub.insert(sub.begin() + qsizetype(last), std::move(close));
        sub.insert(sub.begin() + qsizetype(first), std::move(open));
    }
}

} // namespace db::translator
