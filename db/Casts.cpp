#include "TreePasses.h"

#include "TranslationError.h"

namespace db::translator {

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

} // namespace db::translator
