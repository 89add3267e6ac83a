/*
 * Rewrites the ORDER BY terms of one node list in place, adding synthetic COLLATE and NULLS FIRST
 * or NULLS LAST text where a term needs it. A term closes at a comma or at the end of its clause,
 * and operandKind tells whether it may be text. A group is stepped over as a single node, so an
 * ORDER BY inside it is reached only by a call on that group's children.
 */
#include "TreePasses.h"

#include "OperandTypes.h"
#include "TextOrder.h"

namespace db::translator {

// Oracle sorts NULL last going up and first going down; SQLite the other way. Texts
// sort in the session's order: the collation, named on every term that is not
// plainly a number or a date, applies only where SQLite compares two texts.
void orderAsOracle(std::vector<Node> &items, const Context &ctx)
{
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].group || !isIdent(items[i].tok, "ORDER") || !isIdent(items[i + 1].tok, "BY")) continue;
        size_t start = i + 2;
        // k runs one past the last node so that a final term with no comma after it is closed too.
        for (size_t k = start; k <= items.size(); ++k) {
            const bool end = k == items.size() || isSetOperator(items[k])
                             || (!items[k].group && (isIdent(items[k].tok, "ROWS") || isIdent(items[k].tok, "RANGE")));
            if (end || (!items[k].group && isPunct(items[k].tok, ","))) {
                bool explicitNulls = false, descending = false;
                size_t expressionEnd = k;
                for (size_t m = start; m < k; ++m) {
                    const bool word = !items[m].group;
                    explicitNulls = explicitNulls || (word && isIdent(items[m].tok, "NULLS"));
                    descending = word && isIdent(items[m].tok, "DESC");
                    if (expressionEnd == k && word
                        && (isIdent(items[m].tok, "ASC") || isIdent(items[m].tok, "DESC") || isIdent(items[m].tok, "NULLS")))
                        expressionEnd = m;
                }
                // A lone number picks a result column, which may hold text, so it gets the
                // collation although the literal itself is numeric.
                const bool position = expressionEnd == start + 1 && !items[start].group
                                      && items[start].tok.kind == Kind::Number;
                const ColumnKind kind = operandKind(items, start, expressionEnd, ctx, true);
                if (expressionEnd > start && (position || (kind != ColumnKind::Number && kind != ColumnKind::Date))) {
                    Node collate;
                    collate.tok = {Kind::Synthetic, QStringLiteral(" COLLATE %1").arg(QLatin1String(kTextOrderCollation)),
                                   QString()};
                    // COLLATE must stand before ASC, DESC or NULLS. With a text column in "ORDER
                    // BY a DESC, b", start is 2, expressionEnd 3 and k 4; the two inserts move the
                    // comma to 6, k follows it, and the next term starts at 7.
                    items.insert(items.begin() + qsizetype(expressionEnd), std::move(collate));
                    ++k;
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

} // namespace db::translator
