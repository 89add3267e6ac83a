#include "TreePasses.h"

#include "Vocabulary.h"

#include <QRegularExpression>

namespace db::translator {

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

} // namespace db::translator
