/*
 * Rewrites the operands of one level of a node list so that SQLite compares texts, dates and
 * numbers as Oracle would. convertTexts first marks where each operand begins and ends, then turns
 * date arguments of UPPER and LOWER into text, then visits LIKE, the comparisons, IN and BETWEEN,
 * and hands literals to convertText once the opposite operand's kind is known. The operand spans
 * are indexes into the list, so a rewrite that replaces several nodes of this level by one must
 * start the whole function again, while a change inside a single node may carry on.
 */
#include "TreePasses.h"

#include "OperandTypes.h"
#include "TranslationError.h"

#include <QRegularExpression>

namespace db::translator {

// A text literal met by a number or a date converts as Oracle converts it: to a
// number (ORA-01722 when it is none) or with the session's date format.
namespace {

// Changes the literal in place according to the kind of the operand it meets. Groups and tokens
// that are not strings pass through untouched, so a caller may hand over every child of an IN
// list, commas included.
void convertText(Node &literal, ColumnKind other, Context &ctx)
{
    if (literal.group || literal.tok.kind != Kind::String) return;
    switch (other) {
    case ColumnKind::Date:
        wrapText(literal, QStringLiteral("ORA_DATE_TEXT"));
        return;
    case ColumnKind::Number: {
        // The token's text still carries its two apostrophes; they go first, then the outer
        // blanks, so ' 12 ' is read as 12.
        const QString inner = literal.tok.text.mid(1, literal.tok.text.size() - 2).trimmed();
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        // Accepts forms such as 12, 12., .5 and -1e3. A decimal comma, as in '1,5', is refused
        // with ORA-01722 while the statement is translated.
        if (!number.match(inner).hasMatch())
            oracleError(QStringLiteral("ORA-01722: número inválido (%1)").arg(literal.tok.text), ctx.sql);
        literal.tok.text = inner.startsWith(u'+') ? inner.mid(1) : inner;
        // No longer a String token, the node is passed over when convertTexts starts again and
        // meets it a second time.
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

} // namespace

void convertTexts(std::vector<Node> &items, Context &ctx)
{
    // operand spans of this level
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t i = 0; i < items.size();) {
        const size_t e = parseTerm(items, i);
        // No operand begins here (an operator or a keyword, say), so one item is skipped;
        // otherwise the loop would stand still.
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
        // An empty span tells the caller that no operand ends at k.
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
    // Reads items[sp.first] before looking at the span's length, so the caller must rule out an
    // empty span first: one at the end of the list would index past it.
    auto isBind = [&](std::pair<size_t, size_t> sp) {
        const Node &n = items[sp.first];
        return sp.second == sp.first + 1 && !n.group && n.tok.kind == Kind::Synthetic && !n.rendered
               && n.tok.text.startsWith(u'?');
    };
    auto isNumberLiteral = [&](std::pair<size_t, size_t> sp) {
        if (sp.first == sp.second || items[sp.second - 1].group || items[sp.second - 1].tok.kind != Kind::Number)
            return false;
        // Only signs may come before the number: -5 counts as a literal, A - 5 does not.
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
        // The operand is rendered before its nodes are erased below, and the first token's trivia
        // passes to the new node.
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
        // The edit happens in the argument's own child list, so the spans of this level stay valid
        // and no restart is needed.
        if (operandKind(args, 0, args.size(), ctx, true) == ColumnKind::Date) dateAsText(args, 0, args.size());
    }
    for (size_t k = 0; k < items.size(); ++k) {
        if (!items[k].group && isIdent(items[k].tok, "LIKE")) {
            // With NOT LIKE the left operand ends before the NOT: in D NOT LIKE 'x', k is 2 and
            // end is 1.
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
            // A bind facing a number literal is settled before the literal tests. Wrapping changes
            // that one node and leaves the item count alone, so the loop goes on.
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
            // Two literals, or none, leave the comparison as written; past this point exactly one
            // side is a literal.
            if (!literalRight && !literalLeft) continue;
            const auto other = literalRight ? left : right;
            const ColumnKind kind = operandKind(items, other.first, other.second, ctx);
            if (kind != ColumnKind::Unknown) {
                convertText(items[literalRight ? right.first : left.first], kind, ctx);
                continue;
            }
            // The operand's type shows only at run time: a function compares as Oracle does.
            Node compare;
            // X = '5' becomes ORA_COMPARE(X, '5', '=') = 1. op refers into items, so its text has
            // to be read before the erase. The operator disappears into the rendered node, so each
            // restart has one comparison fewer to handle.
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
            // Unlike a comparison, IN and BETWEEN get no run-time function: with a text or unknown
            // left operand they stay as they are.
            if (kind != ColumnKind::Date && kind != ColumnKind::Number) continue;
            if (isIdent(op.tok, "IN") && k + 1 < items.size() && items[k + 1].group) {
                // Each literal of the list converts on its own, so a single one that is not a
                // number, as in N IN ('1', 'x'), raises the error for the statement.
                for (Node &c : items[k + 1].children) convertText(c, kind, ctx);
            } else if (isIdent(op.tok, "BETWEEN") && k + 3 < items.size() && isIdent(items[k + 2].tok, "AND")) {
                if (isLiteral({k + 1, k + 2})) convertText(items[k + 1], kind, ctx);
                // The upper bound converts only when the literal is the whole operand; in '1' || X
                // the span runs beyond k + 4 and the literal stays a text.
                if (isLiteral({k + 3, k + 4}) && spanStartingAt(k + 3).second == k + 4) convertText(items[k + 3], kind, ctx);
            }
        }
    }
}

} // namespace db::translator
