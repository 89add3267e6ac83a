#include "LayoutBlock.h"

namespace engine::layout {

void appendBlock(Block &to, const Block &from, double dy)
{
    const int base = int(to.items.size());
    for (size_t i = 0; i < from.items.size(); ++i) {
        copyPrimitive(from.items[i], from.pools, to.items, to.pools, dy);
        to.flags.push_back(from.flags[i]);
    }
    for (const Pending &p : from.pending)
        to.pending.push_back({p.item + base, p.variable});
    for (auto [i, t] : from.reprintTops)
        to.reprintTops.emplace_back(i + base, t + dy);
}

void appendContent(Block &to, const Block &content, double dy, bool itemsAreAtoms)
{
    const size_t first = to.items.size();
    appendBlock(to, content, dy);
    if (!itemsAreAtoms)
        for (size_t i = first; i < to.flags.size(); ++i)
            to.flags[i] &= quint8(~Atom);
    for (auto [a, b] : content.atoms)
        to.atoms.emplace_back(a + dy, b + dy);
}

} // namespace engine::layout
