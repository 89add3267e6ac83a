#include "TreePasses.h"


namespace db::translator {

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

} // namespace db::translator
