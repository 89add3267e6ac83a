#include "TreePasses.h"

#include "OperandTypes.h"

namespace db::translator {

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

} // namespace db::translator
